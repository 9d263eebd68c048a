#pragma once
// Wrapped Japanese text: Qt may break between any two characters, so a text
// given a little less room than it needs leaves its last characters ("す。")
// alone on a line, and a button name in a sentence ("［選択(S)...]") may be
// split in two. These routines size wrapped texts so that a text that fits
// stays on one line and a longer one wraps into lines of about even length.

#include <QFont>
#include <QLabel>
#include <QString>

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// The narrowest width, at most limit, at which text (lines split at its own
// line breaks) wraps into no more lines than at limit: the width of its
// longest line when that fits.
OBCOMMON_UI_EXPORT int EvenLinesWidth(const QFont& font, const QString& text, int limit);

// The widest a window's text may run on the screen the widget is on: Qt's
// own limit of a message box, less its icon and margins.
OBCOMMON_UI_EXPORT int ScreenTextLimit(const QWidget* widget);

// The text with the characters of each bracketed button name ("［開く］",
// "[次へ]") joined, so that no wrap splits the name.
OBCOMMON_UI_EXPORT QString KeepButtonNamesWhole(const QString& text);

// A wrapped label that asks for its text's EvenLinesWidth up to a limit, so
// that the window it is in makes room for it.
class OBCOMMON_UI_EXPORT EvenLinesLabel : public QLabel {
public:
    explicit EvenLinesLabel(QWidget* parent = nullptr);
    explicit EvenLinesLabel(const QString& text, QWidget* parent = nullptr);

    // In pixels; 0 (the default) for the screen's limit.
    void SetLineLimit(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int wantedWidth() const;

    int limit_ = 0;
    mutable QString cachedText_;
    mutable QFont cachedFont_;
    mutable int cachedLimit_ = -1;
    mutable int cachedWidth_ = 0;
};

} // namespace ob
