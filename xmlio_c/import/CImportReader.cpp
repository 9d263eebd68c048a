#include "CImportReader.h"

#include <sqlite3.h>

#include "PromptService.h"
#include "VbSemantics.h"
#include "project/DbErrors.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "rules/ElementNames.h"

namespace ob::import {

void PendingRow::Set(const QString& column, const QVariant& value)
{
    const int at = int(columns_.indexOf(column));
    if (at >= 0) {
        values_[at] = value;
        return;
    }
    columns_.append(column);
    values_.append(value);
}

QVariant PendingRow::Value(const QString& column) const
{
    const int at = int(columns_.indexOf(column));
    return at >= 0 ? values_.at(at) : QVariant();
}

bool CImportReader::ImportXML()
{
    if (!Database || !Database->isOpen()) {
        Prompt p;
        p.text = QStringLiteral("データファイルが見つかりません。");
        p.style = vbExclamation;
        PromptService()->Show(p);
        return false;
    }
    if (!Document)
        return true;
    for (const auto& child : Document->childNodes()) {
        if (child->nodeType() != xml::NodeType::Element || child->nodeName() != RootName())
            continue;
        if (!ReadsVersion(RootVersionOf(*child)))
            continue;
        ReadRoot(*child);
    }
    return true;
}

QString CImportReader::ProjectFolder() const { return ParentOf(DatabaseFile); }

QString CImportReader::TextOf(const xml::Node& node)
{
    // The element's whole text: a comment or an instruction among its texts
    // does not end the value. It is told where it stands, since the next
    // export writes the value without it. (One between the elements of a
    // group holds no value.)
    const QString text = node.ownText();
    const QString& name = node.nodeName();
    if (const xml::Node* markup = text.isEmpty() ? nullptr : node.firstMarkupChild())
        Taken.noteMarkupInside(name, PlaceInFile(markup->line() > 0 ? markup->line() : node.line()));
    // A file's or a folder's name is the name it has on the medium: taking
    // characters out would name another file. Such a name is refused whole
    // where it is registered (Register), and told there.
    if (name.endsWith(QStringLiteral("ファイル名")) || name.endsWith(QStringLiteral("フォルダ名")))
        return text;
    // A reserve text is a text of lines; a line break in any other value is
    // told where it stands, and the value is stored as the file has it.
    const FileLines lines = name.endsWith(QStringLiteral("予備")) ? FileLines::OfLines : FileLines::OneLine;
    QString where;
    if (lines == FileLines::OneLine && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))))
        where = PlaceInFile(node.line());
    return Taken.takeFromFile(name, text, lines, where);
}

QString CImportReader::PlaceInFile(int line) const
{
    QString where = FileNameOf(FilePath);
    if (line > 0)
        where += QStringLiteral(" %1 行目").arg(line);
    return where;
}

QString CImportReader::Cut(const QString& text)
{
    if (text.size() <= kMaxText)
        return text;
    CutString = true;
    return text.left(kMaxText);
}

int CImportReader::Match(const xml::Node& node, int first, int count)
{
    if (node.nodeType() != xml::NodeType::Element)
        return 0;
    const QString& name = node.nodeName();
    for (int id = first; id < first + count; ++id)
        if (name == ElementName(id))
            return id;
    return 0;
}

void CImportReader::ForEachChild(const xml::Node& node, int first, int count,
                                 const std::function<void(int, const xml::Node&)>& f)
{
    for (const auto& child : node.childNodes())
        if (const int id = Match(*child, first, count))
            f(id, *child);
}

void CImportReader::ReadColumns(const xml::Node& node, int first, const char* const* columns, int count,
                                PendingRow& row)
{
    ForEachChild(node, first, count, [&](int id, const xml::Node& child) {
        row.Set(QString::fromLatin1(columns[id - first]), CutText(child));
    });
}

bool CImportReader::Insert(const QString& table, const PendingRow& row, const QString& record)
{
    QStringList marks;
    for (int i = 0; i < row.Columns().size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = row.Columns().isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, row.Columns().join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return Exec(sql, row.Values(), record);
}

bool CImportReader::Exec(const QString& sql, const QVariantList& params, const QString& record)
{
    try {
        sql::Statement& st = Database->cached(sql);
        st.reset();
        st.clearBindings();
        st.bindAll(params).exec();
        return true;
    } catch (const sql::SqlError& e) {
        AddFinding(QStringLiteral("%1 を書き込めませんでした (%2)。").arg(record, DatabaseReason(e)));
        return false;
    }
}

QString CImportReader::DatabaseReason(const sql::SqlError& e)
{
    switch (e.code() & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM:
        if (databaseFault_ == 0)
            databaseFault_ = e.code();
        break;
    default:
        break;
    }
    QString text = DatabaseErrorText(e);
    if (text.endsWith(QStringLiteral("。")))
        text.chop(1);
    return text;
}

qint64 CImportReader::NextId(const QString& table, const QString& column)
{
    try {
        sql::Statement& st = Database->cached(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
        st.reset();
        const qint64 next = st.step() && !st.isNull(0) ? st.int64(0) + 1 : 1;
        st.reset();
        return next;
    } catch (const sql::SqlError& e) {
        AddFinding(QStringLiteral("%1 の番号を読めませんでした (%2)。").arg(table, DatabaseReason(e)));
        return 0;
    }
}

CFile* CImportReader::Register(const QString& targetFolder, const QString& sourceFolder, const QString& name,
                               const QString& table, const QString& keyColumn, qint64 key, const QString& column)
{
    bool single = IsSingleFileName(name);
    for (const QString& part : sourceFolder.split(QLatin1Char('/')))
        single = single && IsSingleFileName(part);
    if (!single) {
        const QString record = RowName(table, keyColumn, key);
        AddFinding(QStringLiteral("%1 のファイル名 '%2' (フォルダ '%3') は一つの名前ではないため、ファイルをコピーしませんでした。")
                       .arg(record, name, sourceFolder));
        return nullptr;
    }
    auto file = Files.Add(QString(), 0, 0, 0, QString(), 0);
    file->MediaNo = 1;
    file->FileName = ProjectFolder() + QLatin1Char('/') + targetFolder + QLatin1Char('/') + name;
    file->SrcFileName = QLatin1Char('/') + sourceFolder + QLatin1Char('/') + name;
    file->RowTable = table;
    file->RowKeyColumn = keyColumn;
    file->RowKey = key;
    file->RowColumn = column;
    return file.get();
}

OrgFileValues CImportReader::ReadOrgFileValues(const xml::Node& node, int first, bool withJapaneseName,
                                               bool nonEmptyOnly)
{
    OrgFileValues v;
    QString* fields[] = {&v.name, &v.nameJP, &v.software, &v.contents};
    ForEachChild(node, first, withJapaneseName ? 4 : 3, [&](int id, const xml::Node& child) {
        const QString text = CutText(child);
        if (nonEmptyOnly && text.isEmpty())
            return;
        int position = id - first;
        if (!withJapaneseName && position >= 1)
            ++position;
        *fields[position] = text;
    });
    return v;
}

qint64 CImportReader::WriteOrgFile(const QString& table, const QString& parentColumn, qint64 parentKey,
                                   const OrgFileValues& values, bool withJapaneseName, const QString& targetFolder,
                                   const QString& sourceFolder, const QString& record)
{
    qint64 id = 0;
    if (values.any()) {
        id = NextId(table, QStringLiteral("id"));
        PendingRow row;
        row.Set(QStringLiteral("ID"), id);
        row.Set(parentColumn, parentKey);
        row.Set(QStringLiteral("FileName"), values.name);
        if (withJapaneseName)
            row.Set(QStringLiteral("FileNameJP"), values.nameJP);
        row.Set(QStringLiteral("SoftwareName"), values.software);
        row.Set(QStringLiteral("Naiyo"), values.contents);
        // The display number continues the table over all records.
        row.Set(QStringLiteral("vno"), id);
        if (!Insert(table, row, record))
            id = 0;
    }
    if (!values.name.isEmpty())
        Register(targetFolder, sourceFolder, values.name, id ? table : QString(), QStringLiteral("id"), id,
                 QStringLiteral("FileName"));
    return id;
}

QString CImportReader::RowName(const QString& table, const QString& keyColumn, qint64 key)
{
    if (table.isEmpty())
        return QStringLiteral("登録ファイル");
    return QStringLiteral("%1 (%2 %3)").arg(table, keyColumn).arg(key);
}

void CImportReader::AddFinding(const QString& message) { ErrorLogs.Add(0, 0, 0, 99, message); }

void CImportReader::TellPeriodOrder(const QString& group, const QString& begin, const QString& end)
{
    const QDateTime from = CDate(begin), to = CDate(end);
    if (from.isValid() && to.isValid() && from.date() > to.date())
        AddFinding(QStringLiteral("%1の工期開始日 '%2' が工期終了日 '%3' より後になっています。値はそのまま読み込みました。")
                       .arg(group, begin, end));
}

QString CImportReader::RootVersionOf(const xml::Node& root)
{
    for (const auto& attribute : root.attributes())
        if (attribute.first.compare(QLatin1String("DTD_version"), Qt::CaseInsensitive) == 0)
            return attribute.second;
    return {};
}

void CImportReader::ReadSoftware02(const xml::Node& node, const QString& table)
{
    static const char* const columns[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                          "SoftMakerTag"};
    PendingRow row;
    ForEachChild(node, 21041, 5, [&](int id, const xml::Node& child) {
        row.Set(QString::fromLatin1(columns[id - 21041]), CutText(child));
    });
    Insert(table, row, QStringLiteral("%1 の行").arg(table));
}

void CImportReader::WriteSoftTags(const QString& table, const QStringList& tags)
{
    int k = 0;
    for (const QString& tag : tags) {
        PendingRow row;
        row.Set(QStringLiteral("ID"), NextId(table, QStringLiteral("id")));
        row.Set(QStringLiteral("SoftMakerTag"), tag);
        row.Set(QStringLiteral("vno"), ++k);
        Insert(table, row, QStringLiteral("%1 の行").arg(table));
    }
}

void CImportReader::ReadNotes(const xml::Node& node, int first, PendingRow& row, const QString& reserveTable,
                              const QString& parentColumn, qint64 parentKey)
{
    QStringList reserves;
    ForEachChild(node, first, 3, [&](int id, const xml::Node& child) {
        const QString text = CutText(child);
        if (text.isEmpty())
            return;
        if (id == first)
            row.Set(QStringLiteral("compnote"), text);
        else if (id == first + 1)
            row.Set(QStringLiteral("ordernote"), text);
        else
            reserves << text;
    });
    WriteReserves(reserveTable, parentColumn, parentKey, reserves, RowName(reserveTable, parentColumn, parentKey));
}

void CImportReader::WriteReserves(const QString& table, const QString& parentColumn, qint64 parentKey,
                                  const QStringList& texts, const QString& record)
{
    int k = 0;
    for (const QString& text : texts) {
        PendingRow row;
        row.Set(QStringLiteral("ID"), NextId(table, QStringLiteral("id")));
        if (!parentColumn.isEmpty())
            row.Set(parentColumn, parentKey);
        row.Set(QStringLiteral("Reserve"), text);
        row.Set(QStringLiteral("vno"), ++k);
        Insert(table, row, record);
    }
}

} // namespace ob::import
