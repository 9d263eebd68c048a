#include "ReportModel.h"

#include <algorithm>

#include "basRegCtrl2.h"

namespace ob::report {

namespace {
const QString kRootKey = QStringLiteral("root");

QString tagOf(int code, int count) { return QString::number(code) + QLatin1Char('#') + QString::number(count); }
} // namespace

ReportModel::ReportModel(ReportInputs inputs) : in_(std::move(inputs))
{
    if (!in_.tables)
        in_.tables = DataCheckTables(in_.codes);
    count();
    buildTree();
}

void ReportModel::count()
{
    counts_.assign(std::size_t(Tables().MaxCode()) + 1, 0);
    totals_.fill(0);
    if (!in_.findings)
        return;
    const int last = Tables().MaxCode();
    for (const CErrorLogs::Ptr& e : *in_.findings) {
        const int code = e->ErrTagID;
        if (code < 1 || code > last)
            continue;
        ++counts_[std::size_t(code)];
        const int c = Tables().CategoryOfCode(code);
        if (c >= 0 && c < int(totals_.size()))
            ++totals_[std::size_t(c)];
    }
}

int ReportModel::CodeCount(int code) const
{
    return code >= 1 && code < int(counts_.size()) ? counts_[std::size_t(code)] : 0;
}

int ReportModel::CategoryTotal(ReportCategory category) const { return totals_[int(category)]; }

void ReportModel::buildTree()
{
    const ReportTables& t = Tables();
    tree_.clear();
    nodeIndex_.clear();
    nodeInfo_.clear();
    auto add = [this](TreeNode n, NodeInfo info) {
        nodeIndex_.insert(n.key, int(tree_.size()));
        nodeInfo_.insert(n.key, info);
        tree_.push_back(std::move(n));
    };
    TreeNode root;
    root.key = kRootKey;
    root.text = in_.rootCaption.isEmpty() ? QStringLiteral("(工事名称なし)") : in_.rootCaption;
    root.tag = QStringLiteral("0");
    root.image = QStringLiteral("ROOT2");
    root.expanded = true;
    add(root, NodeInfo{NodeKind::Root, ReportCategory::Index, 0});

    for (ReportCategory cat : t.TreeCategories()) {
        const QString key = t.CategoryKey(cat);
        const int number = int(cat) + 1;
        const int total = CategoryTotal(cat);
        TreeNode c;
        c.key = key;
        c.parentKey = kRootKey;
        c.level = 1;
        c.text = t.CategoryText(cat);
        c.tag = tagOf(number, total);
        c.count = total;
        c.image = total > 0 ? QStringLiteral("FOLDER2B") : QStringLiteral("FOLDER2");
        const int categoryIndex = int(tree_.size());
        add(c, NodeInfo{NodeKind::Category, cat, t.GeneralCode(cat)});

        bool anyCount = false;
        auto child = [&](const QString& childKey, const QString& text, int n, NodeInfo info) {
            TreeNode g;
            g.key = childKey;
            g.parentKey = key;
            g.level = 2;
            g.text = text;
            g.tag = tagOf(number, n);
            g.count = n;
            g.image = n > 0 ? QStringLiteral("CATEGORY2B") : QStringLiteral("CATEGORY2");
            anyCount = anyCount || n > 0;
            add(g, info);
        };
        const int general = t.GeneralCode(cat);
        child(key + QLatin1Char('0'), QStringLiteral("全般"), CodeCount(general),
              NodeInfo{NodeKind::General, cat, general});
        const int recordGroup = t.RecordGroup(cat);
        for (const GroupNodeDef& g : t.GroupNodes(cat)) {
            const NodeKind kind = g.code == recordGroup ? NodeKind::RecordTable : NodeKind::Group;
            child(key + QString::number(g.suffix), g.text, CodeCount(g.code), NodeInfo{kind, cat, g.code});
        }
        tree_[categoryIndex].expanded = anyCount;
    }
}

const TreeNode* ReportModel::Node(const QString& key) const
{
    const auto it = nodeIndex_.constFind(key);
    return it == nodeIndex_.cend() ? nullptr : &tree_[*it];
}

NodeInfo ReportModel::Classify(const QString& key) const { return nodeInfo_.value(key); }

ReportViewMode ReportModel::ViewModeOf(const QString& key) const
{
    switch (Classify(key).kind) {
    case NodeKind::RecordTable: return ReportViewMode::RecordTable;
    case NodeKind::General:
    case NodeKind::Group: return ReportViewMode::FindingsList;
    default: return ReportViewMode::Summary;
    }
}

std::vector<SummaryBlock> ReportModel::Summary() const
{
    const ReportTables& t = Tables();
    std::vector<SummaryBlock> blocks;
    for (ReportCategory cat : t.SummaryCategories()) {
        SummaryBlock b{cat, t.SummaryLabel(cat), {}, CategoryTotal(cat), t.SummaryDimmed(cat)};
        b.notChecked = std::find(in_.notChecked.begin(), in_.notChecked.end(), cat) != in_.notChecked.end();
        for (const SummaryRowDef& r : t.SummaryRows(cat))
            b.rows.push_back({r.name, CodeCount(r.code)});
        blocks.push_back(std::move(b));
    }
    return blocks;
}

int ReportModel::SummaryRowCount() const
{
    int rows = 2;
    const std::vector<SummaryBlock> blocks = Summary();
    for (const SummaryBlock& b : blocks)
        rows += int(b.rows.size());
    return rows + int(blocks.size()) - 1;
}

QString ReportModel::messageOf(const CErrorLog& e) const { return e.DisplayMessage(); }

void ReportModel::addFindingRow(Grid& g, const NodeInfo& n, const CErrorLog& e) const
{
    GridRow row;
    row.cells = {Tables().FindingLabel(n.category, n.kind == NodeKind::General, n.group, e), messageOf(e)};
    if (n.category == ReportCategory::Index && e.ErrInfoID >= 1)
        row.key = QString::number(e.ErrInfoID);
    g.rows.push_back(std::move(row));
}

void ReportModel::addRecordRow(Grid& g, const NodeInfo& n, const CErrorLog& e) const
{
    const int kind = RecordKindOf(n.category);
    const bool documents = Tables().DocumentRecords(n.category);
    const QString name = Tables().RecordLabel(n.category, n.group, e);
    const QHash<int, ReportRecord>& records = in_.records.kinds[kind];
    const auto it = records.constFind(e.ErrInfoID);
    const ReportRecord* record = it == records.cend() ? nullptr : &*it;

    GridRow row;
    for (int item : g.columnItems) {
        if (item == 0) {
            row.cells << (name.isEmpty() ? QString() : QLatin1Char('[') + name + QStringLiteral("] "))
                    + messageOf(e);
        } else if (!record) {
            row.cells << QString();
        } else if (documents && item == 3) {
            row.cells << record->documents.value(e.ErrSubInfoID);
        } else {
            row.cells << record->fields.value(item - 1);
        }
    }
    const int number = documents ? e.ErrSubInfoID : e.ErrInfoID;
    if (number >= 1)
        row.key = QLatin1Char('K') + QString::number(number);
    g.rows.push_back(std::move(row));
}

Grid ReportModel::FindingsList(const QString& key) const
{
    Grid g;
    g.heading = {QStringLiteral("項目名"), QStringLiteral("エラーメッセージ")};
    const NodeInfo n = Classify(key);
    if ((n.kind != NodeKind::General && n.kind != NodeKind::Group) || !in_.findings)
        return g;
    if (!Tables().Known(n.category))
        return g;
    for (const CErrorLogs::Ptr& e : *in_.findings)
        if (e->ErrTagID == n.group)
            addFindingRow(g, n, *e);
    return g;
}

Grid ReportModel::RecordTable(const QString& key, const QStringList& definitions) const
{
    Grid g;
    const NodeInfo n = Classify(key);
    if (n.kind != NodeKind::RecordTable)
        return g;
    const int kind = RecordKindOf(n.category);
    for (const QString& text : definitions) {
        const ColumnDefinition d = ColumnDefinition::Parse(text);
        if (!d.visible)
            continue;
        g.columnItems.push_back(d.item);
        g.heading << Tables().ColumnHeading(kind, d.item);
    }
    if (!in_.findings || !Tables().Known(n.category))
        return g;
    for (const CErrorLogs::Ptr& e : *in_.findings)
        if (e->ErrTagID == n.group)
            addRecordRow(g, n, *e);
    return g;
}

Grid ReportModel::GridOf(const QString& key) const
{
    const NodeInfo n = Classify(key);
    if (n.kind == NodeKind::RecordTable)
        return RecordTable(key, ColumnDefinitionsOf(RecordKindOf(n.category)));
    return FindingsList(key);
}

QStringList ReportModel::ColumnDefinitionsOf(int kind) const
{
    QStringList list;
    for (int n = 0; n <= Tables().LastColumnIndex(kind); ++n)
        list << SettingText(ReadSetting(in_.settingsSection, Tables().DefinitionName(kind, n),
                                        Tables().DefaultDefinition(kind, n)));
    return list;
}

void ReportModel::PutColumnDefinition(int kind, int position, const QString& text) const
{
    WriteSetting(in_.settingsSection, Tables().DefinitionName(kind, position), text);
}

std::optional<JumpRequest> ReportModel::Jump(const QString& key, const QString& rowKey) const
{
    if (!in_.jumps)
        return std::nullopt;
    const NodeInfo n = Classify(key);
    if (n.kind == NodeKind::Group && n.category == ReportCategory::Index && n.group >= 11 && n.group <= 17)
        return JumpRequest{QStringLiteral("index"), rowKey};
    if (n.kind != NodeKind::RecordTable || rowKey.isEmpty())
        return std::nullopt;
    const CategoryInfo info = Category(n.category, in_.codes);
    JumpRequest j{info.key, {}};
    if (n.category == ReportCategory::Othrs && info.newer) {
        j.palam2 = rowKey.mid(1);
        return j;
    }
    const QHash<int, ReportRecord>& records = in_.records.kinds[RecordKindOf(n.category)];
    const auto it = records.constFind(rowKey.mid(1).toInt());
    if (it != records.cend())
        j.palam2 = it->jumpId;
    return j;
}

} // namespace ob::report
