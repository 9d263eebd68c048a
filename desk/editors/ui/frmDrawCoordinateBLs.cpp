#include "frmDrawCoordinateBLs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

#include "rules/CellPopupRules.h"
#include "BoxRun.h"
#include "CoordinateRules.h"
#include "NumberBox.h"
#include "PromptService.h"
#include "text/mdlStringConv.h"

namespace ob {

// ---------------------------------------------------------------- frmDrawCoordinateBL

frmDrawCoordinateBL::frmDrawCoordinateBL(QWidget* owner)
    : PropertyDialog(owner, QStringLiteral("基準点情報/緯度経度のプロパティ"), 101)
{
    auto* grid = new QGridLayout;
    const char* names[6] = {"txtBDegrees", "txtBMinutes", "txtBSeconds", "txtLDegrees", "txtLMinutes", "txtLSeconds"};
    const QString units[3] = {QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒")};
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < 6; ++i) {
        const bool degrees = i % 3 == 0;
        auto* box = new NumberBox(this, names[i], degrees ? 4 : 2);
        box->setFixedWidth(digit * (degrees ? 5 : 3) + 14);
        box->allowMinus = degrees;
        box->onLeave = [degrees](const QString& t) {
            return mdlStringConv::ConvertInput(t, degrees ? 16 : 7, degrees ? 4 : 2, 0, true);
        };
        boxes_[i] = box;
        const int row = i / 3;
        grid->addWidget(box, row, 1 + (i % 3) * 2);
        grid->addWidget(new QLabel(units[i % 3], this), row, 2 + (i % 3) * 2);
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
        connect(box, &QLineEdit::textEdited, this, [this, i] { advance(i); });
    }
    // A value pasted whole ("1353015", "-0053015") fills a side's three boxes
    // as its keys would, never cut to the degrees box.
    for (int from : {0, 3}) {
        const bool latitude = from == 0;
        TakeRunsAcross({boxes_[from], boxes_[from + 1], boxes_[from + 2]},
                       [this, from] { return nextFocusable(boxes_[from + 2]); },
                       [latitude](const QString& run, int first) {
                           const CoordinateRun typed = TypeReferencePointRun(run, first, latitude);
                           return BoxRun{typed.ok, {typed.texts[0], typed.texts[1], typed.texts[2]}, typed.focus};
                       });
    }
    auto* lblB = new QLabel(QStringLiteral("基準点緯度(&B):"), this);
    auto* lblL = new QLabel(QStringLiteral("基準点経度(&L):"), this);
    lblB->setBuddy(boxes_[0]);
    lblL->setBuddy(boxes_[3]);
    grid->addWidget(lblB, 0, 0);
    grid->addWidget(lblL, 1, 0);
    grid->setColumnStretch(7, 1);
    Fields()->addLayout(grid);

    SetDescription(boxes_[0], QStringLiteral("基準点の緯度(度)を記入します。\n南緯の場合は頭文字に「- (マイナス)」を記入します。"));
    SetDescription(boxes_[1], QStringLiteral("基準点の緯度(分)を記入します。"));
    SetDescription(boxes_[2], QStringLiteral("基準点の緯度(秒)を記入します。"));
    SetDescription(boxes_[3], QStringLiteral("基準点の経度(度)を記入します。\n西経の場合は頭文字に「- (マイナス)」を記入します。"));
    SetDescription(boxes_[4], QStringLiteral("基準点の経度(分)を記入します。"));
    SetDescription(boxes_[5], QStringLiteral("基準点の経度(秒)を記入します。"));
    SetFirstField(boxes_[0]);
    setMinimumWidth(440);
}

QString frmDrawCoordinateBL::CoordinateB() const
{
    return ComposeStoredLatLong({boxes_[0]->text(), boxes_[1]->text(), boxes_[2]->text()});
}

QString frmDrawCoordinateBL::CoordinateL() const
{
    return ComposeStoredLatLong({boxes_[3]->text(), boxes_[4]->text(), boxes_[5]->text()});
}

void frmDrawCoordinateBL::SetCoordinateB(const QString& value)
{
    const DmsBoxes b = SplitStoredLatLong(value);
    boxes_[0]->setText(b.degrees);
    boxes_[1]->setText(b.minutes);
    boxes_[2]->setText(b.seconds);
}

void frmDrawCoordinateBL::SetCoordinateL(const QString& value)
{
    const DmsBoxes b = SplitStoredLatLong(value);
    boxes_[3]->setText(b.degrees);
    boxes_[4]->setText(b.minutes);
    boxes_[5]->setText(b.seconds);
}

QWidget* frmDrawCoordinateBL::nextFocusable(QWidget* from) const
{
    // Where Tab goes from the box: the next widget in the chain that takes it.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == window())
            return w;
    return nullptr;
}

bool frmDrawCoordinateBL::Complete() const
{
    return !CoordinateB().isEmpty() && !CoordinateL().isEmpty();
}

void frmDrawCoordinateBL::advance(int i)
{
    NumberBox* box = boxes_[i];
    if (!isVisible() || !box->hasFocus())
        return;
    const int typed = box->text().size() - box->selectedText().size();
    if (!ReferencePointStays(i % 3, box->text(), typed, box->cursorPosition(), i < 3))
        focusNextChild();
}

bool frmDrawCoordinateBL::Validate()
{
    // OK by Enter leaves the box unconverted.
    for (NumberBox* box : boxes_)
        if (box->hasFocus())
            box->ConvertNow();
    auto firstEmpty = [this](int from) {
        for (int i = from; i < from + 3; ++i)
            if (boxes_[i]->text().isEmpty())
                return boxes_[i];
        return boxes_[from];
    };
    if (CoordinateB().isEmpty()) {
        MsgBox(QStringLiteral("基準点緯度を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        firstEmpty(0)->setFocus();
        return false;
    }
    if (CoordinateL().isEmpty()) {
        MsgBox(QStringLiteral("基準点経度を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        firstEmpty(3)->setFocus();
        return false;
    }
    // Out-of-range values would otherwise be clipped without a word.
    for (int from : {0, 3}) {
        const int fault = LatLongRangeFault({boxes_[from]->text(), boxes_[from + 1]->text(), boxes_[from + 2]->text()},
                                            from == 0);
        if (fault != 0) {
            MsgBox(LatLongRangeMessage(fault), vbOKOnly | vbExclamation, windowTitle());
            boxes_[from + fault - 1]->setFocus();
            boxes_[from + fault - 1]->selectAll();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- frmDrawCoordinateBLs

frmDrawCoordinateBLs::frmDrawCoordinateBLs(QWidget* owner)
    : DrawingRowsDialog(owner, QStringLiteral("基準点情報/緯度経度"), QStringLiteral("緯度経度一覧(&L):"),
                         {QStringLiteral("緯度"), QStringLiteral("経度")}, {0.5, 0.5}, 101)
{
    BottomArea()->addWidget(
        new QLabel(QStringLiteral("※位置図、平面図、一般図では緯度経度または平面直角座標を必ず記入して下さい。"), this));
    OkButton()->setDefault(true);
    Reload();
}

frmDrawCoordinateBLs::~frmDrawCoordinateBLs() = default;

ListEditorRows frmDrawCoordinateBLs::ReadRows(int folderType, qint32 linkId) const
{
    return ReadCoordinateBLRows(folderType, linkId);
}

frmDrawCoordinateBL& frmDrawCoordinateBLs::propertyWindow()
{
    if (!mEdit_) {
        mEdit_ = std::make_unique<frmDrawCoordinateBL>(this);
        mEdit_->OKClick = [this](bool&) {
            const QStringList columns{LatLongDisplay(mEdit_->CoordinateB()), LatLongDisplay(mEdit_->CoordinateL())};
            if (editing_ > 0)
                ReplaceRow(editing_, columns);
            else
                AppendRow(columns, 0);
        };
    }
    return *mEdit_;
}

void frmDrawCoordinateBLs::AddRow()
{
    frmDrawCoordinateBL& d = propertyWindow();
    editing_ = 0;
    d.SetCoordinateB(QString());
    d.SetCoordinateL(QString());
    d.ShowModal();
}

void frmDrawCoordinateBLs::EditRow(int p)
{
    frmDrawCoordinateBL& d = propertyWindow();
    editing_ = p;
    const ListEditorRow row = Rows().at(p - 1);
    d.SetCoordinateB(LatLongStored(row.column(0)));
    d.SetCoordinateL(LatLongStored(row.column(1)));
    d.ShowModal();
}

bool frmDrawCoordinateBLs::SaveRows(const ListEditorRows& rows)
{
    return SaveCoordinateBLRows(folderType_, linkId_, rows);
}

void frmDrawCoordinateBLs::accept()
{
    mEdit_.reset();
    ListEditorDialog::accept();
}

void frmDrawCoordinateBLs::reject()
{
    mEdit_.reset();
    ListEditorDialog::reject();
}

} // namespace ob
