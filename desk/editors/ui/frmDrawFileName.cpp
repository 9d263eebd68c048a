#include "frmDrawFileName.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "RuntimeErrors.h"
#include "basMoveForm.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"

namespace ob {

namespace {
QString& defaultPath()
{
    static QString path;
    return path;
}

const FileNamePart kParts[4] = {FileNamePart::LifeCycle, FileNamePart::Reference, FileNamePart::Type,
                                FileNamePart::Revision};
} // namespace

// ---------------------------------------------------------------- frmSelectDrawing

void frmSelectDrawing::SetDefaultPath(const QString& path)
{
    defaultPath() = path;
}

frmSelectDrawing::frmSelectDrawing(QWidget* owner, const QString& path)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("図面種類の選択"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    cboStandard_ = new QComboBox(this);
    cboStandard_->setObjectName(QStringLiteral("cboStandard"));
    lstGroup_ = new QListWidget(this);
    lstGroup_->setObjectName(QStringLiteral("lstGroup"));
    lstName_ = new QListWidget(this);
    lstName_->setObjectName(QStringLiteral("lstName"));
    lblNote_ = ExplanationLabel(QString(), this);
    lblNote_->setMinimumHeight(fontMetrics().height() * 3);
    lblNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lstGroup_, 1);
    lists->addWidget(lstName_, 2);
    layout->addWidget(new QLabel(QStringLiteral("要領・基準名:"), this));
    layout->addWidget(cboStandard_);
    layout->addLayout(lists, 1);
    layout->addWidget(lblNote_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK_->setDefault(true);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(cmdOK_, &QPushButton::clicked, this, &frmSelectDrawing::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectDrawing::reject);
    connect(cboStandard_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        cboStandard_->setToolTip(cboStandard_->currentText());
        fillGroups();
    });
    connect(lstGroup_, &QListWidget::currentRowChanged, this, [this] {
        lstGroup_->setToolTip(lstGroup_->currentItem() ? lstGroup_->currentItem()->text() : QString());
        fillNames();
    });
    connect(lstName_, &QListWidget::currentRowChanged, this, &frmSelectDrawing::chooseName);
    connect(lstName_, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdOK_->isEnabled())
            accept();
    });

    db_ = std::make_unique<DrawingStandardDb>(
        !path.isEmpty() ? path : !defaultPath().isEmpty() ? defaultPath() : AppPath() + QStringLiteral("/Drawing.dat"));
    fillStandards();
    PlaceForm(this, 2, 3);
}

frmSelectDrawing::~frmSelectDrawing() = default;

void frmSelectDrawing::SetStdType(int value)
{
    stdType_ = value;
    fillStandards();
}

int frmSelectDrawing::code(QListWidget* list) const
{
    QListWidgetItem* item = list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void frmSelectDrawing::fillStandards()
{
    cmdOK_->setEnabled(false);
    const QSignalBlocker block(cboStandard_);
    cboStandard_->clear();
    lstGroup_->clear();
    lstName_->clear();
    lblNote_->clear();
    groupNote_.clear();
    for (const auto& [text, code1] : db_->Editions())
        cboStandard_->addItem(text, code1);
    const int wanted = DrawingEditionFor(stdType_);
    int index = wanted > 0 ? cboStandard_->findData(wanted) : -1;
    if (index < 0)
        index = cboStandard_->count() >= 2 ? 1 : cboStandard_->count() == 1 ? 0 : -1;
    cboStandard_->setCurrentIndex(index);
    cboStandard_->setToolTip(cboStandard_->currentText());
    fillGroups();
}

void frmSelectDrawing::fillGroups()
{
    const QSignalBlocker block(lstGroup_);
    lstGroup_->clear();
    lstName_->clear();
    lblNote_->clear();
    groupNote_.clear();
    selectName_.clear();
    cmdOK_->setEnabled(false);
    for (const auto& [text, code2] : db_->Groups(cboStandard_->currentData().toInt())) {
        auto* item = new QListWidgetItem(text, lstGroup_);
        item->setData(Qt::UserRole, code2);
    }
    if (lstGroup_->count() > 0)
        lstGroup_->setCurrentRow(0);
    fillNames();
}

void frmSelectDrawing::fillNames()
{
    const QSignalBlocker block(lstName_);
    lstName_->clear();
    lblNote_->clear();
    selectName_.clear();
    cmdOK_->setEnabled(false);
    const int code1 = cboStandard_->currentData().toInt();
    const int code2 = code(lstGroup_);
    groupNote_ = db_->GroupNote(code1, code2);
    for (const auto& [text, code3] : db_->Names(code1, code2)) {
        auto* item = new QListWidgetItem(text, lstName_);
        item->setData(Qt::UserRole, code3);
    }
    if (lstName_->count() > 0)
        lstName_->setCurrentRow(0);
    chooseName();
}

void frmSelectDrawing::chooseName()
{
    QListWidgetItem* item = lstName_->currentItem();
    lstName_->setToolTip(item ? item->text() : QString());
    lblNote_->clear();
    selectName_.clear();
    if (!item) {
        cmdOK_->setEnabled(false);
        return;
    }
    const QString note = db_->NameNote(cboStandard_->currentData().toInt(), code(lstGroup_), code(lstName_));
    selectName_ = SelectNameOf(item->text());
    lblNote_->setText(groupNote_.isEmpty() ? note : groupNote_ + QStringLiteral("\r\n") + note);
    cmdOK_->setEnabled(true);
}

void frmSelectDrawing::accept()
{
    if (!cmdOK_->isEnabled())
        return;
    selected_ = true;
    QDialog::accept();
}

void frmSelectDrawing::reject()
{
    selected_ = false;
    QDialog::reject();
}

// ---------------------------------------------------------------- frmDrawFileName

frmDrawFileName::frmDrawFileName(QWidget* owner)
    : CellPopup(owner)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    const char* names[4] = {"cboLifeCycle", "cboReference", "cboType", "cboRevision"};
    const QString captions[4] = {QStringLiteral("ライフサイクル(&L):"), QStringLiteral("整理番号(&S):"),
                                 QStringLiteral("図面種類(&T):"), QStringLiteral("改訂履歴(&R):")};
    const QStringList lists[4] = {FileNameLifeCycles(), FileNameCharacters(), FileNameDrawingTypes(),
                                  FileNameCharacters()};
    for (int i = 0; i < 4; ++i) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(names[i]));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(lists[i]);
        combo->setMaxVisibleItems(i == 0 ? 4 : 19);
        combo->lineEdit()->setMaxLength(FileNamePartLength(kParts[i]));
        combo->setMinimumWidth(70);
        combo->lineEdit()->installEventFilter(this);
        combo->installEventFilter(this);
        boxes_[i] = combo;
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(combo);
        const int row = i < 2 ? 0 : 1;
        const int col = (i % 2) * 3;
        if (i == 3) {
            grid->addWidget(label, 2, 0);
            grid->addWidget(combo, 2, 1);
        } else {
            grid->addWidget(label, row, col);
            grid->addWidget(combo, row, col + 1);
        }
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, i] {
            normalize(kParts[i]);
            preview_->start();
        });
    }
    rbnType_ = new QPushButton(QStringLiteral("..."), this);
    rbnType_->setObjectName(QStringLiteral("rbnType"));
    rbnType_->setFixedWidth(32);
    rbnRevision_ = new QPushButton(QStringLiteral("Z"), this);
    rbnRevision_->setObjectName(QStringLiteral("rbnRevision"));
    rbnRevision_->setFixedWidth(32);
    grid->addWidget(rbnType_, 1, 2);
    grid->addWidget(rbnRevision_, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("図面番号(N):"), this), 1, 3);
    lblNumber_ = new QLabel(this);
    lblNumber_->setObjectName(QStringLiteral("lblNumber"));
    grid->addWidget(lblNumber_, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("拡張子 :"), this), 2, 3);
    lblFileExt_ = new QLabel(this);
    lblFileExt_->setObjectName(QStringLiteral("lblFileExt"));
    grid->addWidget(lblFileExt_, 2, 4);
    grid->addWidget(new QLabel(QStringLiteral("ファイル名 :"), this), 3, 0);
    lblFileName_ = new QLabel(this);
    lblFileName_->setObjectName(QStringLiteral("lblFileName"));
    lblFileName_->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont mono = lblFileName_->font();
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    lblFileName_->setFont(mono);
    grid->addWidget(lblFileName_, 3, 1, 1, 2);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(cmdOK_, 3, 3);
    grid->addWidget(cmdCancel, 3, 4);

    preview_ = new QTimer(this);
    preview_->setSingleShot(true);
    preview_->setInterval(200);
    connect(preview_, &QTimer::timeout, this, [this] { lblFileName_->setText(Composed()); });
    connect(rbnType_, &QPushButton::clicked, this, &frmDrawFileName::chooseType);
    connect(rbnRevision_, &QPushButton::clicked, this, [this] {
        boxes_[3]->setEditText(QStringLiteral("Z"));
        boxes_[3]->lineEdit()->selectAll();
        preview_->start();
    });
    connect(cmdOK_, &QPushButton::clicked, this, &frmDrawFileName::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &CellPopup::ClosePopup);
    onHide = [this] {
        if (Hide)
            Hide();
    };
    adjustSize();
}

QWidget* frmDrawFileName::FirstBox() const
{
    return boxes_[0];
}

QComboBox* frmDrawFileName::Box(FileNamePart part) const
{
    return boxes_[int(part)];
}

void frmDrawFileName::ShowAt(QWidget*, const QPoint& pos)
{
    ShowPopupAt(pos);
}

QString frmDrawFileName::Composed() const
{
    return ComposeFileName({boxes_[0]->currentText(), boxes_[1]->currentText(), boxes_[2]->currentText(),
                            boxes_[3]->currentText()},
                           number_, fileExt_);
}

void frmDrawFileName::SetFileName(const QString& value)
{
    const FileNameParts p = ParseFileName(value);
    boxes_[0]->setEditText(p.lifeCycle);
    boxes_[1]->setEditText(p.reference);
    boxes_[2]->setEditText(p.type);
    boxes_[3]->setEditText(p.revision);
    lblNumber_->setText(ThreeDigitNumber(number_));
    lblFileExt_->setText(fileExt_);
    lblFileName_->clear();
    for (FileNamePart part : kParts)
        normalize(part);
    lblFileName_->setText(Composed());
}

void frmDrawFileName::normalize(FileNamePart part)
{
    QComboBox* box = Box(part);
    const QString text = NormalizeFileNamePart(part, box->currentText());
    if (text != box->currentText())
        box->setEditText(text);
}

bool frmDrawFileName::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = boxes_[i];
        if (watched == box && event->type() == QEvent::FocusOut) {
            normalize(kParts[i]);
            preview_->start();
        }
        if (watched != box->lineEdit() || event->type() != QEvent::KeyPress)
            continue;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() || key->key() == Qt::Key_Backspace)
            return false;
        const std::optional<QChar> c = FileNameKey(kParts[i], typed.at(0));
        QLineEdit* edit = box->lineEdit();
        if (!c || !FileNameRoomFor(kParts[i], int(edit->text().size()), int(edit->selectedText().size()))) {
            QApplication::beep();
            return true;
        }
        edit->insert(QString(*c));
        preview_->start();
        return true;
    }
    return CellPopup::eventFilter(watched, event);
}

void frmDrawFileName::chooseType()
{
    int stdType = 0;
    try {
        const GuidelineSettings g = mdlDBAccess::GetGuidelineSettings();
        stdType = folderType_ ? g.DrawingF : g.DrawingS;
    } catch (const RuntimeErrorException&) {
        // No project: the chooser offers its default edition.
    }
    frmSelectDrawing dialog(this);
    dialog.SetStdType(stdType);
    chooser_ = &dialog;
    SetKeepOpen(true);
    dialog.exec();
    chooser_ = nullptr;
    SetKeepOpen(false);
    if (dialog.Selected()) {
        boxes_[2]->setEditText(dialog.SelectName());
        preview_->start();
    }
    activateWindow();
    update();
}

void frmDrawFileName::ok()
{
    fileName_ = Composed();
    if (Click)
        Click(fileName_);
    ClosePopup();
}

} // namespace ob
