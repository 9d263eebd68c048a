#include "CCheckXML.h"

#include <QCoreApplication>

#include <future>
#include <new>

#include "check/CCheckXMLBase.h"
#include "check/CheckSwitchNames.h"
#include "RuntimeErrors.h"
#include "VbSemantics.h"
#include "basFileExist.h"
#include "basRegCtrl2.h"
#include "basRegularFile.h"
#include "check/files/CCheckSPECFiles.h"
#include "check/mdlCheckerFactory.h"
#include "rules/mdlDrawType.h"
#include "xml/XmlDoctype.h"

// The index checker's outputs beyond the frame.
#include "check/checkers/CCheckXMLINDEXC.h"

namespace ob {

CCheckXML::CCheckXML() : errorLogs_(std::make_shared<CErrorLogs>()) {}

CCheckXML::~CCheckXML() = default;

QString CCheckXML::MediaDir()
{
    if (mediaDir_.endsWith(u'/') || mediaDir_.endsWith(u'\\'))
        mediaDir_.chop(1);
    return mediaDir_;
}

bool CCheckXML::CheckXML()
{
    try {
        return run();
    } catch (const RuntimeErrorException& e) {
        ShowRuntimeError(e.error());
    } catch (const std::bad_alloc&) {
        RuntimeError error;
        error.number = errOutOfMemory;
        error.source = QStringLiteral("CCheckXML");
        ShowRuntimeError(error);
    } catch (const std::exception& e) {
        RuntimeError error;
        error.number = 51;
        error.description = QStringLiteral("データチェック中に予期しないエラーが発生しました。(%1)")
                                .arg(QString::fromLocal8Bit(e.what()));
        error.source = QStringLiteral("CCheckXML");
        ShowRuntimeError(error);
    }
    return false;
}

void CCheckXML::prepare(CCheckXMLBase& checker, const QString& path, int standardType, bool withPeriod)
{
    checker.SetFileName(path);
    if (withPeriod) {
        checker.SetIgnoreAll(false);
        checker.SetDateMin(KojiBeginDate);
        checker.SetDateMax(KojiEndDate);
    }
    checker.SetErrorLogs(errorLogs_);
    checker.SetStandardType(standardType);
    checker.SetSwitchOverlay(SwitchOverlay);
    checker.SetSourceRoot(SourceRoot);
}

bool CCheckXML::afterStep(float progress)
{
    if (Owner)
        Owner->UpdateProgress(progress);
    if (ProcessEvents)
        ProcessEvents();
    else
        QCoreApplication::processEvents();
    return !(Owner && Owner->QuestionCancel());
}

void CCheckXML::missing(int category, const QString& text)
{
    errorLogs_->Add(category, 0, 0, CErrorLog::kCustomType, text);
}

namespace {

class ProbeBeside {
public:
    explicit ProbeBeside(StandardVersion& version)
        : version_(version)
        , copy_(version)
        , probing_(std::async(std::launch::async, [this] { copy_.ProbeOtherFiles(); }))
    {
    }
    ~ProbeBeside()
    {
        probing_.wait();
        try {
            probing_.get();
        } catch (const std::bad_alloc&) {
            return; // nothing taken over: the codes of the index row stand, as for a file that cannot be read
        }
        version_.SetPhoto(copy_.Photo());
        version_.SetDrawing(copy_.Drawing());
        version_.SetSurvey(copy_.Survey());
        version_.SetBoring(copy_.Boring());
    }

private:
    StandardVersion& version_;
    StandardVersion copy_;
    std::future<void> probing_;
};

} // namespace

namespace {

// Something stands under a management file's name: the file, or a folder,
// which its checker names as such, or a name whose status cannot be read (a
// link to itself, a failing medium, no right to its folder): that one is not
// missing, and its checker's read tells why it could not be looked at.
bool underName(const QString& path)
{
    return FileExists(path) || DirectoryExists(path) || RegularFileFault(path) == FileOpenFault::Unreadable;
}

} // namespace

bool CCheckXML::run()
{
    // The stored text is used as it is; names are joined with a separator.
    const QString root = mediaDir_;
    auto join = [&root](const QString& folder, const QString& file) {
        return folder.isEmpty() ? root + u'/' + file : root + u'/' + folder + u'/' + file;
    };
    if (!standardVersion_)
        standardVersion_ = std::make_unique<StandardVersion>();
    standardVersion_->ReadIndexVersion(root);
    // A whole index file without its declaration tells no edition.
    // INDEX_EC.XML belongs to one edition alone: its name tells it, so that
    // file is the one checked (and says first that its declaration is
    // missing), not an INDEX_C.XML that is not there.
    const QString electricIndex = join(QString(), QStringLiteral("INDEX_EC.XML"));
    if (standardVersion_->IndexC() == 0 && standardVersion_->IndexD() == 0
        && !FileExists(join(QString(), QStringLiteral("INDEX_C.XML"))) && FileExists(electricIndex)) {
        const xml::DoctypeRead doctype = xml::ReadDoctype(electricIndex);
        if (doctype.wellFormed && !doctype.declared)
            standardVersion_->SetIndexC(7);
    }
    // The other files' declarations only add the codes the report shows (no
    // checker here depends on them), and a photo file can be large: they are
    // read on a copy beside the checks, and taken over on every way out.
    ProbeBeside others(*standardVersion_);
    standardVersion_->SetDrawingS(CLng(ReadSetting(QStringLiteral("Common"), QStringLiteral("DrawingSVersion"), 1).toString()));
    standardVersion_->SetDrawingF(CLng(ReadSetting(QStringLiteral("Common"), QStringLiteral("DrawingFVersion"), 1).toString()));
    const int indexC = standardVersion_->IndexC();
    const int drawingS = standardVersion_->DrawingS();
    const int drawingF = standardVersion_->DrawingF();

    auto status = [this](const QString& s1, const QString& s2) {
        if (Owner)
            Owner->UpdateStatus(s1, s2);
    };
    status(QStringLiteral("提出データチェックの準備をしています..."), QStringLiteral(" "));
    if (Owner)
        Owner->UpdateProgress(0);
    status(QStringLiteral("提出データをチェックしています..."), QStringLiteral(" "));

    const QString drawingWordS = mdlDrawType::GetDrawTypeName(drawingS, false);
    const QString drawingWordF = mdlDrawType::GetDrawTypeName(drawingF, true);

    // 1: the index file.
    if (IsCheckIndexC) {
        status(QString(), QStringLiteral("工事管理ファイルの内容をチェックしています..."));
        const QString file = indexC == 7 ? QStringLiteral("INDEX_EC.XML") : QStringLiteral("INDEX_C.XML");
        const QString path = join(QString(), file);
        if (underName(path)) {
            if (std::unique_ptr<CCheckXMLBase> checker = MakeChecker(IndexCheckerClass(indexC))) {
                prepare(*checker, path, indexC, false);
                if (!checker->Check())
                    return false;
                KojiBeginDate = checker->DateMin();
                KojiEndDate = checker->DateMax();
                if (const auto* index = dynamic_cast<const CCheckXMLINDEXC*>(checker.get()))
                    ReportKojiName = index->ReportKojiName();
            }
        } else {
            missing(1, QStringLiteral("工事管理ファイル[") + file + QStringLiteral("]は見つかりませんでした。"));
        }
    }
    if (!afterStep(5))
        return false;

    // Steps of one record file each.
    struct Step {
        bool on;
        QString folder, file, status, missingText;
        int category;
        QString className;
        int standardType;
        bool isS;
        std::shared_ptr<void>* records;
    };
    auto runStep = [&](const Step& st) -> bool {
        if (!st.on)
            return true;
        status(QString(), st.status);
        const QString path = join(st.folder, st.file);
        if (!underName(path)) {
            missing(st.category, st.missingText);
            return true;
        }
        std::unique_ptr<CCheckXMLBase> checker = MakeChecker(st.className);
        if (!checker)
            return true;
        checker->SetIsS(st.isS);
        prepare(*checker, path, st.standardType, true);
        const bool goOn = checker->Check();
        *st.records = checker->RecordCollection();
        return goOn;
    };

    // 2, 3: order drawings and their special-specification files.
    if (!runStep({IsCheckDrawS, QStringLiteral("DRAWINGS"), QStringLiteral("DRAWINGS.XML"),
                  drawingWordS + QStringLiteral("管理ファイルの内容をチェックしています..."),
                  drawingWordS + QStringLiteral("管理ファイル[DRAWINGS.XML]は見つかりませんでしたが、発注者から発注図が電子データとして提供されていない場合は必要ありません。電子データで提供されている場合は必ず作成が必要です。"),
                  2, DrawingCheckerClass(drawingS), drawingS, true, &DrawingSInfoDt}))
        return false;
    if (!afterStep(12))
        return false;
    if (IsCheckDrawS) {
        status(QString(), drawingWordS + QStringLiteral("の特記仕様書ファイルをチェックしています..."));
        CCheckSPECFiles spec;
        spec.SPECDirName = join(QStringLiteral("DRAWINGS"), QStringLiteral("SPEC"));
        spec.IgnoreAll = false;
        spec.DateMin = KojiBeginDate;
        spec.DateMax = KojiEndDate;
        spec.SetErrorLogs(errorLogs_);
        spec.SetStandardType(drawingS);
        spec.SwitchOverlay = SwitchOverlay;
        spec.SourceRoot = SourceRoot;
        if (!spec.CheckSPECFiles())
            return false;
    }
    if (!afterStep(15))
        return false;

    const Step later[] = {
        {IsCheckMeet, QStringLiteral("MEET"), QStringLiteral("MEET.XML"),
         QStringLiteral("打合せ簿管理ファイルの内容をチェックしています..."),
         QStringLiteral("打合せ簿管理ファイル[MEET.XML]は見つかりませんでした。"), 3, MeetCheckerClass(indexC), indexC,
         false, &MeetInfoDt},
        {IsCheckPlan, QStringLiteral("PLAN"), QStringLiteral("PLAN.XML"),
         QStringLiteral("施工計画書管理ファイルの内容をチェックしています..."),
         QStringLiteral("施工計画書管理ファイル[PLAN.XML]は見つかりませんでした。"), 4, PlanCheckerClass(indexC), indexC,
         false, &PlanInfoDt},
        {IsCheckDrawF, QStringLiteral("DRAWINGF"), QStringLiteral("DRAWINGF.XML"),
         drawingWordF + QStringLiteral("管理ファイルの内容をチェックしています..."),
         drawingWordF + QStringLiteral("管理ファイル[DRAWINGF.XML]は見つかりませんでした。"), 5,
         DrawingCheckerClass(drawingF), drawingF, false, &DrawingFInfoDt},
        {IsCheckOthrs, QStringLiteral("OTHRS"), QStringLiteral("OTHRS.XML"),
         QStringLiteral("その他資料管理ファイルの内容をチェックしています..."),
         QStringLiteral("その他資料管理ファイル[OTHRS.XML]は見つかりませんでした。"), 7, OthrsCheckerClass(indexC), indexC,
         false, &OthrsInfoDt},
        {IsCheckFacility && (indexC == 2 || indexC == 7), QStringLiteral("FACILITY"), QStringLiteral("FACILITY.XML"),
         QStringLiteral("設備図書管理ファイルの内容をチェックしています..."),
         QStringLiteral("設備図書管理ファイル[FACILITY.XML]は見つかりませんでした。"), 8, FacilityCheckerClass(indexC),
         indexC, false, &FacilityInfoDt},
    };
    const float progressAfter[] = {30, 40, 50, 60, 70};
    for (int i = 0; i < 5; ++i) {
        if (!runStep(later[i]))
            return false;
        if (!afterStep(progressAfter[i]))
            return false;
    }
    if (!afterStep(100))
        return false;
    status(QStringLiteral("終了処理中です..."), QStringLiteral(" "));
    return true;
}

} // namespace ob
