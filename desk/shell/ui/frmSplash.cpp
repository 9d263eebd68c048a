/*
 * One frameless dialog serves as the start-up splash and as the About box. The constructor creates
 * and places the widgets for both uses once, and SetVersionInfoMode then decides which of them
 * show. As a splash it hides on a mouse press and its addresses are plain text. In version mode it
 * has its buttons, and the event filter makes the addresses work as links. ShowVersionInfo builds
 * a separate instance, switches it over and runs it modally.
 */
#include "frmSplash.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "basMSSysInfo.h"
#include "basShell.h"
#include "basMoveForm.h"
#include "basScreen.h"
#include "mdlAppCommon.h"

namespace ob {

namespace {
const QString kMakerName = QStringLiteral("Talvern Corporation");
const QString kMakerUrl = QString::fromUtf16(kMakerAddress);
const QString kMakerMail = QStringLiteral("support@talvern.example");
const QColor kLinkColour(0x33, 0x33, 0xCC);
const QColor kLinkHoverColour(0xCC, 0x33, 0x33);

QLabel* label(QWidget* parent, const QString& text, int px, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    // The label has to receive the mouse itself, or the event filter would see no enter, leave or
    // release on the links.
    l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return l;
}

void setLinkColour(QLabel* l, const QColor& c)
{
    // The palette is copied, changed and set back, so the label's other colours stay as they were.
    // WindowText is the role a label draws its text with.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}
} // namespace

QString ServicePackText()
{
    return QStringLiteral("Included Service Pack 5");
}

QString SplashVersionText()
{
    // Missing parts become 0, so "2.1" shows as 2.1.0. Each part passes through a number: "01"
    // shows as 1, text that is no number shows as 0, and a fourth part is dropped.
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    auto part = [&](int i) { return i < parts.size() ? QString::number(parts[i].toInt()) : QStringLiteral("0"); };
    return QStringLiteral("Version %1.%2.%3 %4").arg(part(0), part(1), part(2), ServicePackText());
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(Title());
    // The size must be fixed first, as the positions below are worked out from the width and
    // height read right after it.
    EnsureClientSize(this, 7305, 4710);
    const int w = width();
    const int h = height();

    auto* title = label(this, FormalTitle(), 30, true);
    title->setGeometry(24, 30, w - 48, 44);
    lblEdition_ = label(this, QStringLiteral("[ 工事完成図書編 ]"), 18, true);
    lblEdition_->setGeometry(24, 80, w - 48, 28);
    lblVersion_ = label(this, SplashVersionText(), 13);
    lblVersion_->setGeometry(24, 116, w - 48, 22);

    auto* maker = label(this, kMakerName, 14, true);
    maker->setGeometry(24, h - 150, w / 2, 22);
    lblURL_ = label(this, kMakerUrl, 12);
    lblURL_->setGeometry(24, h - 126, w / 2, 20);
    lblEMail_ = label(this, kMakerMail, 12);
    lblEMail_->setGeometry(24, h - 106, w / 2, 20);
    // The clickable labels lie exactly over the plain ones with the same text. Only one of each
    // pair is visible at a time, depending on the mode.
    pnlURL_ = label(this, kMakerUrl, 12);
    pnlURL_->setGeometry(lblURL_->geometry());
    pnlEMail_ = label(this, kMakerMail, 12);
    pnlEMail_->setGeometry(lblEMail_->geometry());
    for (QLabel* link : {pnlURL_, pnlEMail_}) {
        link->setCursor(Qt::PointingHandCursor);
        setLinkColour(link, kLinkColour);
        link->installEventFilter(this);
    }
    lblNotice_ = label(this,
                       QStringLiteral("この製品は著作権法および国際条約により保護されています。"
                                      "この製品の全部または一部を無断で複製・配布することは禁じられています。"),
                       11);
    lblNotice_->setObjectName(QStringLiteral("lblNotice"));
    lblNotice_->setWordWrap(true);

    scmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    scmdSysInfo_ = new QPushButton(QStringLiteral("システム情報(&S)..."), this);
    scmdOK_->setObjectName(QStringLiteral("scmdOK"));
    scmdSysInfo_->setObjectName(QStringLiteral("scmdSysInfo"));
    // The buttons end 24 pixels from the right edge (150 - 126), the same margin as on the left,
    // with 6 pixels between them.
    scmdOK_->setGeometry(w - 150, h - 110, 126, 30);
    scmdSysInfo_->setGeometry(w - 150, h - 74, 126, 30);
    connect(scmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(scmdSysInfo_, &QPushButton::clicked, this, [] { ShowSystemInfo(); });
    PlaceForm(this, 2, 3);
    // Must stay after the creation of all widgets, since it uses them through their pointers.
    SetVersionInfoMode(false);
}

void frmSplash::SetVersionInfoMode(bool on)
{
    versionInfoMode_ = on;
    scmdOK_->setVisible(on);
    scmdSysInfo_->setVisible(on);
    pnlURL_->setVisible(on);
    pnlEMail_->setVisible(on);
    lblURL_->setVisible(!on);
    lblEMail_->setVisible(!on);
    const int inner = width();
    // For a width of 500, left is 10 and the buttons start at 350. The notice is then 350 - 8 - 10
    // = 332 wide in version mode and ends 8 pixels before them; as a splash it is 480 wide.
    const int left = int(inner * 0.02);
    // Beside the buttons in the version window, never under them.
    const int noticeWidth = on ? scmdSysInfo_->x() - 8 - left : int(inner * 0.96);
    lblNotice_->setGeometry(left, height() - 64, noticeWidth, 56);
    if (on)
        scmdOK_->setDefault(true);
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    // The splash is only hidden, not closed or deleted, so whoever created it still owns it.
    if (!versionInfoMode_)
        hide();
    QDialog::mousePressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    auto* link = qobject_cast<QLabel*>(watched);
    // As a splash, and for objects other than the two links, events take the normal course.
    if (!versionInfoMode_ || (link != pnlURL_ && link != pnlEMail_))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        setLinkColour(link, kLinkHoverColour);
        break;
    case QEvent::Leave:
        setLinkColour(link, kLinkColour);
        break;
    case QEvent::MouseButtonRelease:
        // The text of the label is also the target that is opened, so changing what it shows
        // changes where it leads.
        if (link == pnlURL_)
            OpenURL(link->text(), true);
        else
            OpenMailTo(link->text(), true);
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(232, 240, 250));
    g.setColorAt(1, QColor(190, 210, 235));
    p.fillRect(rect(), g);
    p.setPen(QColor(70, 100, 150));
    // The rectangle is one pixel smaller to the right and below, because a one-pixel outline would
    // otherwise fall outside the window on those sides.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(70, 100, 150), 2));
    p.drawLine(24, 146, width() - 24, 146);
}

void ShowVersionInfo(QWidget* owner)
{
    // The dialog lives on the stack and exec returns only when it is closed, so it is gone by the
    // end of this function.
    frmSplash about(owner);
    about.SetVersionInfoMode(true);
    PlaceForm(&about, 2, 3);
    about.exec();
    if (owner)
        owner->update();
}

} // namespace ob
