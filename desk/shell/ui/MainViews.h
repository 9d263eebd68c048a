#pragma once
// The registers of the open project and the models they fill, one per
// control of the main window: the model is the truth and the control mirrors
// it (a full fill with updates off; single rows and nodes by key after a
// register call).

#include <QHash>
#include <QIcon>
#include <QString>

#include "MainViewRules.h"
#include "RegisterViews.h"
#include "ShellUi.h"
#include "mdlRuleDrawing.h"
#include "mdlRuleFacility.h"
#include "mdlRuleFiles.h"
#include "mdlRuleMeet.h"
#include "mdlRuleOthrs.h"
#include "mdlRulePlan.h"
#include "mdlRuleSpec.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

class DocumentList;
class PropertyGrid;

class MainViews {
public:
    explicit MainViews(IRegisterHost& host);

    IRegisterHost& host;
    mdlRuleMeet meet;
    mdlRulePlan plan;
    mdlRuleOthrs othrs;
    mdlRuleFacility facility;
    mdlRuleDrawing drawingS;
    mdlRuleDrawing drawingF;
    mdlRuleSpec spec;
    mdlRuleFiles files;

    TreeViewModel tree;
    ListViewModel docs;
    ListViewModel fileList;
    DetailGridModel grid;

    // The register of a category with a property grid; nullptr for others.
    DocumentRegister* RegisterOf(NodeCategory category);

    // ---- mirroring ----
    void MirrorTree(QTreeWidget* widget);
    // Brings one node (text, pictures, parent and place) in line with the
    // model; removes it when the model has none.
    void MirrorTreeNode(QTreeWidget* widget, const QString& key);
    QTreeWidgetItem* Node(const QString& key) const { return nodes_.value(key, nullptr); }
    void ForgetNodes() { nodes_.clear(); }

    void MirrorList(const ListViewModel& model, DocumentList* widget);
    void MirrorListRow(const ListViewModel& model, DocumentList* widget, const QString& key);
    // Writes the widget's selection and row order back into the model.
    static void ReadListBack(DocumentList* widget, ListViewModel& model);

    void MirrorGrid(PropertyGrid* widget);
    // Only the value texts (a register may change other rows than the stored one).
    void MirrorGridValues(PropertyGrid* widget);
    void ReadGridBack(PropertyGrid* widget);

    QIcon RowIcon(const QString& imageKey);
    static QIcon NodeIcon(const QString& image, const QString& selectedImage);

private:
    QTreeWidgetItem* makeNode(QTreeWidget* widget, const TreeNode& node, const QString& parentKey);
    void applyRow(DocumentList* widget, QTreeWidgetItem* item, const ListViewModel& model, const ListRow& row);

    QHash<QString, QTreeWidgetItem*> nodes_;
    QHash<QString, QIcon> rowIcons_;
    FileIconList fileIcons_;
};

} // namespace ob
