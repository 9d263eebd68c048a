#include "KojiKyokaiRules.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace ob::mgmtinfo {

qint64 KyokaiValue(const QString& text, bool* ok)
{
    bool numeric = false;
    const double v = text.trimmed().toDouble(&numeric);
    if (ok)
        *ok = numeric && std::isfinite(v);
    if (!numeric || !std::isfinite(v) || std::fabs(v) > 1e15)
        return 0;
    return qint64(std::nearbyint(v));
}

bool WaitsForNines(const QString& text, bool degrees)
{
    if (degrees)
        return text == QLatin1String("99") || text == QLatin1String("999");
    return text == QLatin1String("9");
}

BoundaryRun TypeBoundaryRun(const QString& run, int first, const int (&maxLength)[3], bool waitsForNines, bool plain)
{
    BoundaryRun out;
    out.focus = first;
    if (first < 0 || first > 2 || run.isEmpty())
        return out;
    for (QChar c : run) {
        const int part = out.focus;
        if (part > 2)
            return out; // digits left after the seconds
        QString& text = out.texts[part];
        // Digits; the degrees take one minus, in front.
        const bool minus = c == QLatin1Char('-');
        if (minus ? part != 0 || !text.isEmpty() : c < QLatin1Char('0') || c > QLatin1Char('9'))
            return out;
        if (text.size() >= maxLength[part])
            return out; // a full box takes no more keys
        text += c;
        const bool degrees = part == 0;
        if (waitsForNines && WaitsForNines(text, degrees))
            continue;
        const KyokaiAdvance a = AdvanceWhenFull(text, 0, int(text.size()), maxLength[part], degrees ? 18 : 6, plain);
        text = a.text;
        if (a.advance)
            ++out.focus;
    }
    out.ok = true;
    return out;
}

KyokaiAdvance AdvanceWhenFull(const QString& text, int selectedLength, int caret, int maxLength, int limit,
                              bool plain)
{
    KyokaiAdvance out{false, text};
    const qint64 v = KyokaiValue(text);
    const qint64 n = limit > 0 ? limit : std::numeric_limits<qint32>::max();
    const bool full = caret >= maxLength && text.size() - selectedLength >= maxLength;
    if ((plain ? v : qAbs(v)) < n && !full)
        return out;
    if (!plain && limit != 0 && qAbs(v) >= 10 * n && v != 9 && v != 99 && v != 999 && v != 9999) {
        const QString digits = QString::number(qAbs(v)).mid(1);
        out.text = v < 0 ? QLatin1Char('-') + digits : digits;
    }
    out.advance = true;
    return out;
}

QString CheckKyokaiOrder(const Boundary (&place)[bsCount])
{
    using Triple = std::tuple<qint64, qint64, qint64>;
    auto read = [](const Boundary& b, Triple& t) {
        if (b.Do.trimmed().isEmpty() || b.Fun.trimmed().isEmpty() || b.Byou.trimmed().isEmpty())
            return false;
        t = {KyokaiValue(b.Do), KyokaiValue(b.Fun), KyokaiValue(b.Byou)};
        return true;
    };
    Triple west, east, north, south;
    bool longitude = false;
    if (read(place[bsWest], west) && read(place[bsEast], east))
        // A western edge east of Greenwich and an eastern one west of it: the
        // area spans the date line, which is in order.
        longitude = !(std::get<0>(east) < 0 && std::get<0>(west) > 0) && west > east;
    const bool latitude = read(place[bsNorth], north) && read(place[bsSouth], south) && south > north;
    if (longitude && latitude)
        return QStringLiteral("※西側経度が東側経度より、南側緯度が北側緯度より大きくなっています。");
    if (longitude)
        return QStringLiteral("※西側経度が東側経度より大きくなっています。");
    if (latitude)
        return QStringLiteral("※南側緯度が北側緯度より大きくなっています。");
    return {};
}

int RangeCheck(const QString& text, int limit, int exception, bool below)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return 0;
    return ((below ? v < limit : v > limit) && v != exception) ? 2 : 1;
}

QString AbsNumberText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return {};
    return QString::number(std::fabs(v), 'g', 17);
}

Boundary NoAreaBoundary()
{
    return {QStringLiteral("9999"), QStringLiteral("99"), QStringLiteral("99")};
}

} // namespace ob::mgmtinfo
