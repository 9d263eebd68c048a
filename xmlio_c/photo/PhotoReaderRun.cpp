/*
 * Builds the reader class for the chosen kind, hands it the run's inputs, lets it import, and
 * copies its results back into the run before the reader goes out of scope.
 */
#include "PhotoReaderRun.h"

#include "CImportXMLPHOTO_02.h"

namespace ob::photoimport {

namespace {

template <class Reader>
void RunWith(Reader& reader, PhotoReaderRun& run)
{
    reader.Owner = run.Owner;
    reader.PhotoFile = run.PhotoFile;
    reader.Database = run.Database;
    reader.DatabaseFile = run.DatabaseFile;
    reader.FilePath = run.PhotoFile;
    reader.Document = run.Document;
    reader.ReadType = run.ReadType;
    reader.ProgressMin = run.ProgressMin;
    reader.ProgressMax = run.ProgressMax;
    run.Read = reader.ImportXML();
    run.CutString = reader.CutString;
    run.StartMediaNo = reader.StartMediaNo();
    run.EndMediaNo = reader.EndMediaNo();
    run.Files = reader.Files;
    // Messages are appended, so a run used twice keeps those of the first call.
    for (const auto& log : reader.ErrorLogs)
        run.Findings << log->ErrCustomMessage;
}

} // namespace

void RunPhotoReader(PhotoReaderKind kind, PhotoReaderRun& run)
{
    switch (kind) {
    case PhotoReaderKind::Edition02: {
        import::CImportXMLPHOTO_02 reader;
        RunWith(reader, run);
        return;
    }
    // No reader is created for these kinds, so Read and the other results keep their earlier
    // values.
    case PhotoReaderKind::Edition03:
    case PhotoReaderKind::Edition01:
        run.Supported = false;
        return;
    }
}

} // namespace ob::photoimport
