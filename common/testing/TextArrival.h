// The three ways a text reaches a text box without being typed key by key,
// for the window tests: a paste (the clipboard, then Ctrl+V as the X server
// gives it), a drop of text, and an input method's commit; and what of the
// refused characters a box kept.
#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "XKeyEvents.h"
#include "text/TextRules.h"

namespace obtest {

// Keys: each character typed in turn into the widget that has the focus
// then (a box that moves the focus on passes the next key on), as the X
// server gives a key of that character.
enum class Arrival { Paste, Drop, InputMethod, Keys };

inline const Arrival kArrivals[] = {Arrival::Paste, Arrival::Drop, Arrival::InputMethod};
// Every way a text reaches a box, typing included.
inline const Arrival kEveryWay[] = {Arrival::Keys, Arrival::Paste, Arrival::InputMethod, Arrival::Drop};

inline const char* arrivalName(Arrival how)
{
    switch (how) {
    case Arrival::Paste: return "paste";
    case Arrival::Drop: return "drop";
    case Arrival::InputMethod: return "input method";
    case Arrival::Keys: return "keys";
    }
    return "";
}

// Brings text into box (a line edit, an editable combo or a text box) the
// way given.
inline void bringText(QWidget* box, const QString& text, Arrival how)
{
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    switch (how) {
    case Arrival::Paste:
        QApplication::clipboard()->setText(text);
        target->setFocus();
        pressX(target, kXCtrlV);
        break;
    case Arrival::Drop: {
        // A text box takes drops on its viewport.
        QWidget* onto = target;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
            onto = area->viewport();
        QMimeData mime;
        mime.setText(text);
        const QPoint at(2, 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &drop);
        break;
    }
    case Arrival::InputMethod: {
        target->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(target, &commit);
        break;
    }
    case Arrival::Keys:
        target->setFocus();
        for (QChar c : text) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            const Qt::Key key = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? Qt::Key(Qt::Key_0 + (c.unicode() - '0'))
                                : c == QLatin1Char('-')                          ? Qt::Key_Minus
                                : c == QLatin1Char('.')                          ? Qt::Key_Period
                                                                                 : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, focus, key, QString(c), Qt::NoModifier);
        }
        break;
    }
}

// The refused characters a text holds, as U+XXXX.
inline QStringList refusedIn(const QString& text)
{
    QStringList found;
    for (QChar c : text)
        if (ob::TextRules::isRefusedInTextBox(c.unicode()))
            found << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return found;
}

} // namespace obtest
