/*
 * Builds the classification group that photo writers place under a photo element, converting each
 * stored text and passing note lines through a helper that also serves other groups.
 */
#include "PhotoGroups.h"

#include "WriterXml.h"

namespace ob::writers {

void AppendNoteLines(xml::Node* parent, const QString& name, const CPicInfo2Lines& lines)
{
    for (const auto& line : lines)
        AddOptional(parent, name, Conv(line->Note));
}

void AppendShootingClass(xml::Node* photoElement, const CPicInfo2& photo)
{
    auto group = NewElement(QStringLiteral("撮影工種区分"));
    // Used only until the group is moved into photoElement, which happens after its children are
    // added in their written order.
    Node* g = group.get();
    AddText(g, QStringLiteral("写真-大分類"), Conv(photo.Folder1));
    AddOptional(g, QStringLiteral("写真区分"), Conv(photo.Folder2));
    AddOptional(g, QStringLiteral("工種"), Conv(photo.Folder3));
    AddOptional(g, QStringLiteral("種別"), Conv(photo.Folder4));
    AddOptional(g, QStringLiteral("細別"), Conv(photo.Folder5));
    AddText(g, QStringLiteral("写真タイトル"), Conv(photo.PicFileTitle));
    AppendNoteLines(g, QStringLiteral("工種区分予備"), *photo.FolderNote);
    Append(photoElement, std::move(group));
}

} // namespace ob::writers
