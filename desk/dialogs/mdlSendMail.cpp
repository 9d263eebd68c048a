#include "mdlSendMail.h"

#include <QVariant>

#include "PromptService.h"
#include "ProcessRunner.h"
#include "VbSemantics.h"
#include "basChildFolder.h"
#include "basFileExist.h"
#include "basRegCtrl2.h"
#include "mdlDBAccess.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"

namespace ob::mdlSendMail {

namespace {

const QString kTitle = QStringLiteral("メール送信");

enum class Category { None, DrawingS, Spec, Meet, Plan, DrawingF, Othrs, Facility };

bool startsWith(const QString& key, const char* prefix)
{
    return key.startsWith(QLatin1String(prefix));
}

Category categoryOf(const QString& key)
{
    static const char* const meetKeys[] = {"meet",       "meet_shiji", "meet_shodaku", "meet_kyogi", "meet_teishutsu",
                                           "meet_teiji", "meet_houkoku", "meet_tsuchi", "meet_etc"};
    if (key == QLatin1String("drawings"))
        return Category::DrawingS;
    if (key == QLatin1String("spec"))
        return Category::Spec;
    for (const char* k : meetKeys)
        if (key == QLatin1String(k))
            return Category::Meet;
    if (startsWith(key, "dirmeet"))
        return Category::Meet;
    if (key == QLatin1String("plan") || startsWith(key, "dirplan"))
        return Category::Plan;
    if (key == QLatin1String("drawingf"))
        return Category::DrawingF;
    if (key == QLatin1String("othrs") || startsWith(key, "othrs_folder") || startsWith(key, "dirothrs"))
        return Category::Othrs;
    if (key == QLatin1String("facility") || startsWith(key, "dirfacility"))
        return Category::Facility;
    return Category::None;
}

// The record id after a key's prefix; 0 when the key has none of them.
qint64 idAfter(const QString& key, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes) {
        if (startsWith(key, p)) {
            bool ok = false;
            const qint64 id = key.mid(qsizetype(qstrlen(p))).toLongLong(&ok);
            return ok ? id : 0;
        }
    }
    return 0;
}

class Composer {
public:
    Composer(sql::Database& db, int indexC) : db_(db), indexC_(indexC) {}

    MailMessage message;

    void line(const QString& text) { message.lines << text; }

    // Attaches name from folder when it is a file there; false otherwise.
    bool attach(const QString& folder, const QString& name)
    {
        if (folder.isEmpty() || name.trimmed().isEmpty())
            return false;
        const ChildEntry e = ChildFolder(folder).entry(name);
        if (e.path.isEmpty() || !e.isFile)
            return false;
        message.attachments << e.path;
        message.totalSize += e.size;
        return true;
    }

    // One row of the statement for the bound id, or nothing.
    std::optional<sql::Statement> row(const QString& sqlText, const QVariantList& params)
    {
        try {
            sql::Statement st = db_.prepare(sqlText);
            st.bindAll(params);
            if (st.step())
                return st;
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mail", e);
        }
        return std::nullopt;
    }

    template <class Fn>
    void rows(const QString& sqlText, const QVariantList& params, Fn fn)
    {
        try {
            sql::Statement st = db_.prepare(sqlText);
            st.bindAll(params);
            while (st.step())
                fn(st);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mail", e);
        }
    }

    void drawing(bool order, qint64 id)
    {
        line({});
        const auto r = row(QStringLiteral("SELECT ZumenFileName, ZumenName, ZumenNo, ZumenSyakudo FROM ")
                               + (order ? QStringLiteral("tDRAWING_S") : QStringLiteral("tDRAWING_F"))
                               + QStringLiteral(" WHERE zumenid = ?1"),
                           {id});
        if (!r)
            return;
        const QString file = r->text(0);
        if (!attach(order ? mdlDBAccess::DrawingsFolder() : mdlDBAccess::DrawingfFolder(), file))
            return;
        line(QStringLiteral("図面ファイル名: ") + file);
        line(QStringLiteral("図面名: ") + r->text(1));
        line(QStringLiteral("図面番号: ") + r->text(2));
        const int code = order ? mdlDBAccess::StandardTypeDrawingS() : mdlDBAccess::StandardTypeDrawingF();
        if (code == 2 || code == 3)
            line(QStringLiteral("図面尺度: ") + r->text(3));
        else if (code == 5 || code == 6)
            line(QStringLiteral("縮尺: ") + r->text(3));
    }

    void spec(qint64 id)
    {
        line({});
        const auto r = row(QStringLiteral("SELECT FileName FROM tDRAWING_S_SPECFILES WHERE id = ?1"), {id});
        if (r && attach(mdlDBAccess::DrawingsSpecFolder(), r->text(0)))
            line(QStringLiteral("特記仕様書ファイル名: ") + r->text(0));
    }

    // The original files of a record: table, its id column, folder and the
    // category's captions; jpCaption empty where the edition has no Japanese name.
    void orgFiles(const char* table, const char* idColumn, qint64 id, const QString& folder, const QString& nameCaption,
                  const QString& jpCaption, const QString& softCaption)
    {
        rows(QStringLiteral("SELECT FileName, FileNameJP, SoftwareName, Naiyo FROM ") + QLatin1String(table)
                 + QStringLiteral(" WHERE ") + QLatin1String(idColumn) + QStringLiteral(" = ?1 ORDER BY vno"),
             {id}, [&](const sql::Statement& st) {
                 line({});
                 if (!attach(folder, st.text(0)))
                     return;
                 line(nameCaption + st.text(0));
                 if (!jpCaption.isEmpty())
                     line(jpCaption + st.text(1));
                 line(softCaption + st.text(2));
                 line(QStringLiteral("オリジナルファイル内容: ") + st.text(3));
             });
    }

    bool newer() const { return indexC_ == 6 || indexC_ == 7; }
    bool older() const { return indexC_ == 1 || indexC_ == 2; }

    void meet(qint64 id)
    {
        line({});
        const auto r = row(QStringLiteral("SELECT meettypename, meetname, kanrikubun, meetno, DrawLinkID, PhotoLinkID"
                                          " FROM tMEET WHERE meetid = ?1"),
                           {id});
        if (!r)
            return;
        line(QStringLiteral("打合せ簿種類: ") + r->text(0));
        line(QStringLiteral("打合せ簿名称: ") + r->text(1));
        line(QStringLiteral("管理区分: ") + r->text(2));
        if (older())
            line(QStringLiteral("打合せ簿番号: ") + r->text(3));
        const qint64 drawLink = r->int64(4);
        const qint64 photoLink = r->int64(5);
        if (newer()
            && MsgBox(QStringLiteral("関連資料のファイルも添付しますか？　"), vbYesNo | vbQuestion, kTitle) == vbYes) {
            relatedDrawings(drawLink);
            relatedPhotos(photoLink);
        }
        orgFiles("tMEET_ORGFILES", "meetid", id, mdlDBAccess::MeetOrgFolder(),
                 QStringLiteral("打合せ簿オリジナルファイル名: "),
                 newer() ? QStringLiteral("打合せ簿オリジナルファイル日本語名: ") : QString(),
                 QStringLiteral("打合せ簿オリジナルファイル作成ソフトバージョン情報: "));
    }

    // Drawing links of the record: each drawing by its register and id to its
    // drawing file; the stored name only for a link without a drawing id.
    void relatedDrawings(qint64 linkId)
    {
        if (linkId == 0)
            return;
        struct Link {
            int type;
            qint64 zumenId;
            QString stored;
        };
        std::vector<Link> links;
        rows(QStringLiteral("SELECT ZumenType, ZumenID, FileName FROM tMEET_REFERRER_DRAW WHERE LinkID = ?1"
                            " ORDER BY vno"),
             {linkId}, [&](const sql::Statement& st) { links.push_back({st.int32(0), st.int64(1), st.text(2)}); });
        for (const Link& l : links) {
            line({});
            const bool order = l.type == 1;
            if (l.type != 1 && l.type != 2)
                continue;
            QString file = l.stored;
            if (l.zumenId != 0) {
                const auto r = row(QStringLiteral("SELECT ZumenFileName FROM ")
                                       + (order ? QStringLiteral("tDRAWING_S") : QStringLiteral("tDRAWING_F"))
                                       + QStringLiteral(" WHERE zumenid = ?1"),
                                   {l.zumenId});
                file = r ? r->text(0) : QString();
            }
            if (attach(order ? mdlDBAccess::DrawingsFolder() : mdlDBAccess::DrawingfFolder(), file))
                line(QStringLiteral("関連資料－図面ファイル名: ") + file);
        }
    }

    void relatedPhotos(qint64 linkId)
    {
        if (linkId == 0)
            return;
        QStringList numbers;
        rows(QStringLiteral("SELECT SerialNo FROM tMEET_REFERRER_PHOTO WHERE LinkID = ?1 ORDER BY vno"), {linkId},
             [&](const sql::Statement& st) { numbers << st.text(0); });
        if (numbers.isEmpty())
            return;
        sql::Database photo;
        const QString path = mdlDBAccess::PhotoDatabasePath();
        try {
            if (FileExists(path))
                photo.open(path, sql::Database::Mode::ReadOnly);
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mail photo database", e);
        }
        for (const QString& number : numbers) {
            line({});
            if (!photo.isOpen())
                continue;
            try {
                sql::Statement st = photo.prepare(QStringLiteral("SELECT PicFileName FROM tPicInfo WHERE PicInfoID = ?1"));
                st.bind(1, qint64(CLng(Val(number))));
                if (!st.step())
                    continue;
                const QString file = st.text(0);
                if (attach(mdlDBAccess::PhotoPicFolder(), file)) {
                    line(QStringLiteral("関連資料－シリアル番号: ") + number);
                    line(QStringLiteral("写真ファイル名: ") + file);
                }
            } catch (const sql::SqlError& e) {
                LogDatabaseError("mail photo database", e);
            }
        }
    }

    void plan(qint64 id)
    {
        line({});
        const auto r = row(QStringLiteral("SELECT planname FROM tPLAN WHERE planid = ?1"), {id});
        if (!r)
            return;
        line(QStringLiteral("施工計画書名称: ") + r->text(0));
        orgFiles("tPLAN_ORGFILES", "planid", id, mdlDBAccess::PlanOrgFolder(),
                 QStringLiteral("施工計画書オリジナルファイル名: "),
                 newer() ? QStringLiteral("施工計画書オリジナルファイル日本語名: ") : QString(),
                 QStringLiteral("施工計画書オリジナルファイル作成ソフトバージョン情報: "));
    }

    void othrs(qint64 id)
    {
        line({});
        const auto r = row(QStringLiteral("SELECT othrsname, SubFolderNameJP, SubFolderName, othrstypename"
                                          " FROM tOTHRS WHERE othrsid = ?1"),
                           {id});
        if (!r)
            return;
        line(QStringLiteral("資料名: ") + r->text(0));
        if (newer())
            line(QStringLiteral("その他サブフォルダ名: ") + r->text(1) + QStringLiteral(" <") + r->text(2)
                 + QLatin1Char('>'));
        else if (older())
            line(QStringLiteral("その他資料種類: ") + r->text(3));
        orgFiles("tOTHRS_ORGFILES", "othrsid", id, mdlDBAccess::OthrsOrgFolder(),
                 QStringLiteral("その他資料オリジナルファイル名: "),
                 newer() ? QStringLiteral("その他資料オリジナルファイル日本語名: ") : QString(),
                 QStringLiteral("その他資料オリジナルファイル作成ソフトバージョン情報: "));
    }

    void facility(qint64 id)
    {
        line({});
        const auto r = row(QStringLiteral("SELECT facilityname FROM tFACILITY WHERE facilityid = ?1"), {id});
        if (!r)
            return;
        line(QStringLiteral("設備図書名称: ") + r->text(0));
        orgFiles("tFACILITY_ORGFILES", "facilityid", id, mdlDBAccess::FacilityOrgFolder(),
                 QStringLiteral("設備図書オリジナルファイル名: "),
                 indexC_ == 7 ? QStringLiteral("設備図書オリジナルファイル日本語名: ") : QString(),
                 QStringLiteral("設備図書オリジナルファイル作成ソフトバージョン情報: "));
    }

private:
    sql::Database& db_;
    int indexC_;
};

} // namespace

QString SubjectOfTreeKey(const QString& treeKey, int indexC)
{
    const bool older = indexC == 1 || indexC == 2;
    switch (categoryOf(treeKey)) {
    case Category::DrawingS: return older ? QStringLiteral("発注図面情報を送ります") : QStringLiteral("発注図情報を送ります");
    case Category::Spec: return QStringLiteral("特記仕様書情報を送ります");
    case Category::Meet: return QStringLiteral("打合せ簿情報を送ります");
    case Category::Plan: return QStringLiteral("施工計画書情報を送ります");
    case Category::DrawingF: return older ? QStringLiteral("完成図面情報を送ります") : QStringLiteral("完成図情報を送ります");
    case Category::Othrs: return QStringLiteral("その他資料情報を送ります");
    case Category::Facility: return QStringLiteral("設備図書情報を送ります");
    case Category::None: break;
    }
    return {};
}

QString PlainAddress(const QString& text)
{
    const QString a = text.trimmed();
    if (a.count(QLatin1Char('@')) != 1 || a.startsWith(QLatin1Char('@')) || a.endsWith(QLatin1Char('@')))
        return {};
    for (QChar c : a) {
        if (c.isSpace() || c == QLatin1Char(',') || c.category() == QChar::Other_Control)
            return {};
    }
    return a;
}

std::optional<MailMessage> ComposeMail(const QString& treeKey, const QStringList& documentKeys)
{
    sql::Database* db = mdlDBAccess::ProjectDatabase();
    if (treeKey.isEmpty() || !db)
        return std::nullopt;
    const bool toAddress = Val(ReadSetting(QStringLiteral("Options"), QStringLiteral("MailToAddress"), 1).toString()) != 0;
    const int indexC = mdlDBAccess::StandardTypeIndexC();
    Composer c(*db, indexC);

    QString email;
    if (const auto koji = c.row(QStringLiteral("SELECT KojiName, KojiRosen, OrderChargeName, OrderChargeEmail FROM tKOJI"),
                                {})) {
        c.line(QStringLiteral("工事名称: ") + koji->text(0));
        c.line(QStringLiteral("河川-路線名等: ") + koji->text(1));
        email = koji->text(3);
    } else {
        c.line(QStringLiteral("工事名称: "));
        c.line(QStringLiteral("河川-路線名等: "));
    }
    if (toAddress)
        c.message.address = PlainAddress(email);

    const Category category = categoryOf(treeKey);
    c.message.subject = SubjectOfTreeKey(treeKey, indexC);
    const qint64 nodeRecord = idAfter(treeKey, {"dirmeet", "dirplan", "dirothrs", "dirfacility"});
    for (const QString& key : documentKeys) {
        const qint64 id = nodeRecord ? nodeRecord
                                     : idAfter(key, {"docdrws", "docspec", "docmeet", "docplan", "docdrwf",
                                                     "docothrs", "docfacility"});
        switch (category) {
        case Category::DrawingS: c.drawing(true, id); break;
        case Category::DrawingF: c.drawing(false, id); break;
        case Category::Spec: c.spec(id); break;
        case Category::Meet: c.meet(id); break;
        case Category::Plan: c.plan(id); break;
        case Category::Othrs: c.othrs(id); break;
        case Category::Facility: c.facility(id); break;
        case Category::None: break;
        }
    }
    return c.message;
}

QStringList MailArguments(const MailMessage& message)
{
    QStringList args;
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    args << QStringLiteral("--body") << message.body();
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << file;
    if (!message.address.isEmpty())
        args << message.address;
    return args;
}

bool SendMail(const QString& treeKey, const QStringList& documentKeys)
{
    const std::optional<MailMessage> message = ComposeMail(treeKey, documentKeys);
    if (!message)
        return false;
    const bool warn = Val(ReadSetting(QStringLiteral("Options"), QStringLiteral("MailToMessage"), 1).toString()) != 0;
    const double limitKb = Val(ReadSetting(QStringLiteral("Options"), QStringLiteral("MailToAttach"), 500).toString());
    if (warn && double(message->totalSize) > limitKb * 1024.0) {
        const QString text = QStringLiteral("添付するファイルの合計が ' ") + Format(QVariant(qint64(limitKb)), QStringLiteral("#,##0"))
            + QStringLiteral(" KB ' 以上になっています。\n\nメールの送信を続けますか？");
        if (MsgBox(text, vbYesNo | vbQuestion, kTitle) != vbYes)
            return false;
    }
    const ProcessResult result = RunProgram(QStringLiteral("xdg-email"), MailArguments(*message), {}, 60000);
    if (result.started && result.finished && !result.crashed && result.exitCode == 0)
        return true;
    MsgBox(QStringLiteral("メールソフトを起動できませんでした。"), vbExclamation, kTitle);
    return false;
}

} // namespace ob::mdlSendMail
