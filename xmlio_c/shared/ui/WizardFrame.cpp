/*
 * Builds the widgets of a wizard's window and lays them out. Each page becomes a panel with a
 * heading and a painted picture, and AddWizardButtons hangs the page stack, a rule and the button
 * row on the form. SizeWizard measures the layout made there, so pages and texts must be in place
 * before it. WizardProgressPage fills the run's view with callbacks, through which a run reaches
 * the bar and status lines without knowing the widgets. Qt parents own the widgets; the pointers
 * in the returned structs are only borrowed.
 */
#include "WizardFrame.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "EvenLines.h"
#include "PacedStatusLines.h"
#include "PromptService.h"
#include "WizardProgressView.h"
#include "WrappedTextRoom.h"
#include "basMoveForm.h"

namespace ob {

namespace {

// The page pictures: a deliverable's folders going onto a disc. Large on the
// first and last page, small beside the heading of the others.
class WizardPicture : public QWidget {
public:
    // The large picture fixes its width alone, so the layout can stretch it to the page's height;
    // the small one is a fixed square.
    WizardPicture(bool large, QWidget* parent) : QWidget(parent), large_(large)
    {
        if (large)
            setFixedWidth(150);
        else
            setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(0x1f, 0x5f, 0x8b));
        g.setColorAt(1, QColor(0x5a, 0xa9, 0xd6));
        p.fillRect(r, g);
        // The drawing scales from this one length: 150 * 0.7 = 105 for the large picture, 48 * 0.8
        // = 38.4 for the small one.
        const double side = std::min(r.width(), large_ ? r.width() : r.height()) * (large_ ? 0.7 : 0.8);
        // The large picture's centre hangs on the width, 150 * 0.75 = 112.5 below the top, so the
        // drawing stays put when the page grows taller; the small one is centred.
        const QPointF c(r.center().x(), large_ ? r.top() + r.width() * 0.75 : r.center().y());
        // Two sheets behind a disc.
        p.setPen(QPen(QColor(0x1f, 0x3f, 0x5f), large_ ? 2 : 1));
        // Counts down so that the rear sheet is painted first and the front one covers it. At side
        // 105 the rear sheet sits 12.6 to the right and 8.4 higher.
        for (int i = 1; i >= 0; --i) {
            const QRectF sheet(c.x() - side * 0.45 + i * side * 0.12, c.y() - side * 0.5 - i * side * 0.08,
                               side * 0.55, side * 0.7);
            p.setBrush(i ? QColor(0xe8, 0xf1, 0xf8) : Qt::white);
            p.drawRect(sheet);
        }
        // The disc comes after the sheets so that it overlaps them; its small dark centre goes on
        // last.
        const double radius = side * 0.32;
        const QPointF disc(c.x() + side * 0.15, c.y() + side * 0.18);
        QRadialGradient shine(disc, radius);
        shine.setColorAt(0, QColor(0xff, 0xff, 0xff));
        shine.setColorAt(0.7, QColor(0xc8, 0xd8, 0xe8));
        shine.setColorAt(1, QColor(0x9a, 0xb4, 0xcc));
        p.setBrush(shine);
        p.drawEllipse(disc, radius, radius);
        p.setBrush(QColor(0x1f, 0x5f, 0x8b));
        p.drawEllipse(disc, radius * 0.22, radius * 0.22);
    }

private:
    bool large_;
};

} // namespace

QLabel* WizardValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(220);
    // An empty value keeps the height of a line of text.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() + 2);
    return label;
}

QLabel* WizardWrappedValueLabel(QWidget* parent, const char* name)
{
    auto* label = WrappedValueLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* WizardExplanation(const QString& text, QWidget* parent)
{
    return PageExplanationLabel(text, parent);
}

QLabel* WizardCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

WizardPathRow AddWizardPathRow(QWidget* parent, const char* boxName, const char* buttonName)
{
    WizardPathRow r;
    // The row has no parent yet: the caller adds it to a page's layout, which then owns it. The
    // box and the button already belong to parent.
    r.row = new QHBoxLayout;
    r.box = new QLineEdit(parent);
    r.box->setObjectName(QString::fromLatin1(boxName));
    r.choose = new QPushButton(QStringLiteral("選択(&S)..."), parent);
    r.choose->setObjectName(QString::fromLatin1(buttonName));
    // A push button in a QDialog is auto-default unless told otherwise, and would then answer
    // Return pressed in the path box.
    r.choose->setAutoDefault(false);
    r.row->addWidget(r.box, 1);
    r.row->addWidget(r.choose);
    return r;
}

// The layouts make content a child of the panel, so it is destroyed with the page.
QWidget* WizardPagePanel(int page, int lastPage, const QString& heading, QWidget* content, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    // Object names count from 0 while pages count from 1: page 1 gives ATP0 and lblTitle0.
    panel->setObjectName(QStringLiteral("ATP%1").arg(page - 1));
    // A heading that fits the screen stays on its line: the page widens.
    auto* title = new EvenLinesLabel(heading, panel);
    title->SetKeepsWordsWhole(true);
    title->setObjectName(QStringLiteral("lblTitle%1").arg(page - 1));
    QFont f = title->font();
    f.setBold(true);
    // Scales the label's own font: 10 points become 13.5 on the first and last page and 11.5 on
    // the others.
    f.setPointSizeF(f.pointSizeF() * (page == 1 || page == lastPage ? 1.35 : 1.15));
    title->setFont(f);
    if (page == 1 || page == lastPage) {
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new WizardPicture(true, panel));
        auto* column = new QVBoxLayout;
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(title);
        column->addSpacing(12);
        column->addWidget(content, 1);
        row->addLayout(column, 1);
    } else {
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        auto* header = new QWidget(panel);
        // A plain child widget does not paint its palette's window colour by itself; without this
        // the white set below would not show.
        header->setAutoFillBackground(true);
        QPalette pal = header->palette();
        pal.setColor(QPalette::Window, Qt::white);
        header->setPalette(pal);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(12, 8, 8, 8);
        headerRow->addWidget(title, 1);
        headerRow->addWidget(new WizardPicture(false, header));
        auto* rule = new QFrame(panel);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        column->addWidget(header);
        column->addWidget(rule);
        auto* body = new QVBoxLayout;
        body->setContentsMargins(24, 12, 24, 8);
        body->addWidget(content, 1);
        column->addLayout(body, 1);
    }
    return panel;
}

WizardButtons AddWizardButtons(QDialog* form, QStackedWidget* pages)
{
    WizardButtons b;
    b.back = new QPushButton(QStringLiteral("< 戻る(&B)"), form);
    b.back->setObjectName(QStringLiteral("cmdBack"));
    b.next = new QPushButton(QStringLiteral("次へ(&N) >"), form);
    b.next->setObjectName(QStringLiteral("cmdNext"));
    b.cancel = new QPushButton(QStringLiteral("キャンセル"), form);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* button : {b.back, b.next, b.cancel}) {
        // With no auto-default button, Return is left to the form's own key handling.
        button->setAutoDefault(false);
        button->setMinimumWidth(96);
    }
    auto* line = new QFrame(form);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(b.back);
    row->addWidget(b.next);
    row->addSpacing(12);
    row->addWidget(b.cancel);
    // Constructed on the form, the layout installs itself as the form's only one, so the form must
    // not have a layout before this call.
    auto* layout = new QVBoxLayout(form);
    // The pages take the spare height; the rule and the buttons keep theirs.
    layout->addWidget(pages, 1);
    layout->addWidget(line);
    layout->addLayout(row);
    b.layout = layout;
    return b;
}

void SizeWizard(QDialog* form, const WizardButtons& buttons, int widthTwips, int heightTwips)
{
    EnsureClientSize(form, widthTwips, heightTwips);
    // Settles the width first, because the height that wrapped text needs depends on it. The step
    // below can only raise the height: a form 480 high whose layout needs 530 grows to 530, and
    // one that needs 400 stays at 480.
    form->adjustSize();
    // Wrapped explanations take the height their lines need at this width on
    // every page.
    if (buttons.layout->hasHeightForWidth())
        form->resize(form->width(), std::max(form->height(), buttons.layout->totalHeightForWidth(form->width())));
    // Placed after the resize, since the free space around the form depends on its size.
    PlaceForm(form, 2, 3);
    // A long value of the chosen file may take a line more later.
    GrowForWrappedTexts(form);
}

// Both view and out must point to live objects, as they are filled without a test. The callbacks
// left in view keep pointers to widgets of this page, so they must not be called once the page is
// destroyed.
QWidget* WizardProgressPage(const QString& text, QWidget* parent, WizardProgressView* view, WizardProgress* out)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(text, w));
    v->addSpacing(12);
    out->status1 = new QLabel(w);
    out->status1->setObjectName(QStringLiteral("lblStatus1"));
    out->status2 = new QLabel(w);
    out->status2->setObjectName(QStringLiteral("lblStatus2"));
    // A long file name must not widen the wizard.
    for (QLabel* label : {out->status1, out->status2}) {
        // The explicit minimum replaces the label's own, which follows its text, and the Ignored
        // policy drops its width hint, so the layout alone sets the width.
        label->setMinimumWidth(1);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    out->bar = new QProgressBar(w);
    out->bar->setObjectName(QStringLiteral("pbrStatus"));
    // Set before the view reads its limits below, which gives ProgressMin 0 and ProgressMax 100.
    out->bar->setRange(0, 100);
    out->bar->setValue(0);
    v->addWidget(out->status1);
    v->addWidget(out->status2);
    v->addWidget(out->bar);
    v->addStretch();

    view->ProgressMin = out->bar->minimum();
    view->ProgressMax = out->bar->maximum();
    // Captures the bar's pointer by value and not out, so the callback does not depend on how long
    // that struct lives.
    view->ShowProgress = [bar = out->bar](int value) { bar->setValue(value); };
    out->lines = new PacedStatusLines(out->status1, out->status2, w);
    // An empty text leaves its line as it was, so a run can change one line and keep the other.
    view->ShowStatus = [lines = out->lines](const QString& s1, const QString& s2) {
        // A run may name every file it copies: the lines show the latest a
        // few times a tenth of a second, the page laid out and painted when
        // the run next lets events through.
        if (!s1.isEmpty())
            lines->SetLine(0, s1);
        if (!s2.isEmpty())
            lines->SetLine(1, s2);
    };
    return w;
}

bool WizardMayClose(QWidget* form, bool running, const QString& question, const std::function<void()>& stopRun)
{
    // The run cannot be left half way: the form would go from under it.
    if (running) {
        // Only requests the stop. The answer is still false, as the run has to return through its
        // own caller before the form can go.
        stopRun();
        return false;
    }
    // The second button, No, is the default, so a stray Return keeps the wizard open.
    return MsgBox(question, vbYesNo | vbInformation | vbDefaultButton2, form->windowTitle()) == vbYes;
}

} // namespace ob
