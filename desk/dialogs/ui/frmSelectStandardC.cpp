/*
 * Edits the guideline codes of the open project through a set of combos. The constructor loads
 * them from the project's record, or from zeros where none can be read, and OK stays disabled
 * until every list has a selection. okClicked writes the defaults first and the project second,
 * and a refused project write keeps the dialog open. Edit() is true only after an accepted OK.
 */
#include "frmSelectStandardC.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "EvenLines.h"
#include "GuidelineCombos.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "basMoveForm.h"
#include "mdlDBAccess.h"
#include "mdlHelpOB2.h"
#include "project/DbErrors.h"

namespace ob {

namespace {

// The open project's record; zeros without a project.
GuidelineSettings projectRecord()
{
    if (!mdlDBAccess::ProjectDatabase())
        return {};
    try {
        return mdlDBAccess::GetGuidelineSettings();
    } catch (const RuntimeErrorException&) {
        // A record that cannot be read counts as no record: the dialog still opens, with the codes
        // taken from zeros.
        return {};
    }
}

} // namespace

frmSelectStandardC::frmSelectStandardC(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSelectStandardC"));
    setWindowTitle(QStringLiteral("要領・基準の選択"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = ExplanationLabel(QStringLiteral("適用する要領・基準の種類を一覧から選択してください。 "
                                                  "どの要領・基準を適用するかは、工事・業務の契約時期や"
                                                  "発注者との協議内容等によって異なります。"),
                                   this);
    layout->addWidget(explanation);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    combos_ = new GuidelineCombos(this, grid, 0);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* cmdHelp = new QPushButton(QStringLiteral("ヘルプ"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    connect(cmdOK_, &QPushButton::clicked, this, &frmSelectStandardC::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectStandardC::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(303); });
    connect(combos_, &GuidelineCombos::Changed, this, [this] { cmdOK_->setEnabled(combos_->AllSelected()); });

    combos_->Load(CodesOf(projectRecord()));
    // Set here as well as in the Changed handler, so the first state is right whether or not
    // loading sent that signal.
    cmdOK_->setEnabled(combos_->AllSelected());
    adjustSize();
    EnsureClientSize(this, 7290, 3540);
    PlaceForm(this, 2, 3);
}

void frmSelectStandardC::okClicked()
{
    const int missing = combos_->FirstWithoutSelection();
    // A result of 0 or more is the index of the first list without a choice, used for both its
    // message and its combo; a negative one means that all are chosen.
    if (missing >= 0) {
        MsgBox(GuidelineLists()[missing].missingMessage, vbOKOnly | vbExclamation, windowTitle());
        combos_->List(missing)->setFocus();
        return;
    }
    const GuidelineCodes codes = combos_->Codes();
    // Comes before the project write, so the defaults are kept even when the project refuses the
    // codes.
    WriteDefaultRules(codes);
    if (mdlDBAccess::ProjectDatabase()) {
        try {
            // The stored record is read again and combined with the new codes, rather than writing
            // a record made from the codes alone.
            mdlDBAccess::SetGuidelineSettings(WithCodes(mdlDBAccess::GetGuidelineSettings(), codes));
        } catch (const RuntimeErrorException& e) {
            // Without a project only the defaults are remembered; a project
            // that refuses the write keeps its editions, and the dialog stays.
            if (e.error().number != errDatabaseNotInitialized) {
                // Returns with edit_ untouched and the dialog open, so the user can try again or
                // cancel.
                ShowRuntimeError(e.error());
                return;
            }
        }
    }
    edit_ = true;
    accept();
}

void frmSelectStandardC::reject()
{
    // Clears a true value that an earlier accepted showing may have left.
    edit_ = false;
    QDialog::reject();
}

} // namespace ob
