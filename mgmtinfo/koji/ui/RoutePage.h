#pragma once
// The route page both route-keeping editors share (construction information
// of the newer edition, design-services information of the 2004 edition):
// the route list with its numbered tab strip and add and delete buttons, and
// the four detail grids of the shown route (river codes, left/right codes,
// station and distance-post ranges through the station pop-up). The owner
// keeps the route's own fields (name, code, road division) and the item
// numbers its conversions use.

#include <QObject>

#include <functional>

#include "koji/KojiRosenList.h"

class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace ob::mgmtinfo {

class frmInputSokuten;

// The four grids in the order of their "行追加" and "行削除" buttons.
enum RouteGrid { rgKasen, rgLR, rgSokuten, rgKyorihyo, rgCount };

class RoutePage : public QObject {
    Q_OBJECT
public:
    // The owner's item numbers: the code cells' conversions and the first of
    // the four parts of a range's start and end side (number, then plus).
    struct Items {
        int kasen;
        int lr;
        int sokuten[2];
        int kyorihyo[2];
    };
    struct Hooks {
        // The owner's route fields: shown from a route, read into it, and
        // enabled (kept) or disabled (emptied).
        std::function<void(const RosenInfo&)> showFields;
        std::function<void(RosenInfo&)> storeFields;
        std::function<void(bool enabled)> enableFields;
        // An edited code cell converted by the item (arming the owner's notice).
        std::function<void(QTableWidget*, QTableWidgetItem*, int item)> convertCell;
        // A value converted by the item, for the pop-up's boxes.
        std::function<QString(const QString&, int item)> convert;
        // Width of a distance post's kilometre number.
        std::function<int()> kmDigits;
    };

    RoutePage(QWidget* owner, Items items, Hooks hooks);

    RosenList& List() { return rosen_; }
    const RosenList& List() const { return rosen_; }
    QTabBar* Tabs() const { return tabs_; }
    QLabel* Hint() const { return hint_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return del_; }
    QTableWidget* Grid(int g) const { return grids_[g]; }
    QPushButton* RowAddButton(int g) const { return rowAdd_[g]; }
    QPushButton* RowDeleteButton(int g) const { return rowDel_[g]; }
    // The four grids two by two from row firstRow of layout, each with its
    // caption above (made by the owner, which binds the grid) and its two
    // buttons below.
    void AddGridBlocks(QGridLayout* layout, int firstRow,
                       const std::function<QLabel*(int g, QTableWidget* grid, const QString& caption)>& label) const;

    // The loaded routes: one tab each, the first shown; none disables.
    void Fill(const QVector<RosenInfo>& routes);
    // Appends a route with these texts, shows it and answers its position.
    int Add(const QString& rosen = QString(), const QString& code = QString());
    // The question, then the shown route removed.
    void DeleteShown();
    void Show(int index);
    // The owner's fields and the grids into the shown route.
    void Store();
    void Reset(bool enabled);
    // Opens the station pop-up for the current cell of a range grid; a digit
    // or "-" that opened it goes into the first box.
    void ShowSokutenInput(int g, const QString& key);
    void ShowLRCodeName(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* makeGrid(int g);
    int firstDataRow(int g) const;
    void renumber(int g);
    void showState();
    void cellEdited(int g, QTableWidgetItem* item);
    void addRow(int g);
    void deleteRow(int g);
    void sokutenClicked(int infoNo, const QString& palam1, const QString& palam2);
    void clearRangeSide(int g);
    bool gridKey(int g, QKeyEvent* key);
    // The code cell of the current row opened to edit; its editor, or nullptr.
    static QWidget* editCodeCell(QTableWidget* grid);
    void storeGrids(RosenInfo& route) const;

    QWidget* owner_;
    Items items_;
    Hooks hooks_;
    RosenList rosen_;
    QTabBar* tabs_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* del_ = nullptr;
    QTableWidget* grids_[rgCount] = {};
    QPushButton* rowAdd_[rgCount] = {};
    QPushButton* rowDel_[rgCount] = {};
    frmInputSokuten* sokuten_ = nullptr;
};

} // namespace ob::mgmtinfo
