#pragma once
// The program's one main window: menu bar, toolbar and status bar; the folder
// pane (tree and hint area) on the left; the document list, property grid and
// file list stacked on the right, shown by PaneMask while a project is open.

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "CommandDispatcher.h"
#include "MainViewRules.h"
#include "PaneLayout.h"

class QAction;
class QFrame;
class QLabel;
class QScrollArea;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;
class QKeyEvent;

namespace ob {

struct AddFilesPlan;
struct ChooserFolderMemory;
class IBackup;
enum class CompactStep;
struct SearchValues;
struct BrokenLink;
class SearchWalk;
class frmSearch;
class frmSearchLinklostC;
class DatabaseWatch;
class DocumentList;
class IComponent;
class IInputCalender;
class IInputSokuten;
class IInputCoordinate;
class IDrawFileName;
class MainViews;
class IProjectDatabase;
class IXMLCheck;
class frmCheckBusy;
class PropertyGrid;
class USplitter;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(std::unique_ptr<IProjectDatabase> database, QWidget* parent = nullptr);
    ~frmMain() override;

    // Project open and close.
    bool CloseCurrentProject();
    void OpenProjectFolder(const QString& folder);
    int ProjectOpen() const { return projectOpen_; }
    IProjectDatabase& Database() { return *database_; }

    // Commands and their states.
    CommandDispatcher& Dispatcher() { return dispatcher_; }
    QAction* Tool(const QString& key) const { return actions_.value(key, nullptr); }
    QMenu* Menu(const QString& key) const { return menus_.value(key, nullptr); }
    void UpdateCommandStates(int state);

    // Layout.
    int PaneMask() const { return paneMask_; }
    void SetPaneMask(int mask);
    const LayoutSizes& Sizes() const { return sizes_; }
    void ResizeLayout();

    bool DBWatchEnabled() const;
    void SetDBWatchEnabled(bool enabled);
    DatabaseWatch* Watch() const { return mTimer_; }

    // Controls other parts fill.
    QTreeWidget* FolderTree() const { return tvwFolderView_; }
    DocumentList* DocumentView() const { return lvwDocView_; }
    DocumentList* FileView() const { return lvwFileView_; }
    PropertyGrid* DetailView() const { return vfaDetailView_; }
    USplitter* Splitter(const QString& name) const;
    QWidget* PaneWidget(const QString& name) const;

    // Folder tree.
    void FillFolderTree();
    void ExpandToLevel(int level);
    void CollapseToLevel(int level);
    // Selects the node with that key and processes it as a click.
    bool SelectTreeNode(const QString& key);

    // Project selection and settings.
    void NewProject();
    void ShowStartPage();
    void SelectGuidelines();
    void ShowOptions(const QString& tabKey);

    // Brings the window to the front (a second start asked for it).
    void ActivateFromOtherInstance();
    // The user's option: the start page opens over the main window when it
    // first becomes active.
    static bool ShowsStartPageAtStart();

    // ---- The open project in tree, lists and grid ----
    MainViews& Views() { return *views_; }
    // The search dialog, the broken-link list and the spreadsheet writer (frmMainSearchWindows.cpp).
    void ShowSearchDialog();
    frmSearch* SearchDialog() const;
    frmSearchLinklostC* BrokenLinkList() const;
    // Delivery note, software table and mail (frmMainDialogCommands.cpp).
    void DeliveryNoteCommand();
    void SoftwareTableCommand();
    void SendMailCommand();
    QString SelectedNodeKey() const;
    QString SelectedRowKey() const;
    QString SelectedFileKey() const;
    // DATA_FILEINFO: the selected original file's information dialog.
    void EditFileInfoCommand();

    // Folder tree and counts (frmMainTree.cpp).
    void ProcessTreeClick();
    void RefreshAllCounts();
    void RefreshDrawingsCount();
    void RefreshSpecCount();
    void RefreshDrawingfCount();
    void RefreshPlanCount();
    void RefreshFacilityCount();
    void RefreshMeetCounts();
    void RefreshOthrsCounts();
    int TreeRepaints() const { return treeRepaints_; }
    // A tree repaint is scheduled and not yet done.
    bool TreeRefreshPending() const { return tmrTreeRefresh_.isActive(); }
    void ShowHint(const QString& text);
    void ShowFolderHint();
    void ReselectRoot();
    QString HintTitle() const;
    QString HintBody() const;

    // Document list and file list (frmMainLists.cpp).
    ActiveControl ActiveControlNow() const { return activeControl_; }
    void ShowSelectedDocument();
    void RefreshGridFocusLook();
    void UpdateAddCommandStates();
    void UpdateFileCommandStates();
    void UpdateClipboardCommandStates();
    void UpdateDeleteCommandState();
    void UpdateReorderCommandStates();
    void UpdateSendMailCommandState();
    void OpenSelectedFile(int mode, bool fromDoubleClick);
    void SortListByColumn(DocumentList* list, int column);
    void ShowListHint();
    void ShowFileListHint();

    // Property grid editing (frmMainGrid.cpp).
    void SaveGridCell(int row, QString& value, int& cancel);
    // Stores an open cell edit into the record it was opened for; false when
    // the register refused the value (the cell shows its old text again).
    bool CommitOpenEdit();
    void SetGridComboListForSelection();
    void CopyGridCell();
    void CutGridCell();
    void PasteGridCell();
    QString TextBeforeEdit() const { return textBeforeEdit_; }
    QString GridTag() const;

    // Document and file commands (frmMainDocCommands.cpp).
    void AddDocumentCommand();
    // files: the dropped files, or nullptr to ask the user. True when the
    // command ran to its end.
    bool AddFilesCommand(bool fromTemplate, int reserved, const QStringList* files);
    std::optional<QStringList> ChooseFiles(bool multiple);
    std::optional<QStringList> ChooseTemplateFile(bool multiple);
    void DeleteCommand();
    void ScheduleTreeRefresh();
    QString SelectedParentKey() const;

    // Reordering and dropped files (frmMainReorder.cpp).
    void MoveSelectedRow(bool up);
    bool CommitSortOrder(bool queryOnly);
    QTimer& DragOverTimer() { return tmrDragOver_; }
    // A drag over, leaving or dropping on the folder tree (its viewport's events).
    bool FolderTreeDragEvent(QEvent* event);

    // Search and jumps (frmMainSearch.cpp).
    SearchWalk& Search();
    // The search dialog's values, its opening and the register searches.
    void SetSearchProviders(std::function<std::optional<SearchValues>()> dialogValues,
                            std::function<void()> openDialog,
                            std::function<QList<qint32>(int, const SearchValues&, const QStringList*)> search);
    void JumpToDocument(const QString& key, const QString& idText);
    // The link-lost search, the list window's showing and hiding.
    void SetBrokenLinkProviders(std::function<QList<BrokenLink>()> search,
                                std::function<void(const QList<BrokenLink>&)> showList,
                                std::function<void()> hideList);
    void ShowBrokenLinks();
    // The broken-link list's jump: no notice.
    void BrokenLinkJump(const QString& key, const QString& idText);

    // Backup, compaction and outside tools (frmMainTools.cpp).
    void StartBackupTimer();
    void StopBackup();
    void BackupTick();
    // True while a command runs, a modal window is open or a cell is being
    // edited: an automatic backup then waits for a later tick.
    bool ProjectBusy() const;
    void RunBackup(bool manual);
    int BackupMinuteCount() const { return backupMinuteCount_; }
    QTimer& BackupTimer() { return tmrBackup_; }
    QString ChooseDatabaseFile();
    void OptimiseDatabase();
    // Lets a test make one compaction step fail.
    void SetCompactFailure(std::function<bool(CompactStep)> failAt) { compactFailAt_ = std::move(failAt); }
    void StartVirusCheck();
    void StartDiskCheck();
    void ShowContextHelp();
    void ShowDemoMovie();
    void OpenWebPage(const QString& settingName);

    // Tools and outputs (frmMainOutputs.cpp).
    void CreateCDLabel();
    void ShowMasterEditor(int mode1, int mode2);
    void ShowTemplateMaster();
    void ExportSubmittedFileList();
    // The spreadsheet writer of the submitted-file list; TOOL_EXPFILELIST waits for it.
    void SetSubmittedFileListWriter(std::function<bool(const QString& path, const std::array<int, 8>& guideline)> writer);
    bool HasSubmittedFileListWriter() const { return bool(fileListWriter_); }

    // Cell editors (frmMainCellEditors.cpp).
    void GridCellButtonClick(int row, int col);
    bool IsCompletionDrawingFolder() const;
    qint32 SelectedDrawingID() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window's file dialogs start in the folder last chosen in one of
    // them (also in an earlier start), else the documents folder.
    static ChooserFolderMemory fileDialogMemory();
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildPanes();
    void bindCommands();
    void applyStoredGeometry();
    void setShortcutsForMenus(bool on);
    void bindViews();
    void bindTreeEvents();
    void bindListEvents();
    void bindGridEvents();
    void bindEditorCommands();
    bool treeKey(QKeyEvent* event);
    bool listKey(DocumentList* list, QKeyEvent* event);
    bool gridKey(QKeyEvent* event);
    void listMouseUp(DocumentList* list, const QPoint& pos, const QString& popupKey);
    void setToolState(const QString& key, bool on);
    void setActiveControl(QWidget* now);
    void fillDocumentListFor(const QString& key);
    void refreshCountNode(const QString& key, int count);
    void scheduleTreeRepaint();
    void gridBeforeEdit(int row, int col, bool* cancel);
    void gridAfterEdit(int row, int col);
    void saveGridCellOf(const QString& nodeKey, const QString& rowKey, int row, QString& value, int& cancel);
    void gridRowHighlight(int oldRow, int newRow);
    void gridCurrentCellChanged();
    void moveGridDown();
    void applyEditorResult(const QString& value);
    void runFolderEditor(const QString& formName, int folderType, bool refill);
    void showPopup(const QString& key, QWidget* source, const QPoint& pos);
    void splitterDown(USplitter* s, QPoint pos);
    void splitterMove(USplitter* s, QPoint pos);
    void splitterUp(USplitter* s);
    double twipsX(int px) const;
    double twipsY(int px) const;
    QRect pixels(const QRectF& twips) const;

    // Commands.
    void readViewsBack();
    void mirrorTreeKeepingSelection();
    void documentRowClicked();
    void runTreeClickNow();
    void refreshCategoryCount(NodeCategory category);
    void addFilesToRegister(const AddFilesPlan& plan, const QStringList& files);
    void bindDropEvents();
    void showJumpNotice();
    void checkListHidden();
    void checkListShown();
    void followCheckList(bool shown);
    bool ensureBackup();
    void enterCommand();
    void leaveCommand();
    void reportBackupFailure(bool manual, const QString& reason);
    bool reopenProject(const QString& folder);
    void startBackupRequested();
    void setDropHighlight(QTreeWidgetItem* node);
    void dragOverTick();
    void closeProjectCommand();
    void showNoProject(bool closeDatabase);
    void exportCommand();
    void reloadAfterComponent();
    void importCommand(const QString& progId, const QString& wizardLine, int readType = 0);
    void showManagementInfo(int cursorPos);
    void runDataCheck();
    void showCheckSettings();
    void toggleCheckList();
    void pageSetupCommand();
    bool ensureDataCheck();
    void runTool(const QString& key);
    std::shared_ptr<IXMLCheck> dataCheck() const;
    void copyGuidelineCodes(IXMLCheck& check);

    std::unique_ptr<IProjectDatabase> database_;
    CommandDispatcher dispatcher_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;

    int projectOpen_ = 0;
    int paneMask_ = 0;
    LayoutSizes sizes_;
    bool dragging_ = false;
    double dragOffset_ = 0;
    bool firstActivation_ = true;
    bool shutdownDone_ = false;

    DatabaseWatch* mTimer_ = nullptr;
    std::shared_ptr<IComponent> mDataCheck_;
    // Receives the check wrapper's events; the busy window while a check runs.
    class CheckEvents;
    std::unique_ptr<CheckEvents> checkEvents_;
    frmCheckBusy* checkBusy_ = nullptr;
    // The node a click or key chose, by key: the tree may be rebuilt before
    // the click's timer fires, and a rebuilt tree has new items.
    QString pendingTreeKey_;
    QTreeWidgetItem* dropHighlight_ = nullptr;
    class SearchHost;
    std::shared_ptr<SearchHost> searchHost_;
    std::shared_ptr<SearchWalk> searchWalk_;
    std::function<std::optional<SearchValues>()> searchDialogValues_;
    std::function<void()> openSearchDialog_;
    std::function<QList<qint32>(int, const SearchValues&, const QStringList*)> registerSearch_;
    bool quietJump_ = false;
    void installSearchWindows();
    void searchFolderChanged();
    std::unique_ptr<frmSearch> searchDialog_;
    std::unique_ptr<frmSearchLinklostC> linkLostList_;
    std::function<QList<BrokenLink>()> brokenLinkSearch_;
    std::function<void(const QList<BrokenLink>&)> showBrokenLinkList_;
    std::function<void()> hideBrokenLinkList_;
    std::shared_ptr<IBackup> mBackup_;
    int backupMinuteCount_ = 0;
    int commandDepth_ = 0;
    // The reason of the last automatic backup failure the user was told of.
    QString autoBackupFailureShown_;
    std::function<bool(const QString&, const std::array<int, 8>&)> fileListWriter_;
    std::function<bool(CompactStep)> compactFailAt_;
    bool jumpNoticeOff_ = false;
    QString dropHighlightKey_;

    std::unique_ptr<MainViews> views_;
    ActiveControl activeControl_ = ActiveControl::None;
    int treeRepaints_ = 0;
    QTreeWidgetItem* lastDoubleClickRow_ = nullptr;
    QString textBeforeEdit_;
    bool editConfirmed_ = false;
    // The selection the open edit belongs to, and whether its value was refused.
    QString editNodeKey_, editRowKey_;
    bool editRefused_ = false;
    int editorCellRow_ = -1;
    int editorCellCol_ = -1;
    std::unique_ptr<IInputCalender> mCalender_;
    std::unique_ptr<IInputSokuten> mSokuten_;
    std::unique_ptr<IInputCoordinate> mCoordinate_;
    std::unique_ptr<IDrawFileName> mFileName_;

    QTimer tmrTreeClick_, tmrSetEaqualStrLen_, tmrTreeRefresh_, tmrBackup_, tmrDragOver_, tmrShowStrConvMessage_;

    QWidget* client_ = nullptr;
    QFrame* fraFolderView_ = nullptr;
    QLabel* lblFolderView_ = nullptr;
    QComboBox* cboFolderView_ = nullptr;
    QToolButton* rbnFolder_[2] = {};
    QTreeWidget* tvwFolderView_ = nullptr;
    QFrame* linFolderSeparator_ = nullptr;
    USplitter* uhsFolder_ = nullptr;
    QLabel* imgInfo_ = nullptr;
    QLabel* lblInfoTitle_ = nullptr;
    QScrollArea* scrInfoDetail_ = nullptr;
    QLabel* lblInfoDetail_ = nullptr;
    USplitter* uvsCenter_ = nullptr;
    QFrame* fraDocView_ = nullptr;
    QToolButton* rbnFile_[12] = {};
    DocumentList* lvwDocView_ = nullptr;
    USplitter* uhsCenter_ = nullptr;
    QFrame* fraDetailView_ = nullptr;
    QToolButton* rbnAttach_ = nullptr;
    PropertyGrid* vfaDetailView_ = nullptr;
    USplitter* uhsBottom_ = nullptr;
    QFrame* fraFileView_ = nullptr;
    DocumentList* lvwFileView_ = nullptr;
    QFrame* pnlGX_ = nullptr;
};

} // namespace ob
