#include "HintTexts.h"

#include <QHash>

#include "mdlRuleCommon.h"

namespace ob {

namespace {

QString hint(const char* title, const char* body = "")
{
    return QString::fromUtf8(title) + QChar(0) + QString::fromUtf8(body);
}

const char* const kMeetTypes[] = {"指示", "承諾", "協議", "提出", "提示", "報告", "通知"};
const char* const kMeetFolderKeys[] = {"meet_shiji",    "meet_shodaku", "meet_kyogi", "meet_teishutsu",
                                       "meet_teiji",    "meet_houkoku", "meet_tsuchi"};

const QHash<int, QString>& table()
{
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> t;
        t.insert(40001, hint("ヒント"));
        t.insert(40010, hint("ヒント"));
        t.insert(40011, hint("発注図面フォルダ", "図面管理ファイル(DRAWINGS.XML)の内容を表示します。"));
        t.insert(40012, hint("特記仕様書フォルダ", "特記仕様書オリジナルファイルを表示します。"));
        t.insert(40013, hint("打合せ簿フォルダ", "打合せ簿管理ファイル(MEET.XML)の内容を表示します。"));
        for (int i = 0; i < 7; ++i) {
            const QString type = QString::fromUtf8(kMeetTypes[i]);
            t.insert(40014 + i, type + QStringLiteral("フォルダ") + QChar(0) +
                                    QStringLiteral("打合せ簿管理ファイル(MEET.XML)の内容のうち、打合せ簿種類が「") + type +
                                    QStringLiteral("」であるもののみを表示します。"));
            t.insert(40033 + i, QStringLiteral("打合せ簿") + QChar(0) + QStringLiteral("打合せ簿種類が「") + type +
                                    QStringLiteral("」である打合せ簿です。"));
        }
        t.insert(40021, hint("(その他)フォルダ",
                             "打合せ簿管理ファイル(MEET.XML)の内容のうち、既定の打合せ簿種類に分類されないもののみを表示します。"));
        t.insert(40022, hint("施工計画書フォルダ", "施工計画書管理ファイル(PLAN.XML)の内容を表示します。"));
        t.insert(40023, hint("完成図面フォルダ", "図面管理ファイル(DRAWINGF.XML)の内容を表示します。"));
        t.insert(40024, hint("写真管理フォルダ",
                             "写真情報管理ファイルを格納するフォルダです。このシステムでは Lumetra を使用して編集します。"));
        t.insert(40025, hint("その他資料フォルダ", "その他資料管理ファイル(OTHRS.XML)の内容を表示します。"));
        t.insert(40026, hint("工事履行報告書フォルダ",
                             "その他資料管理ファイル(OTHRS.XML)の内容のうち、工事履行報告書を表示します。"));
        t.insert(40027, hint("段階確認書フォルダ", "その他資料管理ファイル(OTHRS.XML)の内容のうち、段階確認書を表示します。"));
        t.insert(40028, hint("(その他)フォルダ",
                             "その他資料管理ファイル(OTHRS.XML)の内容のうち、工事履行報告書及び段階確認書以外の資料を表示します。\n\n"
                             "※このフォルダの資料は提出データに含まれませんのでご注意下さい。"));
        t.insert(40029, hint("設備図書フォルダ", "設備図書管理ファイル(FACILITY.XML)の内容を表示します。"));
        t.insert(40030, hint("発注図面", "発注図面ファイルです。"));
        t.insert(40031, hint("発注図面", "特記仕様書オリジナルファイルです。"));
        t.insert(40032, hint("打合せ簿", "打合せ簿です。"));
        t.insert(40040, hint("打合せ簿", "既定の打合せ簿種類に分類されない打合せ簿です。"));
        t.insert(40041, hint("施工計画書", "施工計画書ファイルです。"));
        t.insert(40042, hint("完成図面", "完成図面ファイルです。"));
        t.insert(40043, hint("写真管理", "写真ファイルです。"));
        t.insert(40044, hint("その他資料", "その他資料ファイルです。"));
        t.insert(40045, hint("その他資料", "工事履行報告書ファイルです。"));
        t.insert(40046, hint("その他資料", "段階確認書ファイルです。"));
        t.insert(40047, hint("その他資料", "その他のファイルです。\n\n※この資料は提出データに含まれませんのでご注意下さい。"));
        t.insert(40048, hint("設備図書", "設備図書ファイルです。"));
        const QString fileInfo = QStringLiteral(
            "オリジナルファイル名\n※半角英数大文字\n※12 文字以内\n※必須記入\n\n"
            "オリジナルファイル作成ソフトバージョン情報\n※全角文字／半角英数字\n※64 文字以内\n※必須記入\n\n"
            "オリジナルファイル内容\n※全角文字／半角英数字\n※%1 文字以内\n※必須記入");
        t.insert(40050, QStringLiteral("オリジナルファイル情報") + QChar(0) + fileInfo.arg(64));
        t.insert(40052, QStringLiteral("オリジナルファイル情報") + QChar(0) + fileInfo.arg(127));
        t.insert(40053, QStringLiteral("オリジナルファイル情報") + QChar(0) + fileInfo.arg(127));
        t.insert(40055, hint("その他フォルダ",
                             "その他資料を格納するサブフォルダを格納するフォルダです。\n"
                             "標題やオリジナルファイルなどの資料は、サブフォルダを作成してその中へ追加して下さい。"
                             "サブフォルダを作成するには監督職員の承諾を得て下さい。\n"
                             "電子成果品として不要なデータを格納してはいけません。"));
        t.insert(40056, hint("その他サブフォルダ(オリジナルファイルフォルダ)",
                             "その他資料を格納するためのフォルダです。\n電子成果品として不要なデータを格納してはいけません。"));
        return t;
    }();
    return texts;
}

bool older(int indexC)
{
    return indexC == 1 || indexC == 2;
}

int meetTypeIndex(const QString& key)
{
    for (int i = 0; i < 7; ++i) {
        if (key == QLatin1String(kMeetFolderKeys[i]))
            return i;
    }
    return -1;
}

bool isDrawingSubFolder(const QString& key)
{
    return KeyStartsWith(key, QStringLiteral("drawings_folder")) || KeyStartsWith(key, QStringLiteral("drawingf_folder"));
}

} // namespace

QString HintText(int id)
{
    return table().value(id);
}

HintParts SplitHint(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return {text, {}};
    return {text.left(nul), text.mid(nul + 1)};
}

int FolderHintId(const QString& key, int indexC)
{
    static const QHash<QString, int> fixed{{"root", 40010},  {"drawings", 40011}, {"spec", 40012},
                                           {"meet", 40013},  {"meet_etc", 40021}, {"plan", 40022},
                                           {"drawingf", 40023}, {"photo", 40024}, {"facility", 40029}};
    if (const auto it = fixed.constFind(key); it != fixed.constEnd())
        return *it;
    if (const int i = meetTypeIndex(key); i >= 0)
        return 40014 + i;
    if (KeyStartsWith(key, QStringLiteral("dirmeet")))
        return 40032;
    if (KeyStartsWith(key, QStringLiteral("dirplan")))
        return 40041;
    if (KeyStartsWith(key, QStringLiteral("dirothrs")))
        return 40044;
    if (KeyStartsWith(key, QStringLiteral("dirfacility")))
        return 40048;
    if (key == QLatin1String("othrs"))
        return older(indexC) ? 40025 : 40055;
    if (KeyStartsWith(key, QStringLiteral("othrs_folder"))) {
        if (!older(indexC))
            return 40056;
        if (key == QLatin1String("othrs_folder1"))
            return 40026;
        if (key == QLatin1String("othrs_folder2"))
            return 40027;
        return 40028;
    }
    if (isDrawingSubFolder(key))
        return 0;
    return 40001;
}

int ListHintId(const QString& key, int indexC)
{
    static const QHash<QString, int> fixed{{"root", 40001},     {"drawings", 40030}, {"spec", 40031},
                                           {"meet", 40032},     {"meet_etc", 40040}, {"plan", 40041},
                                           {"drawingf", 40042}, {"photo", 40043},    {"othrs", 40044},
                                           {"facility", 40048}};
    if (const auto it = fixed.constFind(key); it != fixed.constEnd())
        return *it;
    if (const int i = meetTypeIndex(key); i >= 0)
        return 40033 + i;
    if (KeyStartsWith(key, QStringLiteral("othrs_folder"))) {
        if (!older(indexC))
            return 40044;
        if (key == QLatin1String("othrs_folder1"))
            return 40045;
        if (key == QLatin1String("othrs_folder2"))
            return 40046;
        return 40047;
    }
    if (isDrawingSubFolder(key))
        return 0;
    return 40001;
}

int FileListHintId(const QString& key, int indexC)
{
    if (key == QLatin1String("meet") || meetTypeIndex(key) >= 0 || key == QLatin1String("meet_etc") ||
        KeyStartsWith(key, QStringLiteral("dirmeet")))
        return 40050;
    const bool othrsFolder = KeyStartsWith(key, QStringLiteral("othrs_folder"));
    if (key == QLatin1String("othrs") || othrsFolder || KeyStartsWith(key, QStringLiteral("dirothrs")))
        return older(indexC) || !othrsFolder ? 40050 : 40053;
    if (key == QLatin1String("plan") || key == QLatin1String("facility") ||
        KeyStartsWith(key, QStringLiteral("dirplan")) || KeyStartsWith(key, QStringLiteral("dirfacility")))
        return 40052;
    return 40001;
}

} // namespace ob
