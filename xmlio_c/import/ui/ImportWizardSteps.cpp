#include "ImportWizardSteps.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "ChooserService.h"
#include "EvenLinesText.h"
#include "WizardFrame.h"
#include "mdlAppCommon.h"

namespace ob {

QWidget* ImportConfirmPage(const QString& intro, QWidget* parent, QPlainTextEdit** summary)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(intro, w));
    *summary = new QPlainTextEdit(w);
    (*summary)->setObjectName(QStringLiteral("txtConfirm"));
    (*summary)->setReadOnly(true);
    // A long name or path wraps within the box, as the export's summary does,
    // rather than run on behind a scroll bar; no word of it is split.
    KeepLinesEven(*summary, true);
    v->addWidget(*summary, 1);
    v->addWidget(WizardExplanation(QStringLiteral("続行するには、[次へ] をクリックしてください。"), w));
    return w;
}

QWidget* ImportFinishPage(QWidget* parent, QPlainTextEdit** log, QCheckBox** openThisFile)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("詳細(&D):"), w);
    *log = new QPlainTextEdit(w);
    (*log)->setObjectName(QStringLiteral("txtFinish"));
    (*log)->setReadOnly(true);
    KeepLinesEven(*log, true);
    label->setBuddy(*log);
    *openThisFile = new QCheckBox(QStringLiteral("読み込んだデータを開く(&O)"), w);
    (*openThisFile)->setObjectName(QStringLiteral("chkOpenThisFile"));
    v->addWidget(label);
    v->addWidget(*log, 1);
    v->addWidget(*openThisFile);
    v->addWidget(WizardExplanation(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), w));
    return w;
}

bool ImportWizardBoxKeys(QObject* watched, QEvent* event, QLineEdit* fileBox, const std::function<void()>& fileEnter,
                         QLineEdit* saveBox, const std::function<void()>& saveEnter)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (watched == fileBox)
            fileEnter();
        else if (watched == saveBox)
            saveEnter();
        else
            return false;
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == fileBox)
        QTimer::singleShot(0, fileBox, &QLineEdit::selectAll);
    return false;
}

QString ChooseImportSaveFolder(QWidget* form, QLineEdit* saveBox)
{
    const QString chosen =
        ChooseFolder(Title() + QStringLiteral(" データの保存先を選択してください。"), saveBox->text(), form);
    if (!chosen.isEmpty())
        saveBox->setText(chosen);
    return chosen;
}

} // namespace ob
