#include "DeskRegisterHost.h"

#include "master/MasterDatabase.h"
#include "master/SoftInfo.h"
#include "mdlDBAccess.h"
#include "text/TextRules.h"
#include "text/mdlStringConv.h"

namespace ob {

sql::Database* DeskRegisterHost::ProjectDatabase()
{
    return mdlDBAccess::ProjectDatabase();
}

QString DeskRegisterHost::ProjectFolder()
{
    return mdlDBAccess::ProjectFolder();
}

int DeskRegisterHost::StandardTypeIndexC()
{
    return mdlDBAccess::StandardTypeIndexC();
}

int DeskRegisterHost::StandardTypeDrawingS()
{
    return mdlDBAccess::StandardTypeDrawingS();
}

int DeskRegisterHost::StandardTypeDrawingF()
{
    return mdlDBAccess::StandardTypeDrawingF();
}

QString DeskRegisterHost::ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force)
{
    // No stored value holds a control character: the converter keeps some,
    // and all of them when the conversion is switched off, whatever a paste
    // or an editor window brought. A value of lines is split before.
    return TextRules::withoutControlCharacters(mdlStringConv::ConvertInput(text, mode, maxLength, flags, force));
}

QString DeskRegisterHost::LastConversionDescription()
{
    return mdlStringConv::LastConversionDescription();
}

void DeskRegisterHost::SetStrConvMessagePending(bool pending)
{
    mdlStringConv::SetStrConvMessagePending(pending);
}

QString DeskRegisterHost::GetHistoryList(int code, const QString& sep)
{
    return ob::GetHistoryList(code, sep);
}

bool DeskRegisterHost::AddHistoryItem(int code, const QString& value)
{
    return ob::AddHistoryItem(code, value);
}

QString DeskRegisterHost::SoftwareTextForFile(const QString& path)
{
    return ob::SoftwareTextForFile(path, stMaker | stName | stVersion);
}

bool DeskRegisterHost::EditOrgFileInfo(OrgFileInfoRequest& request)
{
    return orgFileInfoDialog_ && orgFileInfoDialog_(request);
}

void DeskRegisterHost::SetDBWatchEnabled(bool enabled)
{
    if (dbWatchSwitch_)
        dbWatchSwitch_(enabled);
}

IRegisterHost& DefaultRegisterHost()
{
    static DeskRegisterHost host;
    return host;
}

} // namespace ob
