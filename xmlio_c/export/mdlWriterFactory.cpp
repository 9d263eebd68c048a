/*
 * Turns an edition or index code into a writer class name, and the name into a new object of the
 * interface the caller needs. The Create functions pass their chosen name through makeAs to
 * MakeWriter, which asks the override maker if one is set and otherwise the table of registered
 * creators. A creator must therefore be registered, or an override set, before the first Create
 * call, which otherwise returns null.
 */
#include "mdlWriterFactory.h"
#include "project/GuidelineEditions.h"

#include <QHash>

namespace ob {

QString IndexWriterClass(int indexC)
{
    return GuidelineEditions::IsOlderIndexEdition(indexC) ? QStringLiteral("CExportXMLINDEX_C02")
                                                          : QStringLiteral("CExportXMLINDEX_C03");
}

QString DrawingWriterClass(int drawingCode)
{
    return GuidelineEditions::IsOlderDrawingEdition(drawingCode) ? QStringLiteral("CExportXMLDRAWING_02")
                                                                 : QStringLiteral("CExportXMLDRAWING_03");
}

static QString olderOrNewer(int indexC, const char* base)
{
    const QString name = QString::fromLatin1(base);
    return GuidelineEditions::IsOlderIndexEdition(indexC) ? name + QStringLiteral("_02") : name + QStringLiteral("_03");
}

QString MeetWriterClass(int indexC) { return olderOrNewer(indexC, "CExportXMLMEET"); }
QString PlanWriterClass(int indexC) { return olderOrNewer(indexC, "CExportXMLPLAN"); }
QString OthrsWriterClass(int indexC) { return olderOrNewer(indexC, "CExportXMLOTHRS"); }

// Only code 7 gives the _03 class; every other value, an unknown one included, falls to _02. The
// edition test the other names use is not consulted here.
QString FacilityWriterClass(int indexC)
{
    return indexC == 7 ? QStringLiteral("CExportXMLFACILITY_03")
                       : QStringLiteral("CExportXMLFACILITY_02");
}

QString PhotoWriterClass(int photo)
{
    return GuidelineEditions::IsOlderPhotoEdition(photo) ? QStringLiteral("CExportXMLPHOTO_02")
                                                         : QStringLiteral("CExportXMLPHOTO_03");
}

namespace {

// Built on first use, so a registration made during static initialization of another source file
// still finds a constructed table.
QHash<QString, WriterCreator>& builtInWriters()
{
    static QHash<QString, WriterCreator> table;
    return table;
}

WriterMaker& overrideMaker()
{
    static WriterMaker maker;
    return maker;
}

// Ownership moves only once the cast has succeeded. An object of another type stays with made and
// is destroyed on return, so a wrong type and an unknown name both give null.
template <class T>
std::unique_ptr<T> makeAs(const QString& className)
{
    std::unique_ptr<CExportListBuilder> made = MakeWriter(className);
    if (auto* typed = dynamic_cast<T*>(made.get())) {
        made.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

} // namespace

// A second registration under the same name replaces the first.
void RegisterExportWriter(const QString& className, WriterCreator creator)
{
    builtInWriters().insert(className, std::move(creator));
}

// An empty maker brings the registered table back into use.
void SetWriterMaker(WriterMaker maker) { overrideMaker() = std::move(maker); }

std::unique_ptr<CExportListBuilder> MakeWriter(const QString& className)
{
    // The override answers for every name: its null is returned as it is, without a look into the
    // table.
    if (overrideMaker())
        return overrideMaker()(className);
    const auto it = builtInWriters().constFind(className);
    if (it == builtInWriters().constEnd())
        return nullptr;
    return (*it)();
}

std::unique_ptr<CExportIndexWriter> CreateIndexWriter(int indexC)
{
    return makeAs<CExportIndexWriter>(IndexWriterClass(indexC));
}

std::unique_ptr<CExportWriter> CreateDrawingWriter(int drawingCode)
{
    return makeAs<CExportWriter>(DrawingWriterClass(drawingCode));
}

std::unique_ptr<CExportWriter> CreateMeetWriter(int indexC)
{
    return makeAs<CExportWriter>(MeetWriterClass(indexC));
}

std::unique_ptr<CExportWriter> CreatePlanWriter(int indexC)
{
    return makeAs<CExportWriter>(PlanWriterClass(indexC));
}

std::unique_ptr<CExportWriter> CreateOthrsWriter(int indexC)
{
    return makeAs<CExportWriter>(OthrsWriterClass(indexC));
}

std::unique_ptr<CExportWriter> CreateFacilityWriter(int indexC)
{
    return makeAs<CExportWriter>(FacilityWriterClass(indexC));
}

std::unique_ptr<CExportWriter> CreatePhotoWriter(int photo)
{
    return makeAs<CExportWriter>(PhotoWriterClass(photo));
}

std::unique_ptr<CExportSPECFilesBase> CreateSpecFilesBuilder()
{
    return makeAs<CExportSPECFilesBase>(kSpecFilesClass);
}

} // namespace ob
