#pragma once
// The guideline codes an export works with, read from the project.

#include <QString>

namespace ob {

// The project's GuidelineSettings: eight signed 32-bit codes.
struct GuidelineCodes {
    qint32 IndexC = 0;
    qint32 IndexD = 0;
    qint32 Photo = 0;
    qint32 Drawing = 0;
    qint32 DrawingS = 0;
    qint32 DrawingF = 0;
    qint32 Survey = 0;
    qint32 Boring = 0;
};

// Reads the record of index.dt in folder read-only; all codes 0 when the file
// or the record is missing.
GuidelineCodes ReadGuidelineCodes(const QString& folder);
// The record's 32 bytes (little-endian codes); shorter data leaves zeros.
GuidelineCodes GuidelineCodesFromBytes(const QByteArray& bytes);

} // namespace ob
