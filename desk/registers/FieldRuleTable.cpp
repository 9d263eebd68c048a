#include "FieldRuleTable.h"

#include "FieldRuleBlocks.h"
#include "mdlRuleCommon.h"

namespace ob {

namespace {

const FieldRuleBlock* FindBlock(int base)
{
    for (const FieldRuleBlock* block : AllFieldRuleBlocks())
        if (block->base == base)
            return block;
    return nullptr;
}

} // namespace

QString FieldRuleTable::Entry(int id)
{
    const int base = id - id % 1000;
    const FieldRuleBlock* block = id >= 0 ? FindBlock(base) : nullptr;
    if (!block)
        return QString();
    const int rest = id - base;
    if (rest == 0)
        return QString::number(block->fields.size());
    const int n = rest / 10;
    if (n < 1 || n > int(block->fields.size()))
        return QString();
    const FieldRuleDef& f = block->fields[n - 1];
    switch (rest % 10) {
    case RuleCaption: return QString::fromUtf16(f.caption);
    case RuleMark: return QString::fromUtf16(f.mark);
    case RuleMaxLength: return QString::fromUtf16(f.maxLength);
    case RuleInputKind: return QString::fromUtf16(f.inputKind);
    case RuleEditorKind: return QString::fromUtf16(f.editorKind);
    case RuleHelp:
        return QString::fromUtf16(f.helpTitle) + QChar(0) + QString::fromUtf16(f.helpBody);
    case RuleHelpContext: return QString::fromUtf16(f.helpContext);
    default: return QString();
    }
}

qint32 FieldRuleTable::Number(int id)
{
    return LeadingNumber(Entry(id));
}

int FieldRuleTable::FieldCount(int base)
{
    const FieldRuleBlock* block = FindBlock(base);
    return block ? int(block->fields.size()) : 0;
}

bool FieldRuleTable::HasBlock(int base)
{
    return FindBlock(base) != nullptr;
}

int FieldRuleTable::BlockFor(RuleCategory category, int indexC)
{
    const int older = IsOlderEdition(indexC) ? 0 : 10000;
    switch (category) {
    case RuleCategory::Meet: return 1000 + older;
    case RuleCategory::Plan: return 2000 + older;
    case RuleCategory::Others: return 3000 + older;
    case RuleCategory::Facility: return 4000 + older;
    }
    return 0;
}

int FieldRuleTable::DrawingBlockFor(int drawingCode)
{
    if (drawingCode == 2 || drawingCode == 3)
        return 31000;
    if (drawingCode == 6)
        return 33000;
    return 32000;
}

HelpText SplitHelpText(const QString& help)
{
    const qsizetype nul = help.indexOf(QChar(0));
    if (nul < 0)
        return {help, QString()};
    return {help.left(nul), help.mid(nul + 1)};
}

bool EditorKindIsReadOnly(const QString& editorKind)
{
    const QString t = editorKind.trimmed();
    const bool numeric = t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)
        || (!t.isEmpty() && t[0].isDigit())
        || (t.size() > 1 && (t[0] == u'-' || t[0] == u'+') && t[1].isDigit());
    return !numeric || LeadingNumber(t) == kEditorReadOnly;
}

} // namespace ob
