#pragma once
// A save folder typed where something other than a folder stands (a regular
// file, a FIFO, a device) can hold no deliverable: it is refused as soon as
// it is typed, with what stands there named, instead of failing once the
// management files are built with a sentence that hides why.

#include <QString>

namespace ob {

// The refusal of path when it, or the nearest part above it that stands, is
// not a folder (links followed):
//   "<path> はファイルです。\r\n保存先にはフォルダを指定してください。"
// with ファイル, 名前付きパイプ (FIFO), デバイス, ソケット or リンク先のないシンボリックリンク
// for what stands there. Empty when it is a folder or nothing stands there.
QString NotAFolderRefusal(const QString& path);

} // namespace ob
