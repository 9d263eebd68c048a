#include "mdlFileTemplate.h"

#include "basFileExist.h"
#include "mdlAppCommon.h"

namespace ob {

bool GetLabelTemplates(int& count, std::vector<FileTemplateEntry>& templates)
{
    templates.clear();
    count = 0;
    const QString fileName = QStringLiteral("KDEFAULT.VKD");
    const QString path = AppPath() + QStringLiteral("/Style/") + fileName;
    if (PathExists(path)) {
        templates.push_back({QStringLiteral("国土交通省 工事完成図書の電子納品要領(案)"), fileName, path, 1, 1});
        count = 1;
    }
    return true;
}

} // namespace ob
