#include "WriterXml.h"

#include "ProductInfo.h"
#include "text/mdlStringConv.h"

namespace ob::writers {

QString Conv(const QString& value)
{
    // Most optional columns are empty, and an empty text converts to itself.
    if (value.isEmpty())
        return value;
    return mdlStringConv::ConvertXMLText(value);
}

Node* AppendSoftwareInfo(Node* parent, const QString& version, EmptyValues empty)
{
    const auto add = empty == EmptyValues::Written ? AddText : AddOptional;
    auto group = NewElement(QStringLiteral("ソフトウェア情報"));
    add(group.get(), QStringLiteral("ソフトウェア名"), ProductInfo::kSoftwareName);
    add(group.get(), QStringLiteral("バージョン情報"), version);
    add(group.get(), QStringLiteral("メーカ名"), ProductInfo::kMakerName);
    add(group.get(), QStringLiteral("メーカ連絡先"), ProductInfo::kMakerContact);
    add(group.get(), QStringLiteral("ソフトメーカ用TAG"), ProductInfo::kComponentRevision);
    return empty == EmptyValues::Written ? Append(parent, std::move(group))
                                         : AppendIfHasChild(parent, std::move(group));
}

} // namespace ob::writers
