#include "DrawLayerRules.h"

#include "master/InputHistoryTable.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

namespace ob {

LayerNameParts SplitLayerName(const QString& name)
{
    LayerNameParts p;
    const int k = name.indexOf(QLatin1Char('-'));
    const int m = k >= 0 ? name.indexOf(QLatin1Char('-'), k + 1) : -1;
    if (k >= 0 && m >= 0) {
        p.lifeCycle = name.left(k);
        p.object = name.mid(k + 1, m - k - 1);
        p.element = name.mid(m + 1);
    } else {
        p.lifeCycle = k >= 0 ? name.left(k) : name.left(1);
        p.object = name.mid(1, 4);
        p.element = name.mid(5, 4);
    }
    p.lifeCycle = p.lifeCycle.left(1);
    p.object = p.object.left(4);
    p.element = p.element.left(4);
    return p;
}

QString ComposeLayerName(const LayerNameParts& parts)
{
    const QString a = parts.lifeCycle.trimmed();
    const QString b = parts.object.trimmed();
    const QString c = parts.element.trimmed();
    if (a.isEmpty() || b.isEmpty() || c.isEmpty())
        return {};
    return a + QLatin1Char('-') + b + QLatin1Char('-') + c;
}

QStringList LayerLifeCycles()
{
    return {QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("M")};
}

QStringList LayerObjectCodes(int guidelineCode)
{
    if (guidelineCode == 3 || guidelineCode == 6)
        return QStringLiteral("TTL BGD BMK STR BYP DCR EEQP ECDT MCDT CBL ELC MEC OTRS").split(QLatin1Char(' '));
    return QStringLiteral("TTL BGD BMK STR BYP MTR DCR").split(QLatin1Char(' '));
}

QStringList LayerElementCodes()
{
    return QStringLiteral("FRAM LINE TXT1 TXT2 TXT3 DIM1 DIM2 DIM3 CNTR HCH1 HCH2 HCH3 RSTR HICN LWCN BDRL CRST "
                          "STR1 STR2 STR3 SPR1 SPR2 SPR3 MHH1 MHH2 MHH3 BOX1 BOX2 BOX3 CLS1 CLS2 CLS3 EST "
                          "OBJ1 OBJ2 OBJ3 PLN ACON OTR1 OTR2 OTR3")
        .split(QLatin1Char(' '));
}

QString LayerTable(int folderType)
{
    return folderType == 0 ? QStringLiteral("tDRAWING_S_LAYER") : QStringLiteral("tDRAWING_F_LAYER");
}

int LayerNoteHistoryCode(int folderType)
{
    return folderType == 0 ? hlDrawingsLayerNote : hlDrawingfLayerNote;
}

ListEditorRows ReadLayerRows(int folderType, qint32 linkId)
{
    ListEditorRows rows;
    sql::Database* db = mdlDBAccess::ProjectDatabase();
    if (!db)
        return rows;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT LayerID, LayerName, LayerNote FROM %1 "
                                                       "WHERE LinkID = ?1 ORDER BY vno, LayerID")
                                            .arg(LayerTable(folderType)));
        st.bind(1, linkId);
        while (st.step())
            rows.push_back({st.int64(0), {st.text(1), st.text(2)}});
    } catch (const sql::SqlError&) {
        // The list opens empty; the save reports what the database refuses.
    }
    return rows;
}

bool SaveLayerRows(int folderType, qint32 linkId, const ListEditorRows& rows)
{
    return SaveInProjectTransaction([&] {
        sql::Database& db = *mdlDBAccess::ProjectDatabase();
        const QString table = LayerTable(folderType);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE LinkID = ?1").arg(table), {linkId});
        int vno = 0;
        for (const ListEditorRow& row : rows) {
            const int id = mdlDBAccess::NextId(db, table, QStringLiteral("[LayerID]"));
            db.exec(QStringLiteral("INSERT INTO %1 (LayerID, LinkID, LayerName, LayerNote, vno) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5)")
                        .arg(table),
                    {id, linkId, row.column(0), row.column(1), ++vno});
        }
    });
}

} // namespace ob
