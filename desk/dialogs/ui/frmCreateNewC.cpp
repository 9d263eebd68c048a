/*
 * Runs a two-page wizard that gathers a project name, a folder name, a location and the guideline
 * editions, and then creates the project. The change handlers copy the text of the two boxes into
 * name_ and folder_, and the checks and the final request read these members, not the widgets. One
 * button serves both pages: on page 1 it converts and checks the text before moving on, on page 2
 * it tests the selections, the location and the folder name once more and creates the project.
 * create_ turns true only after a successful creation; a refusal leaves the dialog open with its
 * input.
 */
#include "frmCreateNewC.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "ChooserService.h"
#include "GuidelineCombos.h"
#include "NewProjectLogic.h"
#include "PromptService.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basMoveForm.h"
#include "mdlAppDataFolder.h"
#include "mdlHelpOB2.h"
#include "text/mdlStringConv.h"

namespace ob {

namespace {

// Takes over the body layout: adding it to the page's own layout also moves the widgets already in
// it from the dialog to the page, so they show and hide with the page.
QWidget* pageFrame(QWidget* parent, const QString& title, const QString& description, const QString& footer,
                   QLayout* body)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(title, page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* text = PageExplanationLabel(description, page);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addWidget(line);
    layout->addLayout(body);
    layout->addStretch(1);
    layout->addWidget(new QLabel(footer, page));
    return page;
}

} // namespace

frmCreateNewC::frmCreateNewC(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCreateNewC"));
    setWindowTitle(QStringLiteral("新しい工事データの作成"));
    // Has to be set before refreshSaveTo() runs below, which builds the shown path from it.
    location_ = DataRoot(true);

    // Page 1: name, folder, location.
    auto* grid1 = new QGridLayout;
    grid1->setColumnStretch(1, 1);
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMaxLength(45);
    txtFolder_ = new QLineEdit(this);
    txtFolder_->setObjectName(QStringLiteral("txtFolder"));
    // The limit also cuts text set by code, so a name mirrored into this box ends at 255
    // characters too.
    txtFolder_->setMaxLength(255);
    txtSaveTo_ = new QLineEdit(this);
    txtSaveTo_->setObjectName(QStringLiteral("txtSaveTo"));
    txtSaveTo_->setReadOnly(true);
    cmdSaveTo_ = new QPushButton(QStringLiteral("選択(&S)..."), this);
    cmdSaveTo_->setObjectName(QStringLiteral("cmdSaveTo"));
    cmdSaveTo_->setAutoDefault(false);
    auto* nameLabel = new QLabel(QStringLiteral("工事名称(&A):"), this);
    nameLabel->setBuddy(txtName_);
    auto* folderLabel = new QLabel(QStringLiteral("フォルダ名(&F):"), this);
    folderLabel->setBuddy(txtFolder_);
    grid1->addWidget(nameLabel, 0, 0);
    grid1->addWidget(txtName_, 0, 1, 1, 2);
    grid1->addWidget(folderLabel, 1, 0);
    grid1->addWidget(txtFolder_, 1, 1, 1, 2);
    grid1->addWidget(new QLabel(QStringLiteral("作成場所 :"), this), 2, 0);
    grid1->addWidget(txtSaveTo_, 2, 1);
    grid1->addWidget(cmdSaveTo_, 2, 2);

    // Page 2: guideline editions.
    auto* grid2 = new QGridLayout;
    grid2->setColumnStretch(1, 1);
    combos_ = new GuidelineCombos(this, grid2, 0);

    pages_ = new QStackedWidget(this);
    // The order of the two addWidget calls matters: page_ holds 0 or 1 and is used as the same
    // index in this stack.
    pages_->addWidget(pageFrame(pages_, QStringLiteral("工事名称とフォルダ名の入力"),
                                QStringLiteral("工事名称およびデータを保存するためのフォルダ名を入力してください。\n"
                                               "データの作成場所を変更するには [選択] をクリックしてください。"),
                                QStringLiteral("続行するには [次へ] をクリックしてください。"), grid1));
    pages_->addWidget(pageFrame(pages_, QStringLiteral("適用する要領・基準(案)の選択"),
                                QStringLiteral("作成する工事データに適用する要領・基準(案)を選択してください。\n"
                                               "適用する要領・基準(案)はあとから変更することもできます。"),
                                QStringLiteral("[完了] をクリックすると、工事データが作成されます。"), grid2));

    auto* cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    cmdBack_ = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdBack_->setObjectName(QStringLiteral("cmdBack"));
    cmdBack_->setAutoDefault(false);
    cmdNext_ = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdNext_->setObjectName(QStringLiteral("cmdNext"));
    // Enter presses this button. The others have autoDefault off, so they do not take Enter over
    // when they get the focus.
    cmdNext_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdBack_);
    buttons->addWidget(cmdNext_);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    txtName_->installEventFilter(this);
    txtFolder_->installEventFilter(this);
    connect(txtName_, &QLineEdit::textChanged, this, &frmCreateNewC::nameChanged);
    connect(txtFolder_, &QLineEdit::textChanged, this, &frmCreateNewC::folderChanged);
    // textEdited comes only from the user's input, not from setText(), so folderEdited() can
    // rewrite the box without being called again by its own change.
    connect(txtFolder_, &QLineEdit::textEdited, this, &frmCreateNewC::folderEdited);
    connect(txtName_, &QLineEdit::editingFinished, this, [this] {
        txtName_->setText(mdlStringConv::ConvertInput(txtName_->text(), 6, 254, 0, false));
    });
    connect(txtFolder_, &QLineEdit::editingFinished, this, [this] {
        txtFolder_->setText(mdlStringConv::ConvertInput(txtFolder_->text(), 6, 255, 0, false));
    });
    connect(cmdSaveTo_, &QPushButton::clicked, this, &frmCreateNewC::chooseLocation);
    connect(cmdBack_, &QPushButton::clicked, this, &frmCreateNewC::showPage1);
    // page_ decides what the button does, so it must agree with the visible page at all times.
    connect(cmdNext_, &QPushButton::clicked, this, [this] {
        if (page_ == 0)
            nextClicked();
        else
            finishClicked();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &frmCreateNewC::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(301); });
    connect(combos_, &GuidelineCombos::Changed, this, &frmCreateNewC::updateNext);

    // A Changed sent while the lists load leaves the button enabled, because page_ is still 0
    // here.
    combos_->Load();
    refreshSaveTo();
    showPage1();
    adjustSize();
    EnsureClientSize(this, 8970, 4890);
    PlaceForm(this, 2, 3);
}

// Called whenever the folder name or the location changes. The tool tip repeats the path because
// the box may be too narrow for it, and the cursor goes to 0 so that the start of a long path is
// what shows.
void frmCreateNewC::refreshSaveTo()
{
    const QString text = ProjectPathOf(location_, folder_);
    txtSaveTo_->setText(text);
    txtSaveTo_->setToolTip(text);
    txtSaveTo_->setCursorPosition(0);
}

void frmCreateNewC::nameChanged(const QString& text)
{
    // Drops a nested call that would arrive while the folder box is being rewritten below.
    if (mirrorGuard_)
        return;
    mirrorGuard_ = true;
    // name_ still holds the previous name here, and the old and the new name are both needed to
    // decide whether the folder follows. Updating name_ before this call would lose that
    // comparison.
    const FolderMirror m = MirrorFolderName(location_, name_, folder_, text);
    // setText() reaches folderChanged(), which stores the folder and refreshes the path, but not
    // folderEdited(), so the key filter does not run on a mirrored name.
    if (m.follows)
        txtFolder_->setText(m.folder);
    name_ = text;
    mirrorGuard_ = false;
}

void frmCreateNewC::folderChanged(const QString& text)
{
    folder_ = text;
    refreshSaveTo();
}

void frmCreateNewC::folderEdited(const QString& text)
{
    // Characters that no file name can hold never reach the box.
    QString kept;
    for (QChar c : text)
        if (FilterFileNameKey(c.unicode(), false) != 0)
            kept += c;
    if (kept != text) {
        // setText() puts the cursor at the end, so its place is worked out first and then
        // restored. With the cursor at 3 in a text of 4 characters of which one is refused, it
        // goes to 3 - (4 - 3) = 2. The result is held at 0 or above.
        const int cursor = txtFolder_->cursorPosition() - int(text.size() - kept.size());
        txtFolder_->setText(kept);
        txtFolder_->setCursorPosition(std::max(0, cursor));
    }
}

// The name goes first: its change may mirror a new folder name into the second box, which is then
// converted as well.
void frmCreateNewC::convertBoxes()
{
    txtName_->setText(mdlStringConv::ConvertInput(txtName_->text(), 6, 254, 0, false));
    txtFolder_->setText(mdlStringConv::ConvertInput(txtFolder_->text(), 6, 255, 0, false));
}

// Page 1 keeps the button enabled and answers missing input with a message; page 2 enables it only
// when each list has a selection.
void frmCreateNewC::updateNext()
{
    cmdNext_->setEnabled(page_ == 0 || combos_->AllSelected());
}

// Serves both as the start state and as the Back command. It enables the Next button itself, since
// page 2 may have left it disabled, and it clears neither the boxes nor the selections.
void frmCreateNewC::showPage1()
{
    page_ = 0;
    pages_->setCurrentIndex(0);
    cmdBack_->setVisible(true);
    cmdBack_->setEnabled(false);
    cmdNext_->setVisible(true);
    cmdNext_->setEnabled(true);
    cmdNext_->setText(QStringLiteral("次へ(&N) >"));
    txtName_->setFocus();
}

// Refuses a folder name that is not one usable name or is already taken.
bool frmCreateNewC::checkFolderName()
{
    // The form of the name is tested before its existence, so the lookup below only sees a usable
    // name.
    if (!IsUsableFolderName(folder_)) {
        MsgBox(UnusableFolderMessage(folder_), vbOKOnly | vbExclamation, windowTitle());
        txtFolder_->setFocus();
        txtFolder_->selectAll();
        return false;
    }
    if (FolderNameTaken(location_, folder_)) {
        MsgBox(UsedFolderMessage(folder_), vbOKOnly | vbExclamation, windowTitle());
        txtFolder_->setFocus();
        txtFolder_->selectAll();
        return false;
    }
    return true;
}

void frmCreateNewC::nextClicked()
{
    // Converts again here, so the checks do not depend on editingFinished having come first. Text
    // that converts to nothing is then caught as empty.
    convertBoxes();
    if (name_.isEmpty()) {
        MsgBox(QStringLiteral("工事名称を入力してください。"), vbOKOnly | vbExclamation, windowTitle());
        txtName_->setFocus();
        return;
    }
    if (folder_.isEmpty()) {
        MsgBox(QStringLiteral("フォルダ名を入力してください。"), vbOKOnly | vbExclamation, windowTitle());
        txtFolder_->setFocus();
        return;
    }
    if (!checkFolderName())
        return;
    // Must be set before updateNext(), which reads it to choose the rule for the button.
    page_ = 1;
    pages_->setCurrentIndex(1);
    cmdBack_->setVisible(true);
    cmdBack_->setEnabled(true);
    cmdNext_->setText(QStringLiteral("完了"));
    updateNext();
    combos_->List(kListIndex)->setFocus();
}

void frmCreateNewC::finishClicked()
{
    // Gives the index of the first list without a selection, or a negative number if there is
    // none. The same index picks the message and the list that gets the focus.
    const int missing = combos_->FirstWithoutSelection();
    if (missing >= 0) {
        MsgBox(GuidelineLists()[missing].missingMessage, vbOKOnly | vbExclamation, windowTitle());
        combos_->List(missing)->setFocus();
        return;
    }
    // The location is tested only now, not on page 1. Read-only comes first because it has a
    // message of its own; the write test catches other places that refuse data.
    if (IsReadOnlyPath(location_)) {
        MsgBox(QStringLiteral("作成場所は読み取り専用です。書き込み可能な場所を選択してください。"),
               vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    if (!CanWriteFolder(location_)) {
        MsgBox(QStringLiteral("指定された作成場所にデータの書き込みを行なうことができませんでした。\r\n"
                              "データを作成可能な場所を選択してください。"),
               vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    // Checked a second time because a folder of that name may have appeared while page 2 was open.
    if (!checkFolderName())
        return;
    NewProjectRequest request;
    request.location = location_;
    request.folder = folder_;
    request.name = name_;
    request.codes = combos_->Codes();
    // Any other result keeps the wizard open, so the user can change the input and try again.
    if (CreateNewProject(request, windowTitle()) != CreateProjectResult::Created)
        return;
    fileName_ = ProjectPathOf(location_, folder_);
    create_ = true;
    accept();
}

void frmCreateNewC::chooseLocation()
{
    // The chooser starts at the present location, and an empty answer leaves that location as it
    // is.
    QString chosen = ChooseFolder(QStringLiteral("データを作成するフォルダを選択してください"),
                                  AddBackslash(location_), this);
    if (chosen.isEmpty())
        return;
    // Cuts the answer at the first NUL character, so nothing behind it gets into the path.
    const qsizetype nul = chosen.indexOf(QChar(0));
    if (nul >= 0)
        chosen.truncate(nul);
    // Drops one trailing slash but keeps the root: "/data/" becomes "/data", while "/" stays.
    if (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    if (!IsDriveReady(chosen)) {
        MsgBox(QStringLiteral("指定したドライブの準備ができていません"), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    // Replaced only after the drive test, so a refused choice keeps the old location. Whether it
    // can be written to is tested when the project is created.
    location_ = chosen;
    refreshSaveTo();
}

bool frmCreateNewC::eventFilter(QObject* watched, QEvent* event)
{
    // Entering either box selects its whole text.
    if (event->type() == QEvent::FocusIn && (watched == txtName_ || watched == txtFolder_)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Selecting at once would not last: the mouse press that gave the focus is handled after
        // FocusIn and places the cursor. The zero timer waits for the event loop, and with box as
        // its context it does not fire once the box is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Cancel, Escape and closing the window all end here, so none of them can leave create_ true.
void frmCreateNewC::reject()
{
    create_ = false;
    QDialog::reject();
}

} // namespace ob
