#include "CImportXMLMEET.h"

#include "rules/ElementNames.h"

namespace ob::import {

namespace {

const QString kMeet = QStringLiteral("tMEET");
const QString kOrg = QStringLiteral("tMEET_ORGFILES");

} // namespace

void CImportXMLMEET::ReadRoot(const xml::Node& root)
{
    int k = 0;
    QStringList tags;
    ForEachChild(root, newer_ ? 32001 : 22001, 2, [&](int id, const xml::Node& child) {
        if (id == 22001)
            ReadSoftware02(child, QStringLiteral("tMEET_SOFT"));
        else if (id == 22002 || id == 32001)
            ReadRecord(child, ++k);
        else if (const QString tag = CutText(child); !tag.isEmpty())
            tags << tag;
    });
    WriteSoftTags(QStringLiteral("tMEET_SOFT"), tags);
}

void CImportXMLMEET::ReadRecord(const xml::Node& node, int k)
{
    // Columns of the record's children by their position in the group; empty
    // for the groups read below.
    static const char* const older[] = {"SerialNo", "meettypename", "meetname", "kanrikubun", "meetno", "maker",
                                        "ordername", "issuedate", "acceptdate", "completedate", "", ""};
    static const char* const newer[] = {"SerialNo", "meettypename", "meetname", "kanrikubun", "", "maker",
                                        "ordername", "issuedate", "acceptdate", "completedate", "", ""};
    const int first = newer_ ? 32011 : 22021;
    PendingRow row;
    row.Set(QStringLiteral("MeetID"), k);
    row.Set(QStringLiteral("vno"), k);
    if (newer_) {
        row.Set(QStringLiteral("DrawLinkID"), k);
        row.Set(QStringLiteral("PhotoLinkID"), k);
    }
    ForEachChild(node, first, 12, [&](int id, const xml::Node& child) {
        const int position = id - first;
        const char* column = (newer_ ? newer : older)[position];
        if (*column) {
            row.Set(QString::fromLatin1(column), CutText(child));
            if (newer_ && position == 0) {
                for (const auto& attribute : child.attributes()) {
                    if (attribute.first.compare(ElementName(32031), Qt::CaseInsensitive) == 0)
                        row.Set(QStringLiteral("UpperSerialNo"), attribute.second);
                    else if (attribute.first.compare(ElementName(32032), Qt::CaseInsensitive) == 0)
                        row.Set(QStringLiteral("LowerSerialNo"), attribute.second);
                }
            }
        } else if (position == 4) {
            ReadRelated(child, k);
        } else if (position == 10) {
            ReadOrgFile(child, k);
        } else {
            ReadNotes(child, newer_ ? 32061 : 22071, row, QStringLiteral("tMEET_RESERVE"), QStringLiteral("MeetID"), k);
        }
    });
    Insert(kMeet, row, QStringLiteral("打合せ簿 %1").arg(k));
}

void CImportXMLMEET::ReadOrgFile(const xml::Node& node, int k)
{
    const OrgFileValues values = ReadOrgFileValues(node, newer_ ? 32051 : 22051, newer_, newer_);
    WriteOrgFile(kOrg, QStringLiteral("MeetID"), k, values, newer_, QStringLiteral("MEET/ORG"),
                 QStringLiteral("MEET/ORG"), QStringLiteral("打合せ簿 %1 のオリジナルファイル '%2'").arg(k).arg(values.name));
}

void CImportXMLMEET::ReadRelated(const xml::Node& node, int k)
{
    QStringList drawings, photos;
    ForEachChild(node, 32041, 2, [&](int id, const xml::Node& child) {
        const QString text = CutText(child);
        if (!text.isEmpty())
            (id == 32041 ? drawings : photos) << text;
    });
    auto write = [&](const QString& table, const QString& column, const QStringList& texts) {
        if (texts.isEmpty())
            return;
        // The display numbers continue those already in the table.
        qint64 vno = NextId(table, QStringLiteral("ReferrerID"));
        for (const QString& text : texts) {
            PendingRow row;
            row.Set(QStringLiteral("ReferrerID"), NextId(table, QStringLiteral("ReferrerID")));
            row.Set(QStringLiteral("LinkID"), k);
            row.Set(column, text);
            row.Set(QStringLiteral("vno"), vno++);
            Insert(table, row, QStringLiteral("打合せ簿 %1 の関連資料 '%2'").arg(k).arg(text));
        }
    };
    write(QStringLiteral("tMEET_REFERRER_DRAW"), QStringLiteral("FileName"), drawings);
    write(QStringLiteral("tMEET_REFERRER_PHOTO"), QStringLiteral("SerialNo"), photos);
}

} // namespace ob::import
