#include "check/checkers/CCheckXMLDRAWING.h"

#include <QDateTime>

#include "basFileTime.h"
#include "check/files/CCheckFile.h"
#include "rules/mdlXMLFileName.h"
#include "xml/XmlDom.h"

namespace ob {

void CCheckXMLDRAWING::SetIsS(bool value)
{
    isS_ = value;
    if (value)
        records_ = std::make_shared<CDrawingSInfos>();
    else
        records_ = std::make_shared<CDrawingFInfos>();
    items_.clear();
    for (const ItemRow& r : itemRows()) {
        const int group = r.group == 'F' ? firstGroupCode() : r.group == 'D' ? drawingGroupCode() : CategoryCode();
        items_.push_back({r.item, group, r.position});
    }
}

void CCheckXMLDRAWING::loadSwitches(bool newer)
{
    switches_ = CheckSwitches::Load(isS_ ? SwitchCategory::DrawingS : SwitchCategory::DrawingF, newer, overlay());
    contents_ = switches_.On(sw::DRContensCheck);
}

bool CCheckXMLDRAWING::judgeItem(const Group& g, const QString& name, int itemNo, bool required, int charType,
                                 int maxBytes, const QString& repeated)
{
    const QString text = g.text(name);
    if (text.isEmpty()) {
        if (required) {
            AddErrorLog(CErrorLog::kCustomType, missingText(name), itemNo);
            return false;
        }
        return true;
    }
    if (g.count(name) > 1) {
        AddErrorLog(CErrorLog::kCustomType, repeated.isEmpty() ? repeatedText(name) : repeated, itemNo);
        return false;
    }
    valueTest(text, itemNo, charType, maxBytes);
    return true;
}

void CCheckXMLDRAWING::pairRule(const QString& a, const QString& aText, int aItem, const QString& b,
                                const QString& bText, int bItem)
{
    const QString both = u'\'' + a + QStringLiteral("'と'") + b + QStringLiteral("'は両方とも記入してください。");
    if (!aText.isEmpty() && bText.isEmpty())
        AddErrorLog(CErrorLog::kCustomType, b + QStringLiteral("を記入して下さい。") + both, bItem);
    else if (aText.isEmpty() && !bText.isEmpty())
        AddErrorLog(CErrorLog::kCustomType, a + QStringLiteral("を記入して下さい。") + both, aItem);
}

void CCheckXMLDRAWING::judgeDrawingFileName(const QString& name, int itemNo, bool both)
{
    if (!(contents_ || on(sw::DRZumenFile)))
        return;
    const bool named = mdlXMLFileName::IsZumenFileName(name);
    if (!named)
        AddErrorLog(CErrorLog::kCustomType,
                    QStringLiteral("図面ファイル[") + name + QStringLiteral("]はファイル名命名規則に準拠していません。"), itemNo);
    if ((named || both) && !mdlXMLFileName::IsP21FileName(name))
        AddErrorLog(CErrorLog::kCustomType,
                    QStringLiteral("図面ファイル[") + name + QStringLiteral("]はSXF(P21)ファイルではありません。"), itemNo);
}

QString CCheckXMLDRAWING::DrawingKindOf(const QString& fileName) { return fileName.mid(2, 2); }

bool CCheckXMLDRAWING::IsLocationPlanGeneral(const QString& kind)
{
    return kind == QLatin1String("LC") || kind == QLatin1String("PL") || kind == QLatin1String("GV");
}

std::shared_ptr<CDrawingInfo2> CCheckXMLDRAWING::nextDrawingRecord(const xml::Node& e)
{
    if (e.childNodes().empty() && !emptyElementIsRecord())
        return nullptr;
    ++recordNo_;
    return records_ ? records_->Add(recordNo_) : nullptr;
}

void CCheckXMLDRAWING::fillDrawingRecord(CDrawingInfo2& record, const Group& g, const QString& fileName,
                                         const QString& scaleElement)
{
    record.ZumenName = g.text(QStringLiteral("図面名"));
    record.ZumenFileName = fileName;
    record.Maker = g.text(QStringLiteral("作成者名"));
    record.SoftWareName = g.text(QStringLiteral("図面ファイル作成ソフトウェア名"));
    record.ZumenRatio = g.text(scaleElement);
    record.ZumenNo = g.text(QStringLiteral("図面番号"));
}

bool CCheckXMLDRAWING::IsDigits(const QString& text, int count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool CCheckXMLDRAWING::IsZoneNumber(const QString& text)
{
    if (!IsDigits(text, 2))
        return false;
    const int v = text.toInt();
    return v >= 1 && v <= 19;
}

void CCheckXMLDRAWING::addDrawingFinding(const QString& message, int recordNo)
{
    ErrorLogs()->Add(drawingGroupCode(), 0, recordNo, CErrorLog::kCustomType, message);
}

void CCheckXMLDRAWING::CheckDrawingFile(const QString& path, int recordNo, const std::shared_ptr<CLayers>& layers,
                                        const QString& shown)
{
    const QString head = QStringLiteral("図面ファイル[") + (shown.isEmpty() ? path : shown) + u']';
    if (on(sw::DRDateCheck)) {
        QDateTime written;
        if (GetFileTimes(path, nullptr, nullptr, &written) && written.isValid()) {
            const QDate d = written.date();
            const int date = d.year() * 10000 + d.month() * 100 + d.day();
            if (date < DateMin() || date > DateMax())
                addDrawingFinding(head + QStringLiteral("の最終更新日が工期内に収まっていません。"), recordNo);
        } else {
            addDrawingFinding(head + QStringLiteral("のチェックに失敗しました。"), recordNo);
        }
    }
    if (!on(sw::DRZumenLayer))
        return;
    CCheckFile file;
    file.FilePath = path;
    file.StandardTypeDrawing = StandardType();
    file.AddLayers = layers;
    file.Points = &checkPoints();
    prepareFileCheck(file);
    switch (file.CheckFile()) {
    case CCheckFile::Examined:
        if (!file.ErrLayer().isEmpty())
            addDrawingFinding(head + QStringLiteral("内に、基準（案）で定義されていないレイヤ名") + file.ErrLayer()
                                  + QStringLiteral("が使用されています。"),
                              recordNo);
        if (!file.DisscussLayer().isEmpty())
            addDrawingFinding(head + QStringLiteral("内で、その他の構造物を表すレイヤまたは作業レイヤ") + file.DisscussLayer()
                                  + QStringLiteral("が使用されていますが、受発注者間で協議の上使用していれば問題ありません。"),
                              recordNo);
        if (!file.ReturnMsg().isEmpty())
            addDrawingFinding(head + QStringLiteral("内で利用禁止文字") + file.ReturnMsg() + QStringLiteral("が使用されています。"),
                              recordNo);
        break;
    case CCheckFile::Failed:
        addDrawingFinding(head + QStringLiteral("のチェックに失敗しました。") + file.FailureMsg(), recordNo);
        break;
    case CCheckFile::ToolMissing:
        addDrawingFinding(file.TypeMsg() + head + QStringLiteral("のチェックができません。"), recordNo);
        break;
    case CCheckFile::Stopped:
        break; // the run's interruption finding stands for the file
    default:
        addDrawingFinding(head + file.TypeMsg(), recordNo);
        break;
    }
}

} // namespace ob
