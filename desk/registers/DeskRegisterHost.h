#pragma once
// The registers' host in the main program: the open project of the database
// layer, the process text converter and the master database's histories.

#include "RegisterHost.h"

namespace ob {

class DeskRegisterHost : public IRegisterHost {
public:
    sql::Database* ProjectDatabase() override;
    QString ProjectFolder() override;
    int StandardTypeIndexC() override;

    QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force) override;
    QString LastConversionDescription() override;
    void SetStrConvMessagePending(bool pending) override;

    QString GetHistoryList(int code, const QString& sep) override;
    bool AddHistoryItem(int code, const QString& value) override;
};

// The one host of the process, for the main window's registers.
IRegisterHost& DefaultRegisterHost();

} // namespace ob
