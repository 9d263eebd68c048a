#pragma once
// The registers' host in the main program: the open project of the database
// layer, the process text converter and the master database's histories.

#include "RegisterHost.h"

#include <functional>

namespace ob {

class DeskRegisterHost : public IRegisterHost {
public:
    sql::Database* ProjectDatabase() override;
    QString ProjectFolder() override;
    int StandardTypeIndexC() override;
    int StandardTypeDrawingS() override;
    int StandardTypeDrawingF() override;

    QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force) override;
    QString LastConversionDescription() override;
    void SetStrConvMessagePending(bool pending) override;

    QString GetHistoryList(int code, const QString& sep) override;
    bool AddHistoryItem(int code, const QString& value) override;

    QString SoftwareTextForFile(const QString& path) override;

    // The window layer installs its dialog and its database watch here.
    using OrgFileInfoDialog = std::function<bool(OrgFileInfoRequest&)>;
    void SetOrgFileInfoDialog(OrgFileInfoDialog dialog) { orgFileInfoDialog_ = std::move(dialog); }
    using DBWatchSwitch = std::function<void(bool)>;
    void SetDBWatchSwitch(DBWatchSwitch sw) { dbWatchSwitch_ = std::move(sw); }
    bool EditOrgFileInfo(OrgFileInfoRequest& request) override;
    void SetDBWatchEnabled(bool enabled) override;

private:
    OrgFileInfoDialog orgFileInfoDialog_;
    DBWatchSwitch dbWatchSwitch_;
};

// The one host of the process, for the main window's registers.
IRegisterHost& DefaultRegisterHost();

} // namespace ob
