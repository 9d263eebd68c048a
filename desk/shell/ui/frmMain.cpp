/*
 * Builds and runs the main window: folder tree, document and file lists, property grid and the
 * splitters between them. Menus, toolbar and ribbon buttons share one QAction per key, whose
 * trigger goes to dispatcher_ and on to the function bound in bindCommands. Opening and closing a
 * project switch projectOpen_, which the layout and the pop-up menus follow. ResizeLayout works in
 * twips and applies pixels, and splitter drags feed it through sizes_. Commands that lend the
 * project file to a component first free the database connection, then read the tree or lists
 * again.
 */
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include "ComponentFactory.h"
#include "CountTreeDelegate.h"
#include "DatabaseWatch.h"
#include "DocumentList.h"
#include "EvenLines.h"
#include "FolderNodes.h"
#include "IProjectDatabase.h"
#include "IXMLCheck.h"
#include "frmCheckBusy.h"
#include "DatabaseCompaction.h"
#include "ProjectBackup.h"
#include "mdlHelpOB2.h"
#include "SearchWalk.h"
#include "IXMLExport.h"
#include "IXMLImport.h"
#include "IPhotoImport.h"
#include "IMgmtInfo.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "PropertyGrid.h"
#include "basShell.h"
#include "SplitterRules.h"
#include "ToolIcons.h"
#include "ToolKeys.h"
#include "USplitter.h"
#include "WindowGeometry.h"
#include "basDeviceBits.h"
#include "basFileIO.h"
#include "VbSemantics.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "basScreen.h"
#include "frmCreateNewC.h"
#include "frmOptionC.h"
#include "frmSelectStandardC.h"
#include "frmSelectTask.h"
#include "frmSearch.h"
#include "frmSearchLinklostC.h"
#include "frmSplash.h"
#include "DeskRegisterHost.h"
#include "DetailGrid.h"
#include "EditorWindowRegistry.h"
#include "IInputCalender.h"
#include "IInputCoordinate.h"
#include "IInputSokuten.h"
#include "IDrawFileName.h"
#include "MainViews.h"
#include "MainWindowTools.h"
#include "ProjectSelection.h"
#include "basFileExist.h"
#include "mdlRecent.h"
#include "VbSemantics.h"
#include "mdlAppCommon.h"
#include "mdlGX.h"

namespace ob {

namespace {

const QString kWizardMissing = QStringLiteral("ファイルが不正に削除されたかインストールされていません。");
const QString kReinstall = QStringLiteral("アプリケーションを修復するためにインストールし直してください。");

// The design heights of the header strips (twips).
constexpr double kDocHeaderHeight = 375;
// At 15 twips per pixel a strip is 25 pixels high and the hint icon below 32.
constexpr double kFileHeaderHeight = 375;
constexpr double kHintIconSize = 480;

// The background fill matters: ResizeLayout recolours fraDetailView_ through its palette, and the
// window colour shows only on a filled widget. The parent owns the frame.
QFrame* strip(QWidget* parent, bool raised)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(raised ? QFrame::Raised : QFrame::Sunken);
    f->setLineWidth(1);
    f->setAutoFillBackground(true);
    return f;
}

// The default action lends the button its icon, tooltip, enabled and checked state, so enabling or
// disabling the action is enough and no code has to visit the buttons.
QToolButton* ribbon(QWidget* parent, QAction* action)
{
    auto* b = new QToolButton(parent);
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(16, 16));
    return b;
}

} // namespace

// The order of the build steps counts. Menus, toolbar and panes look their actions up in actions_,
// so buildActions comes first; views_ must exist before the closing call, which clears its models;
// and that call also touches the panes, so it stands last.
frmMain::frmMain(std::unique_ptr<IProjectDatabase> database, QWidget* parent)
    : QMainWindow(parent), database_(std::move(database))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Title());
    if (GetColorDepth() >= 9)
        setWindowIcon(FormIcon());

    // Timers of the window, all off at load.
    tmrTreeClick_.setInterval(1);
    tmrTreeClick_.setSingleShot(true);
    tmrSetEaqualStrLen_.setInterval(1);
    tmrTreeRefresh_.setInterval(500);
    tmrTreeRefresh_.setSingleShot(true);
    // Milliseconds, so BackupTick runs once a minute while this timer is on.
    tmrBackup_.setInterval(60000);
    tmrDragOver_.setInterval(3000);
    tmrShowStrConvMessage_.setInterval(100);
    tmrShowStrConvMessage_.setSingleShot(true);
    connect(&tmrTreeClick_, &QTimer::timeout, this, &frmMain::ProcessTreeClick);
    connect(&tmrBackup_, &QTimer::timeout, this, &frmMain::BackupTick);
    views_ = std::make_unique<MainViews>(DefaultRegisterHost());

    buildActions();
    buildMenus();
    buildToolbar();
    statusBar()->setSizeGripEnabled(true);
    buildPanes();
    bindCommands();
    bindViews();

    applyStoredGeometry();
    CloseCurrentProject(); // the no-project state
}

frmMain::~frmMain()
{
    // Children going away move the focus, and the application reports it
    // while only the QWidget part of this window is left: its handler would
    // read members already destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- building

void frmMain::buildActions()
{
    // One action per table row, with the key as object name, data and index in actions_. A row
    // without a tooltip borrows its caption minus the ampersand: "A(&B)" becomes "A(B)". Adding
    // the action to the window itself lets its shortcut work even when no menu shows it. The
    // lambda keeps its own copy of the key.
    for (const ToolKeyInfo& info : ToolKeyTable()) {
        auto* action = new QAction(info.caption, this);
        action->setObjectName(info.key);
        action->setData(info.key);
        action->setIcon(ToolIcon(info.key));
        action->setToolTip(info.tooltip.isEmpty() ? QString(info.caption).remove(QLatin1Char('&')) : info.tooltip);
        action->setCheckable(info.checkable);
        action->setEnabled(InitialToolEnabled(info.key));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, key = info.key] { dispatcher_.ToolClick(key); });
        actions_.insert(info.key, action);
    }
    setShortcutsForMenus(true);
}

void frmMain::buildMenus()
{
    // A header takes its title from the action of the same key, so each header key needs a row in
    // ToolKeyTable. The same holds for the pop-up keys further down.
    for (const QString& header : MenuHeaderKeys()) {
        QMenu* menu = menuBar()->addMenu(actions_.value(header)->text());
        menu->setObjectName(header);
        menus_.insert(header, menu);
        if (header == QLatin1String("MENU_VIEW") || header == QLatin1String("MENU_EDIT"))
            connect(menu, &QMenu::aboutToShow, this, [this] { setShortcutsForMenus(true); });
    }
    // This submenu is registered before the table is walked, so rows that name WEB_LINK as their
    // menu land in it. It is hung into its parent menu when the walk reaches the WEB_LINK row
    // itself.
    QMenu* web = new QMenu(actions_.value(QStringLiteral("WEB_LINK"))->text(), this);
    web->setObjectName(QStringLiteral("WEB_LINK"));
    menus_.insert(QStringLiteral("WEB_LINK"), web);

    // Entries in table order; a separator wherever the group changes.
    static const QSet<QString> groupStarts{
        "DATA_STANDARD", "FILE_XMLEXPORT", "TOOL_STATEMENT", "PRINT_PAGESET", "FILE_QUIT", "EDIT_SELALL",
        "DATA_SEARCH",   "SHOW_KOJIINFO",  "DATA_FILEINFO",  "DATA_DRAWS_FOLDERS", "TOOL_DATACHK",
        "TOOL_CANDIDATE", "SHELL_EXPLORER", "TOOL_OPTION", "WEB_LINK", "HELP_VERSION"};
    for (const ToolKeyInfo& info : ToolKeyTable()) {
        // A row whose menu is not registered is skipped, and so are the MENU_ rows, which are the
        // headers already made above.
        QMenu* menu = menus_.value(info.menu, nullptr);
        if (!menu || info.key.startsWith(QLatin1String("MENU_")))
            continue;
        // The check for existing entries keeps a menu from opening with a separator when a group
        // start happens to be its first row.
        if (groupStarts.contains(info.key) && !menu->actions().isEmpty())
            menu->addSeparator();
        if (info.key == QLatin1String("WEB_LINK"))
            menu->addMenu(web);
        else
            menu->addAction(actions_.value(info.key));
    }

    for (const QString& popupKey : PopupMenuKeys()) {
        auto* popup = new QMenu(this);
        popup->setObjectName(popupKey);
        for (const QString& key : PopupMenuContents(popupKey)) {
            if (key.isEmpty())
                popup->addSeparator();
            else
                popup->addAction(actions_.value(key));
        }
        connect(popup, &QMenu::aboutToShow, this, [this] { setShortcutsForMenus(false); });
        menus_.insert(popupKey, popup);
        // The pop-up tools themselves never show on the bar.
        actions_.value(popupKey)->setVisible(false);
    }
}

void frmMain::buildToolbar()
{
    QToolBar* bar = addToolBar(QStringLiteral("atbMain"));
    // UpdateCommandStates finds the bar by this object name; under another name it could no longer
    // hold back the repaint.
    bar->setObjectName(QStringLiteral("atbMain"));
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    // An empty key stands for a separator, as it does in the pop-up contents.
    for (const QString& key : ToolbarKeys()) {
        if (key.isEmpty())
            bar->addSeparator();
        else
            bar->addAction(actions_.value(key));
    }
}

// Creates the panes without Qt layouts. ResizeLayout places them by hand, called from the event
// filter installed on client_ here. Object names are more than labels: Splitter and PaneWidget
// look widgets up by them. What belongs to the folder pane is a child of fraFolderView_ and has
// coordinates relative to it; the other panes sit side by side on client_.
void frmMain::buildPanes()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    fraFolderView_ = strip(client_, false);
    fraFolderView_->setObjectName(QStringLiteral("fraFolderView"));
    fraFolderView_->installEventFilter(this);
    lblFolderView_ = new QLabel(QStringLiteral("フォルダ:"), fraFolderView_);
    cboFolderView_ = new QComboBox(fraFolderView_);
    cboFolderView_->setEnabled(false);
    cboFolderView_->hide();
    rbnFolder_[0] = ribbon(fraFolderView_, actions_.value(QStringLiteral("VIEW_EXPAND")));
    rbnFolder_[1] = ribbon(fraFolderView_, actions_.value(QStringLiteral("VIEW_COLLAPSE")));
    linFolderSeparator_ = new QFrame(fraFolderView_);
    linFolderSeparator_->setFrameShape(QFrame::HLine);
    linFolderSeparator_->setFrameShadow(QFrame::Sunken);

    tvwFolderView_ = new QTreeWidget(fraFolderView_);
    tvwFolderView_->setObjectName(QStringLiteral("tvwFolderView"));
    tvwFolderView_->setHeaderHidden(true);
    tvwFolderView_->setFrameShape(QFrame::NoFrame);
    tvwFolderView_->setItemDelegate(new CountTreeDelegate(tvwFolderView_));
    // 360 twips are 24 pixels at 15 twips per pixel; the floor of 8 keeps levels apart when the
    // conversion gives less.
    tvwFolderView_->setIndentation(std::max(8, TwipsToPixelsX(360)));
    tvwFolderView_->setIconSize(QSize(16, 16));
    tvwFolderView_->setUniformRowHeights(true);
    tvwFolderView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwFolderView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvwFolderView_, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopup(QStringLiteral("POPUP_TREE"), tvwFolderView_, pos); });
    uhsFolder_ = new UHorzSplitter(fraFolderView_);
    uhsFolder_->setObjectName(QStringLiteral("uhsFolder"));
    uhsFolder_->SetLineVisible(true);
    imgInfo_ = new QLabel(fraFolderView_);
    imgInfo_->setPixmap(HelpIcon().pixmap(24, 24));
    imgInfo_->setAlignment(Qt::AlignCenter);
    lblInfoTitle_ = new QLabel(fraFolderView_);
    QFont bold = lblInfoTitle_->font();
    bold.setBold(true);
    lblInfoTitle_->setFont(bold);
    // The longest hints (the original-file texts) have more lines than the
    // pane has room for at an ordinary window height: they scroll rather than
    // run below its edge.
    scrInfoDetail_ = new QScrollArea(fraFolderView_);
    scrInfoDetail_->setObjectName(QStringLiteral("scrInfoDetail"));
    scrInfoDetail_->setFrameShape(QFrame::NoFrame);
    scrInfoDetail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrInfoDetail_->setWidgetResizable(true);
    scrInfoDetail_->viewport()->setAutoFillBackground(false);
    lblInfoDetail_ = ExplanationLabel(QString(), nullptr);
    lblInfoDetail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfoDetail_->setAutoFillBackground(false);
    // The label was made without a parent, and the scroll area becomes its owner here.
    scrInfoDetail_->setWidget(lblInfoDetail_);

    uvsCenter_ = new UVertSplitter(client_);
    uvsCenter_->setObjectName(QStringLiteral("uvsCenter"));

    fraDocView_ = strip(client_, true);
    fraDocView_->setObjectName(QStringLiteral("fraDocView"));
    static const char* const docKeys[] = {"DATA_DOCADD", "DATA_FILEADD", "DATA_TEMPLATE", "EDIT_DELETE",
                                          "MOVE_UP",     "MOVE_DOWN",    "COMMIT_SORT_ORDER"};
    // rbnFile_ serves both header strips: places 0 to 6 belong to the document strip, 7 to 11 to
    // the file strip. ResizeLayout repeats these counts when it lines the buttons up, so a button
    // added to either list has to be counted there too. The move and commit keys occur in both
    // strips and share one action, so their buttons are enabled and disabled together.
    for (int i = 0; i < 7; ++i)
        rbnFile_[i] = ribbon(fraDocView_, actions_.value(QString::fromLatin1(docKeys[i])));
    lvwDocView_ = new DocumentList(client_);
    lvwDocView_->setObjectName(QStringLiteral("lvwDocView"));
    lvwDocView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvwDocView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopup(QStringLiteral("POPUP_LIST"), lvwDocView_, pos); });

    uhsCenter_ = new UHorzSplitter(client_);
    uhsCenter_->setObjectName(QStringLiteral("uhsCenter"));

    fraDetailView_ = strip(client_, true);
    fraDetailView_->setObjectName(QStringLiteral("fraDetailView"));
    fraDetailView_->installEventFilter(this);
    rbnAttach_ = new QToolButton(fraDetailView_);
    rbnAttach_->hide();
    vfaDetailView_ = new PropertyGrid(client_);
    vfaDetailView_->setObjectName(QStringLiteral("vfaDetailView"));
    vfaDetailView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vfaDetailView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopup(QStringLiteral("POPUP_GRID"), vfaDetailView_, pos); });

    uhsBottom_ = new UHorzSplitter(client_);
    uhsBottom_->setObjectName(QStringLiteral("uhsBottom"));
    uhsBottom_->SetLineVisible(true);

    fraFileView_ = strip(client_, true);
    fraFileView_->setObjectName(QStringLiteral("fraFileView"));
    static const char* const fileKeys[] = {"MOVE_UP", "MOVE_DOWN", "COMMIT_SORT_ORDER", "DATA_FILEINFO",
                                           "SHELL_PROPERTIES"};
    for (int i = 0; i < 5; ++i)
        rbnFile_[7 + i] = ribbon(fraFileView_, actions_.value(QString::fromLatin1(fileKeys[i])));
    lvwFileView_ = new DocumentList(client_);
    lvwFileView_->setObjectName(QStringLiteral("lvwFileView"));
    lvwFileView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvwFileView_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopup(QStringLiteral("POPUP_FILE"), lvwFileView_, pos); });

    pnlGX_ = strip(client_, true);
    pnlGX_->setObjectName(QStringLiteral("pnlGX"));
    pnlGX_->hide();

    // The four bars share three handlers, and the captured pointer tells them apart. Only the left
    // button begins a drag; moves are passed on regardless, and splitterMove drops them unless a
    // drag is running.
    for (USplitter* s : {uvsCenter_, uhsCenter_, uhsBottom_, uhsFolder_}) {
        connect(s, &USplitter::MouseDown, this, [this, s](Qt::MouseButton b, QPoint pos) {
            if (b == Qt::LeftButton)
                splitterDown(s, pos);
        });
        connect(s, &USplitter::MouseMove, this, [this, s](Qt::MouseButtons, QPoint pos) { splitterMove(s, pos); });
        connect(s, &USplitter::MouseUp, this, [this, s](Qt::MouseButton, QPoint) { splitterUp(s); });
    }
}

// Ties each command key to its code. The strings must match the keys of ToolKeyTable, because the
// triggered action sends that key to the dispatcher.
void frmMain::bindCommands()
{
    auto bind = [this](const char* key, std::function<void()> action) {
        dispatcher_.SetAction(QString::fromLatin1(key), std::move(action));
    };
    // A command acts on what the user typed, and no backup closes the
    // project under it.
    dispatcher_.SetAround(
        [this] {
            // An edit that cannot be committed makes the hook return false before enterCommand is
            // reached. enterCommand and leaveCommand belong together as a pair around a command.
            if (!CommitOpenEdit())
                return false;
            enterCommand();
            return true;
        },
        [this] { leaveCommand(); });
    bind("MENU_VIEW", [this] { setShortcutsForMenus(true); });
    bind("MENU_EDIT", [this] { setShortcutsForMenus(true); });
    for (const char* popup : {"POPUP_TREE", "POPUP_LIST", "POPUP_GRID", "POPUP_FILE"})
        bind(popup, [this] { setShortcutsForMenus(false); });
    bind("FILE_NEW", [this] { NewProject(); });
    bind("FILE_OPEN", [this] { ShowStartPage(); });
    bind("DATA_STANDARD", [this] { SelectGuidelines(); });
    bind("TOOL_OPTION", [this] { ShowOptions(QString()); });
    bind("FILE_CLOSE", [this] { closeProjectCommand(); });
    bind("FILE_XMLEXPORT", [this] { exportCommand(); });
    bind("FILE_XMLIMPORT", [this] {
        importCommand(QStringLiteral("obxmltools.XMLImport"),
                      QStringLiteral("提出データ読み込みウィザードを開始できませんでした。"));
    });
    // This command and the next start the same component and differ in the message and in the last
    // argument, which importCommand hands to SetReadType. The deliverable import above leaves that
    // argument out, since its branch does not read it.
    bind("FILE_PHOTOXMLIMPORT", [this] {
        importCommand(QStringLiteral("obxmltools.PhotoImport"),
                      QStringLiteral("写真提出データ読み込みウィザードを開始できませんでした。"), 0);
    });
    bind("FILE_GXIMPORT", [this] {
        importCommand(QStringLiteral("obxmltools.PhotoImport"),
                      QStringLiteral("Lumetra データ読み込みウィザードを開始できませんでした。"), 1);
    });
    bind("PRINT_PAGESET", [this] { pageSetupCommand(); });
    bind("FILE_QUIT", [this] { close(); });
    bind("SHOW_KOJIINFO", [this] { showManagementInfo(0); });
    bind("TOOL_PHOTO", [this] { StartGX(database_->PhotoDatabasePath()); });
    bind("VIEW_EXPAND", [this] { ExpandToLevel(2); });
    bind("VIEW_COLLAPSE", [this] { CollapseToLevel(1); });
    bind("TOOL_DATACHK", [this] { runDataCheck(); });
    bind("TOOL_DATACHKSET", [this] { showCheckSettings(); });
    bind("TOOL_CHKLIST", [this] { toggleCheckList(); });
    bind("SHELL_EXPLORER", [] { OpenExplorer(false); });
    bind("DATA_DOCADD", [this] { AddDocumentCommand(); });
    bind("DATA_FILEADD", [this] { AddFilesCommand(false, 0, nullptr); });
    bind("DATA_TEMPLATE", [this] { AddFilesCommand(true, 0, nullptr); });
    bind("EDIT_DELETE", [this] { DeleteCommand(); });
    bind("EDIT_CUT", [this] { CutGridCell(); });
    bind("MOVE_UP", [this] { MoveSelectedRow(true); });
    bind("MOVE_DOWN", [this] { MoveSelectedRow(false); });
    bind("COMMIT_SORT_ORDER", [this] { CommitSortOrder(false); });
    bind("DATA_SEARCHNEXT", [this] { Search().FindNextHit(); });
    bind("DATA_LINKSEARCH", [this] { ShowBrokenLinks(); });
    bind("TOOL_VIRUSCHK", [this] { StartVirusCheck(); });
    bind("TOOL_LABELPRINT", [this] { CreateCDLabel(); });
    bind("TOOL_CANDIDATE", [this] { ShowMasterEditor(1, 1); });
    bind("MASTER_TEMPLATE", [this] { ShowTemplateMaster(); });
    bind("TOOL_EXPFILELIST", [this] { ExportSubmittedFileList(); });
    bind("TOOL_DISKCHK", [this] { StartDiskCheck(); });
    bind("TOOL_COMPACT", [this] { OptimiseDatabase(); });
    bind("HELP_CONTENTS", [] { ShowHelpContents(); });
    bind("HELP_DEPENDENT", [this] { ShowContextHelp(); });
    bind("HELP_DEMO", [this] { ShowDemoMovie(); });
    bind("WEB_TALVERN", [this] { OpenWebPage(QStringLiteral("HomePage")); });
    bind("WEB_DOWNLOAD", [this] { OpenWebPage(QStringLiteral("DownloadPage")); });
    bind("WEB_SUPPORT", [this] { OpenWebPage(QStringLiteral("SupportPage")); });
    bind("HELP_VERSION", [this] { ShowVersionInfo(this); });
    bind("TOOL_STATEMENT", [this] { DeliveryNoteCommand(); });
    bind("TOOL_SOFTINFO", [this] { SoftwareTableCommand(); });
    bind("FILE_SENDMAIL", [this] { SendMailCommand(); });
    bind("DATA_SEARCH", [this] { ShowSearchDialog(); });
    installSearchWindows();
}

// The stored rectangle is applied even when the window was left maximised, and before it is
// maximised, so that restoring the window later brings back its former place. Clamping comes
// first, in twips, against the present screen size.
void frmMain::applyStoredGeometry()
{
    const WindowPlacement p = ClampWindowPlacement(ReadWindowPlacement(), GetScreenWidth(), GetScreenHeight());
    setWindowState(Qt::WindowNoState);
    setGeometry(pixels(QRectF(p.left, p.top, p.width, p.height)));
    if (p.state != 0)
        setWindowState(Qt::WindowMaximized);
}

// ---------------------------------------------------------------- helpers

double frmMain::twipsX(int px) const
{
    return PixelsToTwipsX(px);
}

double frmMain::twipsY(int px) const
{
    return PixelsToTwipsY(px);
}

// Converts the right and bottom edges instead of width and height. Where one pane ends at the twip
// at which the next begins, both edges become the same pixel, so rounding leaves no gap or
// overlap. A rectangle whose edges come out reversed gets size 0 rather than a negative one.
QRect frmMain::pixels(const QRectF& t) const
{
    const int x = TwipsToPixelsX(t.left());
    const int y = TwipsToPixelsY(t.top());
    const int r = TwipsToPixelsX(t.right());
    const int b = TwipsToPixelsY(t.bottom());
    return {x, y, std::max(0, r - x), std::max(0, b - y)};
}

USplitter* frmMain::Splitter(const QString& name) const
{
    for (USplitter* s : {uvsCenter_, uhsCenter_, uhsBottom_, uhsFolder_}) {
        if (s->objectName() == name)
            return s;
    }
    return nullptr;
}

// The search goes through nested children, so the tree inside the folder pane is found as well as
// the panes directly on client_. An unknown name gives null.
QWidget* frmMain::PaneWidget(const QString& name) const
{
    return client_->findChild<QWidget*>(name);
}

// Gives the edit commands their shortcuts or takes them away; an empty key sequence removes one.
// Pop-up menus switch them off as they open, the View and Edit menus switch them on again. Keys
// without an action are passed over.
void frmMain::setShortcutsForMenus(bool on)
{
    for (const EditShortcut& s : EditShortcuts()) {
        if (QAction* a = actions_.value(s.key))
            a->setShortcut(on ? QKeySequence(s.shortcut) : QKeySequence());
    }
}

// Without an open project no pop-up appears. popup() returns at once, so the chosen command runs
// later from the event loop, not inside this call.
void frmMain::showPopup(const QString& key, QWidget* source, const QPoint& pos)
{
    if (QMenu* popup = menus_.value(key)) {
        if (projectOpen_)
            popup->popup(source->mapToGlobal(pos));
    }
}

// ---------------------------------------------------------------- states

void frmMain::UpdateCommandStates(int state)
{
    QWidget* bar = findChild<QToolBar*>(QStringLiteral("atbMain"));
    // The former state is remembered and put back at the end, so a caller that has already stopped
    // the bar's painting does not find it switched on again.
    const bool redraw = bar && bar->updatesEnabled();
    if (bar)
        bar->setUpdatesEnabled(false);
    // The ob:: is needed: without it the name would mean this member function. The free function
    // decides per key; a tool is then enabled only if ToolWindowAvailable agrees, and
    // TOOL_EXPFILELIST also needs a fileListWriter_.
    ob::UpdateCommandStates(state, [this](const QString& key, bool enabled) {
        if (QAction* a = actions_.value(key))
            a->setEnabled(enabled && ToolWindowAvailable(key) &&
                          (key != QLatin1String("TOOL_EXPFILELIST") || fileListWriter_));
    });
    if (bar)
        bar->setUpdatesEnabled(redraw);
}

bool frmMain::DBWatchEnabled() const
{
    return mTimer_ && mTimer_->TimerEnabled();
}

// The watch exists only from the first successful opening of a project until the window closes.
// Outside that span this call does nothing and DBWatchEnabled answers false.
void frmMain::SetDBWatchEnabled(bool enabled)
{
    if (mTimer_)
        mTimer_->SetTimerEnabled(enabled);
}

void frmMain::SetPaneMask(int mask)
{
    paneMask_ = mask;
    ResizeLayout();
}

// ---------------------------------------------------------------- layout

void frmMain::ResizeLayout()
{
    // Gathers the measurements in twips, lets ComputeMainLayout decide and then only applies the
    // answer. It has to run after every change of projectOpen_, paneMask_ or sizes_, as those are
    // its inputs besides the size of client_.
    LayoutInput in;
    in.clientWidth = twipsX(client_->width());
    in.clientHeight = twipsY(client_->height());
    in.statusBarHeight = 0; // the client area already ends above the status bar
    in.pixelWidth = GetTwipsPerPixelX();
    in.pixelHeight = GetTwipsPerPixelY();
    in.docHeaderHeight = kDocHeaderHeight;
    in.fileHeaderHeight = kFileHeaderHeight;
    in.hintIconSize = kHintIconSize;
    in.projectOpen = projectOpen_ != 0;
    in.paneMask = paneMask_;
    in.sizes = sizes_;
    const MainLayout l = ComputeMainLayout(in);

    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, palette().color(l.workspaceBackground ? QPalette::Dark : QPalette::Button));
    client_->setPalette(pal);

    // A hidden pane keeps its old rectangle until it is shown again.
    auto place = [this](QWidget* w, const Pane& pane) {
        w->setVisible(pane.visible);
        if (pane.visible)
            w->setGeometry(pixels(pane.rect));
    };
    place(fraFolderView_, l.folderPane);
    place(uvsCenter_, l.centerVertical);
    place(fraDocView_, l.docHeader);
    place(lvwDocView_, l.docList);
    place(uhsCenter_, l.centerHorizontal);
    place(fraDetailView_, l.detailHeader);
    // Painting waits while the grid moves; disabling it would take the focus away.
    const bool gridPaints = vfaDetailView_->updatesEnabled();
    vfaDetailView_->setUpdatesEnabled(false);
    place(vfaDetailView_, l.grid);
    vfaDetailView_->setUpdatesEnabled(gridPaints);
    place(uhsBottom_, l.bottomSplitter);
    place(fraFileView_, l.fileHeader);
    place(lvwFileView_, l.fileList);
    // Without a project the work ends here; what lies inside the folder pane and the ribbon rows
    // is placed only while one is open.
    if (!projectOpen_) {
        pnlGX_->hide();
        return;
    }
    // Only the position is set, the panel keeps its own size. Raising it puts it above the panes
    // it shares client_ with.
    pnlGX_->move(pixels(QRectF(l.photoPanel, QSizeF(0, 0))).topLeft());
    pnlGX_->raise();

    QPalette detail = fraDetailView_->palette();
    detail.setColor(QPalette::Window, palette().color(paneMask_ ? QPalette::Button : QPalette::Base));
    fraDetailView_->setPalette(detail);
    fraDetailView_->setFrameShape(l.detailHeaderLines ? QFrame::Panel : QFrame::NoFrame);
    // The layout gives the button's place relative to client_, but the button is a child of the
    // detail strip, so the strip's corner is subtracted. A strip at (3000, 2400) and a button at
    // (3060, 2430) give (60, 30) twips, which is 4 by 2 pixels at 15 twips per pixel.
    rbnAttach_->setGeometry(pixels(l.attachButton.translated(-l.detailHeader.rect.topLeft())));

    // Inside the folder pane.
    place(tvwFolderView_, l.tree);
    place(uhsFolder_, l.folderSplitter);
    place(imgInfo_, l.hintIcon);
    place(lblInfoTitle_, l.hintTitle);
    place(scrInfoDetail_, l.hintText);
    // The line is two pixels high and starts one pixel above separatorY, so it straddles that
    // height.
    linFolderSeparator_->setGeometry(pixels(QRectF(2 * in.pixelWidth, l.separatorY - in.pixelHeight,
                                                   sizes_.folderPaneWidth, 2 * in.pixelHeight)));
    for (int i = 0; i < 2; ++i)
        rbnFolder_[i]->setGeometry(pixels(l.folderButtons[i]));
    const QRect firstButton = rbnFolder_[0]->geometry();
    lblFolderView_->setGeometry(QRect(QPoint(6, firstButton.top()), QSize(lblFolderView_->sizeHint().width(),
                                                                            firstButton.height())));
    // The box fills the gap between the label and the first button. This QRect takes two corner
    // points, both inside the rectangle, hence the 6 pixels added on the left and the 2 taken off
    // on the right.
    cboFolderView_->setGeometry(QRect(QPoint(lblFolderView_->geometry().right() + 6, firstButton.top()),
                                      QPoint(firstButton.left() - 2, firstButton.bottom())));

    // The ribbon buttons of the header strips, in a row from the left.
    auto rowOf = [](QFrame* frame, QToolButton* const* buttons, int count) {
        // Buttons are square and leave 3 pixels above and below, but do not shrink under 16. A
        // strip 25 pixels high gives size 19 and left edges at 4, 25, 46 and so on.
        const int size = std::max(16, frame->height() - 6);
        int x = 4;
        for (int i = 0; i < count; ++i) {
            buttons[i]->setGeometry(x, 3, size, size);
            x += size + 2;
        }
    };
    rowOf(fraDocView_, rbnFile_, 7);
    rowOf(fraFileView_, rbnFile_ + 7, 5);
}

// Sees events before the watched widget does. The resize and the click on the detail strip are
// only noticed and still travel on; a double click on a list is used up here; drag events and keys
// return whatever their handler answers, so true from it keeps them from the widget.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        ResizeLayout();
    if (watched == fraDetailView_ && event->type() == QEvent::MouseButtonPress && vfaDetailView_->isVisible())
        vfaDetailView_->setFocus();
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == lvwDocView_->viewport() || watched == lvwFileView_->viewport())) {
        auto* list = watched == lvwDocView_->viewport() ? lvwDocView_ : lvwFileView_;
        // The row under the pointer is known only for the length of the OpenSelectedFile call and
        // is cleared right after it, so no later call can meet a stale item. It is null when the
        // double click hits empty space.
        lastDoubleClickRow_ = list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        OpenSelectedFile(0, true);
        lastDoubleClickRow_ = nullptr;
        return true;
    }
    if (tvwFolderView_ && watched == tvwFolderView_->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::DragLeave || event->type() == QEvent::Drop))
        return FolderTreeDragEvent(event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == tvwFolderView_)
            return treeKey(key);
        if (watched == lvwDocView_ || watched == lvwFileView_)
            return listKey(static_cast<DocumentList*>(watched), key);
        if (watched == vfaDetailView_)
            return gridKey(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- splitters

void frmMain::splitterDown(USplitter* s, QPoint pos)
{
    // Remembers how far inside the bar it was grabbed, so that it does not jump to the pointer.
    // Grabbed 3 pixels from its left edge at 15 twips per pixel, the offset is 45; with the
    // pointer at pixel 203 of the client area, 3045 - 45 = 3000 twips puts the bar at pixel 200.
    dragOffset_ = s == uvsCenter_ ? twipsX(pos.x()) : twipsY(pos.y());
    s->raise();
    // Must be set before the call to splitterMove below, which otherwise returns at once.
    dragging_ = true;
    if (s == uvsCenter_ || s == uhsCenter_)
        s->SetLineVisible(true);
    splitterMove(s, pos);
}

void frmMain::splitterMove(USplitter* s, QPoint pos)
{
    if (!dragging_)
        return;
    SplitterExtents e;
    e.clientWidth = twipsX(client_->width());
    e.clientHeight = twipsY(client_->height());
    e.docHeaderHeight = kDocHeaderHeight;
    e.folderPaneHeight = twipsY(fraFolderView_->height());
    // The position arrives relative to the bar, which itself moves during the drag. Only in the
    // parent's coordinates does it show where the pointer really is.
    const QPoint inParent = s->mapToParent(pos);
    if (s == uvsCenter_) {
        // An empty answer means the bar stays where it is. Only the bar moves during a drag; the
        // panes follow on release.
        if (auto left = DragCenterVertical(twipsX(inParent.x()) - dragOffset_, e))
            s->move(TwipsToPixelsX(*left), s->y());
    } else if (s == uhsCenter_) {
        if (auto top = DragCenterHorizontal(twipsY(inParent.y()) - dragOffset_, e))
            s->move(s->x(), TwipsToPixelsY(*top));
    } else if (s == uhsBottom_) {
        s->move(s->x(), TwipsToPixelsY(DragBottom(twipsY(inParent.y()) - dragOffset_, e)));
    } else if (s == uhsFolder_) {
        if (auto top = DragFolder(twipsY(inParent.y()) - dragOffset_, e))
            s->move(s->x(), TwipsToPixelsY(*top));
    }
    update();
}

// Turns the bar's final place into a stored size, from which ResizeLayout arranges the panes and
// the bar itself. The size is kept in sizes_, so it also serves the window resizes that follow.
void frmMain::splitterUp(USplitter* s)
{
    SplitterExtents e;
    e.clientWidth = twipsX(client_->width());
    e.clientHeight = twipsY(client_->height());
    e.docHeaderHeight = kDocHeaderHeight;
    e.folderPaneHeight = twipsY(fraFolderView_->height());
    if (s == uvsCenter_)
        sizes_.folderPaneWidth = ReleaseCenterVertical(twipsX(s->x()), e);
    else if (s == uhsCenter_)
        sizes_.documentListBottom = ReleaseCenterHorizontal(twipsY(s->y()), e);
    else if (s == uhsBottom_ && dragging_)
        sizes_.fileAreaHeight = ReleaseBottom(twipsY(s->y()), e);
    else if (s == uhsFolder_)
        sizes_.hintAreaHeight = ReleaseFolder(twipsY(s->y()), e);
    ResizeLayout();
    if (s == uvsCenter_ || s == uhsCenter_)
        s->SetLineVisible(false);
    // Cleared last, because the bottom bar's branch above still asks whether a drag was running.
    dragging_ = false;
}

// ---------------------------------------------------------------- project

bool frmMain::CloseCurrentProject()
{
    // The typed text goes into its record while that record is still open.
    if (!CommitOpenEdit())
        return false;
    {
        // Both steps that can refuse, the commit above and this wait, come before anything is torn
        // down. A false answer therefore leaves the project open and its backup timer untouched,
        // and closeEvent relies on it to keep the window. The block ends the hourglass before the
        // closing begins.
        PointerHourglass wait;
        if (!GXWait())
            return false;
    }
    StopBackup();
    showNoProject(true);
    return true;
}

// The window as it stands without a project: after a close, and after a failed
// open, whose database layer has already closed the previous project.
void frmMain::showNoProject(bool closeDatabase)
{
    // Cleared first, since ResizeLayout at the end reads it to choose the arrangement without a
    // project. The watch goes off before the database is closed, so it is not running on a project
    // that is going away.
    projectOpen_ = 0;
    SetDBWatchEnabled(false);
    mDataCheck_.reset(); // the check component lets go before the database closes
    if (closeDatabase)
        database_->CloseProject();
    setWindowTitle(Title());
    // views_ can hand out tree items by key, so it forgets them before clear() deletes those
    // items.
    views_->ForgetNodes();
    tvwFolderView_->clear();
    views_->tree = TreeViewModel();
    ClearListView(&views_->docs);
    ClearListView(&views_->fileList);
    ClearDetailGrid(&views_->grid);
    lvwDocView_->ClearList();
    lvwFileView_->ClearList();
    vfaDetailView_->ClearGrid();
    ShowHint(QString());
    UpdateCommandStates(0);
    ResizeLayout();
}

void frmMain::OpenProjectFolder(const QString& folder)
{
    PointerHourglass wait;
    // The backup timer stays off while projects change and is started again only at the end of a
    // successful opening.
    StopBackup();
    if (!database_->OpenProject(folder)) {
        // Say so over the window without a project, not over the stale one.
        showNoProject(false);
        MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), vbOKOnly | vbExclamation, Title());
        return;
    }
    // Has to be set before ResizeLayout, which would otherwise stop before it places the tree and
    // the hint area.
    projectOpen_ = 1;
    FillFolderTree();
    UpdateCommandStates(1);
    ResizeLayout();
    update();
    ReselectRoot();
    // SetDBWatchEnabled has no effect without a watch, so the first opening creates it here; later
    // ones use the same object.
    if (!mTimer_)
        mTimer_ = new DatabaseWatch(this);
    SetDBWatchEnabled(true);
    StartBackupTimer();
}

void frmMain::closeProjectCommand()
{
    CloseCurrentProject();
}

// ---------------------------------------------------------------- tree

void frmMain::ExpandToLevel(int level)
{
    // Levels are counted one lower than NodeLevel gives them. For level 2 a node with NodeLevel 3
    // is opened, while one with 4 is left as it is; nothing is folded here. If there is no root
    // node, the view scrolls to the current item instead.
    for (QTreeWidgetItemIterator it(tvwFolderView_); *it; ++it) {
        if (NodeLevel(*it) - 1 <= level)
            (*it)->setExpanded(true);
    }
    QTreeWidgetItem* root = FindNode(tvwFolderView_, QStringLiteral("root"));
    tvwFolderView_->scrollToItem(root ? root : tvwFolderView_->currentItem());
}

void frmMain::CollapseToLevel(int level)
{
    // Climbs from the current item to the ancestor that will still be visible after folding. With
    // level 1 and a current NodeLevel of 4, the values 3 and 2 lie above the level and 1 ends the
    // climb at the node with NodeLevel 2.
    QTreeWidgetItem* node = tvwFolderView_->currentItem();
    while (node && NodeLevel(node) - 1 > level)
        node = node->parent();
    for (QTreeWidgetItemIterator it(tvwFolderView_); *it; ++it) {
        // Only nodes at exactly this level are folded. Deeper ones keep their state and reappear
        // as they were when their parent is opened again.
        if (NodeLevel(*it) - 1 == level)
            (*it)->setExpanded(false);
    }
    if (node) {
        tvwFolderView_->setCurrentItem(node);
        // The timer hands over to ProcessTreeClick, so folding has the same effect as a click on
        // the node that stays selected.
        pendingTreeKey_ = ItemKey(node);
        tmrTreeClick_.start();
    }
}

// ---------------------------------------------------------------- commands

void frmMain::pageSetupCommand()
{
    MsgBox(QStringLiteral("ページ設定ダイアログを表示します。\r\n"
                          "電子納品ソフト自身は印刷機能に重点が置かれないため、ダイアログの内容は大したものにはなりません。"),
           vbOKOnly | vbInformation, QStringLiteral("ページ設定"));
}

void frmMain::exportCommand()
{
    {
        PointerHourglass wait;
        if (!GXWait())
            return;
    }
    // The watch is paused and the connection freed before the wizard gets the file paths.
    // BeginUpdate and EndUpdate bracket the whole stretch, including the case where the component
    // cannot be made, so both must be reached on every path through here.
    SetDBWatchEnabled(false);
    database_->BeginUpdate();
    // The wizard reads and writes the project with connections of its own.
    database_->EnsureIdle();
    std::shared_ptr<IXMLExport> exporter = CreateObjectAs<IXMLExport>(QStringLiteral("obxmltools.XMLExport"));
    if (!exporter) {
        MsgBox(QStringLiteral("提出データ作成ウィザードを開始できませんでした。\r\n") + kWizardMissing +
                   QStringLiteral("\r\n") + kReinstall,
               vbOKOnly | vbExclamation, Title());
    } else {
        exporter->SetCurrentEditOBFile(database_->ProjectDatabasePath());
        exporter->SetCurrentEditGXFile(database_->PhotoDatabasePath());
        exporter->StartWizard(this);
    }
    // The component is let go before the update ends and the project is read again.
    exporter.reset();
    database_->EndUpdate();
    // The export stores deliverable names and file dates in the project: the
    // tree and the lists are read again.
    if (projectOpen_ != 0)
        reloadAfterComponent();
    // The watch goes back on exactly when a project is open. The start page can call this command
    // without one, and then it stays off.
    SetDBWatchEnabled(projectOpen_ != 0);
}

void frmMain::reloadAfterComponent()
{
    // Only the key is carried across the refill, because the item behind the pointer belongs to
    // the old tree. If that node no longer exists, the root is selected.
    QTreeWidgetItem* current = tvwFolderView_->currentItem();
    const QString key = current ? ItemKey(current) : QString();
    FillFolderTree();
    if (key.isEmpty() || !SelectTreeNode(key))
        SelectTreeNode(QStringLiteral("root"));
}

// Starts the wizard behind progId and opens the project it made. Which of the two interfaces the
// component offers decides the branch; one that offers neither is reported like one that could not
// be created, with wizardLine as the opening of the message.
void frmMain::importCommand(const QString& progId, const QString& wizardLine, int readType)
{
    {
        PointerHourglass wait;
        if (!GXWait())
            return;
    }
    std::shared_ptr<IComponent> importer = CreateObject(progId);
    auto xml = std::dynamic_pointer_cast<IXMLImport>(importer);
    auto photo = std::dynamic_pointer_cast<IPhotoImport>(importer);
    if (!xml && !photo) {
        MsgBox(wizardLine + QStringLiteral("\r\n") + kWizardMissing + QStringLiteral("\r\n") + kReinstall,
               vbOKOnly | vbExclamation, Title());
        return;
    }
    QString made;
    if (photo) {
        photo->SetReadType(qint16(readType));
        // Only the photo import is given the current project's file, so only this branch frees the
        // database connection first.
        photo->SetCurrentEditOBFile(database_->ProjectDatabasePath());
        database_->EnsureIdle();
        photo->StartWizard(this);
        made = photo->ThisFile();
    } else {
        xml->StartWizard(this);
        made = xml->ThisFile();
    }
    importer.reset();
    // Separators at the end are cut, so "work/A//" becomes "work/A" before the path is opened and
    // its parent folder is worked out.
    while (made.endsWith(QLatin1Char('/')) || made.endsWith(QLatin1Char('\\')))
        made.chop(1);
    // Nothing is opened when the wizard left no path, when the OpenFile setting is off or when the
    // folder does not exist. Without a stored setting the answer is true.
    if (made.isEmpty() || !ReadSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), true).toBool() ||
        !DirectoryExists(made))
        return;
    OpenProjectFolder(made);
    AddRecentFile(made);
    AddRecentFolder(ParentOf(made));
}

void frmMain::showManagementInfo(int cursorPos)
{
    // Kept in an optional so the hourglass can be switched off and on within one function: reset()
    // gives the ordinary pointer for the editor window, emplace() brings the hourglass back for
    // the reopening.
    std::optional<PointerHourglass> wait(std::in_place);
    const QString before = database_->KojiName();
    if (database_->IsOpen()) {
        // A component that cannot be made ends this command without a message.
        auto info = CreateObjectAs<IMgmtInfo>(QStringLiteral("obmgmtinfo.Info"));
        if (!info)
            return;
        // From here until the reopening the project is closed although the window still shows it,
        // so the window takes no input. Path and watch state are read beforehand, since both are
        // needed after the closing.
        setEnabled(false);
        const QString path = database_->ProjectDatabasePath();
        const bool watch = DBWatchEnabled();
        SetDBWatchEnabled(false);
        database_->CloseProject();
        info->SetDataFile(path);
        wait.reset();
        info->Show(this, cursorPos);
        update();
        wait.emplace();
        // The component goes before the project is opened again, so the two do not hold the file
        // at the same time.
        info.reset();
        const bool reopened = reopenProject(ParentOf(path));
        SetDBWatchEnabled(reopened && watch);
        setEnabled(true);
        if (!reopened)
            return;
    }
    const QString after = database_->KojiName();
    // A changed name goes to three places that must agree: the window title, the root item in the
    // tree and its node in the model. If no project was open, both names come from the same
    // unchanged state and nothing happens.
    if (after != before) {
        const QString caption = RootCaption(after);
        setWindowTitle(Title() + QStringLiteral(" - ") + caption);
        if (QTreeWidgetItem* root = views_->Node(QStringLiteral("root"))) {
            root->setText(0, caption);
            if (TreeNode* node = views_->tree.Find(QStringLiteral("root")))
                node->text = caption;
        }
    }
}

// Carries the check component's calls into the window; as a nested class it may use the window's
// private members. Progress and status reach the busy window only while runDataCheck has one open.
// At other times they are dropped and cancel keeps the value it came with.
class frmMain::CheckEvents : public IXMLCheckEvents {
public:
    explicit CheckEvents(frmMain& w) : w_(w) {}
    void UpdateProgress(float p, bool& cancel) override
    {
        if (w_.checkBusy_)
            w_.checkBusy_->UpdateProgress(p, cancel);
    }
    void UpdateStatus(const QString& a, const QString& b, bool& cancel) override
    {
        if (w_.checkBusy_)
            w_.checkBusy_->UpdateStatus(a, b, cancel);
    }
    void Finish() override
    {
        if (w_.checkBusy_)
            w_.checkBusy_->Finish();
    }
    void StartDataCheck() override { w_.Dispatcher().ToolClick(QStringLiteral("TOOL_DATACHK")); }
    void Jump(const QString& p1, const QString& p2, const QString&, const QString&, const QString&) override
    {
        w_.JumpToDocument(p1, p2);
    }
    void ListHide() override { w_.checkListHidden(); }
    void ListShow() override { w_.checkListShown(); }
    // The check asks for the editions: the guideline selection, then the project's codes.
    void SelectStandard(qint32& indexC, qint32& drawingS, qint32& drawingF, qint32& photo) override
    {
        // When the user changes the codes that matter, this call also resets the results of the
        // check component that is asking. The codes are read afterwards, so they reflect the new
        // choice.
        w_.SelectGuidelines();
        const std::array<int, 8> c = w_.database_->GuidelineCodes();
        indexC = c[0];
        drawingS = c[4];
        drawingF = c[5];
        photo = c[2];
    }

private:
    frmMain& w_;
};

// Makes the check component on first use and keeps it until the project closes. An object without
// the IXMLCheck interface is discarded and treated as not installed. After a true answer
// dataCheck() is not null, which the callers rely on; after false the user has already been told.
// The event receiver outlives the component and is used again for the next one.
bool frmMain::ensureDataCheck()
{
    if (!mDataCheck_) {
        mDataCheck_ = CreateObject(QStringLiteral("obxmltools.XMLCheck"));
        if (!std::dynamic_pointer_cast<IXMLCheck>(mDataCheck_))
            mDataCheck_.reset();
        if (mDataCheck_) {
            if (!checkEvents_)
                checkEvents_ = std::make_unique<CheckEvents>(*this);
            dataCheck()->SetEvents(checkEvents_.get());
        }
    }
    if (mDataCheck_)
        return true;
    MsgBox(QStringLiteral("データチェック機能がインストールされていません。"), vbOKOnly | vbExclamation, Title());
    return false;
}

std::shared_ptr<IXMLCheck> frmMain::dataCheck() const { return std::dynamic_pointer_cast<IXMLCheck>(mDataCheck_); }

// The positions in the array carry the meaning. SelectStandard and runDataCheck pick single codes
// from the same array by number, so a change of order has to be made there too.
void frmMain::copyGuidelineCodes(IXMLCheck& check)
{
    const std::array<int, 8> c = database_->GuidelineCodes();
    check.SetStandardTypeIndexC(c[0]);
    check.SetStandardTypeIndexD(c[1]);
    check.SetStandardTypePhoto(c[2]);
    check.SetStandardTypeDrawing(c[3]);
    check.SetStandardTypeDrawingS(c[4]);
    check.SetStandardTypeDrawingF(c[5]);
    check.SetStandardTypeSurvey(c[6]);
    check.SetStandardTypeBoring(c[7]);
}

void frmMain::runDataCheck()
{
    const QString path = database_->ProjectDatabasePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("データが開かれていません。"), vbOKOnly | vbExclamation, Title());
        return;
    }
    QAction* listTool = actions_.value(QStringLiteral("TOOL_CHKLIST"));
    // Must be read before ensureDataCheck, which may create the component. One that existed
    // already may still show the list of an earlier run, which is hidden before the new one.
    const bool existed = mDataCheck_ != nullptr;
    if (!ensureDataCheck())
        return;
    std::shared_ptr<IXMLCheck> check = dataCheck();
    if (existed) {
        listTool->setChecked(false);
        check->HideCheckList();
    }
    const std::array<int, 8> codes = database_->GuidelineCodes();
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DrawingSVersion"), codes[4]);
    WriteSetting(QStringLiteral("Common"), QStringLiteral("DrawingFVersion"), codes[5]);

    // The busy window's reports pump events, so without this the user could start another command
    // in the middle of the check. The busy window is created afterwards on purpose: disabling
    // reaches children that already exist, whereas a separate window made later keeps its cancel
    // button usable.
    setEnabled(false);
    auto* busy = new frmCheckBusy(this);
    checkBusy_ = busy;
    busy->show();
    copyGuidelineCodes(*check);
    // The wrapper's export opens index.dt with a connection of its own.
    database_->EnsureIdle();
    // The first code chooses the fourth argument: 2 or 7 gives 223, any other code 95.
    check->Start(path, QString(), QString(), codes[0] == 2 || codes[0] == 7 ? 223 : 95, 0);
    // Cleared before the window is deleted, so a late report from the component finds null instead
    // of a freed window.
    checkBusy_ = nullptr;
    delete busy;
    setEnabled(true);
    // The export wrote names and dates back: the lists read them again.
    if (QTreeWidgetItem* node = tvwFolderView_->currentItem())
        SelectTreeNode(ItemKey(node));

    if (check->ErrorLogsCount() > 0) {
        listTool->setEnabled(true);
        listTool->setChecked(true);
        // An answer of 0 means the tool must not stay pressed, and toggleCheckList treats it the
        // same way.
        if (check->ShowCheckList(this, QString(), QString(), 0, 0) == 0)
            listTool->setChecked(false);
    } else {
        listTool->setChecked(false);
        listTool->setEnabled(false);
        // Only a check that ran to its end may say it found nothing; a failed
        // export or a cancelled check has already said why it stopped.
        if (check->CheckRanToEnd())
            MsgBox(QStringLiteral("チェックした項目に問題点は見つかりませんでした。\r\n"
                                  "提出データチェックの設定に従ってデータのチェックを完了しました。"),
                   vbOKOnly | vbInformation, QStringLiteral("提出データチェック"));
    }
}

void frmMain::showCheckSettings()
{
    if (!ensureDataCheck())
        return;
    std::shared_ptr<IXMLCheck> check = dataCheck();
    // The current codes are handed over before the settings appear. Unlike the check itself, this
    // command does not ask for a project file.
    copyGuidelineCodes(*check);
    check->ShowCheckSetting(this);
}

void frmMain::toggleCheckList()
{
    // The tool is checkable and has already flipped when this runs, so isChecked() is the state
    // the user wants. Each path that cannot show the list has to put the tool back up.
    QAction* tool = actions_.value(QStringLiteral("TOOL_CHKLIST"));
    const QString path = database_->ProjectDatabasePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("データが開かれていません。"), vbOKOnly | vbExclamation, Title());
        tool->setChecked(false);
        return;
    }
    // No result list can show without the check component: the tool goes up.
    if (!ensureDataCheck()) {
        tool->setChecked(false);
        return;
    }
    std::shared_ptr<IXMLCheck> check = dataCheck();
    if (tool->isChecked()) {
        if (check->DataChecked()) {
            if (check->ShowCheckList(this, QString(), QString(), 0, 0) == 0)
                tool->setChecked(false);
        } else {
            tool->setChecked(false);
            // Lets the released tool be repainted before the question blocks the window.
            QCoreApplication::processEvents();
            if (MsgBox(QStringLiteral("まだデータチェックが行なわれていません。データチェックを開始しますか?"),
                       vbYesNo | vbExclamation, QStringLiteral("データチェック"))
                == vbYes)
                runDataCheck();
        }
    } else {
        check->HideCheckList();
        if (isVisible())
            activateWindow();
    }
}

// ---------------------------------------------------------------- project selection

void frmMain::NewProject()
{
    {
        PointerHourglass wait;
        if (!GXWait())
            return;
    }
    frmCreateNewC wizard(this);
    wizard.exec();
    update();
    if (wizard.Create()) {
        // The folder is opened and remembered only if it exists. The management information
        // follows in either case and works on whatever project is open by then.
        const QString folder = StripTrailingBackslash(wizard.FileName());
        if (DirectoryExists(folder)) {
            OpenProjectFolder(folder);
            AddRecentFile(folder);
            AddRecentFolder(ParentOf(folder));
        }
        showManagementInfo(0);
    }
}

void frmMain::ShowStartPage()
{
    int task = kTaskNone;
    QString path;
    {
        // The block destroys the page before the chosen task begins, so its answers are copied out
        // first and the task's own windows do not open over it.
        frmSelectTask page(this);
        page.exec();
        update();
        task = page.SelTask();
        path = page.SelPathName();
    }
    switch (task) {
    case kTaskNew:
        NewProject();
        break;
    case kTaskOpen: {
        const QString folder = StripTrailingBackslash(path);
        // No test for the folder is made here; a failed opening is reported by OpenProjectFolder
        // itself.
        OpenProjectFolder(folder);
        AddRecentFile(folder);
        AddRecentFolder(ParentOf(folder));
        break;
    }
    case kTaskExport:
        exportCommand();
        break;
    case kTaskImportDeliverable:
        runTool(QStringLiteral("FILE_XMLIMPORT"));
        break;
    case kTaskImportPhotoXml:
        runTool(QStringLiteral("FILE_PHOTOXMLIMPORT"));
        break;
    case kTaskImportGX:
        runTool(QStringLiteral("FILE_GXIMPORT"));
        break;
    default:
        break;
    }
}

void frmMain::SelectGuidelines()
{
    // The codes the registers and the tree follow: index, order and completion drawings.
    auto registerCodes = [this] {
        // Three of the eight codes are compared. If the user changes only c[2], before and after
        // are equal and the tree is not rebuilt.
        const std::array<int, 8> c = database_->GuidelineCodes();
        return std::array<int, 3>{c[0], c[4], c[5]};
    };
    const std::array<int, 3> before = registerCodes();
    bool edited = false;
    {
        frmSelectStandardC dialog(this);
        dialog.exec();
        update();
        edited = dialog.Edit();
    }
    if (!edited || !database_->IsOpen() || registerCodes() == before)
        return;
    FillFolderTree();
    if (tvwFolderView_->isEnabled())
        tvwFolderView_->setFocus();
    SelectTreeNode(QStringLiteral("root"));
    // The previous check results no longer apply.
    if (std::shared_ptr<IXMLCheck> check = dataCheck())
        check->ResetDataCheck();
}

void frmMain::ShowOptions(const QString& tabKey)
{
    // The backup timer rests while the dialog is open, from which the user can start a backup
    // directly. It is started again afterwards only with an open project.
    StopBackup();
    {
        frmOptionC dialog(this);
        connect(&dialog, &frmOptionC::StartBackup, this, &frmMain::startBackupRequested);
        if (!tabKey.isEmpty())
            dialog.SetSelectedTabKey(tabKey);
        dialog.exec();
        update();
    }
    if (database_->IsOpen())
        StartBackupTimer();
}

// The imports on the start page go through the dispatcher instead of calling importCommand, so
// component name, message and read type stand once, in bindCommands.
void frmMain::runTool(const QString& key)
{
    dispatcher_.ToolClick(key);
    dispatcher_.DispatchToolKey();
}

// ---------------------------------------------------------------- life cycle

void frmMain::ActivateFromOtherInstance()
{
    // With a modal dialog open the main window takes no input, so the dialog is brought forward in
    // its place. A minimised target is restored first.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = this;
    if (target->isMinimized())
        target->showNormal();
    target->show();
    target->raise();
    target->activateWindow();
    if (QWindow* w = target->windowHandle())
        w->requestActivate();
}

bool frmMain::ShowsStartPageAtStart()
{
    // A missing setting counts as "1", so the start page appears by default. A stored "0" gives
    // false, and so does text without a leading number, which Val reads as 0.
    return CLng(Val(ReadSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), QStringLiteral("1"))
                        .toString()))
        != 0;
}

void frmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation_) {
        // Cleared before anything else, since closing the start page activates the window once
        // more and would open the page again.
        firstActivation_ = false;
        update();
        // The start page opens once the activation has been handled.
        if (ShowsStartPageAtStart())
            QTimer::singleShot(0, this, [this] { ShowStartPage(); });
    }
    QMainWindow::changeEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The shutdown steps below run once. A second close event, after they are done, is accepted
    // straight away.
    if (shutdownDone_) {
        event->accept();
        return;
    }
    // A refusal, from an edit that cannot be committed or from GXWait, keeps the window open with
    // its project.
    if (!CloseCurrentProject()) {
        event->ignore();
        return;
    }
    WriteSetting(QStringLiteral("Common"), QStringLiteral("RecentTask"), 2);

    const bool maximised = isMaximized();
    // For a maximised window this is the rectangle it would return to, so the next start can
    // restore it. If it is not valid, the current geometry is used, and if that fails too, the
    // whole screen, already in twips.
    QRect normal = normalGeometry();
    if (!normal.isValid())
        normal = geometry();
    QRectF twips(twipsX(normal.x()), twipsY(normal.y()), twipsX(normal.width()), twipsY(normal.height()));
    if (!normal.isValid())
        twips = QRectF(0, 0, GetScreenWidth(), GetScreenHeight());
    WriteWindowPlacement(maximised, twips);

    mDataCheck_.reset();
    delete mTimer_;
    // With the pointer null, later calls to switch the watch do nothing.
    mTimer_ = nullptr;
    ReleaseFileSystem();
    shutdownDone_ = true;
    event->accept();
}

} // namespace ob
