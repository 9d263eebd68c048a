#include "CImportXMLPHOTO_03.h"

namespace ob::import {

void CImportXMLPHOTO_03::ReadRoot(const xml::Node& root)
{
    QStringList tags;
    ForEachRootChild(root, 30001, 3, [&](int id, const xml::Node& child) {
        switch (id) {
        case 30001:
            ForEachChild(child, 30021, 3, [&](int childId, const xml::Node& c) {
                if (childId == 30023)
                    standardTypeName_ = ClippedText(c);
            });
            break;
        case 30002:
            ReadPhoto(child);
            break;
        default:
            if (const QString text = TextOf(child); !text.isEmpty())
                tags << ClipToLength(text);
            break;
        }
    });
    // The tags follow the photos: a project that already holds tags numbers
    // the new ones from 1 again.
    WriteSoftTags(QStringLiteral("tPicInfoSoft"), tags);
}

void CImportXMLPHOTO_03::ReadPhoto(const xml::Node& node)
{
    CPicInfo2 pic;
    ForEachChild(node, 30041, 7, [&](int group, const xml::Node& g) {
        switch (group) {
        case 30041:
            ForEachText(g, 30061, 4, [&](int id, const QString& text) {
                switch (id) {
                case 30061: ReadSerial(pic, text); break;
                case 30062: pic.PicFileName = ClipToBytes(text); break;
                case 30063: pic.PicFileNameJP = ClipToBytes(text); break;
                default: pic.MediaNo = ClipToBytes(text); break;
                }
            });
            break;
        case 30042:
            ReadClassification(g, 30081, pic, TextCut::Characters);
            break;
        case 30043:
            ReadDrawing(g, 30101, false, pic, TextCut::Characters);
            break;
        case 30044:
            ForEachText(g, 30121, 2, [&](int id, const QString& text) {
                if (id == 30121)
                    pic.Place = ClipToBytes(text);
                else
                    ReadShootDate(pic, text);
            });
            break;
        default: {
            const QString text = TextOf(g);
            if (text.isEmpty())
                break;
            if (group == 30045)
                pic.PicKeyFlags = ClipToLength(text);
            else if (group == 30046)
                pic.ManagedVal = ClipToLength(text);
            else
                pic.ContractorNote = ClipToLength(text);
            break;
        }
        }
    });
    WritePhoto(pic);
}

} // namespace ob::import
