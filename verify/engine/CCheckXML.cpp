#include "CCheckXML.h"

#include <QCoreApplication>

#include "RuntimeErrors.h"
#include "VerifyCheckers.h"
#include "media/LocateMediaFile.h"
#include "xml/XmlPeek.h"

namespace ob::verify {

namespace {

// The wizard answers the medium question's Cancel through its own Cancel
// button and cancel question; a yes there is the run's stop, kept by the
// owner like every other.
class OwnerCancel : public media::ILocateOwner {
public:
    explicit OwnerCancel(ICheckOwner* owner) : owner_(owner) {}
    void PressCancel() override { owner_->SetCanceled(true); }
    bool QuestionCancel() override { return owner_->QuestionCancel(); }

private:
    ICheckOwner* owner_;
};

} // namespace

const std::array<MediaFileInfo, 8>& MediaFiles()
{
    static const std::array<MediaFileInfo, 8> files = {{
        {MediaFile::IndexC, u"", u"INDEX_C.XML", u"工事管理ファイル[", 1, u"工事管理ファイルの内容をチェックしています...", 5},
        {MediaFile::DrawingS, u"DRAWINGS", u"DRAWINGS.XML", u"発注図面管理ファイル[", 2,
         u"発注図面管理ファイルの内容をチェックしています...", 15},
        {MediaFile::Meet, u"MEET", u"MEET.XML", u"打合せ簿管理ファイル[", 3, u"打合せ簿管理ファイルの内容をチェックしています...",
         30},
        {MediaFile::Plan, u"PLAN", u"PLAN.XML", u"施工計画書管理ファイル[", 4,
         u"施工計画書管理ファイルの内容をチェックしています...", 40},
        {MediaFile::DrawingF, u"DRAWINGF", u"DRAWINGF.XML", u"完成図面管理ファイル[", 5,
         u"完成図面管理ファイルの内容をチェックしています...", 50},
        {MediaFile::Othrs, u"OTHRS", u"OTHRS.XML", u"その他資料管理ファイル[", 7,
         u"その他資料管理ファイルの内容をチェックしています...", 60},
        {MediaFile::Facility, u"FACILITY", u"FACILITY.XML", u"設備図書管理ファイル[", 35,
         u"設備図書管理ファイルの内容をチェックしています...", 70},
        {MediaFile::Photo, u"PHOTO", u"PHOTO.XML", u"写真属性情報ファイル[", 6, u"写真属性情報ファイルの内容をチェックしています...",
         100},
    }};
    return files;
}

float CCheckXML::progressBefore(const MediaFileInfo& info)
{
    // The shares follow the files' order: a file's begins where the one
    // before it ends.
    float before = 0;
    for (const MediaFileInfo& f : MediaFiles()) {
        if (f.file == info.file)
            return before;
        before = f.progressAfter;
    }
    return before;
}

CCheckXML::CCheckXML() : errorLogs_(std::make_shared<CErrorLogs>()) {}

QString CCheckXML::MediaDir() const
{
    if (mediaDir_.size() > 1 && (mediaDir_.endsWith(u'/') || mediaDir_.endsWith(u'\\')))
        return mediaDir_.chopped(1);
    return mediaDir_;
}

std::shared_ptr<void> CCheckXML::Records(MediaFile file) const
{
    const auto it = records_.find(file);
    return it == records_.end() ? nullptr : it->second;
}

QString CCheckXML::fileNameOf(const MediaFileInfo& info) const
{
    if (info.file == MediaFile::IndexC && IsELCxml)
        return QStringLiteral("INDEX_EC.XML");
    return QString::fromUtf16(info.name);
}

QString CCheckXML::GetDTDVersionString(const QString& xmlFile)
{
    // Read up to the root's start tag and no further: the checker reads the
    // file whole, once.
    return xml::ReadRootAttribute(xmlFile, QStringLiteral("DTD_version"));
}

QString CCheckXML::CheckerClassFor(MediaFile file, const QString& dtdVersion)
{
    switch (file) {
    case MediaFile::IndexC: return QStringLiteral("CCheckXMLINDEXC_03");
    case MediaFile::DrawingS:
    case MediaFile::DrawingF:
        return dtdVersion == u"03" ? QStringLiteral("CCheckXMLDRAWING_03") : QStringLiteral("CCheckXMLDrawing");
    case MediaFile::Meet: return QStringLiteral("CCheckXMLMEET_03");
    case MediaFile::Plan: return QStringLiteral("CCheckXMLPLAN_03");
    case MediaFile::Othrs: return QStringLiteral("CCheckXMLOTHRS_03");
    case MediaFile::Facility: return QStringLiteral("CCheckXMLFACILITY_03");
    case MediaFile::Photo:
        if (dtdVersion == u"03")
            return QStringLiteral("CCheckXMLPhoto3");
        return dtdVersion == u"02" ? QStringLiteral("CCheckXMLPhoto2") : QStringLiteral("CCheckXMLPhoto1");
    }
    return {};
}

CCheckXML::Step CCheckXML::checkFile(const MediaFileInfo& info)
{
    const QString name = fileNameOf(info);
    const QString folder = QString::fromUtf16(info.folder);
    QString path = MediaDir() + u'/' + (folder.isEmpty() ? name : folder + u'/' + name);
    const QString label = QString::fromUtf16(info.label);

    // Only the index file's question goes through the owner's cancel question;
    // for the others Cancel ends the search at once. The questions the
    // checkers ask for the files a management file names all do, so that
    // a Cancel there is confirmed like every other in the wizard.
    OwnerCancel ownerCancel(owner_);
    media::ILocateOwner* locateOwner = info.file == MediaFile::IndexC && owner_ ? &ownerCancel : nullptr;
    // A name that stands there but whose status cannot be read (a failing
    // medium, no right to its folder) is not missing: no other disc is asked
    // for, and its checker's read tells why it could not be looked at.
    int unlooked = 0;
    switch (media::LocateMediaFile(path, locateOwner, false, MediaDir(), &unlooked)) {
    case media::kLocateFound:
    case media::kLocateUnreadable: break;
    case media::kLocateCancelled: {
        const QString message = label + name + QStringLiteral("]が見つかりません。チェックを中止しました。");
        errorLogs_->Add(info.category, 0, 0, CErrorLog::kCustomType, message);
        if (!userStopped())
            stopReason_ = message;
        return Step::Stop;
    }
    default:
        errorLogs_->Add(info.category, 0, 0, CErrorLog::kCustomType,
                        label + name
                            + (info.file == MediaFile::DrawingS
                                   ? QStringLiteral("]は見つかりませんでしたが、発注者から発注図が電子データとして提供されていない場合は必要ありません。"
                                                    "電子データで提供されている場合は必ず作成が必要です。")
                                   : QStringLiteral("]は見つかりませんでした。")));
        return Step::Next;
    }

    const bool several = info.file == MediaFile::DrawingS || info.file == MediaFile::DrawingF
                         || info.file == MediaFile::Photo;
    std::unique_ptr<CCheckXMLBase> checker =
        MakeVerifyChecker(CheckerClassFor(info.file, several ? GetDTDVersionString(path) : QString()));
    if (!checker)
        return Step::Next; // found; its checker is not part of this program yet
    if (auto* standalone = dynamic_cast<IStandaloneChecker*>(checker.get())) {
        standalone->SetIsELCxml(IsELCxml);
        standalone->SetProgressSpan(progressBefore(info), info.progressAfter);
        if (owner_)
            standalone->SetLocateOwner(&ownerCancel);
        standalone->SetXMLFileOnly(XMLFileOnly);
    }
    // Every checker passes the owner's check points in its long loops.
    checker->SetOwner(owner_);
    checker->SetIsS(info.file == MediaFile::DrawingS);
    checker->SetFileName(path);
    checker->SetErrorLogs(errorLogs_);
    checker->SetSwitchOverlay(overlay_);
    checker->SetIgnoreAll(false);
    if (info.file != MediaFile::IndexC) {
        // A bound never read stays open: the frame's own start values.
        if (KojiBeginDate != 0)
            checker->SetDateMin(KojiBeginDate);
        if (KojiEndDate != 0)
            checker->SetDateMax(KojiEndDate);
    }
    const int before = errorLogs_->Count();
    const bool checked = checker->Check();
    // What was read stays for the result window, however the check ended.
    if (std::shared_ptr<void> records = checker->RecordCollection())
        records_[info.file] = std::move(records);
    // A Cancel confirmed at a disc question or at a check point of the
    // checker ends the run as the user's stop; what was found so far stays.
    if (userStopped())
        return Step::Stop;
    if (!checked) {
        // The finding the checker stopped on tells why.
        if (errorLogs_->Count() > before)
            stopReason_ = errorLogs_->Item(errorLogs_->Count())->DisplayMessage();
        return Step::Stop;
    }
    if (!checker->Completed())
        leftUnchecked_ = true;
    if (info.file == MediaFile::IndexC) {
        KojiBeginDate = checker->DateMin();
        KojiEndDate = checker->DateMax();
    }
    return Step::Next;
}

bool CCheckXML::CheckXML()
{
    auto status = [this](const QString& line1, const QString& line2) {
        if (owner_)
            owner_->UpdateStatus(line1, line2);
    };
    auto progress = [this](float value) {
        if (owner_)
            owner_->UpdateProgress(value);
    };
    status(QStringLiteral("提出データチェックの準備をしています..."), QStringLiteral(" "));
    progress(0);
    status(QStringLiteral("提出データをチェックしています..."), QStringLiteral(" "));
    media::ForgetMediaListings();
    if (owner_)
        owner_->ClearStopped();
    stopReason_.clear();
    leftUnchecked_ = false;
    begun_ = {};
    try {
        for (const MediaFileInfo& info : MediaFiles()) {
            if (isCheck_[size_t(info.file)]) {
                status(QString(), QString::fromUtf16(info.status));
                begun_[size_t(info.file)] = true;
                if (checkFile(info) == Step::Stop)
                    return false;
            }
            progress(info.progressAfter);
            QCoreApplication::processEvents();
            if (owner_ && owner_->QuestionCancel())
                return false;
        }
    } catch (const RuntimeErrorException& e) {
        // A failure inside a checker ends the run; the user is told what it was.
        ShowRuntimeError(e.error());
        return false;
    } catch (const std::bad_alloc&) {
        RuntimeError error;
        error.number = errOutOfMemory;
        error.source = QStringLiteral("obverify");
        ShowRuntimeError(error);
        return false;
    }
    status(QStringLiteral("終了処理中です..."), QStringLiteral(" "));
    return true;
}

} // namespace ob::verify
