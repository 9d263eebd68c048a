#include "DrawFileNameRules.h"

#include "sql/Sqlite.h"
#include "text/mdlStringConv.h"

namespace ob {

QString ThreeDigitNumber(const QString& number)
{
    return (QStringLiteral("000") + number).right(3);
}

QString ComposeFileName(const FileNameParts& p, const QString& number, const QString& fileExt)
{
    auto right = [](const QString& s, int width) { return (QString(width, QLatin1Char(' ')) + s).right(width); };
    QString name = right(p.lifeCycle, 1) + right(p.reference, 1) + right(p.type, 2) + ThreeDigitNumber(number)
                 + right(p.revision, 1);
    if (!fileExt.isEmpty())
        name += QLatin1Char('.') + fileExt;
    return name;
}

FileNameParts ParseFileName(const QString& name)
{
    if (name.size() == 8 || (name.size() > 8 && name.at(8) == QLatin1Char('.')))
        return {name.mid(0, 1), name.mid(1, 1), name.mid(2, 2), name.mid(7, 1)};
    return {QStringLiteral("C"), QStringLiteral("1"), QString(), QStringLiteral("0")};
}

int FileNamePartLength(FileNamePart part)
{
    return part == FileNamePart::Type ? 2 : 1;
}

std::optional<QChar> FileNameKey(FileNamePart part, QChar typed)
{
    const QChar c = typed.toUpper();
    const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (part) {
    case FileNamePart::LifeCycle:
        if (QStringLiteral("SDCM").contains(c) && letter)
            return c;
        return std::nullopt;
    case FileNamePart::Reference:
    case FileNamePart::Revision:
        if (letter || digit)
            return c;
        return std::nullopt;
    case FileNamePart::Type:
        if (letter)
            return c;
        return std::nullopt;
    }
    return std::nullopt;
}

bool FileNameRoomFor(FileNamePart part, int textLength, int selectedLength)
{
    const int max = FileNamePartLength(part);
    return !(textLength >= max && textLength - selectedLength >= max);
}

QString NormalizeFileNamePart(FileNamePart part, const QString& text)
{
    switch (part) {
    case FileNamePart::LifeCycle: {
        if (text.isEmpty())
            return {};
        // Narrow and upper case whatever the conversion setting says.
        const QString narrow = mdlStringConv::ConvertInput(text, 11, 0, 0, true).toUpper();
        const QChar first = narrow.isEmpty() ? QChar() : narrow.at(0);
        return QStringLiteral("SDCM").contains(first) && !first.isNull() ? QString(first) : QString();
    }
    case FileNamePart::Reference:
    case FileNamePart::Revision:
        return mdlStringConv::ConvertInput(text, 10, 1, 0, false);
    case FileNamePart::Type:
        return mdlStringConv::ConvertInput(text, 8, 2, 0, false);
    }
    return text;
}

QStringList FileNameLifeCycles()
{
    return {QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("M")};
}

QStringList FileNameCharacters()
{
    QStringList list;
    for (char c = '0'; c <= '9'; ++c)
        list << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        list << QString(QLatin1Char(c));
    return list;
}

QStringList FileNameDrawingTypes()
{
    return QStringLiteral("AE AF AL AR AS BR CB CE CM CP CR CS DD DF DH DL DP DR DS DT DU DW EJ EW FB GA GF GP GS "
                          "GT GV HR IP IW JN LC LR LS LT MC MG MM NB PF PL PR PS PV RA RB RF RH RL RP RS SH SL SS "
                          "ST SW TC TF TL TP TS VP VS WP")
        .split(QLatin1Char(' '));
}

int DrawingEditionFor(int stdType)
{
    switch (stdType) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 5;
    case 5: return 6;
    case 6: return 7;
    default: return 0;
    }
}

QString SelectNameOf(const QString& item)
{
    const QString t = item.trimmed();
    const int tab = t.indexOf(QLatin1Char('\t'));
    if (t.size() < 2 || tab < 0)
        return {};
    return t.left(tab);
}

// ---------------------------------------------------------------- DrawingStandardDb

DrawingStandardDb::DrawingStandardDb(const QString& path)
{
    auto db = std::make_unique<sql::Database>();
    try {
        db->open(path, sql::Database::Mode::ReadOnly);
        db_ = std::move(db);
    } catch (const sql::SqlError&) {
        // Without the file every list stays empty; only Cancel leaves.
    }
}

DrawingStandardDb::~DrawingStandardDb() = default;

bool DrawingStandardDb::IsOpen() const
{
    return db_ != nullptr;
}

namespace {
// Column names are matched without regard to case.
DrawingStandardDb::Items readItems(sql::Database* db, const QString& sqlText, const QVariantList& params,
                                   const QString& textColumn, const QString& codeColumn,
                                   const QString& secondText = {})
{
    DrawingStandardDb::Items items;
    if (!db)
        return items;
    try {
        sql::Statement st = db->prepare(sqlText);
        st.bindAll(params);
        const int t = st.columnIndex(textColumn);
        const int c = st.columnIndex(codeColumn);
        const int t2 = secondText.isEmpty() ? -1 : st.columnIndex(secondText);
        while (st.step()) {
            if (t < 0 || st.isNull(t) || (t2 >= 0 && st.isNull(t2)))
                continue;
            QString text = st.text(t);
            if (t2 >= 0)
                text += QLatin1Char('\t') + st.text(t2);
            items.emplace_back(text, c >= 0 ? st.int32(c) : 0);
        }
    } catch (const sql::SqlError&) {
        items.clear();
    }
    return items;
}

QString readNote(sql::Database* db, const QString& sqlText, const QVariantList& params, const QString& column)
{
    if (!db)
        return {};
    try {
        sql::Statement st = db->prepare(sqlText);
        st.bindAll(params);
        const int n = st.columnIndex(column);
        if (n >= 0 && st.step() && !st.isNull(n))
            return st.text(n);
    } catch (const sql::SqlError&) {
    }
    return {};
}
} // namespace

DrawingStandardDb::Items DrawingStandardDb::Editions() const
{
    return readItems(db_.get(), QStringLiteral("SELECT * FROM qFilter1"), {}, QStringLiteral("要領・基準名"),
                     QStringLiteral("Code1"));
}

DrawingStandardDb::Items DrawingStandardDb::Groups(int code1) const
{
    if (code1 <= 0)
        return {};
    return readItems(db_.get(), QStringLiteral("SELECT * FROM qFilter2 WHERE Code1 = ?1"), {code1},
                     QStringLiteral("GroupName"), QStringLiteral("code2"));
}

QString DrawingStandardDb::GroupNote(int code1, int code2) const
{
    if (code1 <= 0 || code2 <= 0)
        return {};
    return readNote(db_.get(), QStringLiteral("SELECT * FROM qFilter2 WHERE Code1 = ?1 AND Code2 = ?2"), {code1, code2},
                    QStringLiteral("Note2"));
}

DrawingStandardDb::Items DrawingStandardDb::Names(int code1, int code2) const
{
    if (code1 <= 0 || code2 <= 0)
        return {};
    return readItems(db_.get(), QStringLiteral("SELECT * FROM qFilter3 WHERE Code1 = ?1 AND Code2 = ?2"),
                     {code1, code2}, QStringLiteral("FileName"), QStringLiteral("code3"), QStringLiteral("ZumenName"));
}

QString DrawingStandardDb::NameNote(int code1, int code2, int code3) const
{
    if (code1 <= 0 || code2 <= 0 || code3 <= 0)
        return {};
    return readNote(db_.get(), QStringLiteral("SELECT * FROM qFilter3 WHERE Code1 = ?1 AND Code2 = ?2 AND Code3 = ?3"),
                    {code1, code2, code3}, QStringLiteral("Note3"));
}

} // namespace ob
