#include "frmCorinsC.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "basMoveForm.h"

namespace ob::mgmtinfo {

namespace {

const char* const kNoData = "(読み込みデータがありません)";

QFrame* rule()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

frmCorinsC::frmCorinsC(QWidget* parent, const ImportRowTable& rows) : QDialog(parent)
{
    setObjectName(QLatin1String(rows.objectName));
    setWindowTitle(QStringLiteral("読み込み確認"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);

    auto* headerBox = new QWidget;
    auto* header = new QGridLayout(headerBox);
    header->setContentsMargins(0, 0, 0, 0);
    nameCaption_ = new QLabel(QStringLiteral("システム名 :"));
    nameCaption_->setObjectName(QStringLiteral("lblSystemNameLabel"));
    versionCaption_ = new QLabel(QStringLiteral("バージョン :"));
    versionCaption_->setObjectName(QStringLiteral("lblSystemVersionLabel"));
    name_ = new QLabel;
    name_->setObjectName(QStringLiteral("lblSystemName"));
    version_ = new QLabel;
    version_->setObjectName(QStringLiteral("lblSystemVersion"));
    header->addWidget(nameCaption_, 0, 0);
    header->addWidget(name_, 0, 1);
    header->addWidget(versionCaption_, 1, 0);
    header->addWidget(version_, 1, 1);
    header->setColumnStretch(1, 1);
    v->addWidget(headerBox);
    QFrame* headerRule = rule();
    v->addWidget(headerRule);
    // An editor whose files carry no system name has no header at all.
    headerBox->setVisible(rows.header);
    headerRule->setVisible(rows.header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    auto* head0 = new QLabel(QStringLiteral("項 目 名"));
    head0->setObjectName(QStringLiteral("lblTitle_0"));
    auto* head1 = new QLabel(QStringLiteral("内") + QString(9, QChar(0x3000)) + QStringLiteral("容"));
    head1->setObjectName(QStringLiteral("lblTitle_1"));
    grid->addWidget(head0, 0, 0);
    grid->addWidget(head1, 0, 1);
    const int count = int(rows.captions.size());
    for (int entry = 0; entry < count; ++entry) {
        auto* check = new QCheckBox(rows.captions.at(entry));
        check->setObjectName(QStringLiteral("chkTitle_%1").arg(entry));
        auto* detail = new QLabel;
        detail->setObjectName(QStringLiteral("lblDetails_%1").arg(entry));
        detail->setMinimumWidth(300);
        detail->setTextFormat(Qt::PlainText);
        checks_ << check;
        details_ << detail;
        // The version entry heads the list; the others follow in number order.
        const int row = entry == count - 1 ? 1 : entry + 2;
        grid->addWidget(check, row, 0);
        grid->addWidget(detail, row, 1);
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    v->addWidget(rule());

    auto* note = new QLabel(
        QStringLiteral("読み込むデータにチェックをつけて下さい。（読み込みデータが無いものは空白になります）"));
    note->setObjectName(QStringLiteral("lblCommnt"));
    v->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        edit_ = true;
        hide();
        done(Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &frmCorinsC::reject);
    setFixedSize(sizeHint());
    PlaceForm(this, 2, 3);
}

int frmCorinsC::Check(int entry) const
{
    return entry >= 0 && entry < RowCount() && checks_[entry]->isChecked() ? 1 : 0;
}

QString frmCorinsC::Data(int entry) const
{
    if (entry < 0 || entry >= RowCount())
        return {};
    const QString text = details_[entry]->text();
    return text == QString::fromUtf8(kNoData) ? QString() : text;
}

void frmCorinsC::SetData(int entry, const QString& text)
{
    if (entry < 0 || entry >= RowCount())
        return;
    const bool has = !text.trimmed().isEmpty();
    checks_[entry]->setChecked(has);
    checks_[entry]->setEnabled(has);
    details_[entry]->setText(has ? text : QString::fromUtf8(kNoData));
}

QString frmCorinsC::SystemName() const
{
    return name_->text();
}

void frmCorinsC::SetSystemName(const QString& text)
{
    name_->setText(text);
}

QString frmCorinsC::SystemVersion() const
{
    return version_->text();
}

void frmCorinsC::SetSystemVersion(const QString& text)
{
    version_->setText(text);
}

void frmCorinsC::SetHeaderCaptions(const QString& nameCaption, const QString& versionCaption)
{
    nameCaption_->setText(nameCaption);
    versionCaption_->setText(versionCaption);
}

void frmCorinsC::SetOffer(const ImportOffer& offer)
{
    if (offer.corinsHeader) {
        SetHeaderCaptions(QStringLiteral("システム名 :"), QStringLiteral("バージョン :"));
        SetSystemName(offer.systemName);
        SetSystemVersion(offer.systemVersion);
    } else {
        SetHeaderCaptions(QString(), QString());
    }
    for (int entry = 0; entry < RowCount() && entry < offer.data.size(); ++entry)
        if (offer.data.at(entry))
            SetData(entry, *offer.data.at(entry));
}

void frmCorinsC::closeEvent(QCloseEvent* event)
{
    edit_ = false;
    QDialog::closeEvent(event);
}

void frmCorinsC::reject()
{
    edit_ = false;
    QDialog::reject();
}

} // namespace ob::mgmtinfo
