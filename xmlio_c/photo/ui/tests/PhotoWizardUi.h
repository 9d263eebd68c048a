#pragma once
// What the photo wizard's window tests share: finding its widgets by name,
// pressing its buttons, its screenshots and a played fixed disk.

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "ExportDisk.h"

namespace ob::phototest {

template <typename T>
T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline void click(QWidget& w, const char* name) { child<QPushButton>(w, name)->click(); }

template <typename T>
bool hasText(QWidget& w, const QString& text)
{
    for (T* widget : w.findChildren<T*>()) {
        if (widget->text() == text)
            return true;
    }
    return false;
}

// Saved only when OB_SCREENSHOT_DIR names a folder, for a look by eye.
inline void shoot(QWidget& w, const QString& name)
{
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("OB_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every destination is a fixed disk with room to spare.
class FixedDisk : public LocalExportDisk {
public:
    int DriveType(const QString&) override { return kDriveFixed; }
    qint64 FreeBytes(const QString&) override { return qint64(1) << 40; }
    bool IsReady(const QString&) override { return true; }
};

} // namespace ob::phototest
