/*
 * Runs the common course of checking one management XML file: refuse what cannot be read, accept
 * the root element and document type, load the rule switches, then hand the root to the derived
 * class. A Group is told which children an element may have; its walk counts and keeps them and
 * reports unknown tags, and the judge methods then work from what it kept. Findings go to the
 * shared errorLogs_, placed through the item table when they concern an item. A stop by the user
 * becomes the abort flag that the loops test.
 */
#include "check/CCheckXMLBase.h"

#include <QFileInfo>

#include <algorithm>

#include "basFileExist.h"
#include "check/DocumentTypes.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "rules/basXMLString.h"
#include "rules/mdlXMLDateFormat.h"
#include "xml/XmlDom.h"
#include "xml/XmlPathComment.h"
#include "xml/XmlReader.h"

namespace ob {

namespace {
const QString kInterrupted =
    QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
} // namespace

CCheckXMLBase::CCheckXMLBase() : errorLogs_(std::make_shared<CErrorLogs>()) {}

CCheckXMLBase::~CCheckXMLBase() = default;

void CCheckXMLBase::SetFileName(const QString& path)
{
    fileName_ = path;
    folder_ = ParentOf(path);
}

void CCheckXMLBase::SetErrorLogs(std::shared_ptr<CErrorLogs> logs)
{
    errorLogs_.reset();
    errorLogs_ = std::move(logs);
}

// An index class identifies a finding by its item alone; the other shapes need recordNo_ to tell
// apart the same item in different records.
int CCheckXMLBase::infoIdFor(int itemNo) const
{
    return shape() == Shape::Index ? itemNo : recordNo_;
}

int CCheckXMLBase::parseFailureSubTag(int) const { return 0; }

bool CCheckXMLBase::passCheckPoint()
{
    // An abort already set answers at once, so the user is not asked again while the walks around
    // this one unwind.
    if (AbortFlag())
        return false;
    if (checkPoint_.Pass())
        return true;
    // The stop is kept as the abort flag because the loops of CheckDocument and Group::walk test
    // that flag, not the owner.
    Abort();
    return false;
}

QStringList CCheckXMLBase::knownDtdNames() const { return KnownDtdNames(rootName()); }

bool CCheckXMLBase::Check()
{
    const bool walked = loadAndWalk();
    // Set before the shape test because index classes return right below. Their answer stays true
    // after a user's stop during the walk, so Completed is what tells the caller that the check
    // was cut short.
    completed_ = walked && !stoppedByUser();
    if (shape() == Shape::Index)
        return walked;
    // No file pass after the user's stop; and a stop met in the last file's
    // content ends no loop of the checker's own, so the owner is asked again.
    const bool complete = walked && !stoppedByUser() && checkOriginalFiles() && !AbortFlag() && !stoppedByUser();
    completed_ = complete;
    // A file that could not be loaded gets here as well: its own finding is followed by this
    // general one, and Check still answers true.
    if (!complete)
        AddCustomError(kInterrupted, CategoryCode(), 0);
    return true;
}

bool CCheckXMLBase::refuseFolder()
{
    const QFileInfo info(fileName_);
    if (!info.isDir())
        return false;
    AddCustomError(FolderUnderFileNameText(info.fileName()), CategoryCode(), 0);
    return true;
}

bool CCheckXMLBase::loadAndWalk()
{
    // Asked first, so that a folder is named as one and not reported as a missing or unreadable
    // file.
    if (refuseFolder())
        return false;
    // Missing only when nothing stands there: a name whose status cannot be
    // read (a failing medium, no right to its folder) goes on to the read,
    // whose reason says why it could not be looked at.
    if (!FileExists(fileName_) && RegularFileFault(fileName_) != FileOpenFault::Unreadable) {
        AddCustomError(QStringLiteral("ファイルが見つかりません。"), CategoryCode(), 0);
        return false;
    }
    xml::ParseResult parsed = xml::LoadXmlFile(fileName_);
    if (!parsed.ok()) {
        // The parser's reason in the user's words, as every program gives
        // it; the line tells the user where.
        AddCustomError(UnreadableXmlText(parsed.line, parsed.reason), CategoryCode(), parseFailureSubTag(parsed.line));
        return false;
    }
    if (!acceptDocument(*parsed.document))
        return false;
    // Has to come before the walk, which consults contentsOn for the DTD version and for each
    // value test.
    LoadCheckSetting();
    CheckDocument(*parsed.document);
    // True means that the walk was made, not that it reached the end; Check looks for an abort
    // afterwards.
    return true;
}

bool CCheckXMLBase::acceptDocument(const xml::Document& document)
{
    const xml::Node* root = document.documentElement();
    if (!root || root->nodeName() != rootName()) {
        AddCustomError(QStringLiteral("ルート要素は '%1' でなければなりませんが、'%2' になっています。")
                           .arg(rootName(), root ? root->nodeName() : QString()),
                       CategoryCode(), 0);
        return false;
    }
    const xml::Node* doctype = document.doctype();
    const QString shown = QFileInfo(fileName_).fileName();
    const QStringList known = knownDtdNames();
    if (!doctype) {
        // A management file's edition cannot be told from the file itself:
        // said first, so that what follows is read knowing it.
        if (!known.isEmpty())
            AddCustomError(MissingDocumentTypeText(shown), CategoryCode(), 0);
        // Without a declaration there is no edition to refuse, so the check goes on even when the
        // finding above was filed.
        return true;
    }
    const QString refused = UnknownDocumentTypeText(shown, {true, doctype->systemId()}, known);
    if (!refused.isEmpty()) {
        AddCustomError(refused, CategoryCode(), 0);
        return false;
    }
    return true;
}

void CCheckXMLBase::CheckDocument(const xml::Node& document)
{
    for (const auto& child : document.childNodes()) {
        if (child->nodeType() == xml::NodeType::Element && child->nodeName() == rootName()) {
            CheckDTDVersion(*child);
            CheckRootElement(*child);
        }
        if (AbortFlag())
            break;
    }
}

void CCheckXMLBase::CheckDTDVersion(const xml::Node& root)
{
    const QString expected = expectedDtdVersion();
    if (!contentsOn() || expected.isEmpty())
        return;
    if (root.attribute(QStringLiteral("DTD_version")) != expected)
        AddCustomError(QStringLiteral("DTD バージョンが不明です。"), CategoryCode(), 0);
}

void CCheckXMLBase::AddCustomError(const QString& message, int errTagId, int errSubTagId)
{
    errorLogs_->Add(errTagId, errSubTagId, 0, CErrorLog::kCustomType, message);
}

void CCheckXMLBase::AddUnknownTagError(const QString& name)
{
    AddCustomError(u'\'' + name + QStringLiteral("' は不明なタグ名です。"), CategoryCode(), 0);
}

void CCheckXMLBase::AddErrorLog(int errType, const QString& message, int itemNo)
{
    int tag = CategoryCode();
    int subTag = 0;
    // Item 0, or a number the table does not hold, stays under the category code with sub tag 0.
    // Otherwise the first matching row decides: a row {5, 2, 3} files item 5 under tag 2, sub tag
    // 3.
    if (itemNo != 0) {
        for (const ItemPos& p : itemTable()) {
            if (p.item == itemNo) {
                tag = p.group;
                subTag = p.position;
                break;
            }
        }
    }
    const CErrorLogs::Ptr log = errorLogs_->Add(tag, subTag, infoIdFor(itemNo), errType, message);
    log->ErrMessage = message;
    log->ErrSubInfoID = subInfoIdFor(itemNo);
}

void CCheckXMLBase::AddValueErrors(int flags, int itemNo)
{
    // Bit 1 (empty) is never filed: emptiness is judged by the requirement
    // switches. ErrType is the ordinal of the bit, 2 to 24.
    int ordinal = 2;
    // Bit and ordinal advance together: flags 0x12 file type 2 for bit 0x2 and type 5 for bit
    // 0x10. Clearing each filed bit lets the loop end early; when bit 1 is left over, the upper
    // bound ends it.
    for (int bit = 2; bit <= 0x800000 && flags != 0; bit <<= 1, ++ordinal) {
        if (flags & bit) {
            AddErrorLog(ordinal, basXMLString::GetErrorMessage(bit), itemNo);
            flags &= ~bit;
        }
    }
}

// A null list counts as having an empty item, but a list without items does not, which is why
// judgeAny tests isEmpty separately.
bool CCheckXMLBase::HasEmptyItem(const QStringList* items)
{
    if (!items)
        return true;
    for (const QString& t : *items)
        if (t.isEmpty())
            return true;
    return false;
}

QString CCheckXMLBase::GetCommentText(const xml::Node* node) const
{
    if (!node)
        return {};
    for (const auto& child : node->childNodes()) {
        if (child->nodeType() == xml::NodeType::Comment) {
            if (sourceRoot_.isEmpty())
                return {};
            // Built for the first comment that needs it and kept for later ones; SetSourceRoot
            // drops it, so a new root never meets the old resolver.
            if (!sourcePaths_)
                sourcePaths_ = std::make_unique<FolderPaths>(sourceRoot_);
            return sourcePaths_->inside(xml::DecodePathComment(child->nodeValue()));
        }
    }
    return {};
}

void CCheckXMLBase::AddUnknownTagsInside(const xml::Node& value)
{
    // Depth first in document order without recursion: a hostile file may
    // nest elements as deep as its parser allows.
    std::vector<const xml::Node*> pending;
    // Children are pushed last to first so that the first is popped first: a value holding a, with
    // b inside it, followed by c gives findings in the order a, b, c.
    for (auto it = value.childNodes().rbegin(); it != value.childNodes().rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const xml::Node* node = pending.back();
        pending.pop_back();
        if (node->nodeType() != xml::NodeType::Element)
            continue;
        AddUnknownTagError(node->nodeName());
        for (auto it = node->childNodes().rbegin(); it != node->childNodes().rend(); ++it)
            pending.push_back(it->get());
    }
}

bool CCheckXMLBase::judgeCalendarDate(const QString& text, int itemNo)
{
    if (!mdlXMLDateFormat::IsImpossibleDate(text))
        return true;
    AddErrorLog(CErrorLog::kCustomType, u'\'' + text + QStringLiteral("' は日付として正しくありません。"), itemNo);
    return false;
}

QString CCheckXMLBase::missingText(const QString& name) { return name + QStringLiteral("を記入して下さい。"); }

QString CCheckXMLBase::repeatedText(const QString& name) { return name + QStringLiteral("が複数記入されています。"); }

// Only this test depends on the content switch; the judge methods file missing and repeated
// findings even when contents are off.
void CCheckXMLBase::valueTest(const QString& text, int itemNo, int charType, int maxBytes)
{
    if (contentsOn())
        AddValueErrors(basXMLString::CheckValue(text, charType, maxBytes, false, checkSymbols()), itemNo);
}

bool CCheckXMLBase::judgeOnce(const Group& g, const QString& name, int itemNo, bool required, int charType,
                              int maxBytes, bool testRepeat)
{
    return judgeText(name, g.count(name), g.text(name), itemNo, required, charType, maxBytes, testRepeat);
}

bool CCheckXMLBase::judgeText(const QString& name, int n, const QString& text, int itemNo, bool required,
                              int charType, int maxBytes, bool testRepeat)
{
    // Missing is judged before repeated: a required value written twice whose last occurrence is
    // empty is filed as missing, and its repetition is not mentioned.
    if (required && (n == 0 || text.isEmpty())) {
        AddErrorLog(CErrorLog::kCustomType, missingText(name), itemNo);
        return false;
    }
    if (testRepeat && n > 1) {
        AddErrorLog(CErrorLog::kCustomType, repeatedText(name), itemNo);
        return false;
    }
    // An absent optional value arrives here too, with whatever text the caller passed. The true
    // below says nothing about findings of the value test.
    valueTest(text, itemNo, charType, maxBytes);
    return true;
}

void CCheckXMLBase::judgeAny(const Group& g, const QString& name, int itemNo, bool required, int charType,
                             int maxBytes, int missingItemNo)
{
    const QStringList* texts = g.texts(name);
    // One empty occurrence makes a required item missing, and its filled occurrences then get no
    // value test.
    const bool missing = !texts || texts->isEmpty() || HasEmptyItem(texts);
    if (required && missing) {
        AddErrorLog(CErrorLog::kCustomType, missingText(name), missingItemNo);
        return;
    }
    if (texts)
        for (const QString& t : *texts)
            valueTest(t, itemNo, charType, maxBytes);
}

void CCheckXMLBase::judgeGroup(const Group& g, const QString& name, bool required, int itemNo)
{
    const int n = g.count(name);
    if (n == 0 && required)
        AddErrorLog(CErrorLog::kCustomType, missingText(name), itemNo);
    else if (n > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(name), itemNo);
}

// Finds the entry of a name or appends one, so registering a name twice changes its kind instead
// of adding a duplicate. The reference holds only until the next append, which may move the
// entries.
CCheckXMLBase::Group::Entry& CCheckXMLBase::Group::entry(const QString& name)
{
    for (Entry& e : entries_)
        if (e.name == name)
            return e;
    if (entries_.empty())
        entries_.reserve(8);
    Entry& e = entries_.emplace_back();
    e.name = name;
    return e;
}

const CCheckXMLBase::Group::Entry* CCheckXMLBase::Group::find(const QString& name) const
{
    for (const Entry& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

CCheckXMLBase::Group& CCheckXMLBase::Group::single(const QString& name)
{
    entry(name).kind = Entry::Single;
    return *this;
}

CCheckXMLBase::Group& CCheckXMLBase::Group::single(const QString& name, Handler handler)
{
    Entry& e = entry(name);
    e.kind = Entry::Single;
    e.handler = std::move(handler);
    return *this;
}

CCheckXMLBase::Group& CCheckXMLBase::Group::repeat(const QString& name)
{
    entry(name).kind = Entry::Repeat;
    return *this;
}

CCheckXMLBase::Group& CCheckXMLBase::Group::nested(const QString& name, Handler handler)
{
    Entry& e = entry(name);
    e.kind = Entry::Nested;
    e.handler = std::move(handler);
    return *this;
}

// Results are added to what the entries already hold, so a second element walked with the same
// Group would be counted together with the first. A handler must not register names in the Group
// being walked: entries_ could move while its function runs.
void CCheckXMLBase::Group::walk(const xml::Node& element, CCheckXMLBase& checker)
{
    for (const auto& child : element.childNodes()) {
        if (checker.AbortFlag())
            return;
        if (child->nodeType() != xml::NodeType::Element)
            continue;
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.name == child->nodeName(); });
        if (found == entries_.end()) {
            checker.AddUnknownTagError(child->nodeName());
            continue;
        }
        Entry& e = *found;
        ++e.count;
        switch (e.kind) {
        case Entry::Single:
            checker.AddUnknownTagsInside(*child);
            // A repeated single value keeps its last text, while the count shows the repetition to
            // judgeOnce. Both are stored before the handler runs.
            e.text = child->text();
            if (e.handler)
                e.handler(*child);
            break;
        case Entry::Repeat:
            checker.AddUnknownTagsInside(*child);
            e.texts.append(child->text());
            break;
        case Entry::Nested:
            // Records are nested groups: one check point each.
            if (!checker.passCheckPoint())
                return;
            if (e.handler)
                e.handler(*child);
            break;
        }
    }
}

int CCheckXMLBase::Group::count(const QString& name) const
{
    const Entry* e = find(name);
    if (!e)
        return 0;
    return e->kind == Entry::Repeat ? int(e->texts.size()) : e->count;
}

QString CCheckXMLBase::Group::text(const QString& name) const
{
    const Entry* e = find(name);
    return e ? e->text : QString();
}

// Null only for a name that was never registered; a registered one that did not occur gives an
// empty list. The pointer leads into the entries, so it must not outlive the Group or a later
// registration.
const QStringList* CCheckXMLBase::Group::texts(const QString& name) const
{
    const Entry* e = find(name);
    return e ? &e->texts : nullptr;
}

QString FolderUnderFileNameText(const QString& fileName)
{
    return u'\'' + fileName + QStringLiteral("' はファイルではなくフォルダです。");
}

} // namespace ob
