/*
 * Supplies the parts of the photo file for code 5, called by the base class in the order header
 * groups, then photos. Compared with the writer for codes 1 to 4 it can link a style sheet, writes
 * no software or construction information, and puts several values straight under the photo
 * element.
 */
#include "CExportXMLPHOTO_03.h"

#include "mdlWriterFactory.h"

#include "PhotoGroups.h"
#include "WriterXml.h"
#include "xml/XmlWriter.h"
#include "mdlWriterRules.h"

namespace ob {

using namespace writers;

// Codes 1 to 4 give "02", all others "03".
QString CExportXMLPHOTO_03::DtdVersion() const
{
    return standardType_ >= 1 && standardType_ <= 4 ? QStringLiteral("02") : QStringLiteral("03");
}

QStringList CExportXMLPHOTO_03::HeaderLines() const
{
    if (standardType_ != 5)
        return {};
    QStringList lines{xml::kXmlDeclarationLine, QStringLiteral("<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\" >")};
    // Switching the style sheet changes this list, which makes the base serialise the document
    // again although its nodes stay the same.
    if (exportStyleSheet_)
        lines.append(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"PHOTO03.XSL\"?>"));
    return lines;
}

// Needs nothing from the database; for any code but 5 the root gets no header group.
void CExportXMLPHOTO_03::AppendHeaderGroups(xml::Node* root, sql::Database&)
{
    if (standardType_ != 5)
        return;
    auto basic = NewElement(QStringLiteral("基礎情報"));
    AddText(basic.get(), QStringLiteral("写真フォルダ名"), QStringLiteral("PHOTO/PIC"));
    AddText(basic.get(), QStringLiteral("参考図フォルダ名"), QStringLiteral("PHOTO/DRA"));
    AddText(basic.get(), QStringLiteral("適用要領基準"), Conv(upperStandardName_));
    Append(root, std::move(basic));
}

void CExportXMLPHOTO_03::AppendPhoto(xml::Node* root, const CPicInfo2& photo, const PhotoExportData& data)
{
    auto element = NewElement(QStringLiteral("写真情報"));
    Node* e = element.get();
    const QString serialNo = Conv(photo.SerialNo);

    auto file = NewElement(QStringLiteral("写真ファイル情報"));
    AddText(file.get(), QStringLiteral("シリアル番号"), serialNo);
    AddFileNameElement(file.get(), QStringLiteral("写真ファイル名"), Conv(photo.PicFileName), true, serialNo, true);
    AddOptional(file.get(), QStringLiteral("写真ファイル日本語名"), Conv(photo.PicFileNameJP));
    // Overwritten by UpdateXMLMediaNo once the photo's medium is known.
    AddText(file.get(), QStringLiteral("メディア番号"), QStringLiteral("1"));
    Append(e, std::move(file));

    AppendShootingClass(e, photo);

    // Position of the drawing within its photo, counted from 1, by which its notes are found.
    qint32 n = 0;
    for (const auto& dra : *photo.DraFiles) {
        ++n;
        auto drawing = NewElement(QStringLiteral("付加情報"));
        // Here an empty name writes no element, so a drawing without name, title or notes leaves
        // its group childless and is dropped.
        AddFileNameElement(drawing.get(), QStringLiteral("参考図ファイル名"), Conv(dra->DraFileName), false, serialNo,
                           false);
        AddOptional(drawing.get(), QStringLiteral("参考図ファイル日本語名"), Conv(dra->DraFileNameJP));
        AddOptional(drawing.get(), QStringLiteral("参考図タイトル"), Conv(dra->DraFileTitle));
        // Each note gets an element of its own instead of being joined into one text.
        for (const QString& note : data.DrawingNotes(photo.picid, n))
            AddOptional(drawing.get(), QStringLiteral("付加情報予備"), Conv(note));
        AppendIfHasChild(e, std::move(drawing));
    }

    auto shooting = NewElement(QStringLiteral("撮影情報"));
    AddOptional(shooting.get(), QStringLiteral("撮影箇所"), Conv(photo.Place));
    AddOptional(shooting.get(), QStringLiteral("撮影年月日"), FormatXmlDate(Conv(photo.ShootDate)));
    AppendIfHasChild(e, std::move(shooting));

    AddOptional(e, QStringLiteral("代表写真"), Conv(photo.PicKeyFlags));
    AddOptional(e, QStringLiteral("施工管理値"), Conv(photo.ManagedVal));
    AddOptional(e, QStringLiteral("請負者説明文"), Conv(photo.ContractorNote));

    Append(root, std::move(element));
}

OB_REGISTER_EXPORT_WRITER(CExportXMLPHOTO_03)

} // namespace ob
