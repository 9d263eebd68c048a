#pragma once
// The new-project wizard without its window: the folder name that follows the
// project name, the checks of the folder name and the creation of the project.

#include <QDate>
#include <QString>

#include "GuidelineChoices.h"

namespace ob {

// 260 − the location's length in CP932 bytes − 60; never below 0.
int FolderNameLimit(const QString& location);
// The name cut to at most limit CP932 bytes at a whole character.
QString CutToCp932Bytes(const QString& name, int limit);

// The folder box following the name box. Each change of the name passes the
// previous name, the folder box's text and the new name; when the folder still
// equals the previous name (compared on the first limit / 2 characters), the
// result holds the folder text to set.
struct FolderMirror {
    bool follows = false;
    QString folder;
};
FolderMirror MirrorFolderName(const QString& location, const QString& previousName, const QString& folder,
                              const QString& newName);

// location + "/" + folder, with one separator also when location is the root.
QString ProjectPathOf(const QString& location, const QString& folder);

// A folder name the wizard accepts: one single name of at most 255 bytes in UTF-8.
bool IsUsableFolderName(const QString& folder);
// "フォルダ名 '…' は使用できません。別のフォルダ名に変更してください。"
QString UnusableFolderMessage(const QString& folder);
// "フォルダ名 '…' は既に使用されています。別のフォルダ名に変更してください。"
QString UsedFolderMessage(const QString& folder);
// Whether anything stands at location/folder, a link (dangling or not) too.
bool FolderNameTaken(const QString& location, const QString& folder);

inline const QString kCreateFailedMessage = QStringLiteral(
    "新しい工事ファイルの作成に失敗しました。\r\n\r\n"
    "必要なファイルが足りないか、作成先にファイルの書き込みができませんでした。");

struct NewProjectRequest {
    QString location; // without a trailing '/'
    QString folder;
    QString name;
    GuidelineCodes codes{};
    QDate today = QDate::currentDate();
};

enum class CreateProjectResult {
    Created,
    Failed, // reported to the user; nothing of this run is left on disk
};

// Creates location/folder with the project's folders and databases, writes the
// construction row and the guideline record in one savepoint and remembers the
// codes as the defaults, all in a build folder beside it (NewProjectBuild)
// that then takes the name unless something stands there by then (told with
// UsedFolderMessage). Every failure is reported and removes only the build
// folder; nothing at location/folder is ever removed.
CreateProjectResult CreateNewProject(const NewProjectRequest& request, const QString& caption);

} // namespace ob
