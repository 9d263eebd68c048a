#include "koji/KojiStringConv.h"

#include <memory>

#include "PromptService.h"
#include "basRegCtrl2.h"
#include "koji/mdlOB1DB.h"
#include "rules/basXMLString.h"
#include "text/IStringCtrl.h"
#include "text/StringCtrl.h"
#include "text/TextRules.h"

namespace ob::mgmtinfo {

namespace {

constexpr int kSquaredKK = 0x8783;       // the squared abbreviation of 株式会社
constexpr char16_t kSquaredKKChar = 0x337F;

std::shared_ptr<IStringCtrl>& converter()
{
    static std::shared_ptr<IStringCtrl> c;
    return c;
}

QString& extraDescription()
{
    static QString d;
    return d;
}

bool freeTextClass(int mode)
{
    return mode == 5 || mode == 6 || mode == 15;
}

// The classes of free text write the squared abbreviation out in this
// component's own form before the common converter sees it.
QString replaceSquaredKK(const QString& text, bool& changed)
{
    changed = text.contains(QChar(kSquaredKKChar));
    if (!changed)
        return text;
    QString out = text;
    out.replace(QChar(kSquaredKKChar), basXMLString::ReplacementText(qint16(kSquaredKK)));
    return out;
}

} // namespace

namespace mdlStringConv {

void CreateStringConverter()
{
    std::shared_ptr<IStringCtrl>& c = converter();
    c.reset();
    c = CreateObjectAs<IStringCtrl>(StringCtrl::kProgId);
    if (!c && EnsureRegistered(StringCtrl::kProgId))
        c = CreateObjectAs<IStringCtrl>(StringCtrl::kProgId);
    if (!c) {
        // The class lives in the common library: registering it is the repair.
        StringCtrl::RegisterClass();
        c = CreateObjectAs<IStringCtrl>(StringCtrl::kProgId);
    }
}

void ReleaseStringConverter()
{
    converter().reset();
}

QString ConvertInput(const QString& text, int mode, int maxLength, int flags, int force)
{
    if (!converter())
        CreateStringConverter();
    if (mode != 0 && force != -1 && !mdlOB1DB::AutoConvertEnabled())
        mode = 0;
    extraDescription().clear();
    std::shared_ptr<IStringCtrl>& c = converter();
    if (!c)
        return text;
    bool replaced = false;
    const QString input = freeTextClass(mode) ? replaceSquaredKK(text, replaced) : text;
    if (replaced)
        extraDescription() = QStringLiteral("「%1」を「%2」に変換しました。")
                                 .arg(QChar(kSquaredKKChar), basXMLString::ReplacementText(qint16(kSquaredKK)));
    QString result;
    c->ConvertString(result, input, mode, maxLength, flags);
    return result;
}

QString LastConversionDescription()
{
    const auto& c = converter();
    QString d = c ? c->LastDescription() : QString();
    if (!extraDescription().isEmpty())
        d = d.isEmpty() ? extraDescription() : extraDescription() + QLatin1Char('\n') + d;
    return d;
}

QString ConversionNoticeText(const QString& details)
{
    return QStringLiteral("要領・基準(案)に沿わない文字が入力されたため自動変換されました。\n\n詳細:\n") + details;
}

void ShowConversionNotice()
{
    const QString description = LastConversionDescription();
    if (description.isEmpty())
        return;
    MsgBox(ConversionNoticeText(description), vbInformation, QStringLiteral("文字の自動変換"));
}

} // namespace mdlStringConv

namespace basXMLString {

QString ConvertValueIfEnabled(const QString& value, int charClass, int maxBytes)
{
    bool ok = false;
    const int autoConvert =
        ReadSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1).toString().trimmed().toInt(&ok);
    if (ok && autoConvert != 0) {
        bool replaced = false;
        const QString input = freeTextClass(charClass) ? replaceSquaredKK(value, replaced) : value;
        return ob::basXMLString::ConvertValue(input, charClass, maxBytes);
    }
    QString out = value;
    if (maxBytes != 0)
        while (!out.isEmpty() && TextRules::byteLength(out) > maxBytes)
            out.chop(out.size() >= 2 && out.at(out.size() - 1).isLowSurrogate() ? 2 : 1);
    return out;
}

QString ReplacementText(int signedCode)
{
    if ((signedCode & 0xFFFF) == kSquaredKK)
        return QStringLiteral("K.K.");
    return TextRules::GetReplacementText(signedCode);
}

} // namespace basXMLString

} // namespace ob::mgmtinfo
