#include "OrgFileInfoRules.h"

#include <QRegularExpression>

#include "RegisterHost.h"
#include "mdlRuleFiles.h"

namespace ob {

namespace {
constexpr int kConvertKind = 6;
}

QStringList SplitCandidateList(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

int SoftwareLimit(OrgFileInfoVariant variant)
{
    return OrgFileSoftwareLimit(variant == OrgFileInfoVariant::Older);
}

int ContentsLimit(OrgFileInfoVariant variant, int editType)
{
    return OrgFileContentsLimit(variant == OrgFileInfoVariant::Older, editType);
}

QString ConvertReserveLines(IRegisterHost& host, const QString& text, QStringList* descriptions)
{
    const QString whole = text.trimmed();
    if (whole.isEmpty())
        return {};
    QStringList lines;
    for (const QString& line : whole.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (lines.isEmpty() && line.trimmed().isEmpty())
            continue;
        lines << host.ConvertInput(line, kConvertKind, 254, 0, false);
        const QString d = host.LastConversionDescription();
        if (!d.isEmpty() && descriptions)
            descriptions->append(d);
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace ob
