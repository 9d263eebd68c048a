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

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ob {

void FilterFileNameInput(QComboBox* combo)
{
    QLineEdit* edit = combo->lineEdit();
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|+,;=\\[\\]]"));
        if (!text.contains(refused))
            return;
        const int caret = edit->cursorPosition();
        QString kept = text;
        const int before = kept.left(caret).count(refused);
        kept.remove(refused);
        edit->setText(kept);
        edit->setCursorPosition(caret - before);
    });
}

void FillPairCombos(QComboBox* names, QComboBox* summaries, int pairCode)
{
    const QString name = names->currentText();
    const QString summary = summaries->currentText();
    names->clear();
    summaries->clear();
    for (const auto& [n, s] : GetPairHistoryList(pairCode)) {
        names->addItem(n);
        summaries->addItem(s);
    }
    names->setCurrentIndex(-1);
    summaries->setCurrentIndex(-1);
    names->setEditText(name);
    summaries->setEditText(summary);
    if (names->property("pairConnected").toBool())
        return;
    names->setProperty("pairConnected", true);
    QObject::connect(names, qOverload<int>(&QComboBox::activated), summaries, [summaries](int index) {
        const QString typed = summaries->currentText();
        if ((typed.isEmpty() || summaries->findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
            && index >= 0 && index < summaries->count())
            summaries->setCurrentIndex(index);
    });
}

} // namespace ob

#include <QEvent>
#include <QTimer>

#include "text/mdlStringConv.h"

namespace ob {

namespace {
class LeaveConverter : public QObject {
public:
    LeaveConverter(QComboBox* combo, int mode, int maxLength, bool force)
        : QObject(combo), combo_(combo), mode_(mode), maxLength_(maxLength), force_(force)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && watched == combo_)
            ConvertComboNow(combo_, mode_, maxLength_, force_);
        return false;
    }

private:
    QComboBox* combo_;
    int mode_, maxLength_;
    bool force_;
};
} // namespace

void ConvertComboNow(QComboBox* combo, int mode, int maxLength, bool force)
{
    const QString converted = mdlStringConv::ConvertInput(combo->currentText(), mode, maxLength, 0, force);
    if (converted != combo->currentText())
        combo->setEditText(converted);
    if (!mdlStringConv::LastConversionDescription().isEmpty())
        QTimer::singleShot(10, combo, [] { mdlStringConv::ShowConversionNotice(); });
}

void ConvertComboOnLeave(QComboBox* combo, int mode, int maxLength, bool force)
{
    combo->installEventFilter(new LeaveConverter(combo, mode, maxLength, force));
}

} // namespace ob
