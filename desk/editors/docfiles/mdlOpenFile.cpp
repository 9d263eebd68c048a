#include "mdlOpenFile.h"

#include <QFileInfo>

#include "ProcessRunner.h"
#include "basFileIO.h"
#include "basShell.h"
#include "master/SoftInfo.h"

namespace ob::mdlOpenFile {

bool OpenFile(const QString& path)
{
    const QFileInfo document(path);
    if (path.isEmpty() || !document.isFile())
        return false;
    const QString program = ProgramForExtension(ExtensionOf(document.fileName()));
    if (!program.isEmpty()) {
        const QFileInfo exe(program);
        // A document or script without the execute bit is no program: the
        // desktop opens the document instead of running the entry.
        if (exe.isFile() && exe.isExecutable()
            && StartProgram(exe.absoluteFilePath(), {document.absoluteFilePath()}, document.absolutePath()))
            return true;
    }
    return ob::OpenFile(document.absoluteFilePath(), {}, {}, true) > 32;
}

} // namespace ob::mdlOpenFile
