/*
 * Decides, from plain keys, numbers and texts, what the main window's panes may do; it touches no
 * widget and changes no shared state, so callers pass in the current selection and apply the
 * returned answer themselves. A tree node key is first classified into a category, which gives the
 * prefix for reading a record number out of a list row key. Command states, key handling and the
 * plan for storing a grid value build on these keys and on the guideline code, which shifts some
 * grid rows. The last part splits cell texts for the editors, puts their results together again at
 * fixed widths and places the editor window.
 */
#include "MainViewRules.h"

#include <QHash>

#include <climits>

#include "MeetType.h"
#include "mdlRuleCommon.h"

namespace ob {

namespace {

// Codes 1 and 2 use other grid row positions than the later ones; any other code, including the 0
// reported without a project, counts as not older.
bool older(int indexC)
{
    return indexC == 1 || indexC == 2;
}

// As qint32 these values are negative: 0x80000001 is -2147483647 and 0x80002001 is -2147475455.
// Comparisons are therefore signed, and the numbers from 0 up form a separate group that the
// callers test for themselves.
constexpr qint32 kEditorFirst = qint32(0x80000001);
constexpr qint32 kMeetSerial = qint32(0x80002001);

bool inEditorRange(qint32 kind, qint32 last)
{
    return kind >= kEditorFirst && kind <= last;
}

// Drops the other modifier bits, above all the keypad flag, so that Enter on the numeric keypad
// still compares equal to NoModifier. Callers must pass this reduced value on to
// isCommonClipboardKey, which compares for equality.
Qt::KeyboardModifiers shiftState(Qt::KeyboardModifiers m)
{
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// Writes *action only when it returns true. The modifiers must match exactly, so Ctrl+Shift+C is
// not a copy; Ctrl+Insert and Shift+Insert count as copy and paste.
bool isCommonClipboardKey(int key, Qt::KeyboardModifiers m, KeyAction* action)
{
    if (m == Qt::ControlModifier && key == Qt::Key_X) {
        *action = KeyAction::Cut;
        return true;
    }
    if (m == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        *action = KeyAction::Copy;
        return true;
    }
    if ((m == Qt::ControlModifier && key == Qt::Key_V) || (m == Qt::ShiftModifier && key == Qt::Key_Insert)) {
        *action = KeyAction::Paste;
        return true;
    }
    return false;
}

// Keys whose Windows virtual-key code lies in 1..47, the range that never
// starts an edit without a shift state.
bool isLowVirtualKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Clear: case Qt::Key_Pause: case Qt::Key_CapsLock: case Qt::Key_Escape: case Qt::Key_Space:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Left:
    case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_Select: case Qt::Key_Printer:
    case Qt::Key_Execute: case Qt::Key_Print: case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Help:
    case Qt::Key_Kana_Lock: case Qt::Key_Kanji: case Qt::Key_Henkan: case Qt::Key_Muhenkan:
    case Qt::Key_Zenkaku_Hankaku:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- nodes

std::optional<qint32> MeetTypeOfFolder(const QString& key)
{
    if (key == QLatin1String("meet"))
        return 0;
    // The other folder keys come from the MeetTypes table, so a type added there is recognised
    // here and in ClassifyNode without a change.
    for (const MeetTypeInfo& t : MeetTypes()) {
        if (key == QString::fromUtf16(t.folderKey))
            return t.type;
    }
    return std::nullopt;
}

// Goes from the most specific test to the least: whole keys, meeting folders, document nodes, then
// sub-folders. "dirplan17" gives Plan with documentNode set and id 17, while "othrs_folder3" gives
// Othrs with selector 3 and id 0. A key that matches nothing keeps the category None.
NodeInfo ClassifyNode(const QString& key)
{
    NodeInfo n;
    static const QHash<QString, NodeCategory> fixed{
        {"drawings", NodeCategory::Drawings}, {"drawingf", NodeCategory::DrawingF}, {"spec", NodeCategory::Spec},
        {"plan", NodeCategory::Plan},         {"othrs", NodeCategory::Othrs},       {"facility", NodeCategory::Facility}};
    if (const auto it = fixed.constFind(key); it != fixed.constEnd()) {
        n.category = *it;
        return n;
    }
    // Must come before the prefix tests; the result is tested for presence and not for its value,
    // because type 0 is a valid answer for "meet".
    if (const auto type = MeetTypeOfFolder(key)) {
        n.category = NodeCategory::Meet;
        n.selector = *type;
        return n;
    }
    struct Prefix {
        const char* prefix;
        NodeCategory category;
    };
    static const Prefix docs[] = {{"dirmeet", NodeCategory::Meet},
                                  {"dirplan", NodeCategory::Plan},
                                  {"dirothrs", NodeCategory::Othrs},
                                  {"dirfacility", NodeCategory::Facility}};
    for (const Prefix& p : docs) {
        const QString prefix = QString::fromLatin1(p.prefix);
        if (KeyStartsWith(key, prefix)) {
            n.category = p.category;
            n.documentNode = true;
            n.id = KeyNumber(key, prefix);
            return n;
        }
    }
    if (KeyStartsWith(key, QStringLiteral("othrs_folder"))) {
        n.category = NodeCategory::Othrs;
        n.selector = KeyNumber(key, QStringLiteral("othrs_folder"));
    }
    return n;
}

// These strings must agree with the keys given to the list rows, since SelectedRecordId and
// PlanSaveGridCell read the record number behind them. None yields an empty prefix.
QString DocumentRowPrefix(NodeCategory category)
{
    switch (category) {
    case NodeCategory::Drawings: return QStringLiteral("docdrws");
    case NodeCategory::DrawingF: return QStringLiteral("docdrwf");
    case NodeCategory::Spec: return QStringLiteral("docspec");
    case NodeCategory::Meet: return QStringLiteral("docmeet");
    case NodeCategory::Plan: return QStringLiteral("docplan");
    case NodeCategory::Othrs: return QStringLiteral("docothrs");
    case NodeCategory::Facility: return QStringLiteral("docfacility");
    case NodeCategory::None: break;
    }
    return {};
}

// Only these four categories have file rows of their own; drawings and specifications get an empty
// prefix, as their document row is itself what is opened (see FileCommandStates).
QString FileRowPrefix(NodeCategory category)
{
    switch (category) {
    case NodeCategory::Meet: return QStringLiteral("filemeet");
    case NodeCategory::Plan: return QStringLiteral("fileplan");
    case NodeCategory::Othrs: return QStringLiteral("fileothrs");
    case NodeCategory::Facility: return QStringLiteral("filefacility");
    default: return {};
    }
}

// Covers the same four categories as FileRowPrefix; 0 means there is no such code.
int OrgFilesCode(NodeCategory category)
{
    switch (category) {
    case NodeCategory::Meet: return 18;
    case NodeCategory::Plan: return 24;
    case NodeCategory::Othrs: return 35;
    case NodeCategory::Facility: return 39;
    default: return 0;
    }
}

qint32 SelectedRecordId(const QString& nodeKey, const QString& rowKey)
{
    // A document node names its record itself, so the row key is ignored then; only for a folder
    // does the selected row decide.
    const NodeInfo node = ClassifyNode(nodeKey);
    if (node.documentNode)
        return node.id;
    return KeyNumber(rowKey, DocumentRowPrefix(node.category));
}

// ---------------------------------------------------------------- states

AddStates AddCommandStates(const QString& key, int indexC)
{
    AddStates s;
    // Works by exclusion: a key not named here allows both commands. Under "spec" a file can be
    // added but no document.
    s.addDocument = key != QLatin1String("root") && key != QLatin1String("photo") && key != QLatin1String("spec");
    s.addFile = key != QLatin1String("root") && key != QLatin1String("photo");
    // Outside the older guidelines the top "othrs" folder takes neither command, while its
    // sub-folders, having other keys, keep both.
    if (!older(indexC) && key == QLatin1String("othrs"))
        s = {};
    return s;
}

FileStates FileCommandStates(bool projectOpen, const QString& nodeKey, const QString& rowKey, bool fileListVisible,
                             bool fileRowSelected)
{
    FileStates s;
    s.open = projectOpen;
    struct Pair {
        const char* node;
        const char* prefix;
    };
    // In these three folders the document row stands for the file, so a matching row settles the
    // answer before the file list is looked at. It can be opened when its number is above 0, and
    // it never offers the info command.
    static const Pair rows[] = {{"spec", "docspec"}, {"drawings", "docdrws"}, {"drawingf", "docdrwf"}};
    for (const Pair& p : rows) {
        const QString prefix = QString::fromLatin1(p.prefix);
        if (nodeKey == QLatin1String(p.node) && KeyStartsWith(rowKey, prefix)) {
            s.canOpen = KeyNumber(rowKey, prefix) > 0;
            s.canInfo = false;
            return s;
        }
    }
    // Also reached in those three folders when the row key lacks the matching prefix; then, as
    // elsewhere, the file list needs to be visible and have a selected row.
    s.canOpen = s.canInfo = fileListVisible && fileRowSelected;
    return s;
}

std::optional<qint32> EditorKindOf(const QString& data)
{
    const QString t = data.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QChar c = t.at(0);
    // A number starts with a digit, with a sign directly followed by a digit, or with the
    // hexadecimal mark &H in either case. So "-5" qualifies, but "-" and "- 5" do not. Checking
    // this first keeps text that is no number apart from a real kind 0, which counts as editable.
    const bool numeric = c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1 &&
                                         t.at(1).isDigit()) ||
                         t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive);
    if (!numeric)
        return std::nullopt;
    return LeadingNumber(t);
}

bool ClipboardEditable(std::optional<qint32> kind)
{
    // An empty optional is never editable. From 0 up every kind is; below 0 only 0x80000001 to
    // 0x80000005 and the meeting serial are.
    return kind && (*kind >= 0 || inEditorRange(*kind, qint32(0x80000005)) || *kind == kMeetSerial);
}

bool DeleteEditable(std::optional<qint32> kind)
{
    // Reaches three kinds further than ClipboardEditable: a cell of kind 0x80000006 to 0x80000008
    // can be cleared but neither cut nor pasted into.
    return kind && (*kind >= 0 || inEditorRange(*kind, qint32(0x80000008)) || *kind == kMeetSerial);
}

ClipboardStates ClipboardCommandStates(bool gridActive, bool cellInside, const QString& cellData,
                                       const QString& cellText, bool clipboardHasText)
{
    ClipboardStates s;
    if (!gridActive || !cellInside)
        return s;
    // Copying needs only text in the cell, even if the cell is read-only. Cutting also needs an
    // editable kind, and pasting needs an editable kind and clipboard text but works on an empty
    // cell.
    const bool hasText = !cellText.isEmpty();
    const bool editable = ClipboardEditable(EditorKindOf(cellData));
    s.cut = hasText && editable;
    s.copy = hasText;
    s.paste = clipboardHasText && editable;
    return s;
}

bool DeleteCommandState(const DeleteInput& in)
{
    // The first matching prefix decides, and its number must be above 0; a folder such as "meet"
    // matches none of the prefixes and so cannot be deleted.
    auto numbered = [](const QString& key, std::initializer_list<const char*> prefixes) {
        for (const char* p : prefixes) {
            const QString prefix = QString::fromLatin1(p);
            if (KeyStartsWith(key, prefix))
                return KeyNumber(key, prefix) > 0;
        }
        return false;
    };
    // Only the control that is active counts: a selected document row does not enable deleting
    // while the focus is in the tree.
    switch (in.active) {
    case ActiveControl::Tree:
        return numbered(in.nodeKey, {"dirmeet", "dirplan", "dirothrs", "dirfacility"});
    case ActiveControl::DocumentList:
        return numbered(in.docRowKey,
                        {"docdrws", "docspec", "docmeet", "docplan", "docdrwf", "docothrs", "docfacility"});
    case ActiveControl::FileList:
        return numbered(in.fileRowKey, {"filemeet", "fileplan", "fileothrs", "filefacility"});
    case ActiveControl::Grid:
        return in.cellInside && !in.cellText.isEmpty() && DeleteEditable(EditorKindOf(in.cellData));
    case ActiveControl::None:
        break;
    }
    return false;
}

ReorderStates ReorderCommandStates(int count, int index)
{
    ReorderStates s;
    // Positions count from 1. Of three rows, the first can only go down and the last only up; a
    // single row cannot move but can still be selected.
    s.up = count > 1 && index > 1;
    s.down = count > 1 && index < count;
    s.selectAll = count > 0;
    return s;
}

bool SendMailCommandState(const QString& nodeKey)
{
    return nodeKey != QLatin1String("root") && nodeKey != QLatin1String("photo");
}

// ---------------------------------------------------------------- keys

KeyAction ListKeyAction(int key, Qt::KeyboardModifiers modifiers, bool openOnEnter)
{
    const Qt::KeyboardModifiers m = shiftState(modifiers);
    // Enter is consumed even where it opens nothing, so that the control does not act on it
    // itself.
    if (m == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return openOnEnter ? KeyAction::Open : KeyAction::Swallow;
    // The clipboard test serves only to recognise the keys here; which action it found is dropped,
    // since the lists have no cut, copy or paste of their own.
    KeyAction clip;
    if (isCommonClipboardKey(key, m, &clip) || (m == Qt::ControlModifier && key == Qt::Key_A))
        return KeyAction::Swallow;
    if (m == Qt::NoModifier && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        return KeyAction::Delete;
    return KeyAction::PassOn;
}

KeyAction GridKeyAction(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers m = shiftState(modifiers);
    KeyAction clip;
    // Has to precede the tests below: otherwise Ctrl+C would fall through to StartEdit and
    // overwrite the idea of a copy with an edit.
    if (isCommonClipboardKey(key, m, &clip))
        return clip;
    // Both keys are also in isLowVirtualKey, so this test must stay ahead of that one or they
    // would be passed on instead of deleting.
    if (m == Qt::NoModifier && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        return KeyAction::Delete;
    // Arrows and the bare modifier keys pass on whatever modifiers are held; without this,
    // pressing Shift alone would start an edit.
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)
        return KeyAction::PassOn;
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr)
        return KeyAction::PassOn;
    // Holds only without Shift, Ctrl or Alt. With one of them, a key such as Home or F5 falls
    // through to StartEdit.
    if (m == Qt::NoModifier &&
        (key == Qt::Key_NumLock || isLowVirtualKey(key) || (key >= Qt::Key_F1 && key <= Qt::Key_F16)))
        return KeyAction::PassOn;
    if (key == 0 || key == Qt::Key_unknown)
        return KeyAction::PassOn;
    return KeyAction::StartEdit;
}

// Second filter, meant for keys for which GridKeyAction answered PassOn. It looks at the key
// alone, not at modifiers; Return, Escape and Space give false.
bool GridTakesPassedKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return key >= Qt::Key_F1 && key <= Qt::Key_F16;
    }
}

// ---------------------------------------------------------------- storing

SavePlan PlanSaveGridCell(const QString& t, const QString& l, int row, int indexC)
{
    SavePlan p;
    // Without a selected node the plan keeps category None, which tells the caller to store
    // nothing.
    if (t.isEmpty())
        return p;
    const bool old = older(indexC);
    // Drawings have no tree nodes of their own here, so the record always comes from the list row
    // and only that row is refreshed.
    if (t == QLatin1String("drawings") || t == QLatin1String("drawingf")) {
        const bool s = t == QLatin1String("drawings");
        p.category = s ? NodeCategory::Drawings : NodeCategory::DrawingF;
        p.drawingCode = s ? 27 : 31;
        p.id = KeyNumber(l, s ? QStringLiteral("docdrws") : QStringLiteral("docdrwf"));
        p.refreshListRow = true;
        return p;
    }
    const NodeInfo node = ClassifyNode(t);
    p.category = node.category;
    // Same choice of record as SelectedRecordId. For node "meet", row key "docmeet12", row 3 and a
    // later guideline, the plan is Meet with id 12, and the list row, the node and the meeting
    // counts are refreshed, but no node is selected.
    p.id = node.documentNode ? node.id : KeyNumber(l, DocumentRowPrefix(node.category));
    // A document chosen in a folder's list has its row refreshed after every
    // store; one chosen through its own node stands in a hidden list.
    p.refreshListRow = !node.documentNode || node.category == NodeCategory::Meet;
    p.selectNode = node.documentNode;
    switch (node.category) {
    case NodeCategory::Meet:
        // The rows whose change shows in the tree depend on the guideline: 1 and 2 in the older
        // ones, 3 and 4 in the later. The counts are refreshed for exactly the same rows. A change
        // to the grid's row layout must be followed here and in the case below.
        p.refreshNode = old ? (row == 1 || row == 2) : (row == 3 || row == 4);
        p.refreshMeetCounts = p.refreshNode;
        break;
    case NodeCategory::Othrs:
        p.refreshNode = old ? (row == 1 || row == 2) : (row == 0 || row == 1);
        p.refreshOthrsCounts = p.refreshNode;
        break;
    case NodeCategory::Plan:
    case NodeCategory::Facility:
        p.refreshNode = row == 1;
        break;
    default:
        // Specifications and unknown nodes store nothing; the reset also discards the id and
        // refresh flags already filled in above.
        p = {};
        break;
    }
    return p;
}

// ---------------------------------------------------------------- cell editors

namespace {

// First position of any of the forms of one character (half- and full-width).
qsizetype findAny(const QString& text, std::initializer_list<QChar> forms, qsizetype from = 0)
{
    // Keeps the smallest position over all forms, so the order of the forms does not matter; -1
    // means none occurs.
    qsizetype best = -1;
    for (QChar c : forms) {
        const qsizetype i = text.indexOf(c, from, Qt::CaseInsensitive);
        if (i >= 0 && (best < 0 || i < best))
            best = i;
    }
    return best;
}

} // namespace

TwoParts SplitStationText(const QString& text, int firstLen, int secondLen,
                          const std::function<QString(const QString&)>& convert)
{
    // Without a plus sign the whole text becomes the first part and the second stays empty. The
    // callback must be set, as it is called for both parts, even for an empty one.
    QString first = text.trimmed();
    QString second;
    const qsizetype plus = findAny(text, {QLatin1Char('+'), QChar(0xFF0B)});
    if (plus >= 0) {
        first = text.left(plus).trimmed();
        second = text.mid(plus + 1).trimmed();
    }
    // Cuts after converting, so the lengths count converted characters; characters beyond them are
    // dropped from the end.
    return {convert(first).left(firstLen), convert(second).left(secondLen)};
}

DegreeParts SplitLatLongText(const QString& text, const std::function<QString(const QString&)>& convert)
{
    // Without a degree mark the whole text is taken as degrees. Without a minute mark, all that
    // follows the degree mark is taken as minutes.
    QString deg = text.trimmed();
    QString min;
    QString sec;
    const qsizetype d = text.indexOf(QChar(0x5EA6)); // 度
    if (d >= 0) {
        deg = text.left(d).trimmed();
        const qsizetype m = text.indexOf(QChar(0x5206), d + 1); // 分
        if (m >= 0) {
            min = text.mid(d + 1, m - d - 1).trimmed();
            sec = text.mid(m + 1).trimmed();
        } else {
            min = text.mid(d + 1).trimmed();
        }
    }
    if (sec.endsWith(QChar(0x79D2))) // 秒
        sec = sec.chopped(1).trimmed();
    // The sign of a southern or western value stands outside the three digits.
    QString sign;
    // Accepts the ASCII hyphen, the full-width hyphen and the minus sign, and gives back the ASCII
    // one. Taking it off before the cut matters: "-135" becomes "-135", whereas cutting with the
    // sign would leave "-13".
    if (deg.startsWith(QLatin1Char('-')) || deg.startsWith(QChar(0xFF0D)) || deg.startsWith(QChar(0x2212))) {
        sign = QStringLiteral("-");
        deg = deg.mid(1).trimmed();
    }
    return {sign + convert(deg).left(3), convert(min).left(2), convert(sec).left(2)};
}

QString PadPart(const QString& part, int len)
{
    // A length of 0 or less means no fixed width, so the part is returned as it is.
    if (len <= 0)
        return part;
    QString sign;
    QString digits = part;
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        digits = digits.mid(1);
    }
    // The length counts digits without the sign: with length 3, "5" gives "005", "-5" gives "-005"
    // and "1234" gives "234".
    if (digits.size() > len)
        digits = digits.right(len);
    return sign + QString(len - digits.size(), QLatin1Char('0')) + digits;
}

QString StationValue(const QString& p1, const QString& p2, int len1, int len2)
{
    // Only when both parts are empty is the value empty. If one is filled, the other is padded to
    // zeros: "12" and an empty part with lengths 3 and 3 give "012000".
    if (p1.isEmpty() && p2.isEmpty())
        return {};
    return PadPart(p1, len1) + PadPart(p2, len2);
}

QString DegreesValue(const QString& d, const QString& m, const QString& s, int dLen, int mLen, int sLen)
{
    if (d.isEmpty() && m.isEmpty() && s.isEmpty())
        return {};
    // The parts are joined without separators, so their widths alone tell them apart: "35", "5"
    // and an empty part with lengths 3, 2 and 2 give "0350500".
    return PadPart(d, dLen) + PadPart(m, mLen) + PadPart(s, sLen);
}

QPoint PlaceUnderCell(const QRect& cell, int w, int h, const QRect& screen)
{
    int x = cell.left();
    int y = cell.bottom() + 1;
    // QRect::right() and bottom() are the last pixel inside, hence the + 1. On a screen from 0 to
    // 1919, an editor 200 wide at 1800 would end at 2000 and is moved to 1720.
    if (x + w > screen.right() + 1)
        x = screen.right() + 1 - w;
    if (y + h > screen.bottom() + 1)
        y = cell.top() - h;
    // Comes last so that the left and top edges win: an editor too large for the screen keeps its
    // top-left corner visible. Using the screen's own edges instead of 0 also suits a monitor that
    // does not start at 0.
    x = std::max(x, screen.left());
    y = std::max(y, screen.top());
    return {x, y};
}

QDate CalendarDate(const QString& cellText, const QDate& today)
{
    const QString t = cellText.trimmed();
    if (!t.isEmpty()) {
        // The first pattern that yields a valid date wins; the M and d forms take months and days
        // without a leading zero. Empty or unreadable text falls back to the given day.
        for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy/M/d", "yyyy-M-d", "yyyyMMdd"}) {
            const QDate d = QDate::fromString(t, QString::fromLatin1(format));
            if (d.isValid())
                return d;
        }
    }
    return today;
}

qint32 SelectedDrawingID(const QString& nodeKey, const QString& rowKey)
{
    // The folder decides which prefix is read, so a row key counts only together with its node.
    if (nodeKey == QLatin1String("drawings"))
        return KeyNumber(rowKey, QStringLiteral("docdrws"));
    if (nodeKey == QLatin1String("drawingf"))
        return KeyNumber(rowKey, QStringLiteral("docdrwf"));
    return 0;
}

bool IsCompletionDrawingFolder(const QString& nodeKey)
{
    return nodeKey == QLatin1String("drawingf");
}

} // namespace ob
