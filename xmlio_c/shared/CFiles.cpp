/*
 * Keeps the file entries in list order in a vector and, beside it, a hash of name-and-medium keys
 * that lets HasKey answer without a scan; Add fills both and Clear empties both.
 */
#include "CFiles.h"

#include <QStringBuilder>

#include <algorithm>

namespace ob {

QString CFiles::Key(const QString& fileName, qint32 mediaNo)
{
    return fileName % u'#' % QString::number(mediaNo);
}

bool CFiles::HasKey(const QString& fileName, qint32 mediaNo) const
{
    return keys_.contains(Key(fileName, mediaNo));
}

std::shared_ptr<CFile> CFiles::Add(const QString& fileName, qint32 mediaNo, qint64 fileLen,
                                   qint32 serialNo, const QString& srcFileName, qint32 category,
                                   int beforeId)
{
    auto file = std::make_shared<CFile>();
    file->FileName = fileName;
    file->MediaNo = mediaNo;
    file->FileLen = fileLen;
    file->SerialNo = serialNo;
    file->SrcFileName = srcFileName;
    file->Category = category;

    // An entry with an empty name is listed but gets no key, so HasKey cannot find it.
    if (!fileName.isEmpty())
        keys_.insert(Key(fileName, mediaNo), 1);

    // With 3 entries, beforeId 1 inserts at the front, while 0, a negative number or 4 appends.
    if (beforeId > 0 && beforeId <= Count())
        items_.insert(items_.begin() + (beforeId - 1), file);
    else
        items_.push_back(file);
    return file;
}

void CFiles::Reserve(int n)
{
    // A negative n would become a huge size_t, so it is raised to 0.
    items_.reserve(std::size_t(std::max(n, 0)));
    keys_.reserve(std::max(n, 0));
}

void CFiles::Clear()
{
    items_.clear();
    keys_.clear();
}

} // namespace ob
