#include "CellTyping.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "text/TextRules.h"

namespace ob {

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Gives every line edit of a cell editor the validator when the editor is
// first shown: the view creates its editors as children of its viewport.
class CellEditorGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* editor = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                if (auto* line = qobject_cast<QLineEdit*>(editor))
                    RefuseControlCharacters(line);
                for (QLineEdit* line : editor->findChildren<QLineEdit*>())
                    RefuseControlCharacters(line);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString CellTypedText(const QKeyEvent* key)
{
    if (!key || (key->modifiers() & kCommandModifiers))
        return {};
    const QString text = key->text();
    return TextRules::isPrintableText(text) ? text : QString();
}

QLineEdit* CellEditorLine(QWidget* editor)
{
    for (int depth = 0; editor && depth < 4; ++depth) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            return line;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->lineEdit();
        editor = editor->focusProxy();
    }
    return nullptr;
}

void EnterKeyIntoCellEditor(QWidget* editor, QKeyEvent* key)
{
    if (!editor || !key)
        return;
    QLineEdit* line = CellEditorLine(editor);
    auto* lines = qobject_cast<QPlainTextEdit*>(editor);
    QWidget* target = line ? static_cast<QWidget*>(line) : editor;
    if (!CellTypedText(key).isEmpty()) {
        // The key types into the emptied cell as into any text box, so the
        // editor's own key rules apply to it.
        if (line)
            line->clear();
        else if (lines)
            lines->clear();
        QCoreApplication::sendEvent(target, key);
        return;
    }
    if (line)
        line->selectAll();
    else if (lines)
        lines->selectAll();
    // Alt with a letter would type the letter: it is no command of a text box.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier)))
        QCoreApplication::sendEvent(target, key);
}

void RefuseControlCharactersInCellEditors(QAbstractItemView* view)
{
    if (view)
        view->viewport()->installEventFilter(new CellEditorGuard(view));
}

} // namespace ob
