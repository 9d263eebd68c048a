#include "DrawKoshuRules.h"

#include "master/InputHistoryTable.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

namespace ob {

namespace {
const char* const kTelecom[] = {
    "特高受変電施設詳細設計", "トンネル防災施設詳細設計", "道路、交差点、橋梁照明施設詳細設計",
    "共同溝電気施設詳細設計", "配電線路経路等詳細設計", "単信無線施設詳細設計", "テレメータ・警報施設詳細設計",
    "多重無線施設詳細設計", "光ケーブル経路詳細設計", "反射板上部工詳細設計", "反射板基礎工詳細設計",
    "鉄塔詳細設計", "ラジオ再放送設備詳細設計", "CCTV 設備詳細設計", "道路情報システム詳細設計",
    "河川情報システム詳細設計", "地震計ネットワークシステム詳細設計", "土砂災害情報システム詳細設計",
    "画像情報システム詳細設計", "建設フォトメールシステム詳細設計", "ヘリコプタ画像伝送システム詳細設計",
    "ネットワークシステム詳細設計", "河川管理施設管理システム詳細設計", "レーダ雨（雪）量計システム詳細設計",
    "地質",
};
const char* const kCivil[] = {
    "道路", "歩道", "平面交差点", "立体交差", "道路休憩施設", "一般構造物", "地下横断歩道等", "共同溝",
    "電線共同溝", "地下駐車場", "山岳トンネル", "シールドトンネル（立坑）", "開削トンネル", "橋梁", "護岸",
    "樋門・樋管、堰、水門、排水機場", "床止め", "堤防、護岸、緩傾斜堤、胸壁", "突堤", "離岸堤、人工リーフ、消波堤",
    "高潮・津波防波堤", "人工岬", "人工海浜", "付帯設備", "砂防ダム及び床固工", "流路工",
    "土石流対策工及び流木対策工", "護岸工", "山腹工", "重力式コンクリートダム", "ゾーン型フィルダム", "宅地開発",
    "公園（基盤整備）", "下水道（管路）", "地質",
};

QString threeDigits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}
} // namespace

std::vector<std::pair<QString, QString>> StandardWorkTypes(int guidelineCode)
{
    std::vector<std::pair<QString, QString>> rows;
    int n = 0;
    if (guidelineCode == 3 || guidelineCode == 6) {
        for (const char* name : kTelecom)
            rows.emplace_back(threeDigits(++n), QString::fromUtf8(name));
    } else {
        for (const char* name : kCivil)
            rows.emplace_back(threeDigits(++n), QString::fromUtf8(name));
    }
    return rows;
}

QString WorkTypeTable(int folderType)
{
    return folderType == 0 ? QStringLiteral("tDRAWING_S_KOSYU") : QStringLiteral("tDRAWING_F_KOSYU");
}

QString DrawingTable(int folderType)
{
    return folderType == 0 ? QStringLiteral("tDRAWING_S") : QStringLiteral("tDRAWING_F");
}

int WorkTypeNoteHistoryCode(int folderType)
{
    return folderType == 0 ? hlDrawingsUserKoshuNote : hlDrawingfUserKoshuNote;
}

int LeadingWorkTypeNumber(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits += c;
        if (digits.size() > 9)
            break;
    }
    return digits.toInt();
}

std::optional<QString> RenumberedTarget(const QString& stored, bool isNull, const QHash<int, int>& map,
                                        const QSet<int>& deleted)
{
    const int v = isNull ? 0 : LeadingWorkTypeNumber(stored);
    if (v == 0)
        return stored.isEmpty() && !isNull ? std::nullopt : std::optional<QString>(QString());
    if (v <= 99)
        return std::nullopt;
    // A deleted work type's number would name whichever type now holds it.
    if (deleted.contains(v))
        return QString();
    const int m = map.value(v, 0);
    if (m != 0 && m != v)
        return QString::number(m);
    return std::nullopt;
}

ListEditorRows ReadAddedWorkTypes(int folderType)
{
    ListEditorRows rows;
    sql::Database* db = mdlDBAccess::ProjectDatabase();
    if (!db)
        return rows;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT AddKosyuID, AddKosyuValue, AddKosyuNote FROM %1 "
                                                       "ORDER BY vno, AddKosyuID")
                                            .arg(WorkTypeTable(folderType)));
        while (st.step())
            rows.push_back({st.int64(0), {st.text(1), st.text(2)}});
    } catch (const sql::SqlError&) {
        // The list opens empty; the save reports what the database refuses.
    }
    return rows;
}

bool SaveUserWorkTypes(int folderType, const ListEditorRows& rows)
{
    return SaveInProjectTransaction([&] {
        sql::Database& db = *mdlDBAccess::ProjectDatabase();
        const QString table = WorkTypeTable(folderType);
        QSet<int> deleted;
        {
            sql::Statement st = db.prepare(QStringLiteral("SELECT AddKosyuID FROM %1").arg(table));
            while (st.step())
                deleted.insert(st.int32(0));
        }
        QHash<int, int> map;
        int p = 0;
        for (const ListEditorRow& row : rows) {
            ++p;
            if (row.tag > 0) {
                map.insert(int(row.tag), 99 + p);
                deleted.remove(int(row.tag));
            }
        }
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        p = 0;
        for (const ListEditorRow& row : rows) {
            ++p;
            db.exec(QStringLiteral("INSERT INTO %1 (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES (?1, ?2, ?3, ?4)")
                        .arg(table),
                    {99 + p, threeDigits(99 + p), row.column(1), p});
        }
        const QString drawings = DrawingTable(folderType);
        std::vector<std::pair<qint64, QString>> changes;
        {
            sql::Statement st = db.prepare(
                QStringLiteral("SELECT rowid, TargetKosyu FROM %1 ORDER BY vno, zumenid").arg(drawings));
            while (st.step()) {
                if (auto next = RenumberedTarget(st.text(1), st.isNull(1), map, deleted))
                    changes.emplace_back(st.int64(0), *next);
            }
        }
        for (const auto& [rowid, text] : changes)
            db.exec(QStringLiteral("UPDATE %1 SET TargetKosyu = ?1 WHERE rowid = ?2").arg(drawings), {text, rowid});
    });
}

} // namespace ob
