#pragma once
// The window pieces both deliverable wizards share: the page pictures, the
// page panel with its heading, the button row below the page stack, the
// progress page and the small labels of the pages.

#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace ob {

class PacedStatusLines;
struct WizardProgressView;

// A page with its heading: the first and last page carry the large picture
// beside the text, the others a white header with the small picture.
QWidget* WizardPagePanel(int page, int lastPage, const QString& heading, QWidget* content, QWidget* parent);

// The page stack, a rule and the buttons < 戻る, 次へ >, キャンセル below it,
// laid out on the form.
struct WizardButtons {
    QPushButton* back = nullptr;
    QPushButton* next = nullptr;
    QPushButton* cancel = nullptr;
    QBoxLayout* layout = nullptr;
};
WizardButtons AddWizardButtons(QDialog* form, QStackedWidget* pages);
// Sizes the form to at least the client size in twips, lets wrapped texts
// take their lines (now and whenever a value shown later needs more) and
// places it at half the free width, a third of the free height.
void SizeWizard(QDialog* form, const WizardButtons& buttons, int widthTwips, int heightTwips);

// The progress page: an explanation, the two status lines and the bar, bound
// to the run's view (the bar's range, its value, each status line given,
// shown at the lines' pace).
struct WizardProgress {
    QLabel* status1 = nullptr;
    QLabel* status2 = nullptr;
    PacedStatusLines* lines = nullptr;
    QProgressBar* bar = nullptr;
};
QWidget* WizardProgressPage(const QString& text, QWidget* parent, WizardProgressView* view, WizardProgress* out);

// The close box of a wizard that is not finished. While the run goes the
// form stays and the run is asked to stop (its own question follows, as
// キャンセル's does); otherwise the closing question decides (information
// icon, いいえ the default). True when the form may close.
bool WizardMayClose(QWidget* form, bool running, const QString& question, const std::function<void()>& stopRun);

// A selectable value label keeping a line's height when empty.
QLabel* WizardValueLabel(QWidget* parent, const char* name);
// A selectable value label whose text wraps into lines of about even length,
// the page widening for a text that fits a line.
QLabel* WizardWrappedValueLabel(QWidget* parent, const char* name);
// A wrapped explanation; the button names it mentions and its words stay whole.
QLabel* WizardExplanation(const QString& text, QWidget* parent);
// A caption of a value label, right-aligned before it.
QLabel* WizardCaption(const QString& text, QWidget* parent);

// A path box with its 選択(&S)... button beside it, the box taking the width;
// neither button is the page's default.
struct WizardPathRow {
    QBoxLayout* row = nullptr;
    QLineEdit* box = nullptr;
    QPushButton* choose = nullptr;
};
WizardPathRow AddWizardPathRow(QWidget* parent, const char* boxName, const char* buttonName);

} // namespace ob
