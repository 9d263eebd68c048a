// Keys held with Ctrl or Alt as an X server gives them to a window, for the
// window tests: Ctrl turns a letter into its control character (Ctrl+C is
// U+0003, Ctrl+V U+0016), Ctrl+3 into ESC and Ctrl+8 into DEL, Ctrl+1 stays
// "1", and Alt leaves the letter (seen with xdotool on Xvfb). QTest alone
// would give the bare letter as the text.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace obtest {

struct XKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    char16_t text;
};

inline const XKey kXCtrlC{"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 0x03};
inline const XKey kXCtrlV{"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 0x16};
inline const XKey kXCtrlX{"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 0x18};
inline const XKey kXCtrlZ{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 0x1A};
inline const XKey kXCtrlA{"Ctrl+A", Qt::Key_A, Qt::ControlModifier, 0x01};
inline const XKey kXAltQ{"Alt+Q", Qt::Key_Q, Qt::AltModifier, u'q'};
inline const XKey kXCtrlShiftX{"Ctrl+Shift+X", Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, 0x18};
inline const XKey kXShiftA{"Shift+A", Qt::Key_A, Qt::ShiftModifier, u'A'};
inline const XKey kXCtrl1{"Ctrl+1", Qt::Key_1, Qt::ControlModifier, u'1'};
inline const XKey kXCtrl3{"Ctrl+3", Qt::Key_3, Qt::ControlModifier, 0x1B};
inline const XKey kXCtrl8{"Ctrl+8", Qt::Key_8, Qt::ControlModifier, 0x7F};
inline const XKey kXAlt5{"Alt+5", Qt::Key_5, Qt::AltModifier, u'5'};

// Presses and releases the key on w as the window system delivers it: the
// shortcut override first, then the key.
inline void pressX(QWidget* w, const XKey& k)
{
    QTest::sendKeyEvent(QTest::Click, w, k.key, QString(QChar(k.text)), k.mods);
}

} // namespace obtest
