#include "FileListRows.h"

#include "Sqlite.h"
#include "basPathSafety.h"
#include "mdlRuleCommon.h"

#include <QDateTime>
#include <QMimeDatabase>

#include <algorithm>

namespace ob {

RowValues RowValuesOf(const sql::Statement& st)
{
    RowValues values;
    for (int c = 0, n = st.columnCount(); c < n; ++c)
        values.insert(st.columnName(c), st.text(c));
    return values;
}

int PaddingWidth(qint64 count)
{
    return count < 0 ? 1 : int(QString::number(count).size()) + 1;
}

QString PadNumber(const QString& text, int width)
{
    width = std::clamp(width, 1, 9);
    return (QString(width, u' ') + text).right(width);
}

FolderFiles::FolderFiles(const QString& folder)
    : folder_(folder)
{
}

QString FolderFiles::Resolve(const QString& name, QFileInfo& info) const
{
    if (folder_.isEmpty() || !IsSingleFileName(name)) {
        info = QFileInfo();
        return {};
    }
    const QString path = folder_ + u'/' + name;
    info.setFile(path);
    // A plain entry of the folder is inside it; only a link needs resolving.
    if (info.isSymLink()) {
        if (canonical_.isEmpty())
            canonical_ = QFileInfo(folder_).canonicalFilePath();
        const QString real = info.canonicalFilePath();
        if (canonical_.isEmpty() || real.isEmpty()
            || !real.startsWith(canonical_ == u"/" ? canonical_ : canonical_ + u'/')) {
            info = QFileInfo();
            return {};
        }
    }
    return path;
}

FileRowFormatter::FileRowFormatter() = default;

QString FileExtension(const QString& fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FileRowFormatter::IconKey(bool exists, const QString& fileName)
{
    const QString ext = FileExtension(fileName).toUpper();
    return exists && !ext.isEmpty() ? ext : QStringLiteral("UNKNOWN");
}

QString FileRowFormatter::TypeName(const QString& fileName)
{
    // By name only: reading the contents of thousands of files would make the
    // list slow, and the type follows the extension anyway.
    const QString key = FileExtension(fileName).toUpper();
    auto it = typeNames_.constFind(key);
    if (it != typeNames_.cend())
        return *it;
    static const QMimeDatabase mime;
    QString name = mime.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).comment();
    if (name.isEmpty() || key.isEmpty())
        name = key.isEmpty() ? QStringLiteral("ファイル") : key + QStringLiteral(" ファイル");
    typeNames_.insert(key, name);
    return name;
}

bool FileRowFormatter::Fill(ListViewModel& list, ListRow& row, const RowValues& values, const QString& path,
                            const QFileInfo& info, int width)
{
    const bool exists = !path.isEmpty() && info.isFile();
    row.tag = exists ? path : QString();
    for (const ListColumn& col : list.columns) {
        QString text;
        if (col.key == u"vno") {
            text = PadNumber(values.value(col.key), width);
        } else if (col.key == u"FileSize") {
            text = exists ? FileSizeKBText(info.size()) : kMissingSizeText;
        } else if (col.key == u"FileType") {
            text = exists ? TypeName(info.fileName()) : kLinkLostText;
        } else if (col.key == u"Date") {
            if (exists) {
                const QDateTime t = info.lastModified();
                text = locale_.toString(t.date(), QLocale::ShortFormat) + u' '
                     + locale_.toString(t.time(), QLocale::ShortFormat);
            }
        } else {
            text = values.value(col.key);
        }
        list.SetCell(row, col.key, text);
    }
    return exists;
}

void PadFileNumberColumns(ListViewModel* list)
{
    if (!list)
        return;
    for (const QString& key : {QStringLiteral("vno"), QStringLiteral("FileSize")}) {
        const int col = list->ColumnIndex(key);
        if (col < 0)
            continue;
        qsizetype width = 0;
        for (const ListRow& r : list->Rows())
            width = std::max(width, col < r.cells.size() ? r.cells[col].size() : 0);
        for (qsizetype i = 0; i < list->Rows().size(); ++i) {
            ListRow& r = list->RowAt(i);
            if (col < r.cells.size() && r.cells[col].size() < width)
                r.cells[col] = QString(width - r.cells[col].size(), u' ') + r.cells[col];
        }
    }
}

} // namespace ob
