#pragma once
// What the two editions of the index checker share: the construction period,
// the media count, the construction name, the fixed folder names and the
// boundary order.

#include "check/CCheckXMLBase.h"
#include "check/CheckSettingsStore.h"
#include "check/CheckSwitchNames.h"

namespace ob {

class CCheckXMLINDEXC : public CCheckXMLBase {
public:
    Shape shape() const override { return Shape::Index; }
    int CategoryCode() const override { return 1; }
    int MediaMax() const { return mediaMax_; }
    // The construction name for the report: the text of 工事名称, or
    // "(工事名称なし)"; empty when the file has no 工事件名等.
    QString ReportKojiName() const { return reportKojiName_; }

protected:
    QString rootName() const override { return QStringLiteral("constdata"); }
    bool contentsOn() const override { return contents_; }

    void loadSwitches(bool newer, const char* contentsName);
    bool on(const char* name) const { return switches_.On(name); }
    bool anyOn(std::initializer_list<const char*> names) const;

    // A folder name: the value test, then its fixed value.
    void judgeFolder(const Group& g, const QString& name, int itemNo, bool required, const QString& fixed);
    // 工期開始日 / 工期終了日: shape, value and the period they set.
    void judgeDate(const Group& g, const QString& name, int itemNo, bool isStart);
    void judgePeriodOrder(int startItemNo);
    void takeKojiName(const Group& g);
    void takeMediaCount(const Group& g);
    // East below west, north below south; skip99: the newer edition's "unknown".
    void judgeBoundary(const Group& g, int westItem, int eastItem, int northItem, int southItem, bool skip99);

    CheckSwitches switches_;
    bool contents_ = true;
    int mediaMax_ = 99999999;
    QString reportKojiName_;
};

} // namespace ob
