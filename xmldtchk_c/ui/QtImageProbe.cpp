#include "QtImageProbe.h"

#include <QImageReader>

namespace ob {

int QtImageProbe::CodeOfFormat(const QByteArray& format)
{
    static const QHash<QByteArray, int> codes = {
        {"jpeg", 10}, {"jpg", 10}, {"tiff", 3}, {"tif", 3}, {"bmp", 6}, {"png", 75},
        {"gif", 2},   {"ico", 91}, {"cur", 92},
    };
    return codes.value(format.toLower(), 0);
}

bool QtImageProbe::Load(const QString& path)
{
    size_ = QSize();
    format_ = 0;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return false;
    size_ = size;
    format_ = CodeOfFormat(reader.format());
    return true;
}

} // namespace ob
