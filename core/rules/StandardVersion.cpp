#include "rules/StandardVersion.h"

#include "basPathSafety.h"
#include "xml/XmlDoctype.h"

#include <QFileInfo>

namespace ob {
namespace {

// Deliverables come from Windows media: names are found without regard to case.
QString findEntry(const QString& folder, const QString& name, bool wantDir)
{
    const QString entry = FindNameNoCase(folder, name);
    if (entry.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + entry;
    return QFileInfo(path).isDir() == wantDir ? path : QString();
}

// folder may be empty (the root itself).
QString findFile(const QString& root, const QString& folder, const QString& file)
{
    QString dir = root;
    if (!folder.isEmpty()) {
        dir = findEntry(root, folder, true);
        if (dir.isEmpty())
            return {};
    }
    return findEntry(dir, file, false);
}

struct IndexRow {
    const char* root;
    const char* dtd;
    std::array<int, 8> codes;
};

constexpr IndexRow kIndexRows[] = {
    {"constdata", "INDE_C03.DTD", {6, 0, 2, 0, 5, 5, 0, 0}},
    {"constdata", "IND_EC03.DTD", {7, 0, 2, 0, 6, 6, 0, 0}},
    {"constdata", "INDE_C02.DTD", {1, 0, 2, 0, 2, 2, 0, 0}},
    {"constdata", "INDE_C01.DTD", {2, 0, 2, 0, 2, 2, 0, 0}},
    {"gyomudata", "INDE_D02.DTD", {0, 1, 2, 2, 0, 0, 1, 1}},
    {"gyomudata", "INDE_D03.DTD", {0, 4, 2, 6, 0, 0, 2, 1}},
    {"gyomudata", "IND_ED03.DTD", {0, 5, 2, 6, 0, 0, 2, 1}},
};

struct Row {
    StandardVersion::Kind kind;
    const char* root;
    const char* dtd;
    int code;
};

constexpr Row kOtherRows[] = {
    {StandardVersion::Kind::Photo, "photodata", "PHOTO.DTD", 1},
    {StandardVersion::Kind::Photo, "photodata", "PHOTO02.DTD", 2},
    {StandardVersion::Kind::Photo, "photodata", "PHOTO03.DTD", 5},
    {StandardVersion::Kind::Drawing, "drawingdata", "DRAW02.DTD", 2}, // 3 for design-services 2 and 5
    {StandardVersion::Kind::Drawing, "drawingdata", "DRAW03.DTD", 5},
    {StandardVersion::Kind::Drawing, "drawingdata", "DRAW_E03.DTD", 6},
    {StandardVersion::Kind::Boring, "BORING", "BRG0130.DTD", 1},
    {StandardVersion::Kind::Boring, "BORING", "BRG0140.DTD", 2},
    {StandardVersion::Kind::Survey, "SURVEY", "SURVEY01.DTD", 1},
    {StandardVersion::Kind::Survey, "SURVEY", "SURVEY02.DTD", 2},
};

// A declaration matches when its name is the root and its one identifier is
// a SYSTEM identifier equal to the DTD name, both without regard to case.
bool matches(const xml::DoctypeRead& doctype, const char* root, const char* dtd)
{
    return doctype.name.compare(QLatin1String(root), Qt::CaseInsensitive) == 0 && doctype.publicId.isNull()
        && !doctype.systemId.isNull() && doctype.systemId.compare(QLatin1String(dtd), Qt::CaseInsensitive) == 0;
}

} // namespace

void StandardVersion::examine(const xml::DoctypeRead& doctype, Kind kind)
{
    if (!doctype.wellFormed || !doctype.declared)
        return;
    if (kind == Kind::Index) {
        for (const auto& row : kIndexRows)
            if (matches(doctype, row.root, row.dtd)) {
                codes_ = row.codes;
                return;
            }
        return;
    }
    for (const auto& row : kOtherRows) {
        if (row.kind != kind || !matches(doctype, row.root, row.dtd))
            continue;
        switch (kind) {
        case Kind::Photo: SetPhoto(row.code); break;
        case Kind::Drawing:
            SetDrawing(row.code == 2 && (IndexD() == 2 || IndexD() == 5) ? 3 : row.code);
            break;
        case Kind::Boring: SetBoring(row.code); break;
        case Kind::Survey: SetSurvey(row.code); break;
        default: break;
        }
        return;
    }
}

bool StandardVersion::probe(const QString& root, const QString& folder, const QString& file, Kind kind)
{
    const QString path = findFile(root, folder, file);
    if (path.isEmpty())
        return false;
    // Only the declaration counts, and only in a file that parses as a whole:
    // its tree is never built.
    examine(xml::ReadDoctype(path), kind);
    return true;
}

void StandardVersion::GetVersion(const QString& path)
{
    ReadIndexVersion(path);
    ProbeOtherFiles();
}

void StandardVersion::ReadIndexVersion(const QString& path)
{
    probesDue_ = false;
    QString root = path;
    while (root.size() > 1 && (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'))))
        root.chop(1);
    if (root.trimmed().isEmpty() || !QFileInfo::exists(root))
        return;

    struct Candidate {
        const char* folder;
        const char* file;
        Kind kind;
    };
    static constexpr Candidate kCandidates[] = {
        {"", "INDEX_C.XML", Kind::Index},  {"", "INDEX_EC.XML", Kind::Index},
        {"", "INDEX_D.XML", Kind::Index},  {"", "INDEX_ED.XML", Kind::Index},
        {"", "PHOTO.XML", Kind::Photo},    {"PHOTO", "PHOTO.XML", Kind::Photo},
        {"", "BORING.XML", Kind::Boring},  {"BORING", "BORING.XML", Kind::Boring},
        {"", "SURVEY.XML", Kind::Survey},  {"SURVEY", "SURVEY.XML", Kind::Survey},
    };
    QString found;
    Kind kind = Kind::Index;
    for (const auto& c : kCandidates) {
        found = findFile(root, QLatin1String(c.folder), QLatin1String(c.file));
        if (!found.isEmpty()) {
            kind = c.kind;
            break;
        }
    }
    if (found.isEmpty())
        return;
    const xml::DoctypeRead doctype = xml::ReadDoctype(found);
    if (!doctype.wellFormed)
        return;
    examine(doctype, kind);
    if (kind != Kind::Index)
        return;
    root_ = root;
    probesDue_ = true;
}

void StandardVersion::ProbeOtherFiles()
{
    if (!probesDue_)
        return;
    probesDue_ = false;
    const QString& root = root_;
    if (IndexC() >= 1 && IndexD() == 0) {
        if (!probe(root, QStringLiteral("PHOTO"), QStringLiteral("PHOTO.XML"), Kind::Photo))
            SetPhoto(0);
    } else if (IndexC() == 0 && IndexD() > 0) {
        if (!probe(root, QStringLiteral("PHOTO"), QStringLiteral("PHOTO.XML"), Kind::Photo))
            SetPhoto(0);
        if (!probe(root, QStringLiteral("DRAWING"), QStringLiteral("DRAWING.XML"), Kind::Drawing))
            SetDrawing(0);
        if (!probe(root, QStringLiteral("BORING"), QStringLiteral("BORING.XML"), Kind::Boring))
            SetBoring(0);
        if (!probe(root, QStringLiteral("SURVEY"), QStringLiteral("SURVEY.XML"), Kind::Survey))
            SetSurvey(0);
    }
}

} // namespace ob
