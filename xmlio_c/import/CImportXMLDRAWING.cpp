#include "CImportXMLDRAWING.h"

#include "basFileIO.h"
#include "FolderListing.h"
#include "basPathSafety.h"
#include "mdlXMLExport.h"

namespace ob::import {

namespace {

// Columns of the older edition's place group (24041-24058) and reference
// points (24071-24075).
const char* const kPlace02[] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm", "PlaceMSn", "PlaceMSm",
                                "PlaceMEn", "PlaceMEm", "PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS",
                                "PlaceF", "PlaceFW", "PlaceFE", "PlaceFN", "PlaceFS", "PlaceAddr"};
const char* const kDatum02[] = {"DatumLatitude", "DatumLongitude", "DatumFNo", "DatumFX", "DatumFY"};

// The picture files that stand beside an SXF drawing, in the order they are
// looked for.
const char* const kCompanions[] = {".TIF", ".JPG", ".JPE", ".BMP", ".DIB", ".GIF", ".PNG"};

} // namespace

QString CImportXMLDRAWING::Table(const char* suffix) const
{
    return (TypeFinish ? QStringLiteral("tDRAWING_F") : QStringLiteral("tDRAWING_S")) + QString::fromLatin1(suffix);
}

void CImportXMLDRAWING::ReadRoot(const xml::Node& root)
{
    int n = 0;
    // The work types and sub-folders of a second 共通情報 are numbered on
    // from the first's: their numbers key their tables, and numbered from 1
    // again they would be refused as repeats and lost.
    int k = 0, j = 0;
    QStringList tags;
    ForEachChild(root, newer_ ? 34001 : 24001, newer_ ? 3 : 2, [&](int id, const xml::Node& child) {
        if (id == 24001)
            ReadSoftware02(child, Table("_SOFT"));
        else if (id == 24002 || id == 34002)
            ReadDrawing(child, ++n);
        else if (id == 34001)
            ReadCommon(child, k, j);
        else if (const QString tag = CutText(child); !tag.isEmpty())
            tags << tag;
    });
    if (!TypeFinish)
        ReadSpecFiles();
    WriteSoftTags(Table("_SOFT"), tags);
}

void CImportXMLDRAWING::ReadCommon(const xml::Node& node, int& k, int& j)
{
    ForEachChild(node, 34013, 2, [&](int id, const xml::Node& child) {
        PendingRow row;
        if (id == 34013) {
            row.Set(QStringLiteral("AddKosyuID"), ++k);
            row.Set(QStringLiteral("vno"), k);
            static const char* const columns[] = {"AddKosyuValue", "AddKosyuNote"};
            ForEachChild(child, 34021, 2, [&](int c, const xml::Node& value) {
                row.Set(QString::fromLatin1(columns[c - 34021]), CutText(value));
            });
            Insert(Table("_KOSYU"), row, QStringLiteral("追加工種 %1").arg(k));
        } else {
            row.Set(QStringLiteral("SubFolderID"), ++j);
            row.Set(QStringLiteral("vno"), j);
            static const char* const columns[] = {"SubFolderName", "SubFolderNote"};
            ForEachChild(child, 34031, 2, [&](int c, const xml::Node& value) {
                row.Set(QString::fromLatin1(columns[c - 34031]), CutText(value));
            });
            Insert(Table("_FOLDER"), row, QStringLiteral("サブフォルダ %1").arg(j));
        }
    });
}

void CImportXMLDRAWING::ReadDrawing(const xml::Node& node, int n)
{
    static const char* const columns02[] = {"ZumenName", "ZumenFileName", "maker", "SoftwareName", "ZumenSyakudo",
                                            "ZumenNo"};
    static const char* const columns03[] = {"ZumenName", "ZumenFileName", "maker", "SoftwareName", "ZumenSyakudo",
                                            "ZumenNo", "TargetKosyu"};
    const int first = newer_ ? 34041 : 24021;
    PendingRow row;
    row.Set(QStringLiteral("zumenID"), n);
    row.Set(QStringLiteral("vno"), n);
    ForEachChild(node, first, newer_ ? 11 : 9, [&](int id, const xml::Node& child) {
        const int position = id - first;
        if (position < (newer_ ? 7 : 6)) {
            const QString text = CutText(child);
            row.Set(QString::fromLatin1((newer_ ? columns03 : columns02)[position]), text);
            if (position == 1)
                row.Set(QStringLiteral("OutputFileName"), text);
            return;
        }
        switch (id) {
        case 24027: ReadColumns(child, 24041, kPlace02, 18, row); break;
        case 24028: ReadColumns(child, 24071, kDatum02, 5, row); break;
        case 34048: {
            static const char* const added[] = {"AddedZumenTypeMark", "AddedZumenTypeNote"};
            ReadColumns(child, 34061, added, 2, row);
            break;
        }
        case 34049: row.Set(QStringLiteral("SubFolder"), CutText(child)); break;
        case 34050: ReadDatum03(child, row, n); break;
        default: ReadOther(child, row, n);
        }
    });

    const QString fileName = row.Text(QStringLiteral("ZumenFileName"));
    if (!fileName.isEmpty()) {
        const QString subFolder = newer_ ? row.Text(QStringLiteral("SubFolder")) : QString();
        const CFile* file = Register(Folder(), subFolder.isEmpty() ? Folder() : Folder() + QLatin1Char('/') + subFolder,
                                     fileName, Table(), QStringLiteral("zumenID"), n, QStringLiteral("ZumenFileName"));
        if (file)
            RegisterCompanions(*file);
    }
    Exec(QStringLiteral("UPDATE tMEET_REFERRER_DRAW SET ZumenType = ?, ZumenID = ? WHERE FileName = ?"),
         {TypeFinish ? 2 : 1, n, fileName}, QStringLiteral("図面 %1 の打合せ簿参照").arg(n));
    Insert(Table(), row, QStringLiteral("図面 %1").arg(n));
}

void CImportXMLDRAWING::ReadDatum03(const xml::Node& node, PendingRow& row, int n)
{
    int b = 0, x = 0;
    ForEachChild(node, 34071, 3, [&](int id, const xml::Node& child) {
        if (id == 34071) {
            row.Set(QStringLiteral("Land"), CutText(child));
            return;
        }
        const bool bl = id == 34072;
        const QString table = Table(bl ? "_COORDINATEBL" : "_COORDINATEXY");
        const QString key = bl ? QStringLiteral("CoordinateBLID") : QStringLiteral("CoordinateXYID");
        PendingRow point;
        point.Set(key, NextId(table, key));
        point.Set(QStringLiteral("LinkID"), n);
        point.Set(QStringLiteral("vno"), bl ? ++b : ++x);
        static const char* const blColumns[] = {"Latitude", "Longitude"};
        static const char* const xyColumns[] = {"ZoneNo", "X", "Y"};
        if (bl)
            ReadColumns(child, 34081, blColumns, 2, point);
        else
            ReadColumns(child, 34091, xyColumns, 3, point);
        Insert(table, point, QStringLiteral("図面 %1 の基準点").arg(n));
    });
}

void CImportXMLDRAWING::ReadOther(const xml::Node& node, PendingRow& row, int n)
{
    const int first = newer_ ? 34101 : 24091;
    QStringList reserves;
    int m = 0;
    ForEachChild(node, first, 4, [&](int id, const xml::Node& child) {
        switch (id) {
        case 24091: case 34102: row.Set(QStringLiteral("compnote"), CutText(child)); break;
        case 24092: case 34103: row.Set(QStringLiteral("ordernote"), CutText(child)); break;
        case 24093: row.Set(QStringLiteral("storage"), CutText(child)); break;
        case 34101: {
            PendingRow layer;
            layer.Set(QStringLiteral("LayerID"), NextId(Table("_LAYER"), QStringLiteral("LayerID")));
            layer.Set(QStringLiteral("LinkID"), n);
            layer.Set(QStringLiteral("vno"), ++m);
            static const char* const columns[] = {"LayerName", "LayerNote"};
            ReadColumns(child, 34111, columns, 2, layer);
            Insert(Table("_LAYER"), layer, QStringLiteral("図面 %1 の新規レイヤ").arg(n));
            break;
        }
        default:
            if (const QString text = CutText(child); !text.isEmpty())
                reserves << text;
        }
    });
    WriteReserves(Table("_RESERVE"), QStringLiteral("zumenID"), n, reserves, QStringLiteral("図面 %1 の予備").arg(n));
}

void CImportXMLDRAWING::RegisterCompanions(const CFile& drawing)
{
    const QString source = drawing.SrcFileName;
    const QString extension = source.mid(source.lastIndexOf(QLatin1Char('.')) + 1);
    if (source.lastIndexOf(QLatin1Char('.')) < 0
        || (extension.compare(QLatin1String("P21"), Qt::CaseInsensitive) != 0
            && extension.compare(QLatin1String("SFC"), Qt::CaseInsensitive) != 0))
        return;
    if (!IsDeliverablePath(source))
        return;
    // Only the medium that holds the management file is looked at.
    QString folder = ParentOf(ParentOf(FilePath));
    const QStringList parts = source.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A folder that could not be listed may hold companions: told once,
    // never taken for one that holds none.
    int unlisted = 0;
    const auto toldUnread = [&](const QString& at) {
        if (unlisted == 0)
            return false;
        AddFinding(UnlistedFolderText(at, unlisted)
                   + QStringLiteral("図面ファイル '%1' に添えるファイルを確かめられませんでした。").arg(source));
        return true;
    };
    for (int i = 0; i + 1 < parts.size() && !folder.isEmpty(); ++i) {
        const QString found = FindNameNoCase(folder, parts.at(i), &unlisted);
        if (found.isEmpty() && toldUnread(folder))
            return;
        folder = found.isEmpty() ? QString() : folder + QLatin1Char('/') + found;
    }
    if (folder.isEmpty())
        return;
    const QString sourceBase = source.left(source.lastIndexOf(QLatin1Char('.')));
    const QString targetBase = drawing.FileName.left(drawing.FileName.lastIndexOf(QLatin1Char('.')));
    const QString base = parts.last().left(parts.last().lastIndexOf(QLatin1Char('.')));
    for (const char* companion : kCompanions) {
        const QString ext = QString::fromLatin1(companion);
        const QString found = FindNameNoCase(folder, base + ext, &unlisted);
        if (found.isEmpty() && toldUnread(folder))
            return;
        if (found.isEmpty() || !QFileInfo(folder + QLatin1Char('/') + found).isFile())
            continue;
        Files.Add(targetBase + ext, drawing.MediaNo, 0, drawing.SerialNo, sourceBase + ext, drawing.Category);
    }
}

void CImportXMLDRAWING::ReadSpecFiles()
{
    const QString media = ParentOf(ParentOf(FilePath));
    int unlisted = 0;
    const QString drawings = FindNameNoCase(media, QStringLiteral("DRAWINGS"), &unlisted);
    const QString spec =
        drawings.isEmpty() ? QString() : FindNameNoCase(media + QLatin1Char('/') + drawings, QStringLiteral("SPEC"), &unlisted);
    if (spec.isEmpty()) {
        // Its files are not known: none is taken for absent in silence.
        if (unlisted != 0)
            AddFinding(UnlistedFolderText(drawings.isEmpty() ? media : media + QLatin1Char('/') + drawings, unlisted)
                       + QStringLiteral("特記仕様書のファイルを読み込みませんでした。"));
        return;
    }
    const QString folder = media + QLatin1Char('/') + drawings + QLatin1Char('/') + spec;
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(folder, &error);
    if (!names) {
        // Its files are not known: none is taken for absent in silence.
        AddFinding(UnlistedFolderText(folder, error) + QStringLiteral("特記仕様書のファイルを読み込みませんでした。"));
        return;
    }
    int i = 0;
    for (const QString& name : *names) {
        if (name.startsWith(QLatin1Char('.')) || !QFileInfo(folder + QLatin1Char('/') + name).isFile())
            continue;
        ++i;
        PendingRow row;
        row.Set(QStringLiteral("id"), i);
        row.Set(QStringLiteral("FileName"), name);
        row.Set(QStringLiteral("vno"), i);
        Insert(QStringLiteral("tDRAWING_S_SPECFILES"), row, QStringLiteral("特記仕様書 '%1'").arg(name));
        Register(QStringLiteral("DRAWINGS/SPEC"), QStringLiteral("DRAWINGS/SPEC"), name,
                 QStringLiteral("tDRAWING_S_SPECFILES"), QStringLiteral("id"), i, QStringLiteral("FileName"));
    }
}

} // namespace ob::import
