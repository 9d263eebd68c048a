// Files of a made-up medium, written the way the engine tests lay them out.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "Cp932.h"

namespace mediumtest {

// Writes bytes to path, making its folders.
inline void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A management file as a medium carries it: Shift_JIS with its declaration.
inline void writeXml(const QString& path, const QString& xml)
{
    write(path, ob::Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n") + xml));
}

} // namespace mediumtest
