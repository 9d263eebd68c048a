#include "CImportXMLINDEX_C.h"

#include <cmath>

#include "AddressParts.h"
#include "PromptService.h"
#include "VbSemantics.h"
#include "project/AddressRuns.h"
#include "rules/ElementNames.h"

namespace ob::import {

bool CImportXMLINDEX_C::GetMediaInfo()
{
    if (!Document)
        return true;
    for (const auto& root : Document->childNodes()) {
        if (root->nodeType() != xml::NodeType::Element || root->nodeName() != RootName())
            continue;
        for (const auto& group : root->childNodes()) {
            if (group->nodeType() != xml::NodeType::Element)
                continue;
            if (group->nodeName() == ElementName(RootFirst())) {
                ForEachChild(*group, BasicsFirst(), BasicsCount(),
                             [&](int id, const xml::Node& child) { ReadBasic(id, child); });
            } else if (group->nodeName() == ElementName(NameGroup())) {
                for (const auto& child : group->childNodes())
                    if (child->nodeType() == xml::NodeType::Element && child->nodeName() == ElementName(NameElement()))
                        KojiName = TextOf(*child);
            }
        }
    }
    return true;
}

QStringList CImportXMLINDEX_C::MediaInfoPaths() const
{
    return {ElementName(RootFirst()), ElementName(NameGroup()) + QLatin1Char('/') + ElementName(NameElement())};
}

bool CImportXMLINDEX_C::ImportXML()
{
    if (!Database || !Database->isOpen()) {
        Prompt p;
        p.title = QStringLiteral("提出データ読み込みエラー");
        p.text = QStringLiteral("データファイルが見つかりません。");
        p.style = vbExclamation;
        PromptService()->Show(p);
        return false;
    }
    if (!Document)
        return true;
    koji_ = PendingRow();
    for (const auto& root : Document->childNodes())
        if (root->nodeType() == xml::NodeType::Element && root->nodeName() == RootName())
            ReadRoot(*root);
    Insert(QStringLiteral("tKOJI"), koji_, QStringLiteral("工事情報"));
    return true;
}

void CImportXMLINDEX_C::ReadRoot(const xml::Node& root)
{
    const int reserveId = RootFirst() + (RootFirst() == 21001 ? 7 : 6);
    for (const auto& child : root.childNodes()) {
        const int id = Match(*child, RootFirst(), 8);
        if (!id)
            continue;
        if (id == RootFirst())
            ForEachChild(*child, BasicsFirst(), BasicsCount(), [&](int b, const xml::Node& c) { ReadBasic(b, c); });
        else if (id == reserveId) {
            if (const QString text = CutText(*child); !text.isEmpty())
                reserves_ << text;
        } else
            ReadGroup(id, *child);
    }
    WriteRootLists();
}

void CImportXMLINDEX_C::ReadNumber(const QString& text, qint32& target)
{
    const double value = Val(text);
    bool ok = false;
    const qint32 n = CLng(value, &ok);
    if (ok)
        target = n;
}

QString CImportXMLINDEX_C::DateText(const QString& text)
{
    if (text.size() != 10)
        return text;
    return text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2);
}

void CImportXMLINDEX_C::WritePairs(const QString& table, const char* left, const char* right,
                                   const QList<QPair<QString, QString>>& entries)
{
    qint64 vno = NextId(table, QStringLiteral("id"));
    for (const auto& entry : entries) {
        if (entry.first.isEmpty() && entry.second.isEmpty())
            continue;
        PendingRow row;
        row.Set(QStringLiteral("ID"), NextId(table, QStringLiteral("id")));
        row.Set(QString::fromLatin1(left), entry.first);
        row.Set(QString::fromLatin1(right), entry.second);
        row.Set(QStringLiteral("vno"), vno++);
        Insert(table, row, QStringLiteral("%1 の行 '%2'").arg(table, entry.first));
    }
}

void CImportXMLINDEX_C::WriteAddressRows(const QList<QPair<QString, QString>>& rows)
{
    WritePairs(QStringLiteral("tKOJI_ADDR"), "AddrCode", "Addr", rows);
    try {
        MarkAddressCodesOnEveryRow(*Database, AddressTable::Koji);
    } catch (const sql::SqlError& e) {
        AddFinding(QStringLiteral("住所コード設定を書き込めませんでした (%1)。").arg(DatabaseReason(e)));
    }
}

void CImportXMLINDEX_C::WriteRootLists()
{
    WriteReserves(QStringLiteral("tKOJI_RESERVE"), QString(), 0, reserves_, QStringLiteral("工事情報の予備"));
}

void CImportXMLINDEX_C::ReadParties(int group, const xml::Node& node, int facilityFirst, int orderFirst, int companyFirst)
{
    static const char* const facility[] = {"ShisetsuName"};
    static const char* const order[] = {"OrderName1", "OrderName2", "OrderName3", "OrderCode"};
    static const char* const company[] = {"CompName", "CompCode"};
    if (group == 0)
        ReadColumns(node, facilityFirst, facility, 1, koji_);
    else if (group == 1)
        ReadColumns(node, orderFirst, order, 4, koji_);
    else
        ReadColumns(node, companyFirst, company, 2, koji_);
}

namespace {

// Pairs the n-th text of one side with the n-th of the other.
QList<QPair<QString, QString>> Pair(const QStringList& left, const QStringList& right)
{
    QList<QPair<QString, QString>> out;
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i)
        out.append({left.value(i), right.value(i)});
    return out;
}

} // namespace

// ---- Older edition ----

void CImportXMLINDEX_C02::ReadBasic(int id, const xml::Node& node)
{
    const QString text = TextOf(node);
    QString* folders[] = {&DirDrawingS, &DirDrawingSSpec, &DirMeet, &DirMeetOrg, &DirPlan, &DirPlanOrg,
                          &DirDrawingF, &DirPhoto, &DirOthrs, &DirOthrsOrgName, &DirFacility, &DirFacilityOrg};
    if (id == 21011)
        ReadNumber(text, MediaNo);
    else if (id == 21012)
        ReadNumber(text, MediaCnt);
    else
        *folders[id - 21013] = text;
}

void CImportXMLINDEX_C02::ReadGroup(int id, const xml::Node& node)
{
    switch (id) {
    case 21002: {
        // The row is written whenever the group carries any value.
        static const char* const columns[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                              "SoftMakerTag"};
        PendingRow row;
        for (const char* column : columns)
            row.Set(QString::fromLatin1(column), QString());
        bool any = false;
        ReadColumns(node, 21041, columns, 5, row);
        for (const char* column : columns)
            any = any || !row.Text(QString::fromLatin1(column)).isEmpty();
        if (!any)
            return;
        row.Set(QStringLiteral("ID"), NextId(QStringLiteral("tKOJI_SOFT"), QStringLiteral("id")));
        row.Set(QStringLiteral("vno"), 1);
        Insert(QStringLiteral("tKOJI_SOFT"), row, QStringLiteral("ソフトウェア情報"));
        break;
    }
    case 21003: {
        static const char* const columns[] = {"KojiNendo", "KojiNo", "KojiRosen", "KojiName", "KojiBunya",
                                              "KojiGyoshu", "", "", "", "", "KojiBegin", "KojiEnd", "KojiNaiyo"};
        QStringList kosyu, koho, codes, addresses;
        QString period[2];
        ForEachChild(node, 21081, 13, [&](int c, const xml::Node& child) {
            const int position = c - 21081;
            QString text = TextOf(child);
            if (position == 10 || position == 11) {
                period[position - 10] = text;
                text = DateText(text);
            }
            text = Cut(text);
            if (*columns[position]) {
                koji_.Set(QString::fromLatin1(columns[position]), text);
            } else if (position >= 8) {
                // Addresses keep empty texts in their place, since all codes
                // come before all names: a code written without its name
                // never takes the next row's name. A blank text is no code
                // or name, as the export reads it.
                (position == 8 ? codes : addresses) << AddressPart(text);
            } else if (!text.isEmpty()) {
                (position == 6 ? kosyu : koho) << text;
            }
            if (c == 21083) {
                const QString table = QStringLiteral("tKOJI_ROSENINFO");
                PendingRow route;
                route.Set(QStringLiteral("ID"), NextId(table, QStringLiteral("ID")));
                route.Set(QStringLiteral("Rosen"), text);
                route.Set(QStringLiteral("vno"), NextId(table, QStringLiteral("ID")));
                Insert(table, route, QStringLiteral("路線 '%1'").arg(text));
            }
        });
        TellPeriodOrder(QStringLiteral("工事情報"), period[0], period[1]);
        WritePairs(QStringLiteral("tKOJI_KOSYU"), "Kosyu", "Koho", Pair(kosyu, koho));
        // The older edition repeats a run's code for each of its names: each
        // row comes back with its own code.
        WriteAddressRows(Pair(codes, addresses));
        break;
    }
    case 21004: {
        static const char* const columns[] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm", "PlaceMSn", "PlaceMSm",
                                              "PlaceMEn", "PlaceMEm", "PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};
        ReadColumns(node, 21111, columns, 12, koji_);
        for (int side = 0; side < 2; ++side) {
            const QString table = side ? QStringLiteral("tKOJI_ROSENINFO_KYORIHYO") : QStringLiteral("tKOJI_ROSENINFO_SOKUTEN");
            const QString key = side ? QStringLiteral("PlaceMID") : QStringLiteral("PlacePID");
            PendingRow row;
            bool any = false;
            for (int i = 0; i < 4; ++i) {
                const QString column = QString::fromLatin1(columns[side * 4 + i]);
                row.Set(column, koji_.Text(column));
                any = any || !koji_.Text(column).isEmpty();
            }
            if (!any)
                continue;
            row.Set(key, NextId(table, key));
            row.Set(QStringLiteral("RosenID"), 1);
            row.Set(QStringLiteral("vno"), 1);
            Insert(table, row, side ? QStringLiteral("距離標") : QStringLiteral("測点"));
        }
        break;
    }
    case 21005:
    case 21006:
    case 21007:
        ReadParties(id - 21005, node, 21141, 21161, 21181);
        break;
    default:
        break;
    }
}

// ---- Newer edition ----

void CImportXMLINDEX_C03::ReadBasic(int id, const xml::Node& node)
{
    const QString text = TextOf(node);
    QString* folders[] = {&StandardTypeName, &DirDrawingS, &DirDrawingSSpec, &DirMeet, &DirMeetOrg, &DirPlan,
                          &DirPlanOrg, &DirDrawingF, &DirPhoto, &DirOthrs, nullptr, &DirFacility, &DirFacilityOrg};
    if (id == 31021) {
        ReadNumber(text, MediaNo);
    } else if (id == 31022) {
        ReadNumber(text, MediaCnt);
    } else if (id == 31033) {
        QStringList names, namesJP;
        ForEachChild(node, 31041, 2, [&](int c, const xml::Node& child) {
            if (const QString t = CutText(child); !t.isEmpty())
                (c == 31041 ? names : namesJP) << t;
        });
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString folder = names.at(i).mid(DirOthrs.size() + 1);
            if (!folder.isEmpty())
                DirOthrsOrg.Add(folder, namesJP.value(i));
        }
    } else {
        *folders[id - 31023] = text;
    }
}

void CImportXMLINDEX_C03::ReadGroup(int id, const xml::Node& node)
{
    switch (id) {
    case 31002: {
        static const char* const columns[] = {"KojiNendo", "KojiNo", "KojiName", "CorinsVersion", "KojiBunya",
                                              "KojiGyoshu", "", "", "KojiBegin", "KojiEnd", "KojiNaiyo"};
        QString period[2];
        ForEachChild(node, 31061, 11, [&](int c, const xml::Node& child) {
            const int position = c - 31061;
            if (*columns[position]) {
                const QString text = TextOf(child);
                if (position == 8 || position == 9)
                    period[position - 8] = text;
                koji_.Set(QString::fromLatin1(columns[position]), Cut(position == 8 || position == 9 ? DateText(text) : text));
                return;
            }
            QStringList left, right;
            const bool kosyu = c == 31067;
            // Empty texts keep their place: an address code without its name
            // never takes the next row's name. A blank address text is no
            // code or name, as the export reads it. One code with several
            // names is a run: each name comes back with that code.
            ForEachChild(child, kosyu ? 31081 : 31101, 2, [&](int e, const xml::Node& value) {
                const QString text = CutText(value);
                (e % 20 == 1 ? left : right) << (kosyu ? text : AddressPart(text));
            });
            if (kosyu)
                WritePairs(QStringLiteral("tKOJI_KOSYU"), "Kosyu", "Koho", Pair(left, right));
            else
                WriteAddressRows(
                    Pair(left.size() == 1 && right.size() > 1 ? QStringList(right.size(), left.first()) : left, right));
        });
        TellPeriodOrder(QStringLiteral("工事情報"), period[0], period[1]);
        break;
    }
    case 31003: {
        int r = 0;
        ForEachChild(node, 31121, 3, [&](int c, const xml::Node& child) {
            if (c == 31121) {
                koji_.Set(QStringLiteral("Land"), CutText(child));
            } else if (c == 31122) {
                ReadRoute(child, ++r);
            } else {
                static const char* const columns[] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS"};
                ReadColumns(child, 31201, columns, 4, koji_);
            }
        });
        break;
    }
    case 31004:
    case 31005:
    case 31006:
        ReadParties(id - 31004, node, 31221, 31241, 31261);
        break;
    case 31008:
        if (const QString tag = CutText(node); !tag.isEmpty())
            tags_ << tag;
        break;
    default:
        break;
    }
}

void CImportXMLINDEX_C03::ReadRoute(const xml::Node& node, int r)
{
    QStringList names, divisions, rivers, banks;
    int s = 0, m = 0;
    ForEachChild(node, 31141, 6, [&](int c, const xml::Node& child) {
        if (c == 31145) {
            ReadStation(child, r, ++s, false);
            return;
        }
        if (c == 31146) {
            ReadStation(child, r, ++m, true);
            return;
        }
        const QString text = CutText(child);
        if (text.isEmpty())
            return;
        QStringList* lists[] = {&names, &divisions, &rivers, &banks};
        *lists[c - 31141] << text;
    });
    const auto routes = Pair(names, divisions);
    for (qsizetype i = 0; i < routes.size(); ++i) {
        PendingRow row;
        row.Set(QStringLiteral("id"), r);
        row.Set(QStringLiteral("Rosen"), routes.at(i).first);
        row.Set(QStringLiteral("RoadDivision"), routes.at(i).second);
        row.Set(QStringLiteral("vno"), i + 1);
        Insert(QStringLiteral("tKOJI_ROSENINFO"), row, QStringLiteral("路線 %1 '%2'").arg(r).arg(routes.at(i).first));
    }
    if (r == 1 && !routes.isEmpty())
        koji_.Set(QStringLiteral("KojiRosen"), routes.first().first);
    auto codes = [&](const QString& table, const QString& key, const QString& column, const QStringList& texts) {
        int k = 0;
        for (const QString& text : texts) {
            PendingRow row;
            row.Set(key, NextId(table, key));
            row.Set(QStringLiteral("RosenID"), r);
            row.Set(column, text);
            row.Set(QStringLiteral("vno"), ++k);
            Insert(table, row, QStringLiteral("路線 %1 のコード '%2'").arg(r).arg(text));
        }
    };
    codes(QStringLiteral("tKOJI_ROSENINFO_KASENCODE"), QStringLiteral("KasenCodeID"), QStringLiteral("KasenCode"), rivers);
    codes(QStringLiteral("tKOJI_ROSENINFO_LRCODE"), QStringLiteral("LRCodeID"), QStringLiteral("LRCode"), banks);
}

void CImportXMLINDEX_C03::ReadStation(const xml::Node& node, int r, int number, bool mark)
{
    static const char* const stations[] = {"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm"};
    static const char* const marks[] = {"PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm"};
    const char* const* columns = mark ? marks : stations;
    QStringList sides[4];
    ForEachChild(node, mark ? 31181 : 31161, 4, [&](int c, const xml::Node& child) {
        const QString text = CutText(child);
        // Stations keep empty texts in their place; distance marks skip them.
        if (!mark || !text.isEmpty())
            sides[c % 20 - 1] << text;
    });
    qsizetype entries = 0;
    for (const QStringList& side : sides)
        entries = std::max(entries, side.size());
    const QString table = mark ? QStringLiteral("tKOJI_ROSENINFO_KYORIHYO") : QStringLiteral("tKOJI_ROSENINFO_SOKUTEN");
    const QString key = mark ? QStringLiteral("PlaceMID") : QStringLiteral("PlacePID");
    for (qsizetype e = 0; e < entries; ++e) {
        PendingRow row;
        bool any = false;
        row.Set(key, 0);
        row.Set(QStringLiteral("RosenID"), r);
        for (int i = 0; i < 4; ++i) {
            row.Set(QString::fromLatin1(columns[i]), sides[i].value(e));
            any = any || !sides[i].value(e).isEmpty();
        }
        row.Set(QStringLiteral("vno"), number);
        if (r == 1 && number == 1 && e == 0)
            for (int i = 0; i < 4; ++i)
                koji_.Set(QString::fromLatin1(columns[i]), sides[i].value(0));
        if (!any)
            continue;
        row.Set(key, NextId(table, key));
        Insert(table, row, QStringLiteral("路線 %1 の%2 %3").arg(r).arg(mark ? QStringLiteral("距離標") : QStringLiteral("測点")).arg(number));
    }
}

void CImportXMLINDEX_C03::WriteRootLists()
{
    CImportXMLINDEX_C::WriteRootLists();
    WriteSoftTags(QStringLiteral("tKOJI_SOFT"), tags_);
}

} // namespace ob::import
