#pragma once
// Wrapped Japanese text: Qt may break between any two characters, so a text
// given a little less room than it needs leaves its last characters ("す。")
// alone on a line, and a button name in a sentence ("［選択(S)...]") may be
// split in two. These routines size wrapped texts so that a text that fits
// stays on one line and a longer one wraps into lines of about even length.

#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// The narrowest width, at most limit, at which text (lines split at its own
// line breaks) wraps into no more lines than at limit: the width of its
// longest line when that fits.
OBCOMMON_UI_EXPORT int EvenLinesWidth(const QFont& font, const QString& text, int limit);

// The narrowest width, at most width, at which one paragraph takes no more
// lines than at width, wrapped as mode says.
OBCOMMON_UI_EXPORT int EvenParagraphWidth(const QFont& font, const QString& paragraph, int width,
                                          QTextOption::WrapMode mode = QTextOption::WordWrap);

// The lines text shows in a width: each paragraph (split at the text's own
// line breaks) wrapped at its narrowest width that keeps its lines, so that
// no paragraph ends in a line of a character or two, and no button name it
// mentions is split; with wholeWords, no Japanese word either.
OBCOMMON_UI_EXPORT QStringList EvenLines(const QFont& font, const QString& text, int width, bool wholeWords = false);

// The widest a window's text may run on the screen the widget is on: Qt's
// own limit of a message box, less its icon and margins.
OBCOMMON_UI_EXPORT int ScreenTextLimit(const QWidget* widget);

// The text with the characters of each bracketed button name ("［開く］",
// "[次へ]") joined, so that no wrap splits the name.
OBCOMMON_UI_EXPORT QString KeepButtonNamesWhole(const QString& text);

// A wrapped label whose lines are even in whatever width it is given. By
// default it asks for its text's EvenLinesWidth up to a limit, so that the
// window it is in makes room for it; a label of a page's explanation takes
// the width its layout gives instead.
class OBCOMMON_UI_EXPORT EvenLinesLabel : public QLabel {
public:
    explicit EvenLinesLabel(QWidget* parent = nullptr);
    explicit EvenLinesLabel(const QString& text, QWidget* parent = nullptr);

    // In pixels; 0 (the default) for the screen's limit.
    void SetLineLimit(int pixels);
    // False: the label's size hints are a plain wrapped label's.
    void SetAsksForWidth(bool asks);
    // True: a wrap never splits a Japanese word (KeepJapaneseWordsWhole);
    // the label is as tall as the lines that takes.
    void SetKeepsWordsWhole(bool whole);

    // The lines the label shows at its present width.
    QStringList Lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int wantedWidth() const;
    bool selectable() const;
    QMargins ownMargins() const;
    int textWidth(int width) const;

    int limit_ = 0;
    bool asks_ = true;
    bool wholeWords_ = false;
    // A selectable text is laid out by Qt's own text control: a right
    // margin narrows it to its even width.
    int evenMargin_ = 0;
    mutable QString cachedText_;
    mutable QFont cachedFont_;
    mutable int cachedLimit_ = -1;
    mutable int cachedWidth_ = 0;
    // The lines last painted, and what they were evened for: a repaint at
    // the same width and text does not search the widths again.
    mutable QStringList paintedLines_;
    mutable QString paintedText_;
    mutable QFont paintedFont_;
    mutable int paintedWidth_ = -1;
};

// A selectable label of a value read from a file (a construction's name): a
// value that fits stays on its line, a long one wraps into even lines of
// forty characters at most, the window widening for it.
OBCOMMON_UI_EXPORT EvenLinesLabel* WrappedValueLabel(QWidget* parent);

// A wrapped label of a window's own explanation, taking the width its layout
// gives; the button names it mentions stay whole.
OBCOMMON_UI_EXPORT EvenLinesLabel* ExplanationLabel(const QString& text, QWidget* parent);
// An explanation of a wizard's page: as ExplanationLabel, and a wrap splits
// no Japanese word either (SetKeepsWordsWhole).
OBCOMMON_UI_EXPORT EvenLinesLabel* PageExplanationLabel(const QString& text, QWidget* parent);

} // namespace ob
