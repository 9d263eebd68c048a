#pragma once
// Keeps the per-user settings file from being written while the object
// lives: the file is moved aside and a folder stands under its name, which
// no permission (not even root's) lets a file be saved over. The file comes
// back when the object goes.

#include <QDir>
#include <QFile>
#include <QString>

#include "basRegCtrl2.h"

namespace ob::test {

class SettingsBlocked {
public:
    SettingsBlocked()
        : path_(SettingsFilePath())
        , aside_(path_ + QStringLiteral(".aside"))
    {
        QFile::remove(aside_);
        had_ = QFile::rename(path_, aside_);
        blocked_ = QDir().mkpath(path_);
    }
    ~SettingsBlocked()
    {
        QDir(path_).removeRecursively();
        if (had_)
            QFile::rename(aside_, path_);
    }
    SettingsBlocked(const SettingsBlocked&) = delete;
    SettingsBlocked& operator=(const SettingsBlocked&) = delete;

    bool blocked() const { return blocked_; }

private:
    QString path_, aside_;
    bool had_ = false;
    bool blocked_ = false;
};

} // namespace ob::test
