#include "PropertyDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "mdlHelpOB2.h"
#include "basMoveForm.h"

namespace ob {

PropertyDialog::PropertyDialog(QWidget* owner, const QString& caption, int helpContext)
    : QDialog(owner)
    , helpContext_(helpContext)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    fields_ = new QVBoxLayout;
    outer->addLayout(fields_);

    auto* frame = new QGroupBox(QStringLiteral("記入内容"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    lblDescription_ = ExplanationLabel(QString(), frame);
    lblDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription_->setMinimumHeight(fontMetrics().height() * 4);
    frameLayout->addWidget(lblDescription_);
    outer->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    for (QPushButton* b : {cmdOK_, cmdCancel, cmdHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    cmdOK_->setDefault(true);
    outer->addLayout(buttons);
    connect(cmdOK_, &QPushButton::clicked, this, &PropertyDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &PropertyDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });
}

bool PropertyDialog::ShowModal()
{
    confirmed_ = false;
    UpdateOK();
    PlaceForm(this, 2, 3);
    exec();
    return confirmed_;
}

void PropertyDialog::SetDescription(QWidget* field, const QString& text)
{
    descriptions_.insert(field, text);
    field->installEventFilter(this);
}

void PropertyDialog::UpdateOK()
{
    cmdOK_->setEnabled(Complete());
}

bool PropertyDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && descriptions_.contains(watched))
        lblDescription_->setText(descriptions_.value(watched));
    return QDialog::eventFilter(watched, event);
}

void PropertyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lblDescription_->clear();
    if (first_)
        QTimer::singleShot(0, first_, [f = first_] { f->setFocus(Qt::OtherFocusReason); });
}

void PropertyDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpContext(helpContext_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void PropertyDialog::accept()
{
    if (!cmdOK_->isEnabled())
        return;
    if (!Validate())
        return;
    bool cancel = false;
    if (OKClick)
        OKClick(cancel);
    if (cancel) {
        if (first_)
            first_->setFocus();
        return;
    }
    Confirmed();
    confirmed_ = true;
    QDialog::accept();
}

void PropertyDialog::reject()
{
    confirmed_ = false;
    QDialog::reject();
}

} // namespace ob
