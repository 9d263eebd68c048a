#pragma once
// Running the photo management file reader of one edition. The readers share
// one class interface (members set before ImportXML, media range, files and
// findings read after it); a run is described once here and handed to the
// reader of the kind chosen.

#include <QString>
#include <QStringList>

#include "CFiles.h"
#include "CImportPHOTOXML.h"
#include "sql/Sqlite.h"
#include "xml/XmlDom.h"

namespace ob::photoimport {

struct PhotoReaderRun {
    // In.
    IImportOwner* Owner = nullptr;
    QString PhotoFile;            // PHOTO.XML on its medium
    const xml::Document* Document = nullptr;
    sql::Database* Database = nullptr; // photo.dt of the run (index.dt attached)
    QString DatabaseFile;         // its folder receives PHOTO/PIC and PHOTO/DRA
    qint32 ReadType = kReadReplace;
    float ProgressMin = 10;
    float ProgressMax = 40;
    // Out.
    bool Read = false;            // the reader's ImportXML answered True
    bool Supported = true;        // a reader of the kind is built in
    bool CutString = false;
    qint32 StartMediaNo = 0;
    qint32 EndMediaNo = 0;
    CFiles Files;
    QStringList Findings;
};

// Runs the reader of kind on run.
void RunPhotoReader(PhotoReaderKind kind, PhotoReaderRun& run);

} // namespace ob::photoimport
