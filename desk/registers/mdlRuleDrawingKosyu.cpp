// Target work types: the standard tables of the civil edition and of the
// electrical and communication facility edition, then the register's own
// added types.
#include "mdlRuleDrawing.h"
#include "project/DbErrors.h"

#include "sql/Sqlite.h"

#include <span>

namespace ob {

namespace {

// Both pointers refer to string literals, so the tables own nothing and need no cleanup.
struct WorkType {
    const char16_t* number;
    const char16_t* name;
};

const WorkType kCivil[] = {
    {u"001", u"道路"},
    {u"002", u"歩道"},
    {u"003", u"平面交差点"},
    {u"004", u"立体交差"},
    {u"005", u"道路休憩施設"},
    {u"006", u"一般構造物"},
    {u"007", u"地下横断歩道等"},
    {u"008", u"共同溝"},
    {u"009", u"電線共同溝"},
    {u"010", u"地下駐車場"},
    {u"011", u"山岳トンネル"},
    {u"012", u"シールドトンネル（立坑）"},
    {u"013", u"開削トンネル"},
    {u"014", u"橋梁"},
    {u"015", u"護岸"},
    {u"016", u"樋門・樋管、堰、水門、排水機場"},
    {u"017", u"床止め"},
    {u"018", u"堤防、護岸、緩傾斜堤、胸壁"},
    {u"019", u"突堤"},
    {u"020", u"離岸堤、人工リーフ、消波堤"},
    {u"021", u"高潮・津波防波堤"},
    {u"022", u"人工岬"},
    {u"023", u"人工海浜"},
    {u"024", u"付帯設備"},
    {u"025", u"砂防ダム及び床固工"},
    {u"026", u"流路工"},
    {u"027", u"土石流対策工及び流木対策工"},
    {u"028", u"護岸工"},
    {u"029", u"山腹工"},
    {u"030", u"重力式コンクリートダム"},
    {u"031", u"ゾーン型フィルダム"},
    {u"032", u"宅地開発"},
    {u"033", u"公園（基盤整備）"},
    {u"034", u"下水道（管路）"},
    {u"035", u"地質"},
};

// The numbers overlap with kCivil but mean other types: 地質 is 025 here and 035 there. A number can
// be named only together with its edition.
const WorkType kElectric[] = {
    {u"001", u"特高受変電施設詳細設計"},
    {u"002", u"トンネル防災施設詳細設計"},
    {u"003", u"道路、交差点、橋梁照明施設詳細設計"},
    {u"004", u"共同溝電気施設詳細設計"},
    {u"005", u"配電線路経路等詳細設計"},
    {u"006", u"単信無線施設詳細設計"},
    {u"007", u"テレメータ・警報施設詳細設計"},
    {u"008", u"多重無線施設詳細設計"},
    {u"009", u"光ケーブル経路詳細設計"},
    {u"010", u"反射板上部工詳細設計"},
    {u"011", u"反射板基礎工詳細設計"},
    {u"012", u"鉄塔詳細設計"},
    {u"013", u"ラジオ再放送設備詳細設計"},
    {u"014", u"CCTV 設備詳細設計"},
    {u"015", u"道路情報システム詳細設計"},
    {u"016", u"河川情報システム詳細設計"},
    {u"017", u"地震計ネットワークシステム詳細設計"},
    {u"018", u"土砂災害情報システム詳細設計"},
    {u"019", u"画像情報システム詳細設計"},
    {u"020", u"建設フォトメールシステム詳細設計"},
    {u"021", u"ヘリコプタ画像伝送システム詳細設計"},
    {u"022", u"ネットワークシステム詳細設計"},
    {u"023", u"河川管理施設管理システム詳細設計"},
    {u"024", u"レーダ雨（雪）量計システム詳細設計"},
    {u"025", u"地質"},
};

} // namespace

// Looks the number up in the standard table of the edition first and then in the added types of
// the register given by kind, so a standard type wins over an added one with the same number. An
// unknown number gives an empty string.
QString mdlRuleDrawing::KosyuText(int kind, const QString& number, bool electric)
{
    if (number.isEmpty())
        return QString();
    QString name;
    // Only the exact three digits name a standard type.
    const auto table = electric ? std::span<const WorkType>(kElectric) : std::span<const WorkType>(kCivil);
    // The comparison is exact: "014" finds 橋梁 in the civil table, while "14" or "014 " goes on to
    // the added types.
    for (const WorkType& t : table)
        if (number == QStringView(t.number)) {
            name = QString::fromUtf16(t.name);
            break;
        }
    if (name.isEmpty()) {
        // Without an open project the added types are skipped and the name stays empty.
        if (sql::Database* db = host_.ProjectDatabase()) {
            try {
                sql::Statement st = db->prepare(QStringLiteral("SELECT AddKosyuValue, AddKosyuNote FROM %1 ORDER BY vno, AddKosyuID")
                                                    .arg(DrawingRegisterOfKind(kind).kosyuTable));
                // Here upper and lower case count as equal. When several rows match, the first by
                // vno and then AddKosyuID supplies the name.
                while (st.step())
                    if (st.text(0).compare(number, Qt::CaseInsensitive) == 0) {
                        name = st.text(1);
                        break;
                    }
            } catch (const sql::SqlError& e) {
                LogDatabaseError("mdlRuleDrawingKosyu", e);
                // Reads never report: no name.
            }
        }
    }
    // Number, two blanks, name, as in "014  橋梁". Without a name the number is not shown either.
    return name.isEmpty() ? QString() : number.trimmed() + QStringLiteral("  ") + name;
}

QString mdlRuleDrawing::TargetKosyuText(int kind, const QString& number)
{
    return KosyuText(kind, number, false);
}

// FillDetailGrid uses this one for block 33000 and TargetKosyuText for the other blocks.
QString mdlRuleDrawing::TargetKosyuTextElectric(int kind, const QString& number)
{
    return KosyuText(kind, number, true);
}

} // namespace ob
