#pragma once
// Key filters and length limits of text boxes. A filter works on the code of a
// typed character (Backspace is 8); it hands back the code to insert, or 0 to
// swallow the key (with a beep).

#include <QObject>
#include <QString>

#include "obcommon_ui_export.h"

class QLineEdit;

namespace ob {

enum class KeyFilterKind {
    Digit,           // "0".."9" and Backspace
    Integer,         // + one minus sign
    UnsignedDecimal, // + one decimal point; other control keys and the space pass
    Decimal,         // + one minus sign and one decimal point
    DottedNumber,    // as UnsignedDecimal with every decimal point: a version such as "5.0.1"
};

// Full-width digits, minus and full stop become their half-width forms.
OBCOMMON_UI_EXPORT QChar NarrowKeyChar(QChar c);

// The pure rule: text is the box's text, selected its selected part.
OBCOMMON_UI_EXPORT int FilterKeyCode(KeyFilterKind kind, const QString& text, const QString& selected,
                                     int keyCode);

OBCOMMON_UI_EXPORT void SelectAllText(QLineEdit* box);
// A negative length means no limit; false without a box.
OBCOMMON_UI_EXPORT bool LimitText(QLineEdit* box, int maxLength);

// Discards keyCode (sets it to 0) when it is not Backspace, maxBytes is above
// 0 and current followed by the typed character is longer than maxBytes CP932
// bytes. current is the whole text of the box: a selected part still counts.
OBCOMMON_UI_EXPORT void LimitInputBytes(const QString& current, int maxBytes, int& keyCode);

// The routines on a box; a swallowed key beeps.
OBCOMMON_UI_EXPORT void FilterDigitKey(QLineEdit* box, int& keyCode);
OBCOMMON_UI_EXPORT void FilterIntegerKey(QLineEdit* box, int& keyCode);
OBCOMMON_UI_EXPORT void FilterUnsignedDecimalKey(QLineEdit* box, int& keyCode);
OBCOMMON_UI_EXPORT void FilterDecimalKey(QLineEdit* box, int& keyCode);

// Applies one filter to every character typed into a line edit: the narrowed
// character is inserted in place of the typed one, a refused one is dropped.
class OBCOMMON_UI_EXPORT KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(KeyFilterKind kind, QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilterKind kind_;
};

// Installs a filter owned by the box; a text pasted, dropped or composed
// into it must be one the filter would have let through key by key.
OBCOMMON_UI_EXPORT KeyFilter* InstallKeyFilter(QLineEdit* box, KeyFilterKind kind);

// Applies LimitInputBytes to every character typed into a line edit.
class OBCOMMON_UI_EXPORT InputByteLimit : public QObject {
    Q_OBJECT
public:
    InputByteLimit(int maxBytes, QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int maxBytes_;
};

// Installs a byte limit owned by the box.
OBCOMMON_UI_EXPORT InputByteLimit* InstallInputByteLimit(QLineEdit* box, int maxBytes);

// Holds a text pasted, dropped or composed into the box to the byte limit
// its keys obey: one that would make the text longer than maxBytes CP932
// bytes (and longer than it is) is refused whole, as the keys would have
// stopped short of it. A text already over the limit may still shrink.
OBCOMMON_UI_EXPORT void LimitBroughtBytes(QLineEdit* box, int maxBytes);

} // namespace ob
