#include "QtPromptService.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "EvenLines.h"
#include "mdlAppCommon.h"

namespace ob {

QString PromptButtonCaption(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("キャンセル");
    case vbAbort: return QStringLiteral("中止(&A)");
    case vbRetry: return QStringLiteral("再試行(&R)");
    case vbIgnore: return QStringLiteral("無視(&I)");
    case vbYes: return QStringLiteral("はい(&Y)");
    case vbNo: return QStringLiteral("いいえ(&N)");
    default: return {};
    }
}

namespace {

QMessageBox::Icon boxIcon(int icon)
{
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case vbOK:
    case vbYes:
    case vbRetry: return QMessageBox::AcceptRole;
    case vbNo: return QMessageBox::NoRole;
    case vbCancel: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

} // namespace

void KeepPromptLinesWhole(QMessageBox& box)
{
    // Qt wraps a message wider than about 500 pixels, and Japanese breaks
    // anywhere: a line a little longer leaves its last characters ("す。")
    // alone on a line of their own. Lines that fit the screen stay whole;
    // a longer one wraps into lines of about even length.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->setMinimumWidth(EvenLinesWidth(label->font(), box.text(), ScreenTextLimit(&box)));
}

int QtPromptService::Show(const Prompt& prompt)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return prompt.defaultResult();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(prompt.title.isEmpty() ? Title() : prompt.title);
    // Texts carry CR LF line breaks, as the system writes them.
    box.setText(QString(prompt.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setIcon(boxIcon(prompt.icon()));
    box.setTextFormat(Qt::PlainText);
    KeepPromptLinesWhole(box);
    const std::vector<int> results = prompt.buttons();
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int result : results) {
        QPushButton* b = box.addButton(PromptButtonCaption(result), roleOf(result));
        buttons.emplace_back(b, result);
        if (result == prompt.defaultResult())
            box.setDefaultButton(b);
        if (result == prompt.escapeResult())
            box.setEscapeButton(b);
    }
    // A box over an hourglass shows the arrow while it waits.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    return prompt.escapeResult();
}

void QtPromptService::RestoreDefaultPointer()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void InstallQtPromptService()
{
    SetPromptService(std::make_shared<QtPromptService>());
}

} // namespace ob
