// The construction editor's window tests: the editor opened on the index.dt
// project in folder, its pages and its grids and buttons by name.
#pragma once

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

#include "InfoEditorFixture.h"
#include "InfoEditorTestSupport.h"
#include "frmKojiInfo.h"
#include "koji/mdlOB1DB.h"

namespace kojitest {

struct KojiEditorFixture : InfoEditorFixture<ob::mgmtinfo::frmKojiInfo> {
    QString file() const override { return folder + "/index.dt"; }
    ob::mgmtinfo::frmKojiInfo& open(ob::mgmtinfo::KojiEdition edition = ob::mgmtinfo::KojiEdition::Newer,
                                    int ruleTypeKoji = 0, bool show = true)
    {
        EXPECT_TRUE(ob::mgmtinfo::mdlOB1DB::OpenProjectDatabase(file()));
        form = std::make_unique<ob::mgmtinfo::frmKojiInfo>(edition);
        form->SetRuleTypeKoji(ruleTypeKoji);
        if (show)
            showActive(form.get());
        return *form;
    }
    QTabWidget* tabs() { return child<QTabWidget>("tabKojiInfo"); }
    void page(int index)
    {
        tabs()->setCurrentIndex(index);
        spin(5);
    }
    QTableWidget* grid(const char* name) { return child<QTableWidget>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
};

} // namespace kojitest
