#include "EditorFields.h"

#include <QComboBox>
#include <QLineEdit>

#include "master/MasterDatabase.h"

namespace ob {

QStringList HistoryValues(int listCode)
{
    const QString sep = QStringLiteral("\x1f");
    QStringList values = GetHistoryList(listCode, sep).split(sep);
    values.removeAll(QString());
    return values;
}

QComboBox* EditableCombo(QWidget* parent, const char* name, int maxLength, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    if (maxLength > 0)
        combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

void SetComboItems(QComboBox* combo, const QStringList& items)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace ob
