/*
 * Maps a tool's key to the form it opens and reports whether the tool can be used, which needs a
 * registered window only if there is a form.
 */
#include "MainWindowTools.h"

#include <QHash>

#include "EditorWindowRegistry.h"

namespace ob {

QString EditorFormOfTool(const QString& toolKey)
{
    static const QHash<QString, QString> forms{
        {"DATA_OTHRS_FOLDERS", "frmEditOthrsFolders"}, {"DATA_DRAWS_FOLDERS", "frmEditDrawFolders"},
        {"DATA_DRAWF_FOLDERS", "frmEditDrawFolders"},  {"DATA_DRAWS_KOSYU", "frmDrawTargetKoshus"},
        {"DATA_DRAWF_KOSYU", "frmDrawTargetKoshus"},   {"SHELL_PROPERTIES", "frmEditFileProperty"},
        {"DATA_FILEINFO", "frmEditOrgFileInfo"},
    };
    // An unlisted key gives an empty string, which ToolWindowAvailable takes as available.
    return forms.value(toolKey);
}

bool ToolWindowAvailable(const QString& toolKey)
{
    const QString form = EditorFormOfTool(toolKey);
    return form.isEmpty() || IsEditorWindowRegistered(form);
}

} // namespace ob
