#include "koji/KojiCodePicker.h"

#include "koji/AddressName.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"

namespace ob::mgmtinfo {

namespace {

// One level of a picker: its query (bound parameters: the codes of the levels
// above, each in its level's format), the columns of code and name, and how
// an item reads.
enum class ItemText { NameOnly, CodeColonName, AddressLevel1 };
struct PickerLevel {
    const char* sql;
    const char* codeFormat; // how this level's code goes into the next query: "0", "00", "000"
    ItemText text;
};

const QVector<PickerLevel>& levelsOf(PickerKind kind)
{
    static const QVector<PickerLevel> order = {
        {"SELECT Code1, Order1 FROM tOrder1 ORDER BY Code1", "0", ItemText::NameOnly},
        {"SELECT Code2, Order2 FROM tOrder2 WHERE Code1 = ?1 ORDER BY Code2", "00", ItemText::NameOnly},
        {"SELECT Code3, order3 FROM tOrder3 WHERE Code1 = ?1 AND Code2 = ?2 ORDER BY Code3", "00", ItemText::NameOnly},
        {"SELECT Code4, order4 FROM tOrder4 WHERE Code1 = ?1 AND Code2 = ?2 AND Code3 = ?3 ORDER BY Code4", "000",
         ItemText::NameOnly},
    };
    static const QVector<PickerLevel> address = {
        {"SELECT code1, Address1 FROM tAddress1 ORDER BY code1", "00", ItemText::AddressLevel1},
        {"SELECT code2, Address2 FROM tAddress2 WHERE Code1 = ?1 ORDER BY rowid", "000", ItemText::CodeColonName},
    };
    static const QVector<PickerLevel> kosyu = {
        {"SELECT Code1, Koshu1 FROM tKoshu ORDER BY Code1", "", ItemText::CodeColonName},
        {"SELECT code2, Koshu2 FROM tKoho WHERE Code1 = ?1 ORDER BY rowid", "", ItemText::CodeColonName},
    };
    static const QVector<PickerLevel> rosen = {
        {"SELECT Code1, rosen1 FROM tRosen1 ORDER BY Code1", "0", ItemText::CodeColonName},
        {"SELECT code2, rosen2 FROM tRosen2 WHERE Code1 = ?1 ORDER BY rowid", "0", ItemText::CodeColonName},
        {"SELECT code3, rosen3 FROM tRosen3 WHERE Code1 = ?1 AND Code2 = ?2 ORDER BY code3", "000",
         ItemText::CodeColonName},
    };
    static const QVector<PickerLevel> bunya = {
        {"SELECT Code1, bunya1 FROM tBunya1 ORDER BY Code1", "00", ItemText::CodeColonName},
        {"SELECT code2, bunya2 FROM tBunya2 WHERE Code1 = ?1 ORDER BY Code2", "0", ItemText::CodeColonName},
        {"SELECT code3, bunya3 FROM tBunya3 WHERE Code1 = ?1 AND Code2 = ?2 ORDER BY Code3", "000",
         ItemText::CodeColonName},
        {"SELECT code4, bunya4 FROM tBunya4 WHERE Code1 = ?1 AND Code2 = ?2 AND Code3 = ?3 ORDER BY Code4", "0",
         ItemText::CodeColonName},
    };
    // The keywords of a group in the order the table holds them.
    static const QVector<PickerLevel> keyword = {
        {"SELECT Code1, keyword1 FROM tKeyword1 ORDER BY Code1", "00", ItemText::CodeColonName},
        {"SELECT code2, keyword2 FROM tKeyword2 WHERE Code1 = ?1 ORDER BY rowid", "", ItemText::CodeColonName},
    };
    switch (kind) {
    case PickerKind::Order:
        return order;
    case PickerKind::Address:
        return address;
    case PickerKind::Kosyu:
        return kosyu;
    case PickerKind::Bunya:
        return bunya;
    case PickerKind::Keyword:
        return keyword;
    case PickerKind::Rosen:
        break;
    }
    return rosen;
}

// The text of an item after its code and ": ".
QString afterCode(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : text.mid(colon + 2);
}

QString formatted(qint64 code, const char* format)
{
    const int width = int(qstrlen(format));
    return QStringLiteral("%1").arg(code, width, 10, QLatin1Char('0'));
}

// The number a text starts with (digits only; nothing readable 0).
qint64 leadingNumber(const QString& text)
{
    int end = 0;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    return text.left(end).toLongLong();
}

} // namespace

const PickerLook& PickerLookOf(PickerKind kind)
{
    static const PickerLook order = {"frmSelectOrder", "発注者選択",
                                     {QStringLiteral("大分類(&D):"), QStringLiteral("中分類(&L):"),
                                      QStringLiteral("小分類(&M):"), QStringLiteral("細分類(&S):")},
                                     "大分類、中分類、小分類、細分類を順に選択してください", "選択(&E)"};
    static const PickerLook address = {"frmSelectAddress", "住所選択", {QString(), QString()}, "", "選択(&S)"};
    static const PickerLook kosyu = {"frmSelectKosyu", "工種、工法・型式の選択", {QString(), QString()}, "", "選択(&S)"};
    static const PickerLook bunya = {"frmSelectBunya", "業務分野コードの選択",
                                     {QStringLiteral("部門(&D):"), QStringLiteral("詳細部門(&L):"),
                                      QStringLiteral("業務段階・内容(&M):"), QStringLiteral("業務対象(&S):")},
                                     "部門、詳細部門、業務段階・内容、業務対照を順に選択してください。", "選択(&E)"};
    static const PickerLook keyword = {"frmSelectKeyword", "業務キーワードの選択", {QString(), QString()}, "",
                                       "選択(&S)"};
    static const PickerLook rosen = {"frmSelectRosen", "対象水系路線の選択",
                                     {QStringLiteral("区分(&D):"), QStringLiteral("種別(&L):"),
                                      QStringLiteral("水系・路線名(&M):")},
                                     "区分、種別、水系・路線名を順に選択してください", "選択(&S)"};
    switch (kind) {
    case PickerKind::Order:
        return order;
    case PickerKind::Address:
        return address;
    case PickerKind::Kosyu:
        return kosyu;
    case PickerKind::Bunya:
        return bunya;
    case PickerKind::Keyword:
        return keyword;
    case PickerKind::Rosen:
        break;
    }
    return rosen;
}

CodePicker::CodePicker(PickerKind kind)
    : kind_(kind)
{
    items_.resize(LevelCount());
    selection_.fill(-1, LevelCount());
}

CodePicker::~CodePicker() = default;

int CodePicker::LevelCount() const
{
    return int(levelsOf(kind_).size());
}

bool CodePicker::OpenDatabase(const QString& path)
{
    if (!db_) {
        auto db = std::make_unique<sql::Database>();
        try {
            db->open(path, sql::Database::Mode::ReadOnly);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("code picker", e);
            return false;
        }
        own_ = std::move(db);
        db_ = own_.get();
    }
    return OpenShared(db_);
}

bool CodePicker::OpenShared(sql::Database* db)
{
    if (!db)
        return false;
    db_ = db;
    values_.clear();
    Selected = false;
    clearBelow(-1);
    try {
        readLevel(0);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("code picker", e);
        return false;
    }
    return true;
}

QString CodePicker::levelParam(int level) const
{
    const PickerItem& item = items_.at(level).at(selection_.at(level));
    if (kind_ == PickerKind::Kosyu) {
        const int colon = int(item.text.indexOf(QLatin1Char(':')));
        return colon >= 0 ? item.text.left(colon).trimmed() : QString();
    }
    return formatted(item.code, levelsOf(kind_).at(level).codeFormat);
}

void CodePicker::readLevel(int level)
{
    const PickerLevel& spec = levelsOf(kind_).at(level);
    sql::Statement q = db_->prepare(QString::fromUtf8(spec.sql));
    for (int above = 0; above < level; ++above)
        q.bind(above + 1, levelParam(above));
    QVector<PickerItem> rows;
    while (q.step()) {
        const QString code = q.text(0);
        const bool nullName = q.isNull(1);
        const QString name = q.text(1);
        PickerItem item{leadingNumber(code), {}};
        switch (spec.text) {
        case ItemText::NameOnly:
            item.text = nullName ? QStringLiteral("(空白)") : name;
            break;
        case ItemText::AddressLevel1:
            item.text = (code == QLatin1String("51") ? QStringLiteral("--") : code) + QStringLiteral(": ") + name;
            break;
        case ItemText::CodeColonName:
            item.text = code + QStringLiteral(": ") + name;
            break;
        }
        rows << item;
    }
    // A level without rows is shown empty: the entries of the level read
    // before would belong to another code.
    clearBelow(level - 1);
    items_[level] = rows;
}

void CodePicker::clearBelow(int level)
{
    for (int l = level + 1; l < LevelCount(); ++l) {
        items_[l].clear();
        selection_[l] = -1;
    }
}

void CodePicker::Select(int level, int index)
{
    if (!db_ || level < 0 || level >= LevelCount() || index < 0 || index >= items_.at(level).size())
        return;
    selection_[level] = index;
    if (level + 1 >= LevelCount())
        return;
    for (int l = level + 1; l < LevelCount(); ++l)
        selection_[l] = -1;
    try {
        readLevel(level + 1);
    } catch (const sql::SqlError& e) {
        // The lists below stay as they were; the user can pick again.
        LogDatabaseError("code picker", e);
        return;
    }
    // Only an entry the level's own query gave selects itself.
    if (items_.at(level + 1).size() == 1)
        Select(level + 1, 0);
}

bool CodePicker::CanPick() const
{
    return selection_.last() >= 0;
}

bool CodePicker::selectByCode(int level, qint64 code)
{
    const QVector<PickerItem>& items = items_.at(level);
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).code == code) {
            Select(level, i);
            return true;
        }
    return false;
}

QString CodePicker::Pick()
{
    if (!CanPick())
        return {};
    for (int l = 0; l < LevelCount(); ++l)
        if (selection_.at(l) < 0) {
            if (kind_ == PickerKind::Kosyu)
                return l == 0 ? QStringLiteral("工種が選択されていません。") : QStringLiteral("工法・型式が選択されていません。");
            if (kind_ == PickerKind::Order)
                return QStringLiteral("発注者が選択されていません。");
            if (kind_ == PickerKind::Address)
                return QStringLiteral("住所が選択されていません。");
            if (kind_ == PickerKind::Bunya)
                return QStringLiteral("業務分野が選択されていません。");
            if (kind_ == PickerKind::Keyword)
                return QStringLiteral("業務キーワードが選択されていません。");
            return QStringLiteral("業務対象水系路線が選択されていません。");
        }
    auto text = [this](int l) { return items_.at(l).at(selection_.at(l)).text; };
    switch (kind_) {
    case PickerKind::Order: {
        try {
            sql::Statement q = db_->prepare(QStringLiteral(
                "SELECT OrderCodeCorins, OrderCodeTecris, OrderName FROM tOrder4 "
                "WHERE Code1 = ?1 AND Code2 = ?2 AND Code3 = ?3 AND Code4 = ?4 ORDER BY rowid LIMIT 1"));
            for (int l = 0; l < 4; ++l)
                q.bind(l + 1, levelParam(l));
            if (q.step()) {
                values_.insert(QStringLiteral("SelectCode"), q.text(0));
                values_.insert(QStringLiteral("SelectCodeGyomu"), q.text(1));
                values_.insert(QStringLiteral("SelectOrderName"), q.text(2));
            }
        } catch (const sql::SqlError& e) {
            LogDatabaseError("code picker", e);
            return {};
        }
        QString joined;
        for (int l = 0; l < 4; ++l) {
            values_.insert(QStringLiteral("SelectOrder%1").arg(l), text(l));
            joined += text(l);
        }
        values_.insert(QStringLiteral("SelectOrder"), joined);
        break;
    }
    case PickerKind::Address: {
        const QString t1 = text(0);
        const QString t2 = text(1);
        const QString head1 = t1.left(2), name1 = t1.mid(4);
        const QString head2 = t2.left(3), name2 = t2.mid(5);
        QString code, name;
        if (head2 == QLatin1String("000") || head1 != QLatin1String("--")) {
            // The whole prefecture is its code + "000", その他 "99999": the two heads each time.
            code = head1 + head2;
            name = AddressNameOf(head1, head2, name1, name2);
        } else {
            // A jurisdiction: the codes it covers, joined by ",".
            try {
                sql::Statement q = db_->prepare(QStringLiteral(
                    "SELECT c1, c2, c3, c4, c5, c6, c7, c8, c9 FROM tAddress2 WHERE Code1 = '51' AND code2 = ?1 "
                    "ORDER BY rowid LIMIT 1"));
                q.bind(1, head2);
                if (q.step()) {
                    QStringList codes;
                    for (int c = 0; c < 9; ++c)
                        if (!q.isNull(c))
                            codes << q.text(c);
                    code = codes.join(QLatin1Char(','));
                }
            } catch (const sql::SqlError& e) {
                LogDatabaseError("code picker", e);
            }
            name = name2 + QStringLiteral("管内");
        }
        values_.insert(QStringLiteral("SelectCode"), code);
        values_.insert(QStringLiteral("SelectName"), name);
        break;
    }
    case PickerKind::Kosyu: {
        auto after = [](const QString& t, int from) {
            const int colon = int(t.indexOf(QLatin1Char(':')));
            return (colon >= 0 ? t.mid(colon + 1) : t.mid(from)).trimmed();
        };
        values_.insert(QStringLiteral("SelectKosyu1"), after(text(0), 4));
        values_.insert(QStringLiteral("SelectKosyu2"), after(text(1), 5));
        break;
    }
    case PickerKind::Rosen:
        values_.insert(QStringLiteral("SelectRosenCode"), text(0).left(1) + text(1).left(1) + text(2).left(3));
        values_.insert(QStringLiteral("SelectRosen"), text(0).mid(3) + text(1).mid(3) + text(2).mid(5));
        break;
    case PickerKind::Bunya:
        values_.insert(QStringLiteral("SelectCode"),
                       text(0).left(2) + text(1).left(1) + text(2).left(3) + text(3).left(1));
        values_.insert(QStringLiteral("SelectBunya"), text(0).mid(4) + text(1).mid(3) + text(2).mid(5) + text(3).mid(3));
        break;
    case PickerKind::Keyword: {
        const QString chosen = text(1);
        const qsizetype colon = chosen.indexOf(QLatin1Char(':'));
        values_.insert(QStringLiteral("SelectKeywordCode"), colon < 0 ? chosen : chosen.left(colon));
        values_.insert(QStringLiteral("SelectKeyword"), afterCode(chosen));
        break;
    }
    }
    Selected = true;
    return {};
}

void CodePicker::Cancel()
{
    const QString gyomu = values_.value(QStringLiteral("SelectCodeGyomu"));
    values_.clear();
    if (kind_ == PickerKind::Order)
        values_.insert(QStringLiteral("SelectCodeGyomu"), gyomu);
    Selected = false;
}

QString CodePicker::Get(const QString& name) const
{
    return values_.value(name);
}

void CodePicker::preselectOrder(const QString& column, const QString& code, bool byName)
{
    QString sql = QStringLiteral("SELECT Code1, Code2, Code3, Code4 FROM tOrder4 WHERE ") + column + QStringLiteral(" = ?1");
    const QString small = values_.value(QStringLiteral("SelectOrder3"));
    const bool blank = small == QStringLiteral("(空白)");
    if (byName)
        sql += blank ? QStringLiteral(" AND order4 IS NULL") : QStringLiteral(" AND order4 = ?2");
    sql += QStringLiteral(" ORDER BY Code1, Code2, Code3, Code4 LIMIT 1");
    try {
        sql::Statement q = db_->prepare(sql);
        q.bind(1, code);
        if (byName && !blank)
            q.bind(2, small);
        if (!q.step())
            return;
        qint64 codes[4];
        for (int l = 0; l < 4; ++l)
            codes[l] = leadingNumber(q.text(l));
        q.reset();
        for (int l = 0; l < 4; ++l)
            selectByCode(l, codes[l]);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("code picker", e);
    }
}

void CodePicker::preselectKeyword(const QString& keyword)
{
    const QVector<PickerItem>& groups = items_.at(0);
    for (int g = 0; g < groups.size(); ++g) {
        // A group without keywords must not be searched in its predecessor's.
        items_[1].clear();
        Select(0, g);
        const QVector<PickerItem>& words = items_.at(1);
        for (int w = 0; w < words.size(); ++w)
            if (afterCode(words.at(w).text).compare(keyword, Qt::CaseInsensitive) == 0) {
                Select(1, w);
                return;
            }
    }
    if (!groups.isEmpty()) {
        items_[1].clear();
        Select(0, 0);
    }
}

void CodePicker::Let(const QString& name, const QString& value)
{
    values_.insert(name, value);
    if (!db_)
        return;
    if (kind_ == PickerKind::Order && name == QLatin1String("SelectCode"))
        preselectOrder(QStringLiteral("OrderCodeCorins"), value, true);
    else if (kind_ == PickerKind::Order && name == QLatin1String("SelectCodeGyomu"))
        preselectOrder(QStringLiteral("OrderCodeTecris"), value, false);
    else if (kind_ == PickerKind::Address && name == QLatin1String("SelectCode") && !value.isEmpty()) {
        selectByCode(0, leadingNumber(value.left(2)));
        if (value.size() >= 4)
            selectByCode(1, leadingNumber(value.mid(2)));
    } else if (kind_ == PickerKind::Kosyu && (name == QLatin1String("SelectKosyu1") || name == QLatin1String("SelectKosyu2"))
               && !value.isEmpty()) {
        const int level = name.endsWith(QLatin1Char('1')) ? 0 : 1;
        const int from = level == 0 ? 4 : 5;
        const QVector<PickerItem>& items = items_.at(level);
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).text.mid(from) == value) {
                Select(level, i);
                break;
            }
    } else if (kind_ == PickerKind::Bunya && name == QLatin1String("SelectCode") && !value.isEmpty()) {
        // Each level narrows the next: a level that does not hold its part
        // of the code ends the positioning there.
        const int from[] = {0, 2, 3, 6};
        const int width[] = {2, 1, 3, 1};
        for (int l = 0; l < 4 && selectByCode(l, leadingNumber(value.mid(from[l], width[l]))); ++l) {
        }
    } else if (kind_ == PickerKind::Keyword
               && (name == QLatin1String("SelectKeyword") || name == QLatin1String("SelectKeywordCode"))) {
        const QString keyword = values_.value(QStringLiteral("SelectKeyword"));
        if (!keyword.isEmpty())
            preselectKeyword(keyword);
    } else if (kind_ == PickerKind::Rosen && name == QLatin1String("SelectRosenCode")) {
        selectByCode(0, leadingNumber(value.mid(0, 1)));
        selectByCode(1, leadingNumber(value.mid(1, 1)));
        selectByCode(2, leadingNumber(value.mid(2, 3)));
    }
}

} // namespace ob::mgmtinfo
