#pragma once
// What the registers fill and change in the main window's document list,
// folder tree and property grid, as data. The window keeps one of each, hands
// it to the register operations and shows what it holds; the registers never
// touch a widget.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <unordered_map>

namespace ob {

// ---- Document list ------------------------------------------------------

enum class ColumnAlign { Left, Right };

struct ListColumn {
    QString key;
    QString caption;
    int width = 0;        // twips
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;     // display position, 1-based
};

struct ListRow {
    QString key;
    QString smallIcon;    // image key; the window resolves file-type icons by extension
    QStringList cells;    // one text per column, in column-index order (the first is the row's text)
    QString tag;
};

class ListViewModel {
public:
    QList<ListColumn> columns;
    QString selectedKey;
    QString scrolledToKey;  // the row last scrolled into view
    bool visible = true;

    void SetColumns(QList<ListColumn> cols);
    void ClearRows();
    // Column index (0-based into cells) of a key, -1 when absent.
    int ColumnIndex(const QString& columnKey) const;

    // Rows in display order. Keys change only through Rekey.
    const QList<ListRow>& Rows() const { return rows_; }
    ListRow& RowAt(qsizetype i) { return rows_[i]; }

    // Lookups by key go through an index, so that a window refreshing rows by
    // key after a renumbering stays linear in the rows it touches.
    ListRow* Find(const QString& key);
    const ListRow* Find(const QString& key) const;
    // Position of the row in Rows(), -1 when absent.
    qsizetype IndexOf(const QString& key) const;
    ListRow& Add(const QString& key, const QString& smallIcon);
    bool Remove(const QString& key);
    // Removes every row under one of keys in one pass; the number removed.
    qsizetype Remove(const QStringList& keys);
    bool Rekey(const QString& oldKey, const QString& newKey);
    void SetCell(ListRow& row, const QString& columnKey, const QString& text);
    QString Cell(const QString& rowKey, const QString& columnKey) const;
    void Select(const QString& key) { selectedKey = key; scrolledToKey = key; }

private:
    void Reindex();

    QList<ListRow> rows_;
    QHash<QString, qsizetype> index_;   // key → position in rows_
};

// ---- Folder tree --------------------------------------------------------

struct TreeNode {
    QString key;
    QString text;
    QString image;
    QString selectedImage;
    bool expanded = false;
    QString tag;          // a folder's count text; empty until the tree counts it again
};

class TreeViewModel {
public:
    QString selectedKey;
    QString scrolledToKey;

    TreeNode* Find(const QString& key);
    const TreeNode* Find(const QString& key) const;
    // Adds a node as the last child of parent; false when the key is taken or
    // the parent is missing (an empty parent adds a top node).
    bool Add(const QString& parentKey, const QString& key, const QString& text,
             const QString& image, const QString& selectedImage);
    // Removes the node and everything below it.
    bool Remove(const QString& key);
    // Removes every row under one of keys in one pass; the number removed.
    qsizetype Remove(const QStringList& keys);
    bool Rekey(const QString& oldKey, const QString& newKey);
    // Children of a node in display order (top nodes for an empty key).
    QStringList ChildKeys(const QString& parentKey) const;
    QString ParentKey(const QString& key) const;
    int Count() const { return int(byKey_.size()); }

private:
    struct Slot {
        TreeNode node;
        quint64 parent = 0;          // 0: top node
        QList<quint64> children;
    };
    quint64 IdOf(const QString& key) const { return byKey_.value(key, 0); }
    void RemoveBranch(quint64 id);

    std::unordered_map<quint64, Slot> slots_;
    QHash<QString, quint64> byKey_;
    QList<quint64> top_;
    quint64 nextId_ = 1;
};

// ---- Property grid ------------------------------------------------------

// One grid row: column 0 the requirement mark (its data the help text),
// column 1 the caption (its data the help context number), column 2 the value
// (its data the editor kind); the row data is the field's entry number.
struct GridRow {
    QString mark;
    QString caption;
    QString value;
    QString helpText;
    QString helpContext;
    QString editorKind;
    int rowData = 0;
};

class DetailGridModel {
public:
    static constexpr int kRowHeight = 270;       // twips
    static constexpr int kMaxRowHeight = 8 * kRowHeight;

    QList<GridRow> rows;
    int cols = 0;
    int fixedCols = 0;
    int currentRow = 0;
    int currentCol = 0;
    QString tag;
    QString comboList;   // the drop-down list of the current row, "|"-separated

    // Empties the grid as ClearDetailGrid does: no columns or rows, Tag the current row.
    void Clear();
};

} // namespace ob
