#pragma once
// The checking program's own checker table: its checkers are its own classes
// (some share a name with the data check's, in another namespace), entered
// with OB_REGISTER_VERIFY_CHECKER in their source files. A class not in the
// table gives no checker: the driver then finds the file but checks nothing.

#include <QString>

#include <functional>
#include <memory>

#include "check/CCheckXMLBase.h"
#include "check/ICheckOwner.h"

namespace ob::media {
class ILocateOwner;
}

namespace ob::verify {

// What the driver hands a checker of this program beyond the frame's members.
class IStandaloneChecker {
public:
    virtual ~IStandaloneChecker() = default;
    virtual void SetIsELCxml(bool) {}
    virtual void SetXMLFileOnly(bool) {}
    // Who answers a Cancel in the disc questions for the files the
    // management file names (the run's owner); null: Cancel ends the search.
    void SetLocateOwner(media::ILocateOwner* owner) { locateOwner_ = owner; }
    media::ILocateOwner* LocateOwner() const { return locateOwner_; }
    // The share of the run's bar this checker's file has: the bar stood at
    // from when it began, and the driver shows to once it is done. A checker
    // that moves the bar itself stays inside, so that it never goes back.
    void SetProgressSpan(float from, float to)
    {
        progressFrom_ = from;
        progressTo_ = to;
    }
    float ProgressFrom() const { return progressFrom_; }
    float ProgressTo() const { return progressTo_; }

private:
    media::ILocateOwner* locateOwner_ = nullptr;
    float progressFrom_ = 0;
    float progressTo_ = 100;
};

using VerifyCheckerCreator = std::function<std::unique_ptr<CCheckXMLBase>()>;
// An empty creator takes the class out of the table again.
void RegisterVerifyChecker(const QString& className, VerifyCheckerCreator creator);
std::unique_ptr<CCheckXMLBase> MakeVerifyChecker(const QString& className);

} // namespace ob::verify

#define OB_REGISTER_VERIFY_CHECKER(Class)                                                              \
    namespace {                                                                                        \
    [[maybe_unused]] const bool obVerifyCheckerRegistered_##Class = (::ob::verify::RegisterVerifyChecker( \
        QStringLiteral(#Class),                                                                        \
        []() -> std::unique_ptr<::ob::CCheckXMLBase> { return std::make_unique<Class>(); }),          \
        true);                                                                                         \
    }
