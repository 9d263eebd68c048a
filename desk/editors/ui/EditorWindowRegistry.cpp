#include "EditorWindowRegistry.h"

#include <QHash>

namespace ob {

namespace {
QHash<QString, EditorWindowCreator>& creators()
{
    static QHash<QString, EditorWindowCreator> table;
    return table;
}
} // namespace

void RegisterEditorWindow(const QString& formName, EditorWindowCreator creator)
{
    if (creator)
        creators().insert(formName, std::move(creator));
    else
        creators().remove(formName);
}

bool IsEditorWindowRegistered(const QString& formName)
{
    return creators().contains(formName);
}

QStringList RegisteredEditorWindows()
{
    QStringList names = creators().keys();
    names.sort();
    return names;
}

std::unique_ptr<IEditorWindow> CreateEditorWindow(const QString& formName, QWidget* owner)
{
    const auto it = creators().constFind(formName);
    if (it == creators().constEnd())
        return nullptr;
    return (*it)(owner);
}

} // namespace ob
