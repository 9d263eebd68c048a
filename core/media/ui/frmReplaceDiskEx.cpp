#include "frmReplaceDiskEx.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "EvenLines.h"
#include "ChooserService.h"
#include "PointerGuards.h"
#include "basMoveForm.h"
#include "basScreen.h"

namespace ob::media {

namespace {

// The designed layout, in twips.
constexpr int kWidth = 7080;
constexpr int kButtonTop = 2040;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kCancelLeft = 5715;

// The nearest folder that exists of a typed path (the path itself when it is one).
QString existingFolderOf(const QString& typed)
{
    QString path = QDir::cleanPath(typed.trimmed());
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0)
            return {};
        path = slash == 0 ? QStringLiteral("/") : path.left(slash);
    }
    return path;
}

} // namespace

frmReplaceDiskEx::frmReplaceDiskEx(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("ディスクの交換"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto px = [](int twips) { return TwipsToPixelsX(twips); };
    auto py = [](int twips) { return TwipsToPixelsY(twips); };

    imgIcon = new QLabel(this);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(32, 32));
    imgIcon->setGeometry(px(180), py(180), 32, 32);

    lblMessage = ExplanationLabel(QStringLiteral("メディアを交換してください。"), this);
    lblMessage->setTextFormat(Qt::PlainText); // it shows a path read from the medium
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setGeometry(px(180) + 44, py(180), px(kWidth - 360) - 44, py(1200));

    txtPath = new QLineEdit(this);
    txtPath->setGeometry(px(180), py(1500), px(kWidth - 360) - 30, py(330));
    txtPath->installEventFilter(this);
    cmdFolder = new QToolButton(this);
    cmdFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdFolder->setToolTip(QStringLiteral("フォルダの選択"));
    cmdFolder->setGeometry(px(kWidth - 180) - 26, py(1500), 26, py(330));
    connect(cmdFolder, &QToolButton::clicked, this, [this] { chooseFolder(); });

    auto button = [&](const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setGeometry(px(left), py(kButtonTop), px(kButtonWidth), py(kButtonHeight));
        return b;
    };
    cmdResume = button(QStringLiteral("続行(&C)"), 3135);
    cmdIgnore = button(QStringLiteral("無視(&I)"), 4425);
    cmdIgnoreAll = button(QStringLiteral("全て無視(&A)"), 4425);
    cmdCancel = button(QStringLiteral("キャンセル"), kCancelLeft);
    cmdResume->setDefault(true);
    connect(cmdResume, &QPushButton::clicked, this, [this] { finish(false, false); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { finish(true, false); });
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] { finish(false, true); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmReplaceDiskEx::reject);
    SetUseIgnoreAll(false);

    setFixedSize(px(kWidth), py(kButtonTop + kButtonHeight + 240));
}

QString frmReplaceDiskEx::Path() const { return txtPath->text(); }
void frmReplaceDiskEx::SetPath(const QString& path) { txtPath->setText(path); }
QString frmReplaceDiskEx::Message() const { return lblMessage->text(); }
void frmReplaceDiskEx::SetMessage(const QString& message)
{
    lblMessage->setText(message);
    // A long path wraps onto more lines: everything below the message moves
    // down so that none of it is cut.
    const int designed = TwipsToPixelsY(1200);
    const int needed = std::max(designed, lblMessage->heightForWidth(lblMessage->width()));
    const int shift = needed - lblMessage->height();
    if (shift == 0)
        return;
    lblMessage->resize(lblMessage->width(), needed);
    for (QWidget* w : std::initializer_list<QWidget*>{txtPath, cmdFolder, cmdResume, cmdIgnore, cmdIgnoreAll, cmdCancel})
        w->move(w->x(), w->y() + shift);
    setFixedSize(width(), height() + shift);
}

void frmReplaceDiskEx::SetUseIgnoreAll(bool value)
{
    cmdIgnoreAll->setVisible(value);
    cmdIgnoreAll->setEnabled(value);
    const int resumeLeft = value ? 1845 : 3135;
    cmdResume->move(TwipsToPixelsX(resumeLeft), cmdResume->y());
    cmdIgnore->move(TwipsToPixelsX(resumeLeft + 1290), cmdIgnore->y());
    cmdIgnoreAll->move(TwipsToPixelsX(4425), cmdIgnoreAll->y());
}

int frmReplaceDiskEx::exec()
{
    cancel_ = false;
    ignore_ = false;
    ignoreAll_ = false;
    PointerDefault arrow; // a running check shows the hourglass
    PlaceForm(this, 2, 3);
    cmdResume->setFocus();
    return QDialog::exec();
}

void frmReplaceDiskEx::reject()
{
    cancel_ = true;
    QDialog::reject();
}

void frmReplaceDiskEx::finish(bool ignore, bool ignoreAll)
{
    ignore_ = ignore;
    ignoreAll_ = ignoreAll;
    cancel_ = false;
    accept();
}

bool frmReplaceDiskEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPath && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtPath, [box = txtPath] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmReplaceDiskEx::chooseFolder()
{
    const QString chosen = ChooseFolder(QString(), existingFolderOf(txtPath->text()), this);
    if (!chosen.isEmpty())
        txtPath->setText(chosen);
}

} // namespace ob::media
