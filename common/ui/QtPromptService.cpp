#include "QtPromptService.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "EvenLines.h"
#include "mdlAppCommon.h"

namespace ob {

QString PromptButtonCaption(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("キャンセル");
    case vbAbort: return QStringLiteral("中止(&A)");
    case vbRetry: return QStringLiteral("再試行(&R)");
    case vbIgnore: return QStringLiteral("無視(&I)");
    case vbYes: return QStringLiteral("はい(&Y)");
    case vbNo: return QStringLiteral("いいえ(&N)");
    default: return {};
    }
}

namespace {

QMessageBox::Icon boxIcon(int icon)
{
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case vbOK:
    case vbYes:
    case vbRetry: return QMessageBox::AcceptRole;
    case vbNo: return QMessageBox::NoRole;
    case vbCancel: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

// A menu, tip or splash goes by itself: no box may stand on it.
bool isPassing(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return true;
    default: return false;
    }
}

// A window the user works in now.
bool isUserWindow(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized() && !isPassing(w);
}

// The program's main window: its visible main window, else a visible window
// of its own that no other window owns.
QWidget* programMainWindow()
{
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->parentWidget() || !w->isVisible() || isPassing(w))
            continue;
        if (qobject_cast<QMainWindow*>(w))
            return w;
        if (!found)
            found = w;
    }
    return found;
}

// The window a message box goes over: the modal window that stands, else
// the active window, else (nothing of the program active) the program's main
// window. A late box passes over the active window: the user has gone on
// elsewhere since the question was put.
struct BoxOwner {
    QWidget* window = nullptr;
    bool mainWindow = false;
};

BoxOwner boxOwner(const Prompt& prompt)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return {modal, false};
    if (QWidget* active = QApplication::activeWindow(); !prompt.late && isUserWindow(active))
        return {active, false};
    // An answer that came late, or nothing of the program active (a menu
    // just closed): the box goes over the main window, or it stands hidden
    // behind it and holds the program.
    QWidget* main = programMainWindow();
    return {main, main != nullptr};
}

constexpr QChar kBreakHere(0x200B); // zero-width space

// True when the run of text from start (up to the next blank) is a path:
// after opening quotes or brackets it begins at a separator, at "~/" or at
// a drive ("D:\").
bool runIsPath(const QString& text, qsizetype start)
{
    static const QString opening = QStringLiteral("'\"「『(（[［<＜");
    while (start < text.size() && opening.contains(text[start]))
        ++start;
    if (start >= text.size())
        return false;
    auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    if (separator(text[start]))
        return true;
    if (text[start] == u'~' && start + 1 < text.size() && separator(text[start + 1]))
        return true;
    return start + 2 < text.size() && text[start].isLetter() && text[start].unicode() < 0x80 &&
           text[start + 1] == u':' && separator(text[start + 2]);
}

// Waits on the clipboard while a box stands: a copy of its text leaves the
// marks that only let its paths break behind.
void cleanCopies(QMessageBox& box, const QString& shown)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto clean = [clipboard, shown](QClipboard::Mode mode) {
        const QString copied = clipboard->text(mode);
        // A part of the text selected, or the whole box copied with its
        // title and buttons.
        if (copied.contains(kBreakHere) && (shown.contains(copied) || copied.contains(shown)))
            clipboard->setText(QString(copied).remove(kBreakHere), mode);
    };
    QObject::connect(clipboard, &QClipboard::dataChanged, &box, [clean] { clean(QClipboard::Clipboard); });
    QObject::connect(clipboard, &QClipboard::selectionChanged, &box, [clean] { clean(QClipboard::Selection); });
}

} // namespace

QString PathsBreakable(const QString& text)
{
    // A folder or file name may be wider than the box by itself (a project
    // named after its 工事名称 in Latin letters, a medium's long label): a
    // long one also breaks inside itself, every few characters, never inside
    // a character as it is shown. Short names stay whole.
    constexpr qsizetype kLongName = 24;
    constexpr qsizetype kPiece = 16;
    auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    QString out;
    out.reserve(text.size() + text.size() / 8);
    bool path = runIsPath(text, 0);
    bool longName = false;
    qsizetype piece = 0; // characters of a long name since its last break
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (path && !c.isSpace() && !separator(c) && (i == 0 || separator(text[i - 1]) || text[i - 1].isSpace())) {
            qsizetype end = i;
            while (end < text.size() && !text[end].isSpace() && !separator(text[end]))
                ++end;
            longName = end - i > kLongName;
            piece = 0;
        }
        out += c;
        if (c.isSpace()) {
            path = runIsPath(text, i + 1);
            longName = false;
            continue;
        }
        if (i + 1 >= text.size())
            continue;
        const QChar next = text[i + 1];
        if (!separator(c)) {
            if (!path || !longName || ++piece < kPiece)
                continue;
            if (next.isSpace() || separator(next) || next == kBreakHere || next.isLowSurrogate() || next.isMark())
                continue;
            out += kBreakHere;
            piece = 0;
            continue;
        }
        if (next.isSpace() || separator(next) || next == kBreakHere)
            continue;
        // A date or a fraction outside a path (2026/12/18, 1/2) stays whole.
        if (!path && i > 0 && text[i - 1].isDigit() && next.isDigit())
            continue;
        out += kBreakHere;
    }
    return out;
}

void KeepPromptLinesWhole(QMessageBox& box)
{
    // Qt wraps a message wider than about 500 pixels, and Japanese breaks
    // anywhere: a line a little longer leaves its last characters ("す。")
    // alone on a line of their own. Lines that fit the screen stay whole;
    // a longer one wraps into lines of about even length.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->setMinimumWidth(EvenLinesWidth(label->font(), box.text(), ScreenTextLimit(&box)));
}

int QtPromptService::Show(const Prompt& prompt)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return prompt.defaultResult();
    const auto [owner, fromMainWindow] = boxOwner(prompt);
    if (fromMainWindow) {
        // The user may be elsewhere, the main window minimised: it comes up
        // with the box over it.
        if (owner->isMinimized())
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized); // maximised stays so
        owner->raise();
        owner->activateWindow();
    }
    QMessageBox box(owner);
    if (fromMainWindow)
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    box.setWindowTitle(prompt.title.isEmpty() ? Title() : prompt.title);
    // Texts carry CR LF line breaks, as the system writes them. A path the
    // box names breaks at its separators rather than run past the box's
    // edge, where its end (the folder it names) would be cut off; the
    // breaks are in what is shown, never in what is copied from it.
    const QString shown = PathsBreakable(QString(prompt.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setText(shown);
    // The user may copy a path or a name from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (shown.contains(kBreakHere))
        cleanCopies(box, shown);
    box.setIcon(boxIcon(prompt.icon()));
    box.setTextFormat(Qt::PlainText);
    KeepPromptLinesWhole(box);
    const std::vector<int> results = prompt.buttons();
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int result : results) {
        QPushButton* b = box.addButton(PromptButtonCaption(result), roleOf(result));
        buttons.emplace_back(b, result);
        if (result == prompt.defaultResult())
            box.setDefaultButton(b);
        if (result == prompt.escapeResult())
            box.setEscapeButton(b);
    }
    // A box over an hourglass shows the arrow while it waits.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    return prompt.escapeResult();
}

void QtPromptService::RestoreDefaultPointer()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void InstallQtPromptService()
{
    SetPromptService(std::make_shared<QtPromptService>());
}

} // namespace ob
