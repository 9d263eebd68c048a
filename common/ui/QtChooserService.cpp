/*
 * Answers a chooser request with one modal QFileDialog and hands back the picked path as text,
 * empty when the user cancels. Choose sets the dialog up by the request's kind, turning its filter
 * into Qt's form through ChooserNameFilters, then has the detail columns fitted and runs it.
 * Window code reaches it once InstallQtChooserService has registered an instance.
 */
#include "QtChooserService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "FileDialogColumns.h"

namespace ob {

QStringList ChooserNameFilters(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Descriptions and patterns come in pairs; a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already names its patterns keeps them once.
        QString description = parts[i];
        // "写真 (*.jpg)|*.jpg" is cut to "写真" here and comes out as "写真 (*.jpg)", not with its
        // patterns twice.
        const qsizetype open = description.lastIndexOf(QLatin1String(" ("));
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description.truncate(open);
        out << description + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return out;
}

QString QtChooserService::Choose(const ChooserRequest& request)
{
    QWidget* owner = qobject_cast<QWidget*>(request.owner);
    if (!owner)
        owner = QApplication::activeWindow();
    QFileDialog dialog(owner, request.prompt);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    const QFileInfo start(request.startPath);
    switch (request.kind) {
    case ChooserKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // A start path that is no existing folder opens its parent: "/a/b.txt" opens "/a".
        if (!request.startPath.isEmpty())
            dialog.setDirectory(start.isDir() ? start.absoluteFilePath() : start.absolutePath());
        break;
    case ChooserKind::OpenFile:
    case ChooserKind::OpenFiles:
    case ChooserKind::SaveFile:
        if (request.kind == ChooserKind::OpenFiles) {
            dialog.setFileMode(QFileDialog::ExistingFiles);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
        } else if (request.kind == ChooserKind::OpenFile) {
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
        } else {
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(request.defaultSuffix);
        }
        if (!request.filter.isEmpty())
            dialog.setNameFilters(ChooserNameFilters(request.filter));
        if (!request.startPath.isEmpty()) {
            if (start.isDir()) {
                dialog.setDirectory(start.absoluteFilePath());
            } else {
                dialog.setDirectory(start.absolutePath());
                // The name is filled in even when no such file exists yet, so a save can propose
                // one.
                dialog.selectFile(start.fileName());
            }
        }
        break;
    }
    // Must come before exec, which returns only after the dialog has closed.
    FitFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (request.kind == ChooserKind::OpenFiles) {
        QStringList paths;
        for (const QString& p : dialog.selectedFiles())
            paths << QDir::cleanPath(p);
        // A file name cannot contain a null character, so the caller can split the paths there
        // whatever they are called.
        return paths.join(QChar(0));
    }
    return QDir::cleanPath(dialog.selectedFiles().constFirst());
}

void InstallQtChooserService()
{
    SetChooserService(std::make_shared<QtChooserService>());
}

} // namespace ob
