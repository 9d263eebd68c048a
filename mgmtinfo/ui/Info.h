#pragma once
// obmgmtinfo.Info: one whole edit of a project's management information per
// Show. The project database and the edition's code databases are opened
// inside the call and closed before it returns.

#include <QString>

#include "IMgmtInfo.h"

namespace ob::mgmtinfo {

class Info : public IMgmtInfo {
public:
    Info();
    ~Info() override;

    void SetDataFile(const QString& path) override { dataFile_ = path; }
    QString DataFile() const { return dataFile_; }
    void Show(QObject* owner, qint32 cursorPos) override;

private:
    QString dataFile_;
};

} // namespace ob::mgmtinfo
