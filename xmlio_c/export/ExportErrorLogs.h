#pragma once
// Findings of an export run: the finding record and its ordered collection.
// The run and its writers record only custom findings (type 99) with tag,
// sub-tag and item 0; the wizard lists them and the check wrapper drops them.

#include <QString>

#include <memory>
#include <vector>

namespace ob {

constexpr int kCustomFinding = 99;

struct CErrorLog {
    int ErrTagID = 0;
    int ErrSubTagID = 0;
    int ErrInfoID = 0;
    int ErrSubInfoID = 0;
    int ErrType = 0;
    QString ErrCustomMessage;
    QString ErrMessage;
};

class CErrorLogs {
public:
    std::shared_ptr<CErrorLog> Add(int tagId, int subTagId, int infoId, int type,
                                   const QString& customMessage)
    {
        auto log = std::make_shared<CErrorLog>();
        log->ErrTagID = tagId;
        log->ErrSubTagID = subTagId;
        log->ErrInfoID = infoId;
        log->ErrType = type;
        log->ErrCustomMessage = customMessage;
        items_.push_back(log);
        return log;
    }
    int Count() const { return static_cast<int>(items_.size()); }
    // 1-based position.
    CErrorLog& Item(int index) const { return *items_.at(static_cast<size_t>(index - 1)); }
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::shared_ptr<CErrorLog>> items_;
};

} // namespace ob
