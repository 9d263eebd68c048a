#include "rules/mdlXMLFileName.h"

#include "text/TextRules.h"

namespace ob {
namespace mdlXMLFileName {
namespace {

// Matches one bracket class at p (p points at '['); returns the index after
// ']' or -1 when the pattern is malformed.
qsizetype matchClass(const QString& pattern, qsizetype p, QChar c, bool& matched)
{
    matched = false;
    qsizetype i = p + 1;
    while (i < pattern.size() && pattern.at(i) != QLatin1Char(']')) {
        if (i + 2 < pattern.size() && pattern.at(i + 1) == QLatin1Char('-') && pattern.at(i + 2) != QLatin1Char(']')) {
            if (c >= pattern.at(i) && c <= pattern.at(i + 2))
                matched = true;
            i += 3;
        } else {
            if (c == pattern.at(i))
                matched = true;
            ++i;
        }
    }
    return i < pattern.size() ? i + 1 : -1;
}

bool match(const QString& t, qsizetype ti, const QString& p, qsizetype pi)
{
    while (pi < p.size()) {
        const QChar pc = p.at(pi);
        if (pc == QLatin1Char('*')) {
            for (qsizetype k = ti; k <= t.size(); ++k)
                if (match(t, k, p, pi + 1))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        const QChar tc = t.at(ti);
        if (pc == QLatin1Char('?')) {
            // one character: a surrogate pair counts once
            ti += (tc.isHighSurrogate() && ti + 1 < t.size()) ? 2 : 1;
            ++pi;
            continue;
        }
        if (pc == QLatin1Char('#')) {
            if (tc < QLatin1Char('0') || tc > QLatin1Char('9'))
                return false;
        } else if (pc == QLatin1Char('[')) {
            bool matched = false;
            const qsizetype next = matchClass(p, pi, tc, matched);
            if (next < 0 || !matched)
                return false;
            pi = next;
            ++ti;
            continue;
        } else if (pc != tc) {
            return false;
        }
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

bool like(const QString& name, const char* pattern)
{
    return MatchesPattern(name, QString::fromLatin1(pattern));
}

} // namespace

bool MatchesPattern(const QString& text, const QString& pattern)
{
    return match(text, 0, pattern, 0);
}

bool IsZumenFileName(const QString& n) { return like(n, "[SDCM][0-9A-Z][A-Z][A-Z]###[0-9A-Z].?*"); }
bool IsP21FileName(const QString& n) { return like(n, "*?.P21"); }
bool IsSpecFileName(const QString& n) { return like(n, "SPEC[0-9A-Z]#.?*"); }
bool IsMeetFileName(const QString& n) { return like(n, "M####_[0-9A-Z]#.?*"); }
bool IsPlanFileName(const QString& n) { return like(n, "PLA[0-9A-Z]#_[0-9A-Z]#.?*"); }
bool IsPrgFileName(const QString& n) { return like(n, "PRG[0-9A-Z]#_[0-9A-Z]#.?*"); }
bool IsChkFileName(const QString& n) { return like(n, "CHK[0-9A-Z]#_[0-9A-Z]#.?*"); }
bool IsFacilityFileName(const QString& n) { return like(n, "FCL[0-9A-Z]#_[0-9A-Z]#.?*"); }
bool IsPhotoFileName(const QString& n) { return like(n, "P#######.JPG"); }
bool IsDraFileName(const QString& n) { return like(n, "D#######.JPG") || like(n, "D#######.TIF"); }
bool IsJpgFileName80(const QString& n) { return like(n, "*?.JPG") && TextRules::byteLength(n) <= 80; }
bool IsJpgFileName254(const QString& n) { return like(n, "*?.JPG") && TextRules::byteLength(n) <= 254; }
bool IsJpgTifFileName254(const QString& n)
{
    return (like(n, "*?.JPG") || like(n, "*?.TIF")) && TextRules::byteLength(n) <= 254;
}

} // namespace mdlXMLFileName

} // namespace ob
