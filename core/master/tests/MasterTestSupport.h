#pragma once
// Each test gets a fresh per-user data folder (so the first-use copy runs
// again) and a prompt service that records what the user would have seen.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "PromptService.h"
#include "sql/Sqlite.h"
#include "basRegCtrl2.h"
#include "master/MasterDatabase.h"
#include "master/MasterPaths.h"
#include "master/SoftInfo.h"
#include "mdlAppCommon.h"

namespace ob::test {

inline QString StagedApp()
{
    return QString::fromLocal8Bit(std::getenv("OB_APP_DIR"));
}

class MasterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userHome.isValid());
        setenv("XDG_DATA_HOME", userHome.path().toLocal8Bit().constData(), 1);
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        UseInstallation(StagedApp());
    }

    void TearDown() override
    {
        CloseMasterDatabase();
        CloseSoftInfoDatabase();
        SetPromptService(nullptr);
        UseInstallation(StagedApp());
    }

    static void UseInstallation(const QString& folder)
    {
        WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), folder);
        ResetAppCommonCache();
    }

    QString UserFile(const QString& name) const
    {
        return userHome.path() + QStringLiteral("/Talvern Corporation/darovoza/2.0/Data/") + name;
    }

    QTemporaryDir userHome;
    std::shared_ptr<ScriptedPromptService> prompts;
};

} // namespace ob::test
