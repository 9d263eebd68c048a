/*
 * Reads a comma-separated registration file into one karte per non-empty record line. ReadFile
 * resets the error, lets read do the work and hands the outcome to FinishRegistrationRead. The
 * header line comes first because its version decides how CorinsOrderer looks up orderer codes;
 * the second line is skipped. A problem on the way ends the read with a RegistrationRead value and
 * details in error_.
 */
#include "koji/CorinsFile.h"

#include <QStringList>

#include <optional>

#include "koji/RegistrationFile.h"
#include "koji/mdlOB1DB.h"

namespace ob::mgmtinfo {

namespace {

constexpr int kInvalidArgument = 5;

// Resolves the orderer codes of one read: the settings are read once, the
// code book opened once.
class CorinsOrderer {
public:
    explicit CorinsOrderer(int majorVersion) : majorVersion_(majorVersion) {}

    // Throws RuntimeErrorException when no project database is open.
    void Resolve(CorinsKarte& k)
    {
        if (!designServices_) {
            const GuidelineSettings g = mdlOB1DB::GetGuidelineSettings();
            // IndexC 0 with IndexD 3 gives true; IndexC 2 gives false whatever IndexD is.
            designServices_ = g.IndexC == 0 && g.IndexD != 0;
        }
        if (*designServices_) {
            OrderCodeBook::Order4Row row;
            const bool found = book(CodeDatabase::Order3).FindOrder4("OrderCodeCorins", k.Ji_hacode, row);
            // The code is swapped for the matching tecris code, at most 8 characters; with no
            // match or a null it becomes empty rather than staying a CORINS code. The four orderer
            // names are left alone.
            k.Ji_hacode = found && !row.tecrisNull ? row.tecris.left(8) : QString();
            return;
        }
        OrderLevels levels;
        if (majorVersion_ == 4) {
            // Cuts the code 1-2-2-3: 12345678 gives 1, 23, 45 and 678.
            levels.code[0] = k.Ji_hacode.mid(0, 1);
            levels.code[1] = k.Ji_hacode.mid(1, 2);
            levels.code[2] = k.Ji_hacode.mid(3, 2);
            levels.code[3] = k.Ji_hacode.mid(5, 3);
            book(CodeDatabase::Order).FillOrder4Name(levels);
        } else {
            OrderCodeBook& b = book(CodeDatabase::Order3);
            OrderCodeBook::Order4Row row;
            // An unknown code returns early: the karte keeps its code and gets no orderer names.
            if (!b.FindOrder4("OrderCodeCorins", k.Ji_hacode, row) || row.order4Null)
                return;
            for (int i = 0; i < 4; ++i)
                levels.code[i] = row.code[i];
            levels.name[3] = row.order4;
            b.FillUpperNames(levels);
        }
        k.Ji_haorder1 = levels.name[0];
        k.Ji_haorder2 = levels.name[1];
        k.Ji_haorder3 = levels.name[2];
        k.Ji_haorder4 = levels.name[3];
    }

private:
    // The argument counts only on the first call; later calls get the book already open. That
    // works because the version and designServices_ do not change within one orderer, so each call
    // asks for the same book.
    OrderCodeBook& book(CodeDatabase which)
    {
        if (!book_)
            book_.emplace(which);
        return *book_;
    }

    int majorVersion_;
    std::optional<bool> designServices_;
    std::optional<OrderCodeBook> book_;
};

// Blanks and control characters only (an end-of-file mark among them).
bool isBlankLine(const QString& line)
{
    for (const QChar c : line)
        if (!c.isSpace() && c.unicode() >= 0x20 && c.unicode() != 0x7F)
            return false;
    return true;
}

void takeIfSet(QString& member, const QString& value)
{
    if (!value.isEmpty())
        member = value;
}

} // namespace

bool CorinsFile::ReadFile(const QString& path)
{
    error_ = {};
    lastRead_ = read(path);
    return FinishRegistrationRead(lastRead_, error_, initialized_);
}

// With "A,B,4.1" the name is A, the type B and the version 4.1, major 4. With fewer than two
// commas the whole line is the version. An empty name or type leaves its member as it was.
bool CorinsFile::readHeader(const QString& line)
{
    const qsizetype c1 = line.indexOf(QLatin1Char(','));
    const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
    if (c1 > 0)
        systemName_ = line.left(c1);
    if (c2 > c1 + 1)
        systemFileType_ = line.mid(c1 + 1, c2 - c1 - 1);
    systemVersion_ = c2 < 0 ? line : line.mid(c2 + 1);
    const qsizetype dot = systemVersion_.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        error_ = RegistrationError(kInvalidArgument, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        return false;
    }
    bool ok = false;
    const int major = systemVersion_.left(dot).trimmed().toInt(&ok);
    if (!ok) {
        error_ = RegistrationError(13, QStringLiteral("型が一致しません。"));
        return false;
    }
    // Versions outside 4 to 6 are read as 6: 3 and 9 both become 6, 5 stays 5.
    majorVersion_ = major < 4 || major > 6 ? 6 : major;
    return true;
}

RegistrationRead CorinsFile::read(const QString& path)
{
    using R = RegistrationRead;
    QStringList lines;
    if (const R r = ReadRegistrationLines(path, lines, error_); r != R::Read)
        return r;
    // Made at the first 8-character orderer code, when the header has already been read; a file
    // without one opens no code book.
    std::optional<CorinsOrderer> orderer;
    // Record lines are comma-separated: a file none of whose lines holds a
    // field (a TECRIS file, one value a line) is another kind of file.
    bool anyRecordLine = false;
    bool anyField = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (n == 0) {
            if (!line.isEmpty() && !readHeader(line))
                return R::NotOfItsKind;
            continue;
        }
        if (n == 1 || line.isEmpty())
            continue;
        // A field counts only when a comma closes it.
        QStringList fields = line.split(QLatin1Char(','));
        // The text after the last comma goes: a,b,c leaves a and b, and a line without commas
        // leaves nothing.
        fields.removeLast();
        anyRecordLine = anyRecordLine || !isBlankLine(line);
        anyField = anyField || !fields.isEmpty();
        // Numbers count from 1, and one past the end gives an empty string, so short lines need no
        // check.
        auto field = [&fields](int number) { return number <= fields.size() ? fields.at(number - 1) : QString(); };
        CorinsKarte& k = kartes_.Add();
        takeIfSet(k.Ji_name, field(3));
        takeIfSet(k.Ji_rosen, field(4));
        if (field(6).size() == 8) {
            k.Ji_hacode = field(6);
            if (!orderer)
                orderer.emplace(majorVersion_);
            try {
                orderer->Resolve(k);
            } catch (const RuntimeErrorException& e) {
                error_ = e.error();
                return R::Unreadable;
            }
        }
        takeIfSet(k.Ji_gy_name, field(18));
        takeIfSet(k.Ji_kojibunya, field(22));
        takeIfSet(k.Ji_kojiGyousyu, field(24));
        QString* kojino[] = {&k.Ji_kojino1, &k.Ji_kojino2, &k.Ji_kojino3, &k.Ji_kojino4, &k.Ji_kojino5};
        for (int i = 0; i < 5; ++i)
            takeIfSet(*kojino[i], field(26 + i));
        takeIfSet(k.Ji_basho_code_s, field(31));
        takeIfSet(k.Ji_basho_name_s, field(32));
        takeIfSet(k.Ji_basho_code_e, field(33));
        takeIfSet(k.Ji_basho_name_e, field(34));
        QStringList site;
        for (const QString& part : {k.Ji_basho_name_s, k.Ji_basho_name_e})
            if (!part.isEmpty())
                site << part;
        k.Ji_basho_name = site.join(QStringLiteral(", "));
        // A value that is not 8 characters long is passed over, but one of 8 that is no date ends
        // the whole read.
        for (auto [number, member] : {std::pair{58, &k.Ji_koki_s}, std::pair{59, &k.Ji_koki_e}}) {
            if (field(number).size() == 8 && !RegistrationDate(field(number), *member, error_))
                return R::NotOfItsKind;
        }
    }
    // Needs both flags: a file with only blank lines after the header passes, one with text but no
    // comma fails.
    if (anyRecordLine && !anyField) {
        error_ = RegistrationError(kInvalidArgument, QStringLiteral("ファイルに CORINS の項目がありません。"));
        return R::NotOfItsKind;
    }
    return R::Read;
}

} // namespace ob::mgmtinfo
