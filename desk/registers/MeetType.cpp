#include "MeetType.h"

namespace ob {

namespace {

const MeetTypeInfo kTypes[] = {
    {1, u"meet_shiji", u"指示", u"指示"},
    {2, u"meet_shodaku", u"承諾", u"承諾"},
    {3, u"meet_kyogi", u"協議", u"協議"},
    {4, u"meet_teishutsu", u"提出", u"提出"},
    {5, u"meet_teiji", u"提示", u"提示"},
    {6, u"meet_houkoku", u"報告", u"報告"},
    {7, u"meet_tsuchi", u"通知", u"通知"},
    {-1, u"meet_etc", u"", u"(その他)"},
};

} // namespace

std::span<const MeetTypeInfo> MeetTypes()
{
    return kTypes;
}

QString MeetTypeName(qint32 type)
{
    return type >= 1 && type <= 7 ? QString::fromUtf16(kTypes[type - 1].name) : QString();
}

QString MeetFolderKey(qint32 type)
{
    return QString::fromUtf16(type >= 1 && type <= 7 ? kTypes[type - 1].folderKey : kTypes[7].folderKey);
}

qint32 MeetTypeOfName(const QString& name)
{
    for (qint32 t = 1; t <= 7; ++t)
        if (name == QString::fromUtf16(kTypes[t - 1].name))
            return t;
    return -1;
}

} // namespace ob
