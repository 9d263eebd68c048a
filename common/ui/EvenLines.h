#pragma once
// Wrapped Japanese text: Qt may break between any two characters, so a text
// given a little less room than it needs leaves its last characters ("す。")
// alone on a line, and a button name in a sentence ("［選択(S)...]") may be
// split in two. These routines size wrapped texts so that a text that fits
// stays on one line and a longer one wraps into lines of about even length.

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include <vector>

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
    Q_OBJECT // findChildren<EvenLinesLabel*> finds these labels only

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

    // How many times the label has wrapped its text (its lines at a width,
    // its height at a width, the width it asks for): once per text and
    // width, however often its layout asks.
    int Reflows() const { return reflows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int wantedWidth() const;
    bool selectable() const;
    QMargins ownMargins() const;
    int textWidth(int width) const;

    // What the wrapped text depends on besides the width: a change of any
    // of it forgets every width measured.
    struct FlowKey {
        QString text;
        QFont font;
        int format = 0;
        int alignment = 0;
        bool wholeWords = false;
        bool selectable = false;
        bool wordWrap = false;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int evenMargin = 0;
        bool operator==(const FlowKey&) const = default;
    };
    FlowKey flowKey() const;
    // Forgets the widths measured when what the text depends on changed.
    void checkFlowKey() const;
    // The lines at a width of the text itself.
    const QStringList& flowAt(int textWidth, bool counted) const;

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
    // Layouts ask a label's height at a few widths, and again at every
    // change anywhere on its page (a status line's new text): each width's
    // lines and height are kept for the text and font they were made for.
    struct Flow {
        int width;
        QStringList lines;
    };
    struct Height {
        int width;
        int height;
    };
    mutable FlowKey flowKey_;
    mutable bool flowKeySet_ = false;
    mutable std::vector<Flow> flows_;
    mutable std::vector<Height> heights_;
    mutable int reflows_ = 0;
    // The even width of a selectable text's own document at a width.
    int evenWidthAt(int width) const;
    mutable QString evenText_;
    mutable QFont evenFont_;
    mutable int evenAt_ = -1;
    mutable int evenWidth_ = 0;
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
