/*
 * Supplies the parts of the photo file that depend on the standard for codes 1 to 4, while the
 * base class drives the run. CreateXMLDoc there asks for the DTD version, has the header groups
 * appended once and then calls AppendPhoto for each photo; HeaderLines is asked whenever the bytes
 * are requested. The element names are also a contract with the base: its media numbering finds
 * files, serial numbers and media numbers by these tags, so a renamed tag would drop out of the
 * count.
 */
#include "CExportXMLPHOTO_02.h"

#include "project/DbErrors.h"
#include "mdlWriterFactory.h"

#include "PhotoGroups.h"
#include "WriterDb.h"
#include "WriterXml.h"
#include "xml/XmlWriter.h"
#include "mdlWriterRules.h"

namespace ob {

using namespace writers;

// Code 5 alone gives "03"; every other code gives "02".
QString CExportXMLPHOTO_02::DtdVersion() const
{
    return standardType_ == 5 ? QStringLiteral("03") : QStringLiteral("02");
}

// The base compares this list with the one it last used and serialises anew when they differ.
// Codes outside 1 to 4 get no lines.
QStringList CExportXMLPHOTO_02::HeaderLines() const
{
    if (standardType_ < 1 || standardType_ > 4)
        return {};
    return {xml::kXmlDeclarationLine, QStringLiteral("<!DOCTYPE photodata SYSTEM \"PHOTO02.DTD\" >")};
}

// Codes 3 and 4 name the folders relative to the file, as ./PIC and ./DRA; the others start from
// PHOTO. Codes 1 and 2 share the default standard text, and 3 and 4 each replace it.
void CExportXMLPHOTO_02::AppendHeaderGroups(xml::Node* root, sql::Database& db)
{
    const bool highway = standardType_ == 3 || standardType_ == 4;
    QString standard = QStringLiteral("デジタル写真管理情報基準(案) 平成14年7月 国土交通省");
    if (standardType_ == 3)
        standard = QStringLiteral("工事記録写真等撮影要領 平成14年12月 日本道路公団");
    else if (standardType_ == 4)
        standard = QStringLiteral("工事記録写真等撮影要領(施設編) 平成16年4月 日本道路公団");

    auto basic = NewElement(QStringLiteral("基礎情報"));
    AddText(basic.get(), QStringLiteral("写真フォルダ名"), highway ? QStringLiteral("./PIC") : QStringLiteral("PHOTO/PIC"));
    AddText(basic.get(), QStringLiteral("参考図フォルダ名"), highway ? QStringLiteral("./DRA") : QStringLiteral("PHOTO/DRA"));
    AddText(basic.get(), QStringLiteral("適用基準"), standard);
    AddOptional(basic.get(), QStringLiteral("媒体情報予備"), Conv(mediaInfo_));
    Append(root, std::move(basic));

    AppendSoftwareInfo(root, QStringLiteral("Version 5.0"), EmptyValues::LeftOut);

    // Portal output carries no construction information, so tManageInfo is not read for it.
    if (!portal_)
        appendConstructionInfo(root, db);
}

// A failed read becomes a finding and returns before any element is made, so the file lacks this
// group but its photos are still written.
void CExportXMLPHOTO_02::appendConstructionInfo(xml::Node* root, sql::Database& db)
{
    RowValues info;
    try {
        info = ReadFirstRow(db, QStringLiteral("tManageInfo"));
    } catch (const sql::SqlError& e) {
        AddFinding(errorLogs_,
                   QStringLiteral("写真管理ファイルの 工事情報 を作成できませんでした。(%1)").arg(DatabaseErrorText(e)));
        return;
    }
    auto group = NewElement(QStringLiteral("工事情報"));

    auto title = NewElement(QStringLiteral("工事件名等"));
    AddText(title.get(), QStringLiteral("発注年度"), Conv(info["KojiNendo"]));
    AddText(title.get(), QStringLiteral("工事番号"), Conv(info["KojiNo"]));
    AddOptional(title.get(), QStringLiteral("河川-路線名等"), Conv(info["KojiRosen"]));
    AddText(title.get(), QStringLiteral("工事名称"), Conv(info["KojiName"]));
    AddText(title.get(), QStringLiteral("工事箇所"), Conv(info["KojiPlace"]));
    AddText(title.get(), QStringLiteral("工期開始日"), FormatXmlDate(Conv(info["KojiBegin"])));
    AddText(title.get(), QStringLiteral("工期終了日"), FormatXmlDate(Conv(info["KojiEnd"])));
    Append(group.get(), std::move(title));

    auto orderer = NewElement(QStringLiteral("発注者情報"));
    AddText(orderer.get(), QStringLiteral("発注者-大分類"), Conv(info["OrderName1"]));
    AddOptional(orderer.get(), QStringLiteral("発注者-中分類"), Conv(info["OrderName2"]));
    AddOptional(orderer.get(), QStringLiteral("発注者-小分類"), Conv(info["OrderName3"]));
    // A DataType of 2, with or without blanks around it, takes the code from GyomuOrderCode; any
    // other value takes it from OrderCode.
    const bool designServices = info["DataType"].trimmed() == QLatin1String("2");
    AddText(orderer.get(), QStringLiteral("発注者コード"),
            Conv(designServices ? info["GyomuOrderCode"] : info["OrderCode"]));
    Append(group.get(), std::move(orderer));

    auto contractor = NewElement(QStringLiteral("請負者情報"));
    AddText(contractor.get(), QStringLiteral("請負者名"), Conv(info["CompName"]));
    AddOptional(contractor.get(), QStringLiteral("請負者コード"), Conv(info["CompCode"]));
    Append(group.get(), std::move(contractor));

    AddOptional(group.get(), QStringLiteral("請負者備考"), Conv(info["CompNote"]));
    Append(root, std::move(group));
}

// Fills the whole element before attaching it to the root in the last step. The serial number is
// also handed on with every file name, because the findings about bad names quote it.
void CExportXMLPHOTO_02::AppendPhoto(xml::Node* root, const CPicInfo2& photo, const PhotoExportData& data)
{
    auto element = NewElement(QStringLiteral("写真情報"));
    Node* e = element.get();
    const QString serialNo = Conv(photo.SerialNo);
    const QString fileName = Conv(photo.PicFileName);

    auto file = NewElement(QStringLiteral("写真ファイル情報"));
    AddText(file.get(), QStringLiteral("シリアル番号"), serialNo);
    // The last argument keeps the element even for an empty name. A name that is not a plain file
    // name is reported and still written as text.
    AddFileNameElement(file.get(), QStringLiteral("写真ファイル名"), fileName, true, serialNo, true);
    AddOptional(file.get(), QStringLiteral("写真ファイル日本語名"), Conv(photo.PicFileNameJP));
    // Only a starting value: UpdateXMLMediaNo replaces it with the medium the photo is placed on,
    // so a photo on the second medium changes from 1 to 2. Without this element there would be
    // nothing to number.
    AddText(file.get(), QStringLiteral("メディア番号"), QStringLiteral("1"));
    AddText(file.get(), QStringLiteral("写真MIME"), PhotoMime(Conv(photo.PicFileMIME), fileName));
    AddOptional(file.get(), QStringLiteral("写真ファイル情報予備"), Conv(photo.PicFileNote));
    Append(e, std::move(file));

    AppendShootingClass(e, photo);

    // Counts the drawings of this photo from 1, since the notes are looked up by photo and
    // position; the first drawing asks for (picid, 1).
    qint32 n = 0;
    for (const auto& dra : *photo.DraFiles) {
        ++n;
        const QString draName = Conv(dra->DraFileName);
        auto drawing = NewElement(QStringLiteral("付加情報"));
        AddFileNameElement(drawing.get(), QStringLiteral("参考図ファイル名"), draName, false, serialNo, true);
        AddOptional(drawing.get(), QStringLiteral("参考図ファイル日本語名"), Conv(dra->DraFileNameJP));
        AddText(drawing.get(), QStringLiteral("参考図タイトル"), Conv(dra->DraFileTitle));
        AddText(drawing.get(), QStringLiteral("参考図MIME"), PhotoMime(Conv(dra->DraFileMIME), draName));
        // All notes of a drawing share one element: three notes become one text of three lines
        // joined by CR LF.
        AddOptional(drawing.get(), QStringLiteral("付加情報予備"),
                    Conv(data.DrawingNotes(photo.picid, n).join(QStringLiteral("\r\n"))));
        AppendIfHasChild(e, std::move(drawing));
    }

    auto shooting = NewElement(QStringLiteral("撮影情報"));
    AddOptional(shooting.get(), QStringLiteral("撮影箇所"), Conv(photo.Place));
    AddOptional(shooting.get(), QStringLiteral("撮影年月日"), FormatXmlDate(Conv(photo.ShootDate)));
    AppendNoteLines(shooting.get(), QStringLiteral("撮影情報予備"), *photo.ShootNote);
    // The shooting, control value and other groups are left out when none of their values produced
    // an element.
    AppendIfHasChild(e, std::move(shooting));

    auto managed = NewElement(QStringLiteral("施工管理値情報"));
    AddOptional(managed.get(), QStringLiteral("施工管理値"), Conv(photo.ManagedVal));
    AppendNoteLines(managed.get(), QStringLiteral("施工管理値予備"), *photo.ManagedNote);
    AppendIfHasChild(e, std::move(managed));

    AddOptional(e, QStringLiteral("状況説明予備"), Conv(photo.StateNote));

    auto other = NewElement(QStringLiteral("その他"));
    AddOptional(other.get(), QStringLiteral("請負者説明文"), Conv(photo.ContractorNote));
    AppendNoteLines(other.get(), QStringLiteral("写真情報予備"), *photo.PicInfoNote);
    AppendIfHasChild(e, std::move(other));

    Append(root, std::move(element));
}

OB_REGISTER_EXPORT_WRITER(CExportXMLPHOTO_02)

} // namespace ob
