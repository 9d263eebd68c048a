#include "mdlStringConv.h"

#include "ComponentFactory.h"
#include "IStringCtrl.h"
#include "PromptService.h"
#include "StringCtrl.h"
#include "basRegCtrl2.h"

#include <memory>

namespace ob::mdlStringConv {
namespace {

struct State {
    bool pending = false;
    AutoConvertProvider autoConvert;
};

State& state()
{
    static State s;
    return s;
}

// A converter keeps what its last conversion changed, so threads that convert
// at the same time (the export builds management files side by side) each
// hold their own; the user's thread sees only its own last conversion.
std::shared_ptr<IStringCtrl>& converter()
{
    thread_local std::shared_ptr<IStringCtrl> c;
    return c;
}

std::shared_ptr<IStringCtrl> create()
{
    return CreateObjectAs<IStringCtrl>(StringCtrl::kProgId);
}

} // namespace

void CreateStringConverter()
{
    std::shared_ptr<IStringCtrl>& c = converter();
    c.reset();
    c = create();
    if (!c) {
        // The class lives in this library: registering it again is the repair.
        StringCtrl::RegisterClass();
        c = create();
    }
}

void ReleaseStringConverter()
{
    converter().reset();
}

QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force)
{
    std::shared_ptr<IStringCtrl>& c = converter();
    if (!c)
        CreateStringConverter();
    if (mode != 0 && !force && !AutoConvertEnabled())
        mode = 0;
    if (!c)
        return text;
    QString result;
    c->ConvertString(result, text, mode, maxLength, flags);
    return result;
}

QString ConvertXMLText(const QString& text)
{
    return ConvertInput(text, 0, 0, 1, false);
}

QString LastConversionDescription()
{
    const auto& c = converter();
    return c ? c->LastDescription() : QString();
}

int LastConversionResult()
{
    const auto& c = converter();
    return c ? c->LastResult() : 0;
}

void ShowConversionNotice()
{
    const QString description = LastConversionDescription();
    if (description.isEmpty())
        return;
    MsgBox(QStringLiteral("要領・基準(案)に沿わない文字が存在したため自動変換されました。\n\n詳細:\n") + description,
           vbInformation, QStringLiteral("文字の自動変換"));
}

bool GetStrConvMessagePending()
{
    return state().pending;
}

void SetStrConvMessagePending(bool pending)
{
    state().pending = pending;
}

void SetAutoConvertProvider(AutoConvertProvider provider)
{
    state().autoConvert = std::move(provider);
}

bool AutoConvertEnabled()
{
    const auto& p = state().autoConvert;
    if (p)
        return p();
    // No project layer in this process: the user's option alone decides.
    return UserAutoConvertOption();
}

bool UserAutoConvertOption()
{
    bool ok = false;
    const int value = ReadSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1).toString().trimmed().toInt(&ok);
    return ok && value != 0;
}

QString StripTrailingZeros(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char('0'))
        --n;
    return text.left(n);
}

QString StripLeadingZeros(const QString& text)
{
    qsizetype start = 0;
    while (text.size() - start > 1 && text.at(start) == QLatin1Char('0') && text.at(start + 1) != QLatin1Char('.'))
        ++start;
    return text.mid(start);
}

} // namespace ob::mdlStringConv
