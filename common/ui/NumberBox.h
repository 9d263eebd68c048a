#pragma once
// The number box of the pop-ups and reference-point dialogs: passes digits,
// one leading minus and one point where allowed (typed or pasted; full-width
// ones as their narrow forms, through the text box guard), beeps for other
// keys, selects its text on entering and hands its text to onLeave when the
// focus goes.

#include <QLineEdit>

#include <functional>

class QPushButton;

namespace ob {

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    NumberBox(QWidget* parent, const char* name, int maxLength);

    bool allowMinus = false;
    bool allowPoint = false;
    std::function<QString(const QString&)> onLeave;
    // Backspace in the empty box (the station pop-up hands it to the first box).
    std::function<bool()> onBackspaceWhenEmpty;

    // Removes the last character and puts the caret at the end.
    void DropLastCharacter();
    // Converts the text as leaving the box does (OK reads a box that still has the focus).
    void ConvertNow();
    // Whether text has the box's shape: "0"-"9", with a minus only in front
    // and one point, each where allowed. Empty text and a lone "-" or "."
    // pass (typing goes through them); they are not numbers yet.
    bool Shaped(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The OK button of the pop-ups: Backspace on it goes back into the last box
// and removes that box's last character; Enter presses it.
QPushButton* MakeBackspaceButton(const QString& text, QWidget* parent, NumberBox* back);

} // namespace ob
