// Keys held with Ctrl or Alt on the cells of the design-services editor's
// grids, as X gives them (Ctrl+C is U+0003): each grid opens the cell on its
// text, Shift types as it does everywhere, and the save holds no control
// character, also from a paste.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "GyomuEditorFixture.h"
#include "InfoEditorTestSupport.h"
#include "KojiTestSupport.h"
#include "WaitForState.h"
#include "XKeyEvents.h"
#include "frmGyomuInfo.h"
#include "koji/mdlOB1DB.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using kojitest::KeyEffect;
using kojitest::cellAfterKey;

struct GyomuGridKeys : gyomutest::GyomuEditorFixture {
    void showGrid(QTableWidget* grid)
    {
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->widget(i)->isAncestorOf(grid))
                tabs()->setCurrentIndex(i);
        kojitest::spin(5);
    }
};

// One cell of a grid: where it stands, what it holds, what a paste of clip
// leaves in it and what each form keeps of a typed "A"; saved reads it back.
struct KeyCell {
    const char* grid;
    int col;
    const char* text;
    const char* clip;
    const char* pasted;
    const char* typed;
    const char* typedOlder;
    const char* saved;
};

TEST_F(GyomuGridKeys, KeysWithCtrlOrAltKeepTheListCellsText)
{
    const KeyCell both[] = {
        {"vfaGyomuAddress", 0, "13101", "13\t103\n", "13103", "A", "A", "SELECT AddrCode FROM tGYOMU_ADDR WHERE vno = 1"},
        {"vfaGyomuAddress", 1, "東京都千代田区", "港区\t芝公園\n", "港区芝公園", "A", "A",
         "SELECT Addr FROM tGYOMU_ADDR WHERE vno = 1"},
        {"vfaBunyaCode", 0, "0110011", "01\t10\x03" "012\r\n", "0110012", "A", "",
         "SELECT BunyaCode FROM tGYOMU_BUNYACODE WHERE vno = 1"},
        {"vfaKeyword", 0, "橋梁", "護岸\t工\n", "護岸工", "A", "A", "SELECT Keyword FROM tGYOMU_KEYWORD WHERE vno = 1"},
    };
    const KeyCell older[] = {
        {"vfaGyomuRosen", 0, "11001", "11\t002\n", "11002", "A", "A", "SELECT RosenCode FROM tGYOMU_ROSEN WHERE vno = 1"},
        {"vfaGyomuRosen", 1, "利根川", "荒\t川\n", "荒川", "A", "A", "SELECT Rosen FROM tGYOMU_ROSEN WHERE vno = 1"},
    };
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        std::vector<KeyCell> cells(std::begin(both), std::end(both));
        if (edition == GyomuEdition::Older)
            cells.insert(cells.end(), std::begin(older), std::end(older));
        for (const kojitest::CellKeyCase& c : kojitest::cellKeyCases()) {
            SCOPED_TRACE(std::string(edition == GyomuEdition::Newer ? "2004 form, " : "older form, ") + c.key.name);
            folder = gyomutest::makeDesignProject(dir.path(), edition == GyomuEdition::Newer ? 4 : 2);
            exec("INSERT INTO tGYOMU_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '東京都千代田区', 1)");
            exec("INSERT INTO tGYOMU_BUNYACODE (id, BunyaCode, vno) VALUES (1, '0110011', 1)");
            exec("INSERT INTO tGYOMU_KEYWORD (id, Keyword, vno) VALUES (1, '橋梁', 1)");
            if (edition == GyomuEdition::Older)
                exec("INSERT INTO tGYOMU_ROSEN (id, RosenCode, Rosen, vno) VALUES (1, '11001', '利根川', 1)");
            ASSERT_TRUE(mdlOB1DB::OpenProjectDatabase(file()));
            mdlOB1DB::OpenCodeDb(mdlOB1DB::CodeDb::DsgnInfo, true);
            reopen(edition);
            const auto typed = [&](const KeyCell& cell) {
                return QString::fromUtf8(edition == GyomuEdition::Newer ? cell.typed : cell.typedOlder);
            };
            for (const KeyCell& cell : cells) {
                auto* grid = child<QTableWidget>(cell.grid);
                ASSERT_NE(grid, nullptr) << cell.grid;
                showGrid(grid);
                const QPoint other = grid->columnCount() > 1 ? QPoint(1 - cell.col, 0) : QPoint(0, 1);
                kojitest::pressKeyOnCell(grid, 0, cell.col, other, c, QString::fromUtf8(cell.clip),
                                         QString::fromUtf8(cell.pasted), typed(cell));
            }
            child<QPushButton>("cmdOK")->setFocus();
            child<QPushButton>("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            ASSERT_TRUE(form->Edit());
            form.reset();
            mdlOB1DB::CloseProjectDatabase();
            for (const KeyCell& cell : cells) {
                SCOPED_TRACE(std::string(cell.grid) + " column " + std::to_string(cell.col));
                // A row both of whose cells were cut is not saved at all.
                EXPECT_EQ(scalar(QString::fromUtf8(cell.saved)).toString(),
                          cellAfterKey(c.effect, QString::fromUtf8(cell.text), QString::fromUtf8(cell.pasted),
                                       typed(cell)));
            }
        }
    }
}

} // namespace
