#include "CellPopupRules.h"

#include <cstdlib>

#include "text/mdlStringConv.h"

namespace ob {

int BoxValue(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool DegreesAdvance(const QString& text, int typedLength, int caret, int maxLength)
{
    return !((typedLength < maxLength || caret < maxLength) && std::abs(BoxValue(text)) < 18);
}

bool MinutesAdvance(const QString& text, int typedLength, int caret)
{
    return !((typedLength < 2 || caret < 2) && BoxValue(text) < 6);
}

bool StationAdvance(int typedLength, int caret, int maxLength)
{
    return typedLength >= maxLength && caret >= maxLength;
}

namespace {
QString padLeft(const QString& digits, int length)
{
    return (QString(length, QLatin1Char('0')) + digits).right(length);
}

QString degrees(const QString& text, int kind, bool withMinus)
{
    if (text.isEmpty())
        return {};
    const int v = BoxValue(text);
    const QString digits = padLeft(mdlStringConv::ConvertInput(QString::number(std::abs(v)), kind, 3, 0, false), 3);
    // A typed "-0" keeps its sign: the value alone cannot tell it.
    const bool negative = v < 0 || (v == 0 && text.trimmed().startsWith(QLatin1Char('-')));
    return negative && withMinus ? QLatin1Char('-') + digits : digits;
}
} // namespace

QString DegreesOnLeave(const QString& text)
{
    return degrees(text, 7, true);
}

QString DegreesOnOk(const QString& text, int degreesLength)
{
    return degrees(text, 16, degreesLength == 4);
}

QString PaddedDigits(const QString& text, int length)
{
    if (text.isEmpty() || length <= 0)
        return {};
    return padLeft(mdlStringConv::ConvertInput(text, 7, length, 0, false), length);
}

CoordinateRun TypeCoordinateRun(const QString& run, int first, int degreesLength, bool allowMinus)
{
    CoordinateRun out;
    out.focus = first;
    if (first < 0 || first > 2 || run.isEmpty())
        return out;
    const int lengths[3] = {degreesLength, 2, 2};
    for (QChar c : run) {
        const int part = out.focus;
        if (part > 2)
            return out;
        QString& text = out.texts[part];
        const bool minus = c == QLatin1Char('-');
        if (minus ? part != 0 || !allowMinus || !text.isEmpty() : !NumberKeyAllowed(c, false))
            return out;
        if (lengths[part] > 0 && text.size() >= lengths[part])
            return out;
        text += c;
        const int typed = int(text.size());
        if (part == 0 ? DegreesAdvance(text, typed, typed, lengths[0]) : MinutesAdvance(text, typed, typed))
            ++out.focus;
    }
    out.ok = true;
    return out;
}

StationRun TypeStationRun(const QString& run, int first, const int (&lengths)[2], bool allowMinus)
{
    StationRun out;
    out.focus = first;
    if (first < 0 || first > 1 || run.isEmpty())
        return out;
    for (QChar c : run) {
        const int part = out.focus;
        if (part > 1)
            return out;
        QString& text = out.texts[part];
        const bool minus = c == QLatin1Char('-');
        if (minus ? !allowMinus || !text.isEmpty() : !NumberKeyAllowed(c, false))
            return out;
        if (lengths[part] > 0 && text.size() >= lengths[part])
            return out;
        text += c;
        const int typed = int(text.size());
        if (StationAdvance(typed, typed, lengths[part]))
            ++out.focus;
    }
    out.ok = true;
    return out;
}

bool ReferencePointStays(int part, const QString& text, int typedLength, int caret, bool latitude)
{
    const int v = BoxValue(text);
    if (part == 0) {
        const int limit = latitude ? 9 : 18;
        return -limit < v && v < limit && (typedLength < 4 || caret < 4);
    }
    return -5 <= v && v <= 5 && (typedLength < 2 || caret < 2);
}

CoordinateRun TypeReferencePointRun(const QString& run, int first, bool latitude)
{
    CoordinateRun out;
    out.focus = first;
    if (first < 0 || first > 2 || run.isEmpty())
        return out;
    const int lengths[3] = {4, 2, 2};
    for (QChar c : run) {
        const int part = out.focus;
        if (part > 2)
            return out;
        QString& text = out.texts[part];
        const bool minus = c == QLatin1Char('-');
        if (minus ? part != 0 || !text.isEmpty() : !NumberKeyAllowed(c, false))
            return out;
        if (text.size() >= lengths[part])
            return out;
        text += c;
        const int typed = int(text.size());
        if (!ReferencePointStays(part, text, typed, typed, latitude))
            ++out.focus;
    }
    out.ok = true;
    return out;
}

bool NumberKeyAllowed(QChar c, bool allowMinus)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (allowMinus && c == QLatin1Char('-'));
}

} // namespace ob
