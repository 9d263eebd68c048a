#include "ReadIndexFile.h"

#include <QDate>

#include "ElementNameTable.h"
#include "VbSemantics.h"
#include "basFileExist.h"
#include "basRegularFile.h"
#include "check/CCheckXMLBase.h"
#include "xml/XmlPeek.h"

namespace ob::verify {

namespace {

QString fileNameOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

const xml::Node* child(const xml::Node* parent, int nameId)
{
    if (!parent)
        return nullptr;
    const QString name = ElementNameTable(nameId);
    for (const auto& c : parent->childNodes())
        if (c->nodeType() == xml::NodeType::Element && c->nodeName() == name)
            return c.get();
    return nullptr;
}

// The number yyyymmdd of a text the platform reads as a date; 0 otherwise.
int dateNumber(const QString& text)
{
    if (text.isEmpty() || !IsDate(text))
        return 0;
    const QDate d = CDate(text).date();
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

} // namespace

bool IsELCIndexName(const QString& path)
{
    // A medium may be mounted with lower-case names.
    return fileNameOf(path.trimmed()).compare(QLatin1String("INDEX_EC.XML"), Qt::CaseInsensitive) == 0;
}

IndexFileSummary ReadIndexSummary(const QString& path)
{
    IndexFileSummary r;
    if (!FileOrFolderExists(path)) {
        // Missing only when nothing stands there: a link to itself, or a
        // medium whose reads fail, is told with why it could not be looked at.
        const int unlooked = UnlookedErrno(path);
        if (unlooked != 0)
            r.status = IndexFileSummary::Status::Unreadable;
        r.message = unlooked != 0 ? NotLookedAtText(QStringLiteral("ファイル '") + path + QStringLiteral("' "), unlooked)
                                  : MissingFileText(path);
        return r;
    }
    const QString upper = fileNameOf(path).toUpper();
    if (upper != u"INDEX_C.XML" && upper != u"INDEX_EC.XML") {
        r.status = IndexFileSummary::Status::NotAnIndexFile;
        r.message = QStringLiteral("ファイルは工事完成図書の工事管理ファイルではありません。\r\n"
                                   "INDEX_C.XML 又は INDEX_EC.XML を選択してください。");
        return r;
    }
    // Only what the page shows is read, and reading stops there: the check
    // reads the file whole, once.
    QStringList paths;
    for (int id : {31062, 31063, 31069, 31070})
        paths << ElementNameTable(31002) + u'/' + ElementNameTable(id);
    for (int id : {31241, 31242, 31243})
        paths << ElementNameTable(31005) + u'/' + ElementNameTable(id);
    paths << ElementNameTable(31006) + u'/' + ElementNameTable(31261);
    const xml::ParseResult parsed = xml::LoadXmlElements(path, paths);
    const xml::Node* root = parsed.ok() ? parsed.document->documentElement() : nullptr;
    if (!root) {
        r.status = IndexFileSummary::Status::Unreadable;
        // Named as both wizards name it: a folder or a FIFO under the name
        // has no line, a broken file has one.
        r.message = UnreadableXmlText(parsed.line, parsed.reason, path);
        return r;
    }
    r.status = IndexFileSummary::Status::Read;
    if (const xml::Node* koji = child(root, 31002)) {
        if (const xml::Node* e = child(koji, 31062))
            r.kojiNumber = e->text();
        if (const xml::Node* e = child(koji, 31063)) {
            r.kojiName = e->text();
            r.reportKojiName = r.kojiName.isEmpty() ? QStringLiteral("(工事名称未記入)") : r.kojiName;
        }
        if (const xml::Node* e = child(koji, 31069))
            r.kojiBeginDate = dateNumber(e->text());
        if (const xml::Node* e = child(koji, 31070))
            r.kojiEndDate = dateNumber(e->text());
    }
    if (const xml::Node* order = child(root, 31005))
        for (int id : {31241, 31242, 31243})
            if (const xml::Node* e = child(order, id))
                r.orderName += e->text();
    if (const xml::Node* comp = child(root, 31006))
        if (const xml::Node* e = child(comp, 31261))
            r.compName = e->text();
    return r;
}

} // namespace ob::verify
