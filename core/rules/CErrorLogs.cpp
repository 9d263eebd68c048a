#include "rules/CErrorLogs.h"

#include "rules/basXMLString.h"

namespace ob {

int categoryOfTag(int tag)
{
    if (tag >= 1 && tag <= 8)
        return tag;
    struct Range {
        int first, last, category;
    };
    static constexpr Range kGroups[] = {
        {9, 17, fcIndex},  {18, 21, fcDrawingS}, {22, 24, fcMeet},  {25, 27, fcPlan},
        {28, 31, fcDrawingF}, {32, 35, fcPhoto}, {37, 40, fcOthrs}, {41, 43, fcFacility},
    };
    for (const auto& r : kGroups)
        if (tag >= r.first && tag <= r.last)
            return r.category;
    return 0;
}

CErrorLogs::Ptr CErrorLogs::Add(int errTagId, int errSubTagId, int errInfoId, int errType,
                                const QString& errCustomMessage)
{
    auto log = std::make_shared<CErrorLog>();
    log->ErrTagID = errTagId;
    log->ErrSubTagID = errSubTagId;
    log->ErrInfoID = errInfoId;
    log->ErrType = errType;
    log->ErrCustomMessage = errCustomMessage;
    items_.push_back(log);
    return log;
}

CErrorLogs::Ptr CErrorLogs::Item(int index) const
{
    if (index < 1 || index > Count())
        throw std::out_of_range("CErrorLogs::Item: index out of range");
    return items_[std::size_t(index - 1)];
}

void CErrorLogs::Remove(int index)
{
    if (index < 1 || index > Count())
        throw std::out_of_range("CErrorLogs::Remove: index out of range");
    items_.erase(items_.begin() + (index - 1));
}

void CErrorLogs::AddErrorFlags(int errTagId, int errSubTagId, int errInfoId, int flags)
{
    quint32 left = quint32(flags);
    for (int bit = 0; bit <= 23 && left != 0; ++bit) {
        const quint32 value = 1u << bit;
        if (!(left & value))
            continue;
        auto log = Add(errTagId, errSubTagId, errInfoId, int(value), QString());
        log->ErrMessage = basXMLString::GetErrorMessage(int(value));
        left &= ~value;
    }
}

} // namespace ob
