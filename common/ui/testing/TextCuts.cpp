/*
 * Inspects the visible labels and plain text boxes under a widget and reports, one string per
 * finding, text that does not fit or breaks badly. Shown text is first turned into paragraphs,
 * each a list of its lines as displayed. CutTexts compares those lines with the room the widget
 * has, while SplitWords looks at the characters on both sides of a line break. The Settled forms
 * process pending events before measuring and put the caller's text in front of each finding. An
 * empty list means nothing was found.
 */
#include "TextCuts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include "EvenLines.h"

namespace ob::testing {

namespace {

using Paragraphs = QList<QStringList>;

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// How Qt wraps a plain wrapped label: each paragraph at the whole width.
Paragraphs qtWrap(const QFont& font, const QString& text, int width)
{
    Paragraphs out;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : text.split(u'\n')) {
        QStringList lines;
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's length is read and before the next line is
            // created, since it decides where this line ends.
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        out << lines;
    }
    return out;
}

QString withoutSpaces(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    // The word joiner U+2060 has no width and is not matched by \s, so it goes separately.
    s.remove(QChar(0x2060));
    return s;
}

// Regroups a label's shown lines by the paragraphs of its text.
Paragraphs byParagraph(const QString& text, const QStringList& lines)
{
    Paragraphs out;
    qsizetype next = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        // Progress is counted in characters other than spaces, because wrapping may drop the space
        // at a break. For "ab cd\nef" shown as "ab", "cd", "ef", the first paragraph needs 4
        // characters and takes two lines, and the second takes "ef".
        const qsizetype target = withoutSpaces(paragraph).size();
        QStringList mine;
        qsizetype got = 0;
        // The body runs before the test so that an empty paragraph, whose target is 0, still takes
        // its one blank line. Otherwise that line would fall to the next paragraph.
        do {
            if (next >= lines.size())
                break;
            mine << lines[next];
            got += withoutSpaces(lines[next]).size();
            ++next;
        } while (got < target);
        out << mine;
    }
    return out;
}

qreal advance(const QFontMetricsF& metrics, QString line)
{
    line.remove(QChar(0x2060));
    // Spaces at the end of a line show nothing, so they must not make it count as too wide.
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return metrics.horizontalAdvance(line);
}

bool opens(QChar c) { return c == u'[' || c == u'［'; }
bool closes(QChar c) { return c == u']' || c == u'］'; }

void checkLines(const QString& who, const QFont& font, const Paragraphs& paragraphs, qreal room,
                QStringList* out)
{
    const QFontMetricsF metrics(font);
    for (const QStringList& lines : paragraphs) {
        qreal longest = 0;
        for (const QString& line : lines) {
            const qreal width = advance(metrics, line);
            longest = std::max(longest, width);
            // One pixel of excess is tolerated: in a room of 100, a width of 101 passes and 101.5
            // is reported.
            if (width > room + 1)
                *out << QStringLiteral("%1: \"%2\" runs past its room (%3 > %4)")
                            .arg(who, QString(line).remove(QChar(0x2060)))
                            .arg(width)
                            .arg(room);
        }
        // With a longest line of 90, a last line of 25 is reported because it is under 30. A
        // paragraph of a single line is exempt.
        if (lines.size() > 1 && advance(metrics, lines.back()) < longest / 3)
            *out << QStringLiteral("%1: last line \"%2\" alone").arg(who, QString(lines.back()).remove(QChar(0x2060)));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString& line = lines[i];
            // The last bracket of this line is compared with the first one of the next. "Press
            // [Save" followed by "as] now" is an opening then a closing bracket, so the name was
            // split; "[OK] or" followed by "[Cancel]" ends on a closing one and passes.
            const auto open = std::find_if(line.rbegin(), line.rend(), [](QChar c) { return opens(c) || closes(c); });
            const QString& following = lines[i + 1];
            const auto close =
                std::find_if(following.begin(), following.end(), [](QChar c) { return opens(c) || closes(c); });
            if (open != line.rend() && opens(*open) && close != following.end() && closes(*close))
                *out << QStringLiteral("%1: a button name split after \"%2\"").arg(who, QString(line).remove(QChar(0x2060)));
        }
    }
}

// True when the widget's rectangle stands inside each frame it is in, up to
// its window. What a scroll area holds may reach past its view: the user
// scrolls to it.
QString outsideFrame(const QWidget* w)
{
    // The result is the name of the nearest ancestor whose rectangle is left, or an empty string
    // when there is none. The rectangle is moved into each parent's coordinates in turn, so it can
    // be compared with that parent's own rect.
    QRect r = w->rect();
    for (const QWidget* child = w; child->parentWidget() && !child->isWindow(); child = child->parentWidget()) {
        r.translate(child->pos());
        const QWidget* parent = child->parentWidget();
        // A scroll area's contents are children of its viewport, so the area itself is the
        // parent's parent. The walk ends here, and frames further out are not compared either.
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr)
            return QString();
        if (!parent->rect().contains(r))
            return nameOf(parent);
    }
    return QString();
}

// A selectable label is painted by Qt's own text control, from a document
// laid out at the width the label gives it when it paints, whatever the
// label's own line model says: the lines measured are those painted.
const QTextDocument* paintedDocument(const QLabel* label)
{
    // A null result sends labelLines on to its other ways of finding the lines.
    if (!(label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
        return nullptr;
    // The control lays its document out when the label paints.
    const_cast<QLabel*>(label)->grab();
    return label->findChild<const QTextDocument*>();
}

Paragraphs documentLines(const QTextDocument& document)
{
    Paragraphs out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QStringList lines;
        // A block with no laid out lines yields an empty list, which checkLabel still counts as
        // one line of height.
        const QTextLayout* laid = block.layout();
        for (int i = 0; laid && i < laid->lineCount(); ++i)
            lines << block.text().mid(laid->lineAt(i).textStart(), laid->lineAt(i).textLength());
        out << lines;
    }
    return out;
}

QString shownText(const QLabel* label)
{
    QString text = label->text();
    // Only a label with a buddy treats "&" as a shortcut mark. The pattern drops an ampersand not
    // followed by another, so "&Name" becomes "Name" and "A && B" becomes "A & B".
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

QString labelName(const QLabel* label)
{
    return nameOf(label) + QStringLiteral(" \"") + shownText(label).remove(QChar(0x2060)).left(24) + u'"';
}

QRect labelArea(const QLabel* label)
{
    return label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
}

// The lines a label shows, by the paragraphs of its text.
Paragraphs labelLines(const QLabel* label)
{
    const QString text = shownText(label);
    Paragraphs paragraphs;
    // The order matters: a painted document comes before any line model, and an EvenLinesLabel
    // reports its own lines before the general wrapping is tried. A label that does not wrap shows
    // one line per newline.
    if (const QTextDocument* painted = paintedDocument(label))
        paragraphs = documentLines(*painted);
    else if (auto* even = dynamic_cast<const EvenLinesLabel*>(label))
        paragraphs = byParagraph(text, even->Lines());
    else if (label->wordWrap())
        paragraphs = qtWrap(label->font(), text, labelArea(label).width());
    else
        for (const QString& line : text.split(u'\n'))
            paragraphs << QStringList{line};
    return paragraphs;
}

void checkLabel(const QLabel* label, QStringList* out)
{
    // Rich text would be measured with its markup as if the tags were shown, so it is left out.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return;
    const QString who = labelName(label);
    const QRect area = labelArea(label);
    const Paragraphs paragraphs = labelLines(label);
    checkLines(who, label->font(), paragraphs, area.width(), out);
    qsizetype lines = 0;
    // An empty paragraph still takes up the height of a line.
    for (const QStringList& p : paragraphs)
        lines += std::max<qsizetype>(1, p.size());
    // Three lines of 18 pixels need 54. An area 52 high passes with the 2 pixels of slack, and one
    // 51 high is reported.
    const int needed = static_cast<int>(lines) * label->fontMetrics().height();
    if (needed > area.height() + 2)
        *out << QStringLiteral("%1: %2 lines in %3 pixels").arg(who).arg(lines).arg(area.height());
    if (const QString frame = outsideFrame(label); !frame.isEmpty())
        *out << QStringLiteral("%1: reaches past %2").arg(who, frame);
}

// The lines a text box shows, by its paragraphs.
Paragraphs boxLines(const QPlainTextEdit* edit)
{
    QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
    Paragraphs paragraphs;
    for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next()) {
        // Called for its effect, not its result: a plain text layout lays a block out when its
        // rectangle is asked for. Without the call, a block not yet painted could have no lines to
        // read.
        layout->blockBoundingRect(block);
        QStringList lines;
        const QTextLayout* laid = block.layout();
        for (int i = 0; i < laid->lineCount(); ++i)
            lines << block.text().mid(laid->lineAt(i).textStart(), laid->lineAt(i).textLength());
        paragraphs << lines;
    }
    return paragraphs;
}

void checkTextBox(const QPlainTextEdit* edit, QStringList* out)
{
    // The document margin lies on both sides: a viewport of 200 with a margin of 4 leaves 192.
    const qreal room = edit->viewport()->width() - 2 * edit->document()->documentMargin();
    if (edit->lineWrapMode() == QPlainTextEdit::NoWrap) {
        // A line that does not wrap is read only by scrolling sideways, and
        // only in part at a time.
        const QFontMetricsF metrics(edit->font());
        for (QTextBlock block = edit->document()->firstBlock(); block.isValid(); block = block.next()) {
            const qreal width = advance(metrics, block.text());
            if (width > room + 1)
                *out << QStringLiteral("%1: \"%2\" does not wrap and runs past its room (%3 > %4)")
                            .arg(nameOf(edit), block.text())
                            .arg(width)
                            .arg(room);
        }
        return;
    }
    checkLines(nameOf(edit), edit->font(), boxLines(edit), room, out);
}

enum class Script { Hiragana, Katakana, Kanji, Other };

Script scriptOf(QChar c)
{
    // The middle dot U+30FB sits among the katakana but separates words, so it counts as Other.
    // The iteration mark U+3005 repeats a kanji and counts as one, and half-width katakana count
    // with the full-width ones.
    const char16_t u = c.unicode();
    if (u >= 0x3041 && u <= 0x309F)
        return Script::Hiragana;
    if ((u >= 0x30A0 && u <= 0x30FF && u != 0x30FB) || (u >= 0xFF66 && u <= 0xFF9F))
        return Script::Katakana;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == 0x3005)
        return Script::Kanji;
    return Script::Other;
}

// A reader sees a word cut where a line ends between two characters of one
// script ("ファイ|ル", "くだ|さい", "編集|中"), after a number before its
// counter ("1|枚目"), after a kanji before its
// kana ("作|成した"), or before the kana after katakana ("ファイル|を"). A
// line may end after a phrase's kana, between kanji and katakana, at a space
// or at punctuation.
bool cutsAWord(QChar last, QChar next)
{
    const Script a = scriptOf(last);
    const Script b = scriptOf(next);
    // A number parted from its counter ("1|枚目").
    const auto digit = [](QChar c) { return (c >= u'0' && c <= u'9') || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19); };
    // This test must come before the next one, since scriptOf files digits under Other and would
    // let these breaks pass. Two digits parted, as in "20|24", are a cut too.
    if (digit(last) && (b == Script::Kanji || digit(next)))
        return true;
    if (a == Script::Other || b == Script::Other)
        return false;
    if (a == Script::Hiragana && b != Script::Hiragana)
        return false;
    // What is left is two characters of one script, kana after kanji or katakana, or a change
    // between kanji and katakana. Only that last change is an acceptable break.
    return !((a == Script::Kanji && b == Script::Katakana) || (a == Script::Katakana && b == Script::Kanji));
}

void checkWords(const QString& who, const Paragraphs& paragraphs, QStringList* out)
{
    // Breaks are judged within a paragraph only, as the end of a paragraph is a newline in the
    // text itself.
    for (const QStringList& lines : paragraphs)
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            // A joiner left at the edge would be taken for the neighbouring character and, being
            // Other, would hide a cut.
            const QString line = QString(lines[i]).remove(QChar(0x2060));
            const QString following = QString(lines[i + 1]).remove(QChar(0x2060));
            if (!line.isEmpty() && !following.isEmpty() && cutsAWord(line.back(), following.front()))
                *out << QStringLiteral("%1: a word split at \"%2|%3\"").arg(who, line.right(4), following.left(4));
        }
}

// The widgets under root that are shown, root first.
QList<const QWidget*> shownWidgets(const QWidget* root)
{
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<const QWidget*>())
        widgets << w;
    // A widget counts as visible only while its ancestors up to the window are shown too. With a
    // hidden root the list is empty, so the checks find nothing: show the window before calling
    // them.
    widgets.removeIf([](const QWidget* w) { return !w->isVisible(); });
    return widgets;
}

} // namespace

QStringList CutTexts(const QWidget* root)
{
    QStringList out;
    for (const QWidget* w : shownWidgets(root)) {
        if (auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(label, &out);
        else if (auto* edit = qobject_cast<const QPlainTextEdit*>(w))
            checkTextBox(edit, &out);
    }
    return out;
}

QStringList SettledCutTexts(const QWidget* root, const QString& where)
{
    // Posted layout requests are handled here; without this the labels could still have the sizes
    // from before a change of text or window size.
    QApplication::processEvents();
    QStringList out;
    for (const QString& cut : CutTexts(root))
        out << where + QStringLiteral(": ") + cut;
    return out;
}

QStringList SplitWords(const QWidget* root)
{
    QStringList out;
    for (const QWidget* w : shownWidgets(root)) {
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            // Text the user can select is treated as a value, and where its lines end is not
            // judged. CutTexts still measures such a label.
            const bool value = label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            if (!value && !label->text().isEmpty() && label->textFormat() != Qt::RichText)
                checkWords(labelName(label), labelLines(label), &out);
        } else if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) {
            // A box that does not wrap breaks lines only at paragraph ends, so it cannot split a
            // word.
            if (edit->lineWrapMode() != QPlainTextEdit::NoWrap)
                checkWords(nameOf(edit), boxLines(edit), &out);
        }
    }
    return out;
}

QStringList SettledSplitWords(const QWidget* root, const QString& where)
{
    QApplication::processEvents();
    QStringList out;
    for (const QString& split : SplitWords(root))
        out << where + QStringLiteral(": ") + split;
    return out;
}

} // namespace ob::testing
