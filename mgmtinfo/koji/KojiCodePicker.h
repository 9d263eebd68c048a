#pragma once
// The code-table pickers below their dialog: one level-list model driven by
// a table per picker (caption, labels, level queries and code formats, item
// texts, the pick and the pre-selections, messages). The dialog only shows
// the lists this model holds.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace ob::sql {
class Database;
}

namespace ob::mgmtinfo {

// Order, Address, Kosyu, Rosen: the construction editors' pickers; Bunya
// (design fields, four levels) and Keyword (two levels): the design-services
// editors' TECRIS pickers.
enum class PickerKind { Order, Address, Kosyu, Rosen, Bunya, Keyword };
constexpr int kPickerKindCount = 6;

// What a picker shows, as data.
struct PickerLook {
    const char* objectName;
    const char* caption;
    QStringList labels; // one a list; empty texts: no label
    const char* hint;   // "" when none
    const char* selectCaption;
};
const PickerLook& PickerLookOf(PickerKind kind);

struct PickerItem {
    qint64 code = 0; // the level's code read as a number (05 reads 5)
    QString text;
};

class CodePicker {
public:
    explicit CodePicker(PickerKind kind);
    ~CodePicker();
    CodePicker(const CodePicker&) = delete;
    CodePicker& operator=(const CodePicker&) = delete;

    PickerKind Kind() const { return kind_; }
    int LevelCount() const;

    // Opens the file read-only on the first call (later calls keep it and
    // ignore the path) and reads the first level. False when the file cannot
    // be opened or read.
    bool OpenDatabase(const QString& path);
    // The same on a connection the caller keeps open (the data layer's).
    bool OpenShared(sql::Database* db);

    const QVector<PickerItem>& Items(int level) const { return items_.at(level); }
    int Selection(int level) const { return selection_.at(level); }
    // A click on an item: the lists below are read again; a next level with a
    // single entry selects itself, down the chain.
    void Select(int level, int index);
    // The select button is enabled: the last list has a selection.
    bool CanPick() const;
    // The select button: "" and Selected true after a pick, else the message
    // to show (nothing selected) or "" with Selected unchanged (the pick's
    // query failed).
    QString Pick();
    void Cancel();

    bool Selected = false;

    // The properties by the names the callers use (SelectCode, SelectOrder3,
    // SelectKosyu1, SelectRosenCode, SelectBunya, SelectKeyword,
    // SelectKeywordCode, ...); a let of a pre-selecting property walks the
    // lists to its value.
    void Let(const QString& name, const QString& value);
    QString Get(const QString& name) const;

private:
    void readLevel(int level);
    void clearBelow(int level);
    bool selectByCode(int level, qint64 code);
    QString levelParam(int level) const;
    void preselectOrder(const QString& column, const QString& code, bool byName);
    void preselectKeyword(const QString& keyword);

    PickerKind kind_;
    std::unique_ptr<sql::Database> own_;
    sql::Database* db_ = nullptr;
    QVector<QVector<PickerItem>> items_;
    QVector<int> selection_;
    QHash<QString, QString> values_;
};

} // namespace ob::mgmtinfo
