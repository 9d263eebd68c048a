#pragma once
// The picture reader of the photo checks: size and format through
// QImageReader, without decoding the picture.

#include <QSize>

#include "check/files/IImageProbe.h"

namespace ob {

class QtImageProbe : public IImageProbe {
public:
    bool Load(const QString& path) override;
    bool HasImage() const override { return size_.isValid(); }
    double ScaleWidth() const override { return size_.width(); }
    double ScaleHeight() const override { return size_.height(); }
    int FormatCode() const override { return format_; }

    // The format code of a QImageReader format name; 0 for one without.
    static int CodeOfFormat(const QByteArray& format);

private:
    QSize size_;
    int format_ = 0;
};

} // namespace ob
