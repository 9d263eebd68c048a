#pragma once
// A photo import test with a trash of its own to look into, and the
// project's pictures as its rows name them.

#include "PhotoImportTestSupport.h"

#include <QFileInfo>

namespace ob::test {

class PhotoImportWithTrashTest : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedData);
        PhotoImportTest::TearDown();
    }

    // Each row's picture name with the bytes of the file it names ("-" where
    // the project has none).
    static QStringList Photos(const QString& project)
    {
        QStringList out;
        for (const QString& name : Rows(project + QStringLiteral("/photo.dt"),
                                        QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID"))) {
            const QString path = project + QStringLiteral("/PHOTO/PIC/") + name;
            out << name + QLatin1Char('=') + (QFileInfo::exists(path) ? QString::fromUtf8(Read(path)) : QStringLiteral("-"));
        }
        return out;
    }

private:
    QByteArray savedData;
};

} // namespace ob::test
