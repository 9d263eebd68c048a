#pragma once
// Golden findings: a small management file in UTF-8 with the findings a check
// must give, case by case. A fixture file holds a header (the checker or the
// driver, the guideline code, the file's place, rule switches), the XML text
// and any number of cases; a case may change switches and replace parts of the
// text, and lists its findings as TAB-separated lines
//   ErrTagID  ErrSubTagID  ErrInfoID  ErrSubInfoID  ErrType  message
// and the values it must leave ("expect: DateMin=20040601"). The text is
// written as CP932 into a temporary deliverable; "{{file:MEET/ORG/a.pdf}}" in
// it creates that file in the temporary project folder and stands for its
// source-path comment, and a finding's text names that folder {project}.
// "datemin: 20040401" and "datemax: …" give a checker its construction period.
//
//   checker: CCheckXMLINDEXC_03
//   code: 6
//   file: INDEX_C.XML
//   set: INDEX_C03/ICKojiDate=0        (under xmlchk; "set: ICDataCheck=0" for xmlchk itself;
//                                       "section: obverify" puts the sets there instead)
//   === xml
//   <?xml version="1.0" encoding="Shift_JIS"?> ...
//   === case: reversed period
//   replace: 2004-06-01 => 2004-07-01
//   findings:
//   11	11	27	0	99	工期開始日が工期終了日より後になっています。

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "check/ICheckOwner.h"

namespace ob {
class CErrorLogs;
class CCheckXMLBase;
}

namespace ob::golden {
using ob::ICheckOwner;
}

namespace ob::golden {

struct Case {
    QString name;
    QStringList sets;                        // "INDEX_C03/ICKojiDate=0"
    QList<QPair<QString, QString>> replaces; // applied to the fixture's text in order
    QStringList findings;                    // expected lines
    QMap<QString, QString> expect;           // expected values
    QMap<QString, QString> with;             // header values of this case ("with: code=3";
                                             // "with: write=no" leaves the file out)
};

struct Fixture {
    QString path;
    QMap<QString, QString> header; // checker, code, file, …
    QStringList sets;
    QString xml;
    QList<Case> cases;
};

// An owner that records progress and status and, as the checking program's
// wizard does, asks its cancel question only after Cancel was pressed: the
// answers come from a queue (No when it is empty).
class ScriptedCheckOwner : public ICheckOwner {
public:
    void UpdateProgress(float percentage) override { progress << percentage; }
    void UpdateStatus(const QString& status1, const QString& status2) override { statuses << QStringList{status1, status2}; }
    bool Canceled() const override { return canceled; }
    void SetCanceled(bool value) override;

    QList<float> progress;
    QList<QStringList> statuses;
    QList<bool> cancelAnswers; // one per question after the first Cancel press
    int questions = 0;
    int cancelPresses = 0;
    bool canceled = false;

protected:
    bool askCancel() override;
};

// What one case produced.
struct Outcome {
    QStringList findings;
    QMap<QString, QString> values;
};

// Runs one case: the deliverable root holds the written file, project the
// folder its source-path comments may name.
using Runner = std::function<Outcome(const Fixture&, const Case&, const QString& deliverableRoot,
                                     const QString& projectFolder)>;

Fixture LoadFixture(const QString& path);
QString FindingLine(int tag, int subTag, int info, int subInfo, int type, const QString& message);
QStringList FindingLines(const CErrorLogs& logs);

// The checker of the header's class, run on the case (DateMin, DateMax and
// StandardTypeName among the values; extra adds values of its own class).
Runner CheckerRunner(std::function<void(const CCheckXMLBase&, QMap<QString, QString>&)> extra = {});

// Every case of the fixture: an empty text when all match, else what differs.
QString RunFixture(const QString& path, const Runner& runner);

} // namespace ob::golden
