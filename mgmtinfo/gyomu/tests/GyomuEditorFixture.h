// The design-services editor's window tests: the installation's code
// databases with TECRIS rows, a chooser scripted besides the questions, and
// the editor opened on a design.dt project of either edition.
#pragma once

#include <QTabWidget>

#include <memory>

#include "ChooserService.h"
#include "GyomuPickerFixture.h"
#include "GyomuTestSupport.h"
#include "InfoEditorFixture.h"
#include "InfoEditorTestSupport.h"
#include "KojiCodeFixture.h"
#include "frmGyomuInfo.h"
#include "koji/mdlOB1DB.h"

namespace gyomutest {

struct GyomuEditorFixture : kojitest::InfoEditorFixture<ob::mgmtinfo::frmGyomuInfo> {
    std::shared_ptr<ob::ScriptedChooserService> chooser = std::make_shared<ob::ScriptedChooserService>();

    void SetUp() override
    {
        InfoEditorFixture::SetUp();
        ob::SetChooserService(chooser);
        kojitest::fillCodeDatabases(install.app.path());
        kojitest::runScript(install.app.path() + "/Tecris.dat", {}, tecrisRows());
    }
    void TearDown() override
    {
        InfoEditorFixture::TearDown();
        ob::SetChooserService(nullptr);
    }
    QString file() const override { return folder + "/design.dt"; }
    // A new project of the edition, opened.
    ob::mgmtinfo::frmGyomuInfo& open(ob::mgmtinfo::GyomuEdition edition, bool show = true)
    {
        using namespace ob::mgmtinfo;
        folder = makeDesignProject(dir.path(), edition == GyomuEdition::Newer ? 4 : 2);
        EXPECT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
        mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::DsgnInfo, true);
        return reopen(edition, show);
    }
    // The editor on the project already open.
    ob::mgmtinfo::frmGyomuInfo& reopen(ob::mgmtinfo::GyomuEdition edition, bool show = true)
    {
        form = std::make_unique<ob::mgmtinfo::frmGyomuInfo>(edition);
        form->Load();
        if (show)
            kojitest::showActive(form.get());
        return *form;
    }
    QTabWidget* tabs() { return child<QTabWidget>("tabGyomuInfo"); }
};

} // namespace gyomutest
