#pragma once
// Window-free rules of the main window's right-hand panes: which register a
// tree node or list row names, the enabled state of the selection-dependent
// commands, the keys of the lists and the grid, where a stored grid value
// goes and what follows it, and the values the cell editors take and give.

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace ob {

// ---- What a tree node stands for ----------------------------------------

enum class NodeCategory {
    None,       // no node, "root", "photo" and anything unknown
    Drawings,   // "drawings"
    DrawingF,   // "drawingf"
    Spec,       // "spec"
    Meet,       // "meet" and the eight type folders
    Plan,
    Othrs,      // "othrs" and its sub-folders
    Facility,
};

struct NodeInfo {
    NodeCategory category = NodeCategory::None;
    bool documentNode = false;  // "dirmeet" + id and the like
    qint32 id = 0;              // the record of a document node
    qint32 selector = 0;        // meeting type (0 all), sub-folder number (0 all)
};

// Fixed keys are compared whole before the prefixes.
NodeInfo ClassifyNode(const QString& key);
// The meeting type of a folder key: 0 "meet", 1..7, -1 "meet_etc"; nullopt for others.
std::optional<qint32> MeetTypeOfFolder(const QString& key);

// Document-list row prefix and original-file table code of a category.
QString DocumentRowPrefix(NodeCategory category);
QString FileRowPrefix(NodeCategory category);
int OrgFilesCode(NodeCategory category);

// The record whose grid and file list show: the node's own record, else the
// selected row's.
qint32 SelectedRecordId(const QString& nodeKey, const QString& rowKey);

// ---- Command states ------------------------------------------------------

enum class ActiveControl { None, Tree, DocumentList, FileList, Grid };

struct AddStates {
    bool addDocument = false;
    bool addFile = false;
};
AddStates AddCommandStates(const QString& nodeKey, int indexC);

struct FileStates {
    bool open = false;      // a project is open
    bool canOpen = false;
    bool canInfo = false;
};
FileStates FileCommandStates(bool projectOpen, const QString& nodeKey, const QString& rowKey,
                             bool fileListVisible, bool fileRowSelected);

// The editor kind of a value cell: nullopt when its data is not a number.
std::optional<qint32> EditorKindOf(const QString& data);
// Cells the clipboard commands may change (the editor range ends at 0x80000005).
bool ClipboardEditable(std::optional<qint32> kind);
// Cells the delete command may clear (the editor range ends at 0x80000008).
bool DeleteEditable(std::optional<qint32> kind);

struct ClipboardStates {
    bool cut = false;
    bool copy = false;
    bool paste = false;
};
ClipboardStates ClipboardCommandStates(bool gridActive, bool cellInside, const QString& cellData,
                                       const QString& cellText, bool clipboardHasText);

struct DeleteInput {
    ActiveControl active = ActiveControl::None;
    QString nodeKey;
    QString docRowKey;
    QString fileRowKey;
    bool cellInside = false;
    QString cellText;
    QString cellData;
};
bool DeleteCommandState(const DeleteInput& in);

struct ReorderStates {
    bool up = false;
    bool down = false;
    bool selectAll = false;
};
// index: 1-based position of the selected row, 0 for none.
ReorderStates ReorderCommandStates(int count, int index);

bool SendMailCommandState(const QString& nodeKey);

// ---- Keys ----------------------------------------------------------------

enum class KeyAction {
    PassOn,     // the control acts on the key
    Swallow,    // no effect
    Open,       // OpenSelectedFile (Enter in the file list)
    Delete,     // the delete command
    Cut,
    Copy,
    Paste,
    StartEdit,  // the grid starts editing its current cell with the key
};

// The tree (openOnEnter false) and the two lists (true, the document list included).
KeyAction ListKeyAction(int key, Qt::KeyboardModifiers modifiers, bool openOnEnter);
KeyAction GridKeyAction(int key, Qt::KeyboardModifiers modifiers);
// Of the keys the grid's rules pass on, those the grid itself acts on: it
// moves with them, and F2 edits the current cell. The others never reach it,
// so that none (Space, Escape) starts an edit with its text.
bool GridTakesPassedKey(int key);

// ---- Storing a grid value -----------------------------------------------

struct SavePlan {
    NodeCategory category = NodeCategory::None;  // None: nothing is stored
    qint32 id = 0;
    int drawingCode = 0;           // 27 or 31 for drawings
    bool refreshListRow = false;
    bool refreshNode = false;      // the document's tree node follows its name and type
    bool selectNode = false;       // the node was the selection and stays so
    bool refreshMeetCounts = false;
    bool refreshOthrsCounts = false;
};
// T the selected node's key, L the selected row's key, the grid row stored.
SavePlan PlanSaveGridCell(const QString& nodeKey, const QString& rowKey, int row, int indexC);

// ---- Cell editors --------------------------------------------------------

// A station or kilo-post cell ("12 + 5" or "12＋5") as its two parts; each part
// converted to half-width digits (mode 7) and cut to its length.
struct TwoParts {
    QString first;
    QString second;
};
TwoParts SplitStationText(const QString& text, int firstLen, int secondLen,
                          const std::function<QString(const QString&)>& convert);

// A latitude or longitude cell ("35 度 30 分 00 秒") as degrees, minutes and
// seconds; a leading "-" stays in front of the three degree digits.
struct DegreeParts {
    QString degrees;
    QString minutes;
    QString seconds;
};
DegreeParts SplitLatLongText(const QString& text, const std::function<QString(const QString&)>& convert);

// A part brought to exactly len characters: zeros in front, a longer text
// keeps its last characters; an empty part stays empty. A leading "-" is kept
// in front of the digits.
QString PadPart(const QString& part, int len);

// The value of a modeless editor's result.
QString StationValue(const QString& p1, const QString& p2, int len1, int len2);
QString DegreesValue(const QString& d, const QString& m, const QString& s, int dLen, int mLen, int sLen);

// Top-left of an editor of size w × h under the cell (cell in screen pixels),
// moved left or above the cell to stay on the screen.
QPoint PlaceUnderCell(const QRect& cellOnScreen, int w, int h, const QRect& screen);

// The date a calendar opens on: the cell's date, else today.
QDate CalendarDate(const QString& cellText, const QDate& today);

// The drawing selected in the list ("docdrws"/"docdrwf" + zumenid); 0 for others.
qint32 SelectedDrawingID(const QString& nodeKey, const QString& rowKey);
bool IsCompletionDrawingFolder(const QString& nodeKey);

} // namespace ob
