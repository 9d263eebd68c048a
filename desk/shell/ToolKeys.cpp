/*
 * Holds the command set as static data: one table of rows, an index by key, and separate lists
 * that arrange or group the same commands. The key ties them together: menu headers and pop-up
 * menus are rows too, a row names its parent by key, and the lists repeat keys as plain text.
 * Nothing here checks that a listed key has a row, so a new or renamed key must be carried by hand
 * into each list that needs it. The table and its index are built on first use and do not change
 * afterwards.
 */
#include "ToolKeys.h"

#include <QHash>

namespace ob {

namespace {

// Builds one row. Keys and menu names are plain ASCII, while captions and tooltips hold Japanese
// text and must go through fromUtf8 to stay readable.
ToolKeyInfo tool(const char* key, const char* caption, const char* menu, const char* tooltip = "",
                 bool built = true)
{
    ToolKeyInfo t;
    t.key = QString::fromLatin1(key);
    t.caption = QString::fromUtf8(caption);
    t.menu = QString::fromLatin1(menu);
    t.tooltip = QString::fromUtf8(tooltip);
    // Derived, not passed in: an omitted tooltip and an explicit "" both leave the flag false, so
    // giving a row a tooltip also sets it. The order and choice of buttons come from ToolbarKeys
    // instead.
    t.toolbar = !t.tooltip.isEmpty();
    t.built = built;
    return t;
}

constexpr bool kLater = false; // the command's subsystem comes in a later build

// Row order matters, as the table is promised in menu order: a new command belongs among the rows
// of its own menu. An empty menu marks the bar's headers, the pop-up menus, the SORT_ rows and
// DATA_DOCEDIT. WEB_LINK is both an entry of MENU_HELP and the parent of three rows.
std::vector<ToolKeyInfo> makeTable()
{
    std::vector<ToolKeyInfo> t{
        tool("MENU_FILE", "ファイル(&F)", ""),
        tool("MENU_EDIT", "編集(&E)", ""),
        tool("MENU_VIEW", "表示(&V)", ""),
        tool("MENU_DATA", "データ(&D)", ""),
        tool("MENU_MOVE", "並べ替え(&M)", ""),
        tool("MENU_TOOL", "ツール(&T)", ""),
        tool("MENU_HELP", "ヘルプ(&H)", ""),

        tool("FILE_NEW", "新規作成(&N)...", "MENU_FILE", "新しい工事データを作成します"),
        tool("FILE_OPEN", "開く(&O)...", "MENU_FILE", "工事データを開きます"),
        tool("FILE_CLOSE", "閉じる(&C)", "MENU_FILE", "工事データを閉じます"),
        tool("DATA_STANDARD", "適用要領の設定(&S)...", "MENU_FILE", ""),
        tool("FILE_XMLEXPORT", "提出データの作成(&E)...", "MENU_FILE", "提出データを作成します"),
        tool("FILE_XMLIMPORT", "提出データの読み込み(&I)...", "MENU_FILE"),
        tool("FILE_PHOTOXMLIMPORT", "写真提出データの読み込み(&P)...", "MENU_FILE"),
        tool("FILE_GXIMPORT", "Lumetra データの読み込み(&G)...", "MENU_FILE"),
        tool("TOOL_STATEMENT", "納品書の作成(&D)...", "MENU_FILE", ""),
        tool("TOOL_EXPFILELIST", "提出ファイル一覧の作成(&L)...", "MENU_FILE", ""),
        tool("TOOL_LABELPRINT", "CD ラベルの作成(&B)...", "MENU_FILE", ""),
        tool("FILE_SENDMAIL", "メールで送信(&M)...", "MENU_FILE", ""),
        tool("PRINT_PAGESET", "ページ設定(&U)...", "MENU_FILE"),
        tool("FILE_QUIT", "終了(&X)", "MENU_FILE"),

        tool("EDIT_CUT", "切り取り(&X)", "MENU_EDIT", "切り取り"),
        tool("EDIT_COPY", "コピー(&C)", "MENU_EDIT", "コピー"),
        tool("EDIT_PASTE", "貼り付け(&P)", "MENU_EDIT", "貼り付け"),
        tool("EDIT_DELETE", "削除(&D)", "MENU_EDIT", "削除"),
        tool("EDIT_SELALL", "すべて選択(&A)", "MENU_EDIT"),
        tool("DATA_SEARCH", "検索(&F)...", "MENU_EDIT", "書類を検索します"),
        tool("DATA_SEARCHNEXT", "次を検索(&N)", "MENU_EDIT", ""),
        tool("DATA_LINKSEARCH", "リンク切れの検索(&L)...", "MENU_EDIT", ""),

        tool("VIEW_EXPAND", "フォルダ展開(&+)", "MENU_VIEW", "フォルダを展開します"),
        tool("VIEW_COLLAPSE", "フォルダ省略(&-)", "MENU_VIEW", "フォルダを折りたたみます"),
        tool("SHOW_KOJIINFO", "工事情報(&K)...", "MENU_VIEW", "工事情報を編集します"),

        tool("DATA_DOCADD", "標題の追加(&H)", "MENU_DATA", "標題を追加します"),
        tool("DATA_DOCEDIT", "書類の編集(&E)", "", "", kLater),
        tool("DATA_FILEADD", "ファイル追加(&I)...", "MENU_DATA", "ファイルを追加します"),
        tool("DATA_TEMPLATE", "テンプレート ファイル追加(&T)...", "MENU_DATA", "テンプレートからファイルを追加します"),
        tool("DATA_FILEINFO", "ファイル情報(&F)...", "MENU_DATA", "ファイル情報を表示します"),
        tool("SHELL_OPEN", "ファイルを開く(&O)", "MENU_DATA", ""),
        tool("SHELL_PROPERTIES", "ファイルのプロパティ(&R)", "MENU_DATA", "ファイルのプロパティを表示します"),
        tool("DATA_DRAWS_FOLDERS", "発注図サブフォルダ(&S)...", "MENU_DATA", ""),
        tool("DATA_DRAWF_FOLDERS", "完成図サブフォルダ(&N)...", "MENU_DATA", ""),
        tool("DATA_OTHRS_FOLDERS", "その他サブフォルダ(&O)...", "MENU_DATA", ""),
        tool("DATA_DRAWS_KOSYU", "発注図の対象工種(&K)...", "MENU_DATA", ""),
        tool("DATA_DRAWF_KOSYU", "完成図の対象工種(&W)...", "MENU_DATA", ""),

        tool("MOVE_UP", "上へ移動(&U)", "MENU_MOVE", "上へ移動します"),
        tool("MOVE_DOWN", "下へ移動(&W)", "MENU_MOVE", "下へ移動します"),
        tool("COMMIT_SORT_ORDER", "並び順の確定(&S)", "MENU_MOVE", "表示の順に番号を振り直します"),
        tool("SORT_DOC", "書類の並べ替え", ""),
        tool("SORT_DOC_UP", "上へ", ""),
        tool("SORT_DOC_DOWN", "下へ", ""),
        tool("SORT_DOC_COMMIT", "確定", ""),
        tool("SORT_FILE", "ファイルの並べ替え", ""),
        tool("SORT_FILE_UP", "上へ", ""),
        tool("SORT_FILE_DOWN", "下へ", ""),
        tool("SORT_FILE_COMMIT", "確定", ""),

        tool("TOOL_PHOTO", "Lumetra の起動(&P)", "MENU_TOOL", "Lumetra を起動します"),
        tool("TOOL_DATACHK", "データチェック(&C)", "MENU_TOOL", "データチェックを行います"),
        tool("TOOL_DATACHKSET", "データチェックの設定(&S)...", "MENU_TOOL"),
        tool("TOOL_CHKLIST", "チェック結果一覧(&L)", "MENU_TOOL", "チェック結果一覧を表示します"),
        tool("TOOL_CANDIDATE", "入力候補の編集(&I)...", "MENU_TOOL", ""),
        tool("MASTER_TEMPLATE", "テンプレートの編集(&T)...", "MENU_TOOL", ""),
        tool("TOOL_SOFTINFO", "ソフトウェアの関連付け(&A)...", "MENU_TOOL", ""),
        tool("SHELL_EXPLORER", "ファイルマネージャを開く(&E)", "MENU_TOOL"),
        tool("TOOL_VIRUSCHK", "ウイルスチェック(&V)", "MENU_TOOL", ""),
        tool("TOOL_DISKCHK", "納品ディスクチェック(&D)", "MENU_TOOL", ""),
        tool("TOOL_COMPACT", "データの最適化/修復(&R)...", "MENU_TOOL", ""),
        tool("TOOL_OPTION", "オプション(&O)...", "MENU_TOOL", ""),

        tool("HELP_CONTENTS", "目次(&C)", "MENU_HELP", "ヘルプの目次を表示します"),
        tool("HELP_DEPENDENT", "項目のヘルプ(&H)", "MENU_HELP", ""),
        tool("HELP_DEMO", "デモムービー(&M)", "MENU_HELP", ""),
        tool("WEB_LINK", "インターネット(&I)", "MENU_HELP"),
        tool("WEB_TALVERN", "ホームページ(&H)", "WEB_LINK", ""),
        tool("WEB_DOWNLOAD", "ダウンロード(&D)", "WEB_LINK", ""),
        tool("WEB_SUPPORT", "サポート(&S)", "WEB_LINK", ""),
        tool("HELP_VERSION", "バージョン情報(&A)...", "MENU_HELP"),

        tool("POPUP_TREE", "フォルダ", ""),
        tool("POPUP_LIST", "書類", ""),
        tool("POPUP_GRID", "プロパティ", ""),
        tool("POPUP_FILE", "ファイル", ""),
    };
    // tool() has no parameter for checkable, so it is set here once the rows exist. The match is
    // by key text: if that row were renamed, the loop would find nothing and the command would
    // silently stop being checkable.
    for (ToolKeyInfo& info : t) {
        if (info.key == QLatin1String("TOOL_CHKLIST"))
            info.checkable = true;
    }
    return t;
}

} // namespace

// The table is const and lives until the program ends, so references and pointers to its rows stay
// valid; FindToolKey depends on that.
const std::vector<ToolKeyInfo>& ToolKeyTable()
{
    static const std::vector<ToolKeyInfo> table = makeTable();
    return table;
}

// Gives nullptr for an unknown key, and also for the empty separator text of the lists, so a
// caller walking a list must handle separators first. The match is case-sensitive.
const ToolKeyInfo* FindToolKey(const QString& key)
{
    static const QHash<QString, const ToolKeyInfo*> index = [] {
        // Stores addresses of the table's own rows, which is why the loop must bind by reference;
        // a copy would leave dangling pointers. If two rows shared a key, the later one would
        // replace the earlier in the index.
        QHash<QString, const ToolKeyInfo*> h;
        for (const ToolKeyInfo& info : ToolKeyTable())
            h.insert(info.key, &info);
        return h;
    }();
    return index.value(key, nullptr);
}

// Repeats the order of the header rows at the top of the table; a new header needs both a row and
// an entry here.
QStringList MenuHeaderKeys()
{
    return {"MENU_FILE", "MENU_EDIT", "MENU_VIEW", "MENU_DATA", "MENU_MOVE", "MENU_TOOL", "MENU_HELP"};
}

// The WEB_TALVERN, WEB_DOWNLOAD and WEB_SUPPORT rows name this key as their menu.
QStringList SubMenuKeys()
{
    return {"WEB_LINK"};
}

QStringList PopupMenuKeys()
{
    return {"POPUP_TREE", "POPUP_LIST", "POPUP_GRID", "POPUP_FILE"};
}

// A row can name only one parent, so pop-up contents are listed here: EDIT_DELETE belongs to
// MENU_EDIT yet appears in all four pop-ups. Separators stand only between groups, never first,
// last or doubled. An unknown pop-up key gives an empty list.
QStringList PopupMenuContents(const QString& popupKey)
{
    if (popupKey == QLatin1String("POPUP_TREE"))
        return {"SHOW_KOJIINFO", "", "DATA_DOCADD", "DATA_FILEADD", "DATA_TEMPLATE", "", "DATA_DRAWS_FOLDERS",
                "DATA_DRAWF_FOLDERS", "DATA_OTHRS_FOLDERS", "", "EDIT_DELETE", "", "VIEW_EXPAND", "VIEW_COLLAPSE"};
    if (popupKey == QLatin1String("POPUP_LIST"))
        return {"SHELL_OPEN", "SHELL_PROPERTIES", "", "DATA_DOCADD", "DATA_FILEADD", "DATA_TEMPLATE", "",
                "EDIT_DELETE", "", "MOVE_UP", "MOVE_DOWN", "COMMIT_SORT_ORDER"};
    if (popupKey == QLatin1String("POPUP_FILE"))
        return {"DATA_FILEINFO", "SHELL_OPEN", "SHELL_PROPERTIES", "", "DATA_FILEADD", "DATA_TEMPLATE", "",
                "EDIT_DELETE", "", "MOVE_UP", "MOVE_DOWN", "COMMIT_SORT_ORDER"};
    if (popupKey == QLatin1String("POPUP_GRID"))
        return {"DATA_DOCADD", "DATA_FILEADD", "DATA_TEMPLATE", "", "EDIT_CUT", "EDIT_COPY", "EDIT_PASTE", "",
                "EDIT_DELETE"};
    return {};
}

// Each command listed here has a tooltip in its row; a button added without one would have toolbar
// false in the table.
QStringList ToolbarKeys()
{
    return {"FILE_NEW", "FILE_OPEN", "FILE_CLOSE", "", "FILE_XMLEXPORT", "", "EDIT_CUT", "EDIT_COPY",
            "EDIT_PASTE", "EDIT_DELETE", "", "SHOW_KOJIINFO", "TOOL_PHOTO", "", "TOOL_DATACHK",
            "TOOL_CHKLIST", "", "DATA_SEARCH", "", "HELP_CONTENTS"};
}

// Being listed does not mean a command can run: DATA_DOCEDIT is here although its row has built
// false, so built must be checked as well as the open project. Commands such as FILE_NEW and
// FILE_OPEN are left out and so are not switched through this list.
const QStringList& ProjectCommandKeys()
{
    static const QStringList keys{
        "FILE_CLOSE", "TOOL_LABELPRINT", "DATA_STANDARD", "FILE_SENDMAIL", "SHOW_KOJIINFO", "EDIT_CUT",
        "EDIT_COPY", "EDIT_PASTE", "EDIT_DELETE", "EDIT_SELALL", "DATA_DOCADD", "DATA_DOCEDIT",
        "DATA_FILEADD", "DATA_TEMPLATE", "DATA_FILEINFO", "SHELL_OPEN", "SHELL_PROPERTIES", "VIEW_EXPAND",
        "VIEW_COLLAPSE", "MOVE_UP", "MOVE_DOWN", "COMMIT_SORT_ORDER", "TOOL_PHOTO", "TOOL_STATEMENT",
        "TOOL_EXPFILELIST", "TOOL_DATACHK", "TOOL_DATACHKSET", "TOOL_CHKLIST", "DATA_DRAWS_KOSYU",
        "DATA_DRAWF_KOSYU", "DATA_DRAWS_FOLDERS", "DATA_DRAWF_FOLDERS", "DATA_OTHRS_FOLDERS", "DATA_SEARCH",
        "DATA_SEARCHNEXT", "DATA_LINKSEARCH"};
    return keys;
}

// These shortcuts are kept apart from the captions, which hold only access keys. All six commands
// are also in ProjectCommandKeys.
const std::vector<EditShortcut>& EditShortcuts()
{
    static const std::vector<EditShortcut> s{
        {"SHOW_KOJIINFO", "Ctrl+K"}, {"EDIT_CUT", "Ctrl+X"}, {"EDIT_COPY", "Ctrl+C"},
        {"EDIT_PASTE", "Ctrl+V"},    {"EDIT_DELETE", "Del"}, {"EDIT_SELALL", "Ctrl+A"}};
    return s;
}

} // namespace ob
