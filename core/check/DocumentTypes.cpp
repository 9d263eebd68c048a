#include "check/DocumentTypes.h"

#include <QHash>

#include "xml/XmlStream.h"

namespace ob {

QStringList KnownDtdNames(const QString& root)
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("constdata"),
         {QStringLiteral("INDE_C01.DTD"), QStringLiteral("INDE_C02.DTD"), QStringLiteral("INDE_C03.DTD"),
          QStringLiteral("IND_EC03.DTD")}},
        {QStringLiteral("drawingdata"),
         {QStringLiteral("DRAW02.DTD"), QStringLiteral("DRAW03.DTD"), QStringLiteral("DRAW_E03.DTD")}},
        {QStringLiteral("meetdata"), {QStringLiteral("MEET02.DTD"), QStringLiteral("MEET03.DTD")}},
        {QStringLiteral("plandata"), {QStringLiteral("PLAN02.DTD"), QStringLiteral("PLAN03.DTD")}},
        {QStringLiteral("othrsdata"), {QStringLiteral("OTHRS02.DTD"), QStringLiteral("OTHRS03.DTD")}},
        {QStringLiteral("facilitydata"), {QStringLiteral("FCL01.DTD"), QStringLiteral("FCL03.DTD")}},
        {QStringLiteral("photodata"),
         {QStringLiteral("PHOTO.DTD"), QStringLiteral("PHOTO02.DTD"), QStringLiteral("PHOTO03.DTD")}},
    };
    return table.value(root);
}

DeclaredDocumentType ReadDeclaredDocumentType(const QString& path)
{
    DeclaredDocumentType result;
    xml::XmlStream stream(path);
    for (;;) {
        switch (stream.next()) {
        case xml::XmlStream::Token::DocumentType:
            result.declared = true;
            result.systemId = stream.systemId();
            break;
        case xml::XmlStream::Token::Element:
        case xml::XmlStream::Token::End:
        case xml::XmlStream::Token::Error: return result;
        default: break;
        }
    }
}

QString UnknownDocumentTypeText(const QString& fileName, const DeclaredDocumentType& declared,
                                const QStringList& known)
{
    if (!declared.declared || declared.systemId.isNull() || known.isEmpty()
        || known.contains(declared.systemId, Qt::CaseInsensitive))
        return {};
    return QStringLiteral("%1 の DTD '%2' は対応していない版のため、このファイルはチェックしませんでした。")
        .arg(fileName, declared.systemId);
}

QString MissingDocumentTypeText(const QString& fileName)
{
    return QStringLiteral("%1 に文書型宣言 (DOCTYPE) がありません。どの版の DTD に従うファイルかを宣言してください。")
        .arg(fileName);
}

} // namespace ob
