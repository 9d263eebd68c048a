#pragma once
// Which writer class serves a guideline code, and the making of it. Each
// writer class enters itself in the component's writer table with
// OB_REGISTER_EXPORT_WRITER in its own source file; a class that is not in the
// table gives no writer, and the run leaves its file out.

#include <QString>

#include <functional>
#include <memory>

#include "CExportWriter.h"

namespace ob {

QString IndexWriterClass(int indexC);
QString DrawingWriterClass(int drawingCode);
QString MeetWriterClass(int indexC);
QString PlanWriterClass(int indexC);
QString OthrsWriterClass(int indexC);
QString FacilityWriterClass(int indexC);
QString PhotoWriterClass(int photo);
inline const QString kSpecFilesClass = QStringLiteral("CExportSPECFiles");

std::unique_ptr<CExportIndexWriter> CreateIndexWriter(int indexC);
std::unique_ptr<CExportWriter> CreateDrawingWriter(int drawingCode);
std::unique_ptr<CExportWriter> CreateMeetWriter(int indexC);
std::unique_ptr<CExportWriter> CreatePlanWriter(int indexC);
std::unique_ptr<CExportWriter> CreateOthrsWriter(int indexC);
std::unique_ptr<CExportWriter> CreateFacilityWriter(int indexC);
std::unique_ptr<CExportWriter> CreatePhotoWriter(int photo);
std::unique_ptr<CExportSPECFilesBase> CreateSpecFilesBuilder();

using WriterCreator = std::function<std::unique_ptr<CExportListBuilder>()>;
void RegisterExportWriter(const QString& className, WriterCreator creator);

// Makes a writer by class name. Tests replace it to drive the run with
// scripted writers; an empty function restores the built-in table.
using WriterMaker = std::function<std::unique_ptr<CExportListBuilder>(const QString& className)>;
void SetWriterMaker(WriterMaker maker);
std::unique_ptr<CExportListBuilder> MakeWriter(const QString& className);

} // namespace ob

// In a writer's source file, at namespace scope:
//   OB_REGISTER_EXPORT_WRITER(CExportXMLMEET_03)
#define OB_REGISTER_EXPORT_WRITER(Class)                                                    \
    namespace {                                                                             \
    [[maybe_unused]] const bool obWriterRegistered_##Class = (::ob::RegisterExportWriter(   \
        QStringLiteral(#Class),                                                             \
        []() -> std::unique_ptr<::ob::CExportListBuilder> { return std::make_unique<Class>(); }), \
        true);                                                                              \
    }
