#include "KojiRosenList.h"

#include "koji/KojiStringConv.h"

namespace ob::mgmtinfo {

const QVector<LRCodeEntry>& LRCodeTable()
{
    // 03 reads 中洲 in the list and 中州 as its name: both as the codes were issued.
    static const QVector<LRCodeEntry> table = {
        {"01", "左岸", "左岸"},     {"02", "右岸", "右岸"},         {"03", "中洲", "中州"},
        {"10", "上り線", "上り線"}, {"20", "下り線", "下り線"},     {"30", "上下線共通", "上下線共通"},
        {"00", "不明", "不明"},     {"99", "その他", "その他"},
    };
    return table;
}

QString LRCodeText(const QString& code)
{
    bool ok = false;
    const int v = code.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return code.trimmed();
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString LRCodeName(const QString& code)
{
    const QString text = LRCodeText(code);
    for (const LRCodeEntry& e : LRCodeTable())
        if (text == QLatin1String(e.code))
            return QString::fromUtf8(e.name);
    return {};
}

QString PlacePartText(const QString& part, int width)
{
    const QString text = part.trimmed();
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (text.isEmpty() || !ok)
        return text;
    if (v < 0)
        return QLatin1Char('-') + PadDigits(QString::number(-v), width - 1);
    return PadDigits(QString::number(v), width);
}

QString PlaceSideText(const QString& number, const QString& plus, int numberWidth)
{
    if (number.isEmpty() && plus.isEmpty())
        return {};
    return PlacePartText(number, numberWidth) + QLatin1Char('+') + PlacePartText(plus, 3);
}

QString AnswerSideText(const QString& number, const QString& plus, int numberWidth)
{
    if (number.trimmed().isEmpty() && plus.trimmed().isEmpty())
        return {};
    auto part = [](const QString& text, int width) {
        return text.trimmed().isEmpty() ? QString(width, QLatin1Char('0')) : PlacePartText(text, width);
    };
    return part(number, numberWidth) + QLatin1Char('+') + part(plus, 3);
}

QString SokutenPartText(const QString& text, int n)
{
    if (text.isEmpty() || n <= 0)
        return text;
    // Read as far as a sign and digits go, as a typed "-" alone reads 0.
    int end = 0;
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const qlonglong v = text.left(end).toLongLong(&ok);
    const bool negative = ok && v < 0;
    const int width = negative ? n - 1 : n;
    const QString digits = ok ? QString::number(negative ? -v : v) : QStringLiteral("0");
    const QString converted = basXMLString::ConvertValueIfEnabled(digits, 1, width);
    const QString padded = (QString(width, QLatin1Char('0')) + converted).right(width);
    return negative ? QLatin1Char('-') + padded : padded;
}

QString PopupPartText(const QString& part, const std::function<QString(const QString&)>& convert)
{
    if (part.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + convert(part.mid(1));
    return convert(part);
}

PlaceSide SplitPlaceCell(const QString& text)
{
    int at = -1;
    for (int i = 0; i < text.size() && at < 0; ++i)
        if (text.at(i) == QLatin1Char('+') || text.at(i) == QChar(0xFF0B))
            at = i;
    if (at < 0)
        return {text.trimmed(), {}};
    return {text.left(at).trimmed(), text.mid(at + 1).trimmed()};
}

bool TakePlaceCell(const QString& cell, int numberWidth, QString& number, QString& plus)
{
    const QString text = cell.trimmed();
    if (text.isEmpty()) {
        const bool changed = !number.isEmpty() || !plus.isEmpty();
        number.clear();
        plus.clear();
        return changed;
    }
    if (text.size() <= numberWidth + 3)
        return false;
    const PlaceSide side = SplitPlaceCell(text);
    if (side.number == number && side.plus == plus)
        return false;
    number = side.number;
    plus = side.plus;
    return true;
}

RosenInfo EmptyRosenInfo()
{
    RosenInfo r;
    r.KasenCode << QString();
    r.LRCode << QString();
    r.Sokuten << PlaceRange{};
    r.Kyorihyo << PlaceRange{};
    return r;
}

void RosenList::Load(const QVector<RosenInfo>& routes)
{
    mRosenInfo = routes;
    for (RosenInfo& r : mRosenInfo) {
        if (r.KasenCode.isEmpty())
            r.KasenCode << QString();
        if (r.LRCode.isEmpty())
            r.LRCode << QString();
        for (QString& code : r.LRCode)
            code = LRCodeText(code);
        if (r.Sokuten.isEmpty())
            r.Sokuten << PlaceRange{};
        if (r.Kyorihyo.isEmpty())
            r.Kyorihyo << PlaceRange{};
    }
    mRosenCount = int(mRosenInfo.size());
    if (mRosenInfo.isEmpty())
        mRosenInfo << mEmptyRosenInfo;
    mRosenIndex = mRosenCount > 0 ? 0 : -1;
}

int RosenList::Add(const QString& rosen)
{
    RosenInfo r = mEmptyRosenInfo;
    r.Rosen = rosen;
    mRosenInfo.resize(mRosenCount);
    mRosenInfo << r;
    return mRosenCount++;
}

void RosenList::Delete(int index)
{
    if (index < 0 || index >= mRosenCount)
        return;
    mRosenInfo.remove(index);
    --mRosenCount;
    mRosenInfo.resize(mRosenCount);
    if (mRosenCount == 0) {
        mRosenInfo << mEmptyRosenInfo;
        mRosenIndex = -1;
    } else if (mRosenIndex >= mRosenCount) {
        mRosenIndex = mRosenCount - 1;
    }
}

RosenInfo* RosenList::Shown()
{
    if (mRosenIndex < 0 || mRosenIndex >= mRosenCount)
        return nullptr;
    return &mRosenInfo[mRosenIndex];
}

} // namespace ob::mgmtinfo
