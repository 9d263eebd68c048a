#include "koji/TecrisFile.h"

#include <QStringList>

#include <optional>

#include "koji/AddressName.h"
#include "koji/RegistrationFile.h"
#include "koji/mdlOB1DB.h"
#include "master/CodeDatabases.h"
#include "project/DbErrors.h"

namespace ob::mgmtinfo {

namespace {

QString trimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString firstText(sql::Database* db, const QString& sql, const QVariantList& params)
{
    if (!db)
        return {};
    try {
        return db->scalar(sql, params).toString();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("TECRIS look-up", e);
        return {};
    }
}

struct RegionName {
    QString name;         // empty when the address list does not hold the code
    bool changed = false; // the list took the code out in a reorganisation
};

// The name of a region code; nothing when the list cannot be read. A code
// in full-width digits is looked up as the import takes it, in half-width.
std::optional<RegionName> regionName(const QString& fileCode)
{
    const QString code = HalfWidthPlaceCode(fileCode);
    sql::Database db;
    if (!OpenCodeDatabase(CodeDatabase::Address, db))
        return std::nullopt;
    const QString code1 = code.mid(0, 2);
    const QString code2 = code.mid(2, 3);
    const QString a1 =
        firstText(&db, QStringLiteral("SELECT Address1 FROM tAddress1 WHERE code1 = ?1 LIMIT 1"), {code1});
    const QString a2 = firstText(
        &db, QStringLiteral("SELECT Address2 FROM tAddress2 WHERE code1 = ?1 AND code2 = ?2 LIMIT 1"),
        {code1, code2});
    // As the address picker names the same code: the whole prefecture's row
    // carries the list's label, not a name.
    if (!a1.isEmpty() && !a2.isEmpty())
        return RegionName{AddressNameOf(code1, code2, a1, a2)};
    // An address list made before it kept its former codes has no such
    // table: every unlisted code is then unknown.
    RegionName none;
    none.changed =
        code.size() == 5 &&
        !firstText(&db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'tAddressFormer'"), {})
             .isEmpty() &&
        !firstText(&db, QStringLiteral("SELECT code2 FROM tAddressFormer WHERE Code1 = ?1 AND code2 = ?2 LIMIT 1"),
                   {code1, code2})
             .isEmpty();
    return none;
}

QString routeName(const QString& code)
{
    return firstText(mdlOB1DB::CodeDbHandle(mdlOB1DB::CodeDb::Tecris),
                     QStringLiteral("SELECT rosen3 FROM tRosen3 WHERE code1 = ?1 AND code2 = ?2 AND code3 = ?3 "
                                    "LIMIT 1"),
                     {code.mid(0, 1), code.mid(1, 1), code.mid(2, 3)});
}

QString keywordName(const QString& code)
{
    return firstText(mdlOB1DB::CodeDbHandle(mdlOB1DB::CodeDb::Tecris),
                     QStringLiteral("SELECT keyword2 FROM tKeyword2 WHERE code2 = ?1 ORDER BY code1, code2 LIMIT 1"),
                     {code});
}

// Only a construction project converts the orderer to its CORINS code; a
// code Order3.dat does not know is dropped there.
void resolveOrderer(TecrisKarte& k, const QString& line)
{
    const GuidelineSettings g = mdlOB1DB::GetGuidelineSettings();
    k.Ji_hacode = line;
    if (!(g.IndexC != 0 && g.IndexD == 0))
        return;
    k.Ji_hacode.clear();
    OrderCodeBook book(CodeDatabase::Order3);
    OrderCodeBook::Order4Row row;
    if (!book.FindOrder4("OrderCodeTecris", line, row))
        return;
    OrderLevels levels;
    for (int i = 0; i < 4; ++i)
        levels.code[i] = row.code[i];
    k.Ji_hacode = row.corins;
    book.FillUpperNames(levels);
    k.Ji_haorder1 = levels.name[0];
    k.Ji_haorder2 = levels.name[1];
    k.Ji_haorder3 = levels.name[2];
    k.Ji_haorder4 = row.order4;
}

} // namespace

QString TecrisFile::VersionOf(const QString& line)
{
    const QString head = line.left(2);
    int major = 0;
    for (const QChar c : head) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        major = major * 10 + (c.unicode() - '0');
    }
    return QString::number(major) + QLatin1Char('.') + line.mid(2, 1) + QLatin1Char('.') + line.mid(3);
}

bool TecrisFile::ReadFile(const QString& path)
{
    error_ = {};
    unlistedRegionCode_.clear();
    unlistedRegionChanged_ = false;
    lastRead_ = read(path);
    return FinishRegistrationRead(lastRead_, error_, initialized_);
}

bool TecrisFile::HoldsNothing() const
{
    if (!systemVersion_.isEmpty())
        return false;
    for (int i = 1; i <= kartes_.Count(); ++i) {
        const TecrisKarte& k = *kartes_.Item(i);
        for (const QString* member :
             {&k.Ji_entryno, &k.Ji_name, &k.Ji_code, &k.Ji_hacode, &k.Ji_haname, &k.Ji_hatanname, &k.Ji_koki_s,
              &k.Ji_koki_e, &k.Ji_chiiki_code, &k.Ji_chiiki_name, &k.Ji_rosencode1, &k.Ji_rosenname1,
              &k.Ji_rosencode2, &k.Ji_rosenname2, &k.Ji_gyomubunya1, &k.Ji_gyomubunya2, &k.Ji_gyomubunya3,
              &k.Ji_gyomukeyword1, &k.Ji_gyomukeyword2, &k.Ji_gyomukeyword3, &k.Ji_gyomukeyword4,
              &k.Ji_gyomukeyword5, &k.Ji_gyomugaiyo, &k.Ji_gyomunaiyo, &k.Ji_haorder1, &k.Ji_haorder2,
              &k.Ji_haorder3, &k.Ji_haorder4})
            if (!member->isEmpty())
                return false;
    }
    return true;
}

RegistrationRead TecrisFile::read(const QString& path)
{
    using R = RegistrationRead;
    QStringList lines;
    if (const R r = ReadRegistrationLines(path, lines, error_); r != R::Read)
        return r;
    // A CORINS file chosen by mistake would read as a TECRIS file of odd
    // values: its first line tells it apart.
    if (!lines.isEmpty() && IsCorinsHeaderLine(lines.first())) {
        error_ = RegistrationError(5, QStringLiteral("ファイルは CORINS のファイルです。"));
        return R::NotOfItsKind;
    }
    TecrisKarte& k = kartes_.Add();
    QString* plain[55] = {};
    plain[8] = &k.Ji_entryno;
    plain[14] = &k.Ji_name;
    plain[15] = &k.Ji_code;
    plain[18] = &k.Ji_haname;
    plain[32] = &k.Ji_chiiki_code;
    plain[34] = &k.Ji_rosencode1;
    plain[36] = &k.Ji_rosencode2;
    plain[42] = &k.Ji_gyomubunya1;
    plain[43] = &k.Ji_gyomubunya2;
    plain[44] = &k.Ji_gyomubunya3;
    plain[50] = &k.Ji_gyomugaiyo;
    plain[54] = &k.Ji_gyomunaiyo;
    QString* keywords[] = {&k.Ji_gyomukeyword1, &k.Ji_gyomukeyword2, &k.Ji_gyomukeyword3, &k.Ji_gyomukeyword4,
                           &k.Ji_gyomukeyword5};
    const int count = int(qMin<qsizetype>(lines.size(), 54));
    for (int n = 1; n <= count; ++n) {
        const QString line = trimSpaces(lines.at(n - 1));
        if (plain[n]) {
            // A code has no blanks: full-width ones around the region code go
            // too, before it is looked up or taken.
            *plain[n] = n == 32 ? line.trimmed() : line;
            continue;
        }
        switch (n) {
        case 10:
            if (!line.isEmpty())
                systemVersion_ = VersionOf(line);
            break;
        case 17:
            if (!line.isEmpty()) {
                try {
                    resolveOrderer(k, line);
                } catch (const RuntimeErrorException& e) {
                    error_ = e.error();
                    return R::Unreadable;
                }
            }
            break;
        case 30:
        case 31:
            // An empty date line leaves the period open; a short one is no date.
            if (!line.isEmpty() && !RegistrationDate(line, n == 30 ? k.Ji_koki_s : k.Ji_koki_e, error_))
                return R::NotOfItsKind;
            break;
        case 33:
            // A name of blanks only (full-width ones too) names nothing: the
            // editors take a name without its blanks, and an empty one must
            // not stand in for the name the list gives, nor drop the code.
            k.Ji_chiiki_name = line.trimmed().isEmpty() ? QString() : line;
            if (k.Ji_chiiki_name.isEmpty() && !k.Ji_chiiki_code.isEmpty()) {
                // A code the current list does not hold (a ward merged away,
                // or no code at all) stays as it is, with no name, and is
                // told.
                const std::optional<RegionName> region = regionName(k.Ji_chiiki_code);
                k.Ji_chiiki_name = region ? region->name : QString();
                if (region && region->name.isEmpty()) {
                    unlistedRegionCode_ = k.Ji_chiiki_code;
                    unlistedRegionChanged_ = region->changed;
                }
            }
            break;
        case 35:
            k.Ji_rosenname1 = line.isEmpty() && !k.Ji_rosencode1.isEmpty() ? routeName(k.Ji_rosencode1) : line;
            break;
        case 37:
            k.Ji_rosenname2 = line.isEmpty() && !k.Ji_rosencode2.isEmpty() ? routeName(k.Ji_rosencode2) : line;
            break;
        case 45: case 46: case 47: case 48: case 49:
            if (!line.isEmpty())
                *keywords[n - 45] = keywordName(line);
            break;
        default:
            break;
        }
    }
    return R::Read;
}

} // namespace ob::mgmtinfo
