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
    QString* folders[] = {&pic.Folder1, &pic.Folder2, &pic.Folder3, &pic.Folder4, &pic.Folder5};
    // Every child with a text is read, also when its group begins with an
    // empty one.
    ForEachChild(node, 30041, 7, [&](int group, const xml::Node& g) {
        switch (group) {
        case 30041:
            ForEachChild(g, 30061, 4, [&](int id, const xml::Node& c) {
                const QString text = TextOf(c);
                if (text.isEmpty())
                    return;
                switch (id) {
                case 30061: {
                    const PhotoNames::SerialNumber serial = PhotoNames::ReadSerialNumber(text);
                    pic.picid = serial.picid;
                    pic.SerialNo = serial.serialNo;
                    break;
                }
                case 30062: pic.PicFileName = ClipToBytes(text); break;
                case 30063: pic.PicFileNameJP = ClipToBytes(text); break;
                default: pic.MediaNo = ClipToBytes(text); break;
                }
            });
            break;
        case 30042:
            ForEachChild(g, 30081, 7, [&](int id, const xml::Node& c) {
                const QString text = TextOf(c);
                if (text.isEmpty())
                    return;
                if (id <= 30085)
                    *folders[id - 30081] = ClipToLength(text);
                else if (id == 30086)
                    pic.PicFileTitle = ClipToLength(text);
                else
                    pic.FolderNote->Add()->Note = ClipToLength(text);
            });
            break;
        case 30043: {
            auto dra = pic.DraFiles->Add();
            dra->DraFilePrint1 = dra->DraFilePrint2 = dra->DraFilePrint3 = 1;
            ForEachChild(g, 30101, 4, [&](int id, const xml::Node& c) {
                const QString text = TextOf(c);
                if (text.isEmpty())
                    return;
                switch (id) {
                case 30101: dra->DraFileName = ClipToLength(text); break;
                case 30102: dra->DraFileNameJP = ClipToLength(text); break;
                case 30103: dra->DraFileTitle = ClipToLength(text); break;
                default: AppendDrawingNote(*dra, ClipToLength(text)); break;
                }
            });
            break;
        }
        case 30044:
            ForEachChild(g, 30121, 2, [&](int id, const xml::Node& c) {
                const QString text = TextOf(c);
                if (text.isEmpty())
                    return;
                if (id == 30121)
                    pic.Place = ClipToBytes(text);
                else
                    pic.ShootDate = PhotoConstruction::StoredDate(text);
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
