#pragma once
// A project made from the installed templates and opened as the main program
// opens it, with chosen guideline codes, a recording prompt service and
// helpers that add rows and files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "PromptService.h"
#include "mdlDBAccess.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace ob::test {

class OpenProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPromptService(prompts);
        mdlDBAccess::InitDatabaseEngine(false);
        folder = dir.path() + QStringLiteral("/koji");
        ASSERT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
        ASSERT_TRUE(mdlDBAccess::OpenProject(folder));
        SetCodes(6, 5);
    }
    void TearDown() override
    {
        mdlDBAccess::CloseProject();
        mdlDBAccess::ResetDatabaseState();
        SetPromptService(nullptr);
    }

    void SetCodes(int indexC, int drawing)
    {
        GuidelineSettings g = mdlDBAccess::GetGuidelineSettings();
        g.IndexC = indexC;
        g.DrawingS = drawing;
        g.DrawingF = drawing;
        mdlDBAccess::SetGuidelineSettings(g);
    }

    void Exec(const QString& sql, const QVariantList& params = {})
    {
        mdlDBAccess::ProjectDatabase()->exec(sql, params);
    }

    // A file of n bytes at a path relative to the project folder.
    QString MakeFile(const QString& relative, qint64 bytes = 10)
    {
        const QString path = folder + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return path;
    }

    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    QTemporaryDir dir;
    QString folder;
};

} // namespace ob::test
