#pragma once
// The findings of one check run as the report shows them: counts and totals,
// the tree of categories and element groups, the summary table, the rows of a
// node's findings list or record table with their row keys, and the jump a
// row asks for. No widget is read: the windows only bind these tables, and the
// checking program can bring its own inputs.

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ColumnDefinitions.h"
#include "ReportCategories.h"
#include "ReportTables.h"
#include "rules/CErrorLogs.h"

namespace ob::report {

enum class ReportViewMode { RecordTable = 1, FindingsList = 2, Summary = 3 };

// One record of a category's collection as the record table reads it.
struct ReportRecord {
    QStringList fields;              // record fields by item number, item 1 first
    QString jumpId;                  // ZumenID or SerialNo: what the jump names
    QHash<int, QString> documents;   // newer other documents: number → DataName
};

// The records of the check run: per RecordTableKind (1..7), record number → record.
struct ReportRecords {
    std::array<QHash<int, ReportRecord>, 8> kinds;
};

struct ReportInputs {
    GuidelineCodes codes{1, 0, 2, 0, 2, 2, 0, 0};
    QString rootCaption;             // the construction name the check read
    bool jumps = true;               // rows may ask for a jump
    QString settingsSection = kReportSection; // where the column layouts are kept
    std::shared_ptr<const CErrorLogs> findings;
    ReportRecords records;
    // The categories, groups and names the findings are read with (none: the
    // data check's for codes).
    std::shared_ptr<const ReportTables> tables;
    // Categories the run was to check but stopped before: the summary says
    // so instead of counting none.
    std::vector<ReportCategory> notChecked;
};

struct TreeNode {
    QString key, text, tag, parentKey;
    int level = 0;
    int count = 0;      // drawn after the text when above 0 and the node is not the root
    QString image;      // "ROOT2", "FOLDER2"/"FOLDER2B", "CATEGORY2"/"CATEGORY2B"
    bool expanded = false;
};

enum class NodeKind { None, Root, Category, General, Group, RecordTable };

struct NodeInfo {
    NodeKind kind = NodeKind::None;
    ReportCategory category = ReportCategory::Index;
    int group = 0; // the group code (the category code for a general node)
};

// A grid as the window shows it, without its margin column.
struct GridRow {
    QStringList cells;
    QString key;
};
struct Grid {
    QStringList heading;
    std::vector<int> columnItems; // record table: the item of each column
    std::vector<GridRow> rows;
};

struct SummaryRow {
    QString name;
    int count = 0;
};
struct SummaryBlock {
    ReportCategory category;
    QString label;
    std::vector<SummaryRow> rows; // 全般 first
    int total = 0;
    bool dimmed = false;
    bool notChecked = false; // the run stopped before it: no count stands
};

struct JumpRequest {
    QString palam1, palam2;
};

class ReportModel {
public:
    explicit ReportModel(ReportInputs inputs);

    const GuidelineCodes& Codes() const { return in_.codes; }
    const ReportInputs& Inputs() const { return in_; }
    const ReportTables& Tables() const { return *in_.tables; }

    // Counts per finding code (1..MaxCode) and per category.
    int CodeCount(int code) const;
    int CategoryTotal(ReportCategory category) const;

    const std::vector<TreeNode>& Tree() const { return tree_; }
    const TreeNode* Node(const QString& key) const;
    NodeInfo Classify(const QString& key) const;
    ReportViewMode ViewModeOf(const QString& key) const;

    std::vector<SummaryBlock> Summary() const;
    // Rows of the summary table: blocks + 8, or + 9 with the facility block.
    int SummaryRowCount() const;

    // The findings list of a general or group node.
    Grid FindingsList(const QString& key) const;
    // The record table of a record-table node with the given definitions.
    Grid RecordTable(const QString& key, const QStringList& definitions) const;
    // Either of the two, with the stored definitions.
    Grid GridOf(const QString& key) const;

    // The stored column definitions of a record kind, positions 0..last.
    QStringList ColumnDefinitionsOf(int kind) const;
    void PutColumnDefinition(int kind, int position, const QString& text) const;

    // What a double click on a row with rowKey under node key asks for.
    std::optional<JumpRequest> Jump(const QString& key, const QString& rowKey) const;

private:
    void count();
    void buildTree();
    QString messageOf(const CErrorLog& e) const;
    void addFindingRow(Grid& g, const NodeInfo& n, const CErrorLog& e) const;
    void addRecordRow(Grid& g, const NodeInfo& n, const CErrorLog& e) const;

    ReportInputs in_;
    std::vector<int> counts_;
    std::array<int, 8> totals_{};
    std::vector<TreeNode> tree_;
    QHash<QString, int> nodeIndex_;
    QHash<QString, NodeInfo> nodeInfo_;
};

} // namespace ob::report
