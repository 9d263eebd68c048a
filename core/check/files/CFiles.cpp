#include "check/files/CFiles.h"

#include <stdexcept>

namespace ob::check {

CFiles::Ptr CFiles::Add(const QString& fileName, qint32 mediaNo, qint64 fileLen)
{
    auto file = std::make_shared<CFile>();
    file->FileName = fileName;
    file->MediaNo = mediaNo;
    file->FileLen = fileLen;
    if (!items_.insert(file, fileName))
        throw std::invalid_argument("file already listed: " + fileName.toStdString());
    return file;
}

} // namespace ob::check
