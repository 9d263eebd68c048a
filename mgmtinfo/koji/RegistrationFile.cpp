#include "koji/RegistrationFile.h"

#include <QDate>
#include <QDir>

#include <cerrno>
#include <utility>

#include "Cp932TextFile.h"
#include "basFileIO.h"
#include "master/CodeDatabases.h"
#include "mdlAppCommon.h"
#include "project/DbErrors.h"

namespace ob::mgmtinfo {

namespace {

constexpr int kInvalidArgument = 5;
constexpr int kTypeMismatch = 13;

// A date part as a number: digits, optionally blank-padded; anything else fails.
bool datePart(const QString& text, int& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    value = t.toInt();
    return true;
}

} // namespace

RuntimeError RegistrationError(int number, const QString& description)
{
    return RuntimeError{number, description.isEmpty() ? ErrorText(number) : description, Title(), {}, 0};
}

bool FinishRegistrationRead(RegistrationRead read, const RuntimeError& error, bool& initialized)
{
    if (read == RegistrationRead::Read)
        initialized = true;
    else if (read == RegistrationRead::Unreadable)
        ShowRuntimeError(error);
    return read == RegistrationRead::Read;
}

QString RegistrationNotReadText(const QString& path, FileOpenFault fault, int errnum)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (fault) {
    case FileOpenFault::Missing:
        return MissingFileText(file);
    case FileOpenFault::Folder:
        return QStringLiteral("'%1' はフォルダのため読み込めません。").arg(file);
    case FileOpenFault::NotRegular:
        return QStringLiteral("'%1' は通常のファイルではないため読み込めません。").arg(file);
    case FileOpenFault::None:
    case FileOpenFault::Unreadable:
        break;
    }
    if (errnum == EACCES || errnum == EPERM)
        return QStringLiteral("'%1' を読み込めません。読み取りの権限がありません。").arg(file);
    // A name that could not be looked at (a link loop, a failing medium)
    // says why: it is not known to be absent.
    if (errnum != 0)
        return QStringLiteral("'%1' を読み込めません。").arg(file) + FileErrorReason(errnum);
    return QStringLiteral("'%1' を読み込めません。読み込み中にエラーが発生しました。").arg(file);
}

RegistrationRead ReadRegistrationLines(const QString& path, QStringList& lines, RuntimeError& error)
{
    lines.clear();
    // Opened first and told by what was opened: a folder or a FIFO chosen in
    // the file dialog is named as such, never opened to wait for a writer.
    RegularFile opened(path, FileReadMode::Blocking);
    if (!opened.isOpen()) {
        const int number = opened.fault() == FileOpenFault::Missing ? errFileNotFound : errPathFileAccess;
        error = RegistrationError(number, RegistrationNotReadText(path, opened.fault(), opened.errnum()));
        return RegistrationRead::NotRead;
    }
    if (opened.size() > kRegistrationFileLimit) {
        error = RegistrationError(kInvalidArgument, QStringLiteral("ファイルが大きすぎるため読み込めません。"));
        return RegistrationRead::NotOfItsKind;
    }
    Cp932LineReader reader;
    if (!reader.open(std::move(opened))) {
        error = RegistrationError(errPathFileAccess, RegistrationNotReadText(path, FileOpenFault::Unreadable, 0));
        return RegistrationRead::NotRead;
    }
    QString line;
    qint64 read = 0;
    while (reader.readLine(line)) {
        // The file may have grown since it was measured.
        read += line.size() + 1;
        if (read > kRegistrationFileLimit) {
            error = RegistrationError(kInvalidArgument,
                                      QStringLiteral("ファイルが大きすぎるため読み込めません。"));
            return RegistrationRead::NotOfItsKind;
        }
        // A NUL stands in no text file, whatever the bytes around it.
        if (line.contains(QChar(0xFFFD)) || line.contains(QChar(0))) {
            error = RegistrationError(kTypeMismatch,
                                      QStringLiteral("ファイルに Shift_JIS として読めない文字が含まれています。"));
            return RegistrationRead::NotOfItsKind;
        }
        lines << line;
    }
    if (reader.error() != QFileDevice::NoError) {
        error = RegistrationError(errPathFileAccess, RegistrationNotReadText(path, FileOpenFault::Unreadable, 0));
        return RegistrationRead::NotRead;
    }
    return RegistrationRead::Read;
}

bool IsCorinsHeaderLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 3)
        return false;
    const QString version = fields.mid(2).join(QLatin1Char(','));
    const qsizetype dot = version.indexOf(QLatin1Char('.'));
    bool number = false;
    if (dot > 0)
        version.left(dot).trimmed().toInt(&number);
    return number;
}

bool RegistrationDate(const QString& text, QString& date, RuntimeError& error)
{
    int y = 0, m = 0, d = 0;
    if (!datePart(text.mid(0, 4), y) || !datePart(text.mid(4, 2), m) || !datePart(text.mid(6, 2), d)) {
        error = RegistrationError(kTypeMismatch, QStringLiteral("型が一致しません。"));
        return false;
    }
    const QDate value(y, m, d);
    date = value.isValid() && y >= 100 ? value.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    return true;
}

QString HalfWidthPlaceCode(const QString& code)
{
    QString out = code;
    for (QChar& c : out) {
        if (c >= QChar(0xFF10) && c <= QChar(0xFF19))
            c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (c == QChar(0x3000))
            c = QLatin1Char(' ');
    }
    return out;
}

sql::Database* OrderCodeBook::db()
{
    if (!tried_) {
        tried_ = true;
        OpenCodeDatabase(which_, db_);
    }
    return db_.isOpen() ? &db_ : nullptr;
}

QString OrderCodeBook::first(const QString& sql, const QVariantList& params)
{
    sql::Database* d = db();
    if (!d)
        return {};
    try {
        sql::Statement& st = d->cached(sql);
        st.bindAll(params);
        const QString value = st.step() ? st.text(0) : QString();
        st.reset();
        return value;
    } catch (const sql::SqlError& e) {
        // A damaged code book only leaves names out.
        LogDatabaseError("orderer code book", e);
        return {};
    }
}

void OrderCodeBook::FillUpperNames(OrderLevels& l)
{
    l.name[0] = first(QStringLiteral("SELECT Order1 FROM tOrder1 WHERE code1 = ?1 LIMIT 1"), {l.code[0]});
    l.name[1] = first(QStringLiteral("SELECT Order2 FROM tOrder2 WHERE code1 = ?1 AND code2 = ?2 LIMIT 1"),
                      {l.code[0], l.code[1]});
    l.name[2] = first(
        QStringLiteral("SELECT order3 FROM tOrder3 WHERE code1 = ?1 AND code2 = ?2 AND code3 = ?3 LIMIT 1"),
        {l.code[0], l.code[1], l.code[2]});
}

void OrderCodeBook::FillOrder4Name(OrderLevels& l)
{
    FillUpperNames(l);
    l.name[3] = first(QStringLiteral("SELECT order4 FROM tOrder4 WHERE code1 = ?1 AND code2 = ?2 AND code3 = ?3 "
                                     "AND code4 = ?4 LIMIT 1"),
                      {l.code[0], l.code[1], l.code[2], l.code[3]});
}

bool OrderCodeBook::FindOrder4(const char* column, const QString& code, Order4Row& row)
{
    sql::Database* d = db();
    if (!d)
        return false;
    // column is one of the two code columns named by the readers, never input.
    const QString sql = QStringLiteral("SELECT code1, code2, code3, code4, order4, OrderCodeCorins, "
                                       "OrderCodeTecris FROM tOrder4 WHERE %1 = ?1 "
                                       "ORDER BY code1, code2, code3, code4 LIMIT 1")
                            .arg(QLatin1String(column));
    try {
        sql::Statement& st = d->cached(sql);
        st.bind(1, code);
        if (!st.step()) {
            st.reset();
            return false;
        }
        for (int i = 0; i < 4; ++i)
            row.code[i] = st.text(i);
        row.order4 = st.text(4);
        row.order4Null = st.isNull(4);
        row.corins = st.text(5);
        row.tecris = st.text(6);
        row.tecrisNull = st.isNull(6);
        st.reset();
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("orderer code book", e);
        return false;
    }
}

} // namespace ob::mgmtinfo
