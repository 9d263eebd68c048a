#pragma once
// What the photo wizard's window tests share: the wizard widget helpers,
// a search for a shown text and a played fixed disk.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include "ExportDisk.h"
#include "WizardWidgets.h"

namespace ob::phototest {

using test::child;
using test::click;
using test::shoot;

template <typename T>
bool hasText(QWidget& w, const QString& text)
{
    for (T* widget : w.findChildren<T*>()) {
        if (widget->text() == text)
            return true;
    }
    return false;
}

// Every destination is a fixed disk with room to spare.
class FixedDisk : public LocalExportDisk {
public:
    int DriveType(const QString&) override { return kDriveFixed; }
    qint64 FreeBytes(const QString&) override { return qint64(1) << 40; }
    bool IsReady(const QString&) override { return true; }
};

} // namespace ob::phototest
