#include "DataCheck.h"

#include "PromptService.h"
#include "mdlXMLRegConvert.h"

namespace ob {

namespace {
DataCheckWindowsFactory& windowsFactory()
{
    static DataCheckWindowsFactory f;
    return f;
}
} // namespace

void SetDataCheckWindowsFactory(DataCheckWindowsFactory factory) { windowsFactory() = std::move(factory); }

std::unique_ptr<IDataCheckWindows> MakeDataCheckWindows()
{
    if (windowsFactory())
        if (std::unique_ptr<IDataCheckWindows> w = windowsFactory()())
            return w;
    return std::make_unique<IDataCheckWindows>();
}

DataCheck::DataCheck() : windows_(MakeDataCheckWindows())
{
    mdlXMLRegConvert::ConvertCheckSettings();
    IDataCheckWindows::ResultEvents relay;
    relay.jump = [this](const QString& a, const QString& b, const QString& c, const QString& d, const QString& e) {
        if (events_)
            events_->Jump(a, b, c, d, e);
    };
    relay.listHide = [this] {
        if (events_)
            events_->ListHide();
    };
    relay.listShow = [this] {
        if (events_)
            events_->ListShow();
    };
    relay.startDataCheck = [this] {
        if (events_)
            events_->StartDataCheck();
    };
    windows_->SetResultEvents(std::move(relay));
}

DataCheck::~DataCheck() { Initialize(); }

int DataCheck::CodeOf(SwitchCategory category) const
{
    switch (category) {
    case SwitchCategory::DrawingS:
        return StandardTypeDrawingS();
    case SwitchCategory::DrawingF:
        return StandardTypeDrawingF();
    case SwitchCategory::Photo:
        return StandardTypePhoto();
    default:
        return StandardTypeIndexC();
    }
}

void DataCheck::ApplyTargetFlags(CCheckXML& d, qint32 flags1)
{
    const qint32 f = flags1 == 0 ? 0x5F : flags1;
    d.IsCheckIndexC = f & 1;
    d.IsCheckDrawS = f & 2;
    d.IsCheckMeet = f & 4;
    d.IsCheckPlan = f & 8;
    d.IsCheckDrawF = f & 16;
    d.IsCheckPhoto = false;
    d.IsCheckOthrs = f & 64;
    d.IsCheckFacility = f & 128;
}

void DataCheck::Start(const QString& mediaDir, const QString&, const QString&, qint32 flags1, qint32)
{
    windows_->CloseAll();
    // The previous result is gone before anything else, so a check that ends
    // early never leaves the last one's findings on show.
    driver_.reset();
    completed_ = false;
    auto driver = std::make_unique<CCheckXML>();
    ApplyTargetFlags(*driver, flags1);

    // The guideline settings of every conforming category, in memory only: the
    // user's own switches stay in the settings file whatever happens to the run.
    overlay_ = CheckSwitchOverlay();
    std::vector<SwitchCategory> conforming;
    for (SwitchCategory c : kSwitchCategories) {
        if (!checkset::Conforms(c))
            continue;
        conforming.push_back(c);
        overlay_.ApplyGuidelineDefaults(c, CodeOf(c), 3);
    }

    driver->Owner = this;
    driver->SetMediaDir(mediaDir);
    driver->XMLFileOnly = true;
    driver->ReportKojiName.clear();
    driver->SwitchOverlay = &overlay_;
    driver->SourceRoot = sourceFolder_;
    sourceFolder_.clear();
    completed_ = driver->CheckXML();
    driver->Owner = nullptr;
    driver->SwitchOverlay = nullptr;

    // What the rule dialogs show afterwards is what the checkers used.
    for (SwitchCategory c : conforming)
        checkset::EnsureListValues(c, CodeOf(c));
    driver_ = std::move(driver);
}

qint32 DataCheck::ShowCheckSetting(QObject* modelessOwner)
{
    IDataCheckWindows::Codes codes;
    codes.indexC = StandardTypeIndexC();
    codes.photo = StandardTypePhoto();
    codes.drawingS = StandardTypeDrawingS();
    codes.drawingF = StandardTypeDrawingF();
    windows_->ShowCheckSetting(modelessOwner, codes, [this](qint32& i, qint32& s, qint32& f, qint32& p) {
        if (events_)
            events_->SelectStandard(i, s, f, p);
    });
    return 0;
}

qint32 DataCheck::ShowCheckList(QObject* modelessOwner, const QString&, const QString&, qint32, qint32)
{
    if (!driver_) {
        if (MsgBox(QStringLiteral("まだデータチェックが行われていません。データチェックを開始しますか?"),
                   vbYesNo | vbInformation, QStringLiteral("データチェック"))
                == vbYes
            && events_)
            events_->StartDataCheck();
        return 0;
    }
    if (!modelessOwner) {
        MsgBox(QStringLiteral("オーナーフォームが指定されていません。"), vbOKOnly | vbExclamation, QString());
        return 0;
    }
    if (!windows_->IsForm(modelessOwner)) {
        MsgBox(QStringLiteral("オーナーフォームの型が違います。"), vbOKOnly | vbExclamation, QString());
        return 0;
    }
    return windows_->ShowResult(modelessOwner, *driver_) ? -1 : 0;
}

void DataCheck::HideCheckList() { windows_->HideResult(); }

void DataCheck::Initialize()
{
    windows_->CloseAll();
    driver_.reset();
    imageProbe_ = ImageHeaderReader();
}

IImageProbe* DataCheck::ldLoad() { return &imageProbe_; }

qint32 DataCheck::ErrorLogsCount() const { return driver_ ? driver_->ErrorLogs()->Count() : 0; }

void DataCheck::UpdateProgress(float percentage)
{
    if (events_)
        events_->UpdateProgress(percentage);
}

void DataCheck::UpdateStatus(const QString& status1, const QString& status2)
{
    if (events_)
        events_->UpdateStatus(status1, status2);
}

bool DataCheck::askCancel()
{
    bool cancel = false;
    if (events_)
        events_->QuestionCancel(cancel);
    return cancel;
}

} // namespace ob
