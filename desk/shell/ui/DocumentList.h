#pragma once
// The document and file lists: report view with small icons, several rows
// selectable, sorting on a column by its text. Rows carry their keys as the
// list routines expect (column 0, kItemKeyRole).

#include <QTreeWidget>

namespace ob {

class DocumentList : public QTreeWidget {
    Q_OBJECT
public:
    explicit DocumentList(QWidget* parent = nullptr);

    // Removes every column and row.
    void ClearList();
    // Appends a column; width in twips. widestValue: a value of fixed shape
    // (a date) the column shows whole whatever the font.
    void AddColumn(const QString& caption, double widthTwips, Qt::Alignment alignment = Qt::AlignLeft,
                   const QString& widestValue = {});
    // Appends a row with its key and texts (column 0 first).
    QTreeWidgetItem* AddRow(const QString& key, const QStringList& texts, const QIcon& icon = {});
    QTreeWidgetItem* FindRow(const QString& key) const;
    QStringList SelectedKeys() const;
};

} // namespace ob
