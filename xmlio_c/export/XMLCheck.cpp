#include "XMLCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "CExportXML.h"
#include "ExportErrorLogs.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"

namespace ob {

class XMLCheck::Relay : public IDataCheckEvents {
public:
    explicit Relay(XMLCheck& owner) : x_(owner) {}
    void UpdateProgress(float progress) override
    {
        x_.UpdateProgress(progress);
        if (x_.dataCheck_)
            x_.dataCheck_->SetCanceled(x_.canceled_);
    }
    void UpdateStatus(const QString& s1, const QString& s2) override
    {
        x_.UpdateStatus(s1, s2);
        if (x_.dataCheck_)
            x_.dataCheck_->SetCanceled(x_.canceled_);
    }
    void QuestionCancel(bool& cancel) override { cancel = x_.QuestionCancel(); }
    void OutputLog(const QString& text) override { x_.appendMessage(text); }
    void Jump(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e) override
    {
        if (x_.events_)
            x_.events_->Jump(a, b, c, d, e);
    }
    void ListHide() override
    {
        if (x_.events_)
            x_.events_->ListHide();
    }
    void ListShow() override
    {
        if (x_.events_)
            x_.events_->ListShow();
    }
    void StartDataCheck() override
    {
        if (x_.events_)
            x_.events_->StartDataCheck();
    }
    void SelectStandard(qint32& i, qint32& s, qint32& f, qint32& p) override
    {
        if (x_.events_)
            x_.events_->SelectStandard(i, s, f, p);
    }

private:
    XMLCheck& x_;
};

XMLCheck::~XMLCheck()
{
    if (dataCheck_) {
        dataCheck_->Initialize();
        dataCheck_->SetEvents(nullptr);
    }
}

bool XMLCheck::createDataCheck()
{
    if (!dataCheck_) {
        dataCheck_ = CreateObjectAs<IDataCheck>(QStringLiteral("obdatacheck.DataCheck"));
        if (dataCheck_) {
            relay_ = std::make_unique<Relay>(*this);
            dataCheck_->SetEvents(relay_.get());
        }
    }
    if (dataCheck_)
        return true;
    appendMessage(QStringLiteral("データチェック オブジェクトの作成に失敗しました。"));
    return false;
}

void XMLCheck::appendMessage(const QString& text)
{
    if (!message_.isEmpty())
        message_ += QStringLiteral("\r\n");
    message_ += text;
}

void XMLCheck::copyCodes()
{
    dataCheck_->SetStandardTypeIndexC(codes_[0]);
    dataCheck_->SetStandardTypeIndexD(codes_[1]);
    dataCheck_->SetStandardTypePhoto(codes_[2]);
    dataCheck_->SetStandardTypeDrawing(codes_[3]);
    dataCheck_->SetStandardTypeDrawingS(codes_[4]);
    dataCheck_->SetStandardTypeDrawingF(codes_[5]);
    dataCheck_->SetStandardTypeSurvey(codes_[6]);
    dataCheck_->SetStandardTypeBoring(codes_[7]);
}

qint32 XMLCheck::ShowCheckSetting(QObject* modelessOwner)
{
    if (!createDataCheck())
        return 0;
    copyCodes();
    return dataCheck_->ShowCheckSetting(modelessOwner);
}

void XMLCheck::ResetDataCheck()
{
    if (dataCheck_)
        dataCheck_->ResetDataCheck();
    ranToEnd_ = false;
}

qint32 XMLCheck::ShowCheckList(QObject* modelessOwner, const QString& palam1, const QString& palam2, qint32 flags1,
                               qint32 flags2)
{
    if (dataCheck_)
        dataCheck_->HideCheckList();
    else if (!createDataCheck())
        return 0;
    return dataCheck_->ShowCheckList(modelessOwner, palam1, palam2, flags1, flags2);
}

void XMLCheck::HideCheckList()
{
    if (dataCheck_)
        dataCheck_->HideCheckList();
}

void XMLCheck::Start(const QString& fileName, const QString& palam1, const QString& palam2, qint32 flags1,
                     qint32 flags2)
{
    message_.clear();
    ranToEnd_ = false;
    lastWorkFolder_.clear();
    // The previous result goes first: a check that does not run to its end must
    // never leave the last one's findings, or its empty list, standing.
    if (dataCheck_) {
        dataCheck_->HideCheckList();
        dataCheck_->ResetDataCheck();
    }
    userCancelled_ = false;
    std::unique_ptr<QTemporaryDir> work;
    if (createDataCheck()) {
        CExportXML exporter;
        exporter.Owner = this;
        QCoreApplication::processEvents();
        if (!QuestionCancel()) {
            // A private work folder, removed on every way out without
            // following links.
            work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/DataCheck-XXXXXX"));
            if (!work->isValid()) {
                appendMessage(QStringLiteral("作業フォルダを作成できませんでした。"));
            } else {
                lastWorkFolder_ = work->path();
                const QString kojiFolder = ParentOf(fileName);
                exporter.KojiFolder = kojiFolder;
                exporter.SaveFolder = work->path();
                exporter.DataCheck = true;
                exporter.XMLFileOnly = true;
                if (!exporter.ExportXML()) {
                    if (!userCancelled_) {
                        appendMessage(QStringLiteral("提出データを作成できなかったため、データチェックを行いませんでした。"));
                        for (const auto& log : exporter.ErrorLogs())
                            appendMessage(log->DisplayMessage());
                    }
                } else {
                    // The check reads the files as written: a character the
                    // export wrote as 〓 or took out is told here or never.
                    for (const auto& log : exporter.ErrorLogs())
                        if (log->ErrInfoID == kCharacterFinding)
                            appendMessage(log->DisplayMessage());
                    copyCodes();
                    dataCheck_->SetSourceFolder(kojiFolder);
                    dataCheck_->Start(work->path(), palam1, palam2, flags1, flags2);
                    ranToEnd_ = dataCheck_->CheckCompleted();
                }
            }
        }
    }
    if (!message_.isEmpty())
        MsgBox(message_, vbOKOnly | vbInformation, Title());
    work.reset();
    if (events_)
        events_->Finish();
}

void XMLCheck::UpdateProgress(float percentage)
{
    bool cancel = false;
    if (events_)
        events_->UpdateProgress(percentage, cancel);
    if (cancel)
        canceled_ = true;
}

void XMLCheck::UpdateStatus(const QString& status1, const QString& status2)
{
    bool cancel = false;
    if (events_)
        events_->UpdateStatus(status1, status2, cancel);
    if (cancel)
        canceled_ = true;
}

bool XMLCheck::QuestionCancel()
{
    if (!canceled_)
        return false;
    canceled_ = false;
    if (MsgBox(QStringLiteral("現在データチェックを実行中です。データチェックを中断しますか?"),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("提出データチェック"))
        != vbYes)
        return false;
    appendMessage(QStringLiteral("ユーザーにより中断されました。"));
    userCancelled_ = true;
    return true;
}

} // namespace ob
