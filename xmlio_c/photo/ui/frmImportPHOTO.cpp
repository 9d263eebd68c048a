/*
 * Builds a six-page photo import wizard and drives it from the welcome page to the finish page.
 * The constructor makes all pages with empty texts, and applyCaptions then fills them for the
 * current read type. nextClicked checks what the user entered and hands over to showPage, which
 * turns the page and does that page's work on entry; entering page 5 runs the import through
 * wizard_. checkSourceFile fills values_, which the folder proposal and the confirmation text read
 * later. The caller asks for ResultFolder once the dialog has closed.
 */
#include "frmImportPHOTO.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "ImportWizardSteps.h"
#include "PhotoProgramImport.h"
#include "PromptService.h"
#include "WizardFrame.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"
#include "mdlImportWizard.h"

namespace ob {

namespace {

// The position in both arrays is also the button id and the PhotoDestination value, so the order
// must stay the same in all of them; index 2 is the new project.
const char* const kOptionNames[3] = {"optKoji0", "optKoji1", "optKoji2"};
const char* const kOptionTexts[3] = {"現在、編集中の工事の写真データを置き換える(&R)",
                                     "現在、編集中の工事の写真データに追加する(&A)",
                                     "新しい工事を作成して追加する(&C)"};

// The finish page's title is long in both kinds: it takes a smaller type
// (down to the body's size) rather than leave its last characters on a line
// of their own.
class OneLineTitle : public QObject {
public:
    // Keeps the label's size at construction as the upper limit, so it must be created before
    // anything shrinks the font. The label is the parent and deletes this object with itself.
    explicit OneLineTitle(QLabel* label) : QObject(label), largest_(label->font().pointSizeF())
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed on the label alone.
        if (event->type() == QEvent::Resize)
            fit(static_cast<QLabel*>(watched));
        // The event is passed on, so the label still handles its own resize.
        return false;
    }
    // Starts again from the largest size on each call, so a title shrunk in a narrow window grows
    // back in a wide one. It steps down by half a point until the text fits in one line. With 14
    // as largest and 9 as body size it tries 14, 13.5 and so on; at 9 the next step would be 8.5,
    // so it stops there even if the text is still too wide. A label without width keeps the
    // largest size.
    void fit(QLabel* label) const
    {
        const qreal smallest = QApplication::font().pointSizeF();
        QFont f = label->font();
        f.setPointSizeF(largest_);
        const int width = label->contentsRect().width();
        while (width > 0 && f.pointSizeF() - 0.5 >= smallest &&
               QFontMetrics(f).horizontalAdvance(label->text()) > width)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        // Setting a font can cause another layout and resize, which leads back here; at an
        // unchanged width the second pass finds the same font and ends.
        if (f != label->font())
            label->setFont(f);
    }

private:
    qreal largest_;
};

} // namespace

// The order matters: applyCaptions writes into labels of every page, and SetCurrentKojiFile uses
// the option buttons and the open check box, so both come after the pages are built.
frmImportPHOTO::frmImportPHOTO(int readType, QWidget* parent)
    : ImportWizardForm("frmImportPHOTO", parent), wizard_(readType)
{
    for (int page = 1; page <= kImportWizardPages; ++page) {
        QWidget* content = nullptr;
        switch (page) {
        case 1: content = pageStart(); break;
        case 2: content = pageSource(); break;
        case 3: content = pageSave(); break;
        case 4: content = pageConfirm(); break;
        case 5:
            content = progressContent(QString(), &wizard_);
            // Takes the first label found in the content, which applyCaptions later fills with the
            // wait and cancel texts.
            lblProgress_ = content->findChild<QLabel*>();
            break;
        default: content = finishContent(); break;
        }
        addPage(page, QString(), content);
        // Pages count from 1, but widgets, title names and titles_ count from 0: page 3 is widget
        // 2, with lblTitle2 kept in titles_[2].
        titles_[page - 1] = pages_->widget(page - 1)->findChild<QLabel*>(QStringLiteral("lblTitle%1").arg(page - 1));
    }
    // No pointer is kept: the label owns the object, and applyCaptions finds it among the label's
    // children.
    new OneLineTitle(titles_[kImportWizardPages - 1]);
    addButtonRow();
    connect(cmdSelect_, &QPushButton::clicked, this, &frmImportPHOTO::selectFile);
    connect(cmdSaveTo_, &QPushButton::clicked, this, &frmImportPHOTO::chooseSaveFolder);
    connect(txtSaveTo_, &QLineEdit::textChanged, this, &frmImportPHOTO::saveToChanged);
    // The Next button is shared by the pages, so a change of the file name may switch it only
    // while page 2 is showing.
    connect(txtFileName_, &QLineEdit::textChanged, this, [this] {
        if (CurrentPage() == 2)
            cmdNext_->setEnabled(!txtFileName_->text().isEmpty());
    });

    // Each call of this hook handles waiting clicks and repaints in the middle of a run, so the
    // form's slots can be entered while Run is still on the stack.
    wizard_.LetEventsRun = [] { QCoreApplication::processEvents(); };

    // The save folder serves a new project only, which no option has chosen yet.
    txtSaveTo_->setEnabled(false);
    cmdSaveTo_->setEnabled(false);
    chkImportKoji_->setChecked(true);
    chkOpenThisFile_->setChecked(true);
    // The form previews the keys of the two text boxes.
    txtFileName_->installEventFilter(this);
    txtSaveTo_->installEventFilter(this);

    applyCaptions();
    // Gives the options a valid starting state; StartWizard calls this again with the real path
    // before showing the dialog.
    SetCurrentKojiFile(QString());
    sizeForm(8670, 5040);
    showPage(1);
}

frmImportPHOTO::~frmImportPHOTO() = default;

QWidget* frmImportPHOTO::pageStart()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    lblWelcome_ = WizardExplanation(QString(), w);
    v->addWidget(lblWelcome_);
    v->addSpacing(12);
    v->addWidget(WizardExplanation(QStringLiteral("続行するには、[次へ] をクリックしてください。"), w));
    v->addStretch();
    return w;
}

QWidget* frmImportPHOTO::pageSource()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    lblSourceSub_ = WizardExplanation(QString(), w);
    lblSourceText_ = WizardExplanation(QString(), w);
    v->addWidget(lblSourceSub_);
    v->addWidget(lblSourceText_);
    lblFile_ = new QLabel(w);
    const WizardPathRow row = AddWizardPathRow(w, "txtFileName", "cmdSelect");
    txtFileName_ = row.box;
    // Read-only stops typing but not setText, so a path set by the program still fires textChanged
    // and updates the Next button.
    txtFileName_->setReadOnly(true);
    lblFile_->setBuddy(txtFileName_);
    cmdSelect_ = row.choose;
    v->addWidget(lblFile_);
    v->addLayout(row.row);

    fraInfo_ = new QGroupBox(w);
    auto* grid = new QGridLayout(fraInfo_);
    for (int i = 0; i < 4; ++i) {
        lblInfo_[i] = WizardCaption(QString(), fraInfo_);
        // The bytes of the object name live only until the end of this statement, so the helper
        // must not keep the pointer.
        lblInfoValue_[i] =
            WizardWrappedValueLabel(fraInfo_, QStringLiteral("lblInfoValue%1").arg(i).toLatin1().constData());
        grid->addWidget(lblInfo_[i], i, 0);
        grid->addWidget(lblInfoValue_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    v->addWidget(fraInfo_);
    v->addStretch();
    return w;
}

QWidget* frmImportPHOTO::pageSave()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    lblSaveSub_ = WizardExplanation(QString(), w);
    lblSaveText_ = WizardExplanation(QString(), w);
    v->addWidget(lblSaveSub_);
    v->addWidget(lblSaveText_);
    auto* group = new QButtonGroup(w);
    for (int i = 0; i < 3; ++i) {
        optKoji_[i] = new QRadioButton(QString::fromUtf8(kOptionTexts[i]), w);
        optKoji_[i]->setObjectName(QString::fromLatin1(kOptionNames[i]));
        // The id is what idClicked passes to optionChosen. That signal comes from clicks only, not
        // from setChecked.
        group->addButton(optKoji_[i], i);
        v->addWidget(optKoji_[i]);
    }
    connect(group, &QButtonGroup::idClicked, this, &frmImportPHOTO::optionChosen);
    auto* label = new QLabel(QStringLiteral("保存先(&T):"), w);
    const WizardPathRow row = AddWizardPathRow(w, "txtSaveTo", "cmdSaveTo");
    txtSaveTo_ = row.box;
    label->setBuddy(txtSaveTo_);
    cmdSaveTo_ = row.choose;
    row.row->setContentsMargins(20, 0, 0, 0);
    row.row->insertWidget(0, label);
    v->addLayout(row.row);
    auto* info = new QGroupBox(QStringLiteral("メディア情報"), w);
    auto* grid = new QGridLayout(info);
    lblMediaTypeValue_ = WizardValueLabel(info, "lblMediaTypeValue");
    lblMediaNeedValue_ = WizardValueLabel(info, "lblMediaNeedValue");
    grid->addWidget(WizardCaption(QStringLiteral("メディアの種類:"), info), 0, 0);
    grid->addWidget(lblMediaTypeValue_, 0, 1);
    grid->addWidget(WizardCaption(QStringLiteral("必要な空き容量:"), info), 1, 0);
    grid->addWidget(lblMediaNeedValue_, 1, 1);
    grid->setColumnStretch(1, 1);
    v->addWidget(info);
    chkImportKoji_ = new QCheckBox(w);
    chkImportKoji_->setObjectName(QStringLiteral("chkImportKoji"));
    v->addWidget(chkImportKoji_);
    v->addStretch();
    return w;
}

QWidget* frmImportPHOTO::pageConfirm()
{
    QWidget* page = confirmContent(QString());
    // The introduction names the kind; applyCaptions sets it.
    lblConfirm_ = page->findChild<QLabel*>();
    return page;
}

// Needs all pages to exist. It runs once from the constructor and again when SetReadType changes
// the kind, and it replaces texts only, not what the user has entered.
void frmImportPHOTO::applyCaptions()
{
    const PhotoWizardTexts t = PhotoWizardTextsOf(wizard_.ReadType());
    setWindowTitle(t.caption);
    const QString headings[6] = {t.welcomeTitle, t.sourceHeading, t.saveHeading,
                                 t.confirmTitle, t.progressTitle, t.finishTitle};
    for (int i = 0; i < 6; ++i)
        titles_[i]->setText(headings[i]);
    // A new text need not resize the label, so the fit is run by hand. The class has no Q_OBJECT
    // macro, hence dynamic_cast and not qobject_cast.
    for (QObject* child : titles_[5]->children())
        if (auto* oneLine = dynamic_cast<OneLineTitle*>(child))
            oneLine->fit(titles_[5]);
    lblWelcome_->setText(t.welcomeText);
    lblSourceSub_->setText(t.sourceSubHeading);
    lblSourceText_->setText(KeepButtonNamesWhole(t.sourceText));
    lblFile_->setText(t.fileLabel);
    fraInfo_->setTitle(t.infoFrame);
    for (int i = 0; i < 4; ++i)
        lblInfo_[i]->setText(t.infoLabels[i]);
    lblSaveSub_->setText(t.saveSubHeading);
    lblSaveText_->setText(t.saveText);
    chkImportKoji_->setText(t.importKoji);
    lblConfirm_->setText(t.confirmText);
    lblProgress_->setText(t.progressWait + QStringLiteral("\n\n") + t.progressCancel);
}

void frmImportPHOTO::SetReadType(int readType)
{
    if (readType == wizard_.ReadType())
        return;
    wizard_.SetReadType(readType);
    applyCaptions();
}

// Offers replace and add only if the project file exists. An existing file preselects option 0,
// otherwise option 2, the new project. optionChosen is called directly because setChecked does not
// raise idClicked.
void frmImportPHOTO::SetCurrentKojiFile(const QString& path)
{
    currentKojiFile_ = path;
    const bool open = FileExists(path);
    optKoji_[0]->setEnabled(open);
    optKoji_[1]->setEnabled(open);
    const int chosen = open ? 0 : 2;
    optKoji_[chosen]->setChecked(true);
    optionChosen(chosen);
}

void frmImportPHOTO::optionChosen(int index)
{
    // Only a new project has a folder of its own and may be opened or not;
    // a run into the open project always has the main window read it again.
    const bool newProject = index == 2;
    txtSaveTo_->setEnabled(newProject);
    cmdSaveTo_->setEnabled(newProject);
    chkOpenThisFile_->setEnabled(newProject);
    // Ticked again on every choice, so an earlier untick is lost; with options 0 and 1 the box is
    // greyed but still reads as ticked.
    chkOpenThisFile_->setChecked(true);
}

// Casts the button's index straight to the enum; if no button is checked, the result is a new
// project.
PhotoDestination frmImportPHOTO::destination() const
{
    for (int i = 0; i < 3; ++i) {
        if (optKoji_[i]->isChecked())
            return PhotoDestination(i);
    }
    return PhotoDestination::NewProject;
}

QString frmImportPHOTO::destinationFolder() const
{
    if (destination() == PhotoDestination::NewProject)
        return txtSaveTo_->text();
    return ParentOf(currentKojiFile_);
}

// Empty if nothing ran or the run was canceled. A run into the open project returns its folder
// even after a failure, since its data may have to be read again; a new project's folder is
// returned only on success. The option buttons are read now, so they must still stand as they did
// for the run.
QString frmImportPHOTO::ResultFolder() const
{
    if (!ran_ || wizard_.Canceled())
        return QString();
    if (destination() != PhotoDestination::NewProject || wizard_.Succeeded())
        return wizard_.FolderSaveTo;
    return QString();
}

void frmImportPHOTO::showPage(int page)
{
    // Out-of-range pages are pulled in, so 0 becomes 1. A failed source check below returns before
    // turnTo, which leaves the user on the page they were on.
    page = std::clamp(page, 1, kImportWizardPages);
    // The source may have gone since it was chosen.
    if (page == 5 && !checkSourceFile(txtFileName_->text()))
        return;
    turnTo(page);
    switch (page) {
    case 1:
        cmdNext_->setEnabled(true);
        break;
    case 2:
        cmdNext_->setEnabled(!txtFileName_->text().isEmpty());
        break;
    case 3:
        cmdNext_->setEnabled(true);
        break;
    case 4:
        cmdNext_->setEnabled(true);
        // Built on every entry, so going back and changing a choice is reflected here.
        txtConfirm_->setPlainText(
            PhotoConfirmationText(wizard_.ReadType(), values_, txtFileName_->text(), destinationFolder()));
        break;
    case 5: {
        PhotoRunRequest request;
        request.sourceFile = txtFileName_->text();
        request.saveFolder = txtSaveTo_->text();
        request.currentKojiFile = currentKojiFile_;
        request.destination = destination();
        // A disabled box counts as no, whatever its tick says.
        request.readKoji = chkImportKoji_->isEnabled() && chkImportKoji_->isChecked();
        // The lambda holds request by reference, and request ends with this case block, so the
        // work must be finished when runOnProgressPage returns.
        runOnProgressPage(
            [this, &request] {
                // Set before Run, so that a run ending in failure also counts in ResultFolder.
                ran_ = true;
                wizard_.Run(request);
            },
            true);
        break;
    }
    case 6:
        showFinish(txtFinish_, wizard_.FinishText());
        break;
    default:
        break;
    }
}

void frmImportPHOTO::nextClicked()
{
    if (!nextLive())
        return;
    const int page = CurrentPage();
    // The checks may ask (a folder to create, too little space): no
    // disabled form and no hourglass over their boxes.
    bool pass = true;
    if (page == 2) {
        // Only the management file is checked here; the photo program's
        // file was checked when it was chosen.
        pass = !IsManagementFileKind(wizard_.ReadType()) || checkSourceFile(txtFileName_->text());
        // A folder is proposed only into an empty box, so one the user has chosen survives going
        // back and forth. values_[1], the second info row, feeds the proposal.
        if (pass && txtSaveTo_->text().isEmpty()) {
            txtSaveTo_->setText(ProposeImportFolder(values_[1]));
            updateMediaInfo(txtSaveTo_->text());
        }
    } else if (page == 3 && destination() == PhotoDestination::NewProject) {
        // Only a new project's folder is checked. The space warning from updateMediaInfo does not
        // change pass, so the user can still go on.
        pass = CheckSaveFolder(txtSaveTo_->text(), windowTitle());
        if (pass)
            updateMediaInfo(txtSaveTo_->text());
    }
    if (pass && page < kImportWizardPages)
        showPage(page + 1);
}

// Keys in the source box can repeat the file check, and keys in the folder box can refresh the
// media figures. Events not consumed there go on to QDialog.
bool frmImportPHOTO::eventFilter(QObject* watched, QEvent* event)
{
    if (ImportWizardBoxKeys(
            watched, event, txtFileName_, [this] { checkSourceFile(txtFileName_->text()); }, txtSaveTo_,
            [this] { updateMediaInfo(txtSaveTo_->text()); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmImportPHOTO::selectFile()
{
    const PhotoWizardTexts t = PhotoWizardTextsOf(wizard_.ReadType());
    // PHOTO.XML comes on the deliverable's medium; the photo program's data
    // lies on the user's own disk.
    const ChooserFolderMemory memory = IsManagementFileKind(wizard_.ReadType())
        ? ChooserFolderMemory{}
        : ChooserFolderMemory{QStringLiteral("Import"), QStringLiteral("PhotoProgramFolder")};
    chooseSourceFile(t.dialogTitle, t.dialogFilter, txtFileName_,
                     [this](const QString& path) { return checkSourceFile(path); }, memory);
}

// Besides giving the verdict, it refreshes values_ and the four info labels even when the check
// fails. It runs on choosing a file, on Next for a management file, and again just before the
// import.
bool frmImportPHOTO::checkSourceFile(const QString& path)
{
    bool ok = false;
    if (IsManagementFileKind(wizard_.ReadType())) {
        KojiBoxChange box = KojiBoxChange::None;
        ok = CheckManagementFile(path, windowTitle(), &values_, &box);
        // None leaves the check box as it is. Disable also removes the tick and Enable does not
        // restore it, so after a Disable file followed by an Enable file the box is usable but
        // unticked.
        if (box == KojiBoxChange::Disable) {
            chkImportKoji_->setChecked(false);
            chkImportKoji_->setEnabled(false);
        } else if (box == KojiBoxChange::Enable) {
            chkImportKoji_->setEnabled(true);
        }
    } else {
        photo::PhotoProgramInfo info;
        ok = photo::CheckPhotoProgramFile(path, windowTitle(), &info);
        values_ = {info.kojiNo, info.kojiName, info.kojiBegin, info.kojiEnd};
    }
    for (int i = 0; i < 4; ++i)
        lblInfoValue_[i]->setText(values_[i]);
    return ok;
}

void frmImportPHOTO::chooseSaveFolder()
{
    const QString chosen = ChooseImportSaveFolder(this, txtSaveTo_);
    // An empty result means no folder was chosen, and the figures shown stay as they are.
    if (!chosen.isEmpty())
        updateMediaInfo(chosen);
}

void frmImportPHOTO::saveToChanged()
{
    const bool empty = txtSaveTo_->text().isEmpty();
    // Next goes off only when the box is empty and a new project is chosen; the other options
    // don't use the folder. The page test matters because nextClicked fills the box while page 2
    // is showing.
    if (CurrentPage() == 3)
        cmdNext_->setEnabled(!empty || destination() != PhotoDestination::NewProject);
    if (empty) {
        lblMediaTypeValue_->clear();
        lblMediaNeedValue_->clear();
    }
}

// Works out the needed space from the source file and compares it with the medium of the given
// path. Without a result the earlier labels stay. The labels are set before the warning, so the
// figures are already behind the message box, which appears on every call that finds too little
// space.
void frmImportPHOTO::updateMediaInfo(const QString& path)
{
    const QString source = txtFileName_->text().trimmed();
    const std::optional<qint64> needed = IsManagementFileKind(wizard_.ReadType())
        ? ManagementFileNeededSpace(source)
        : PhotoProgramNeededSpace(source);
    const auto labels = PhotoMediaInfoOf(path, needed);
    if (!labels)
        return;
    lblMediaTypeValue_->setText(labels->kind);
    lblMediaNeedValue_->setText(labels->needed);
    if (labels->shortOfSpace)
        MsgBox(ShortOfSpaceText(), vbOKOnly | vbExclamation, windowTitle());
}

} // namespace ob
