#include "frmCheckXML.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "PromptService.h"
#include "RuleDialogTables.h"
#include "basMoveForm.h"
#include "basRegCtrl2.h"
#include "check/CheckSettingsStore.h"
#include "check/CheckSwitchNames.h"
#include "frmCheckRules.h"

namespace ob {

using namespace rules_ui;

namespace {
const char* const kValues[8] = {sw::ICDataCheck, sw::MEDataCheck, sw::PLDataCheck, sw::OTDataCheck,
                                sw::FCDataCheck, sw::DSDataCheck, sw::DFDataCheck, sw::PHDataCheck};
const char16_t* const kLabels[8] = {u"工事情報 < &INDEX_C.XML >", u"打合せ簿 < &MEET.XML >",
                                    u"施工計画書 < P&LAN.XML >",   u"その他資料 < &OTHRS.XML >",
                                    u"設備図書 < F&ACILITY.XML >", u"発注図 < DRAWING&S.XML >",
                                    u"完成図 < DRAWING&F.XML >",   u"写真管理 < &PHOTO.XML >"};

int readNumber(const char* name, int def)
{
    return checkset::NumberOf(checkset::ReadText(checkset::kSection, QLatin1String(name), QString::number(def)));
}
} // namespace

frmCheckXML::frmCheckXML(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("データチェック設定"));
    auto* layout = new QVBoxLayout(this);
    auto* band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto* bandLayout = new QVBoxLayout(band);
    auto* heading = new QLabel(QStringLiteral("データチェック内容の設定"), band);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explain = ExplanationLabel(QStringLiteral("[すべて要領・基準(案)に準拠する] にチェックをつけると、適用中の要領・基準(案)"
                                              "に沿ってデータチェックを行います。要領・基準(案)毎にチェック内容を変更する"
                                              "こともできます。"),
                               band);
    bandLayout->addWidget(heading);
    bandLayout->addWidget(explain);
    layout->addWidget(band);

    auto* top = new QHBoxLayout;
    chkSelectAll_ = new QCheckBox(QStringLiteral("すべて要領・基準(案)に準拠する(&A)"), this);
    chkSelectAll_->setTristate(true);
    cmdStandardSelect_ = new QPushButton(QStringLiteral("適用する要領・基準(案)の選択(&S)"), this);
    top->addWidget(chkSelectAll_);
    top->addStretch();
    top->addWidget(cmdStandardSelect_);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(1, 1);
    const char16_t* groupCaptions[4] = {u"工事管理等:", u"発注図:", u"完成図:", u"写真管理:"};
    const int groupFirstRow[4] = {0, 5, 6, 7};
    int line = 0;
    for (int k = 0, row = 0; k < 4; ++k) {
        grid->addWidget(new QLabel(QString::fromUtf16(groupCaptions[k]), this), line, 0, 1, 2);
        lblStandardTypeName_[k] = new QLabel(this);
        lblStandardTypeName_[k]->setFrameShape(QFrame::StyledPanel);
        lblStandardTypeName_[k]->setFrameShadow(QFrame::Sunken);
        // Room for the longest name: the codes arrive after the dialog is laid out.
        lblStandardTypeName_[k]->setMinimumWidth(
            lblStandardTypeName_[k]->fontMetrics().horizontalAdvance(GuidelineName(0, 7)) + 12);
        grid->addWidget(lblStandardTypeName_[k], line, 2, 1, 2);
        ++line;
        const int last = k + 1 < 4 ? groupFirstRow[k + 1] : 8;
        for (; row < last; ++row, ++line) {
            lblRule_[row] = new QLabel(QString::fromUtf16(kLabels[row]), this);
            chkRule_[row] = new QCheckBox(row >= 5 ? QStringLiteral("基準(案)に準拠する")
                                                   : QStringLiteral("要領(案)に準拠する"),
                                          this);
            cmdUserSetting_[row] = new QPushButton(QStringLiteral("ユーザー設定..."), this);
            lblRule_[row]->setBuddy(chkRule_[row]);
            grid->addWidget(lblRule_[row], line, 1);
            grid->addWidget(chkRule_[row], line, 2);
            grid->addWidget(cmdUserSetting_[row], line, 3);
            connect(chkRule_[row], &QCheckBox::clicked, this, [this, row] { rowClicked(row); });
            if (row < 7)
                connect(cmdUserSetting_[row], &QPushButton::clicked, this, [this, row] { OpenUserSetting(row); });
        }
    }
    layout->addLayout(grid);
    for (QWidget* w : std::initializer_list<QWidget*>{lblRule_[7], chkRule_[7], cmdUserSetting_[7]})
        w->setEnabled(false);

    auto* info = new QLabel(QStringLiteral("※写真管理のデータチェックは Lumetra で行ってください。"), this);
    QPalette red = info->palette();
    red.setColor(QPalette::WindowText, QColor(128, 0, 0));
    info->setPalette(red);
    layout->addWidget(info);
    chkFileCnt_ = new QCheckBox(QStringLiteral("ファイルの内容 ( 機種依存文字, 図面レイヤ ) をチェックする(&N)"), this);
    layout->addWidget(chkFileCnt_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &frmCheckXML::accept);
    connect(cancel, &QPushButton::clicked, this, &frmCheckXML::reject);
    connect(chkSelectAll_, &QCheckBox::clicked, this, [this] { selectAllClicked(); });
    chkSelectAll_->installEventFilter(this);
    connect(chkFileCnt_, &QCheckBox::clicked, this, [](bool on) {
        checkset::WriteText(checkset::kSection, QLatin1String(sw::AllFileCheck),
                            on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(cmdStandardSelect_, &QPushButton::clicked, this, [this] {
        qint32 i = 0, s = 0, f = 0, p = 0;
        if (selectStandard_)
            selectStandard_(i, s, f, p);
        SetStandardTypeIndexC(i);
        SetStandardTypeDrawingS(s);
        SetStandardTypeDrawingF(f);
        SetStandardTypePhoto(p);
    });

    // Opening: the stored choices, then each row's button and the select-all state.
    reentry_ = true;
    for (int row = 0; row < 7; ++row)
        chkRule_[row]->setChecked(readNumber(kValues[row], 1) != 0);
    chkRule_[7]->setChecked(false);
    allFileCheckAtOpen_ = readNumber(sw::AllFileCheck, 0);
    chkFileCnt_->setChecked(allFileCheckAtOpen_ != 0);
    reentry_ = false;
    for (int row = 0; row < 7; ++row)
        rowClicked(row);
    adjustSize();
    PlaceForm(this, 2, 3);
}

void frmCheckXML::setName(int k, int labelKind, int code)
{
    const QString name = GuidelineName(labelKind, code);
    if (!name.isEmpty())
        lblStandardTypeName_[k]->setText(name);
}

void frmCheckXML::SetStandardTypeIndexC(int code)
{
    codes_[0] = code;
    for (QWidget* w : std::initializer_list<QWidget*>{lblRule_[4], chkRule_[4], cmdUserSetting_[4]})
        w->setEnabled(false);
    setName(0, 0, code);
    if (code == 2 || code == 7) {
        lblRule_[4]->setEnabled(true);
        chkRule_[4]->setEnabled(true);
        cmdUserSetting_[4]->setEnabled(!chkRule_[4]->isChecked());
    }
}

void frmCheckXML::SetStandardTypeDrawingS(int code)
{
    codes_[1] = code;
    setName(1, 1, code);
}

void frmCheckXML::SetStandardTypeDrawingF(int code)
{
    codes_[2] = code;
    setName(2, 2, code);
}

void frmCheckXML::SetStandardTypePhoto(int code)
{
    codes_[3] = code;
    setName(3, 3, code);
}

void frmCheckXML::rowClicked(int row)
{
    if (reentry_)
        return;
    int n = 0;
    for (QCheckBox* box : chkRule_)
        if (!box->isEnabled() || box->isChecked())
            ++n;
    reentry_ = true;
    chkSelectAll_->setCheckState(n == 0 ? Qt::Unchecked : n == 8 ? Qt::Checked : Qt::PartiallyChecked);
    reentry_ = false;
    cmdUserSetting_[row]->setEnabled(!chkRule_[row]->isChecked());
}

void frmCheckXML::selectAllClicked()
{
    if (reentry_)
        return;
    const bool v = chkSelectAll_->checkState() != Qt::Unchecked;
    reentry_ = true;
    for (int row = 0; row < 8; ++row) {
        chkRule_[row]->setChecked(v);
        cmdUserSetting_[row]->setEnabled(!v && chkRule_[row]->isEnabled());
    }
    cmdUserSetting_[7]->setEnabled(false);
    reentry_ = false;
}

bool frmCheckXML::eventFilter(QObject* watched, QEvent* event)
{
    // A grayed select-all box only ever turns checked.
    if (watched == chkSelectAll_ && event->type() == QEvent::MouseButtonPress
        && chkSelectAll_->checkState() == Qt::PartiallyChecked) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier)) {
            chkSelectAll_->setCheckState(Qt::Checked);
            selectAllClicked();
            chkSelectAll_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCheckXML::OpenUserSetting(int row)
{
    if (row < 0 || row > 6)
        return;
    const int code = row == 5 ? codes_[1] : row == 6 ? codes_[2] : codes_[0];
    frmCheckRules dialog(DialogForRow(row, code), this);
    if (row >= 5)
        dialog.SetIsDrawingS(row == 5);
    dialog.LoadCheckSetting(code);
    if (BeforeRuleDialog)
        BeforeRuleDialog(dialog);
    dialog.exec();
    update();
}

void frmCheckXML::accept()
{
    bool saved = true;
    for (int row = 0; row < 8; ++row)
        saved &= checkset::WriteText(checkset::kSection, QLatin1String(kValues[row]),
                                     chkRule_[row]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The check would run with switches other than those shown: the dialog
    // stays open so the user can mend the folder or cancel knowingly.
    if (!saved) {
        MsgBox(SettingsNotSavedText(), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    QDialog::accept();
}

void frmCheckXML::reject()
{
    checkset::WriteText(checkset::kSection, QLatin1String(sw::AllFileCheck), QString::number(allFileCheckAtOpen_));
    QDialog::reject();
}

} // namespace ob
