/*
 * Translates mode numbers into Qt's input method switch and hints. Only the switch is read back,
 * so a widget set to mode 4 reports 1 and one set to mode 3 reports 2.
 */
#include "basIMEMode.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace ob {

Qt::InputMethodHints InputMethodHintsForMode(int mode)
{
    switch (mode) {
    case 2:
    case 3:
        return Qt::ImhLatinOnly | Qt::ImhPreferLatin;
    case 4:
        return Qt::ImhPreferLowercase; // hiragana: the input method's native mode
    case 5:
        return Qt::ImhPreferUppercase; // katakana
    case 6:
        return Qt::ImhPreferUppercase | Qt::ImhPreferLatin;
    case 7:
        return Qt::ImhPreferLatin;
    case 8:
        return Qt::ImhLatinOnly | Qt::ImhPreferLatin;
    default:
        return Qt::ImhNone;
    }
}

bool SetIMEMode(QWidget* widget, int mode)
{
    if (!widget)
        return false;
    // An unknown mode still counts as success; false is kept for a missing widget.
    if (mode < 1 || mode > 8)
        return true;
    const bool open = mode != 2 && mode != 3;
    widget->setAttribute(Qt::WA_InputMethodEnabled, open);
    widget->setInputMethodHints(InputMethodHintsForMode(mode));
    // The input method follows the focused widget and keeps what it was last told, so a change
    // made during focus has to be announced.
    if (widget->hasFocus() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
    return true;
}

int GetIMEMode(const QWidget* widget)
{
    return (widget && widget->testAttribute(Qt::WA_InputMethodEnabled)) ? 1 : 2;
}

} // namespace ob
