// The ground every window test of an information editor (construction or
// design services) stands on: a temporary installation, a folder for the
// project, the question service scripted, and the editor's form once a test
// opens it.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include "KojiTestSupport.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "koji/mdlOB1DB.h"
#include "sql/Sqlite.h"

namespace kojitest {

template <class Form> struct InfoEditorFixture : ::testing::Test {
    TempInstallation install;
    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::unique_ptr<Form> form;

    // The project's data file below folder.
    virtual QString file() const = 0;

    void SetUp() override
    {
        ob::SetPromptService(prompts);
        ob::WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), QStringLiteral("1"));
        ob::mgmtinfo::mdlOB1DB::InitializeDataLayer();
    }
    void TearDown() override
    {
        form.reset();
        ob::mgmtinfo::mdlOB1DB::ReleaseDataLayer();
        ob::SetPromptService(nullptr);
    }
    void exec(const QString& sql)
    {
        ob::sql::Database db;
        db.open(file());
        db.exec(sql);
    }
    QVariant scalar(const QString& sql) { return kojitest::scalar(file(), sql); }
    template <class T> T* child(const char* name) { return form->template findChild<T*>(QLatin1String(name)); }
};

} // namespace kojitest
