// The links of a meeting record: upper and lower serial numbers, drawing links,
// photo links and the photo program's renumbering log.
#include "mdlRuleMeet.h"
#include "project/DbErrors.h"

#include "sql/Sqlite.h"
#include "mdlRuleCommon.h"
#include "PhotoRenumberLogFile.h"
#include "basFileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>

namespace ob {

namespace {

// The separator carries a space, while SavePhotoLinks splits at the bare comma and trims each
// piece, so a text joined with it splits back into the same pieces.
const QString kLinkSeparator = QStringLiteral(", ");
// Upper bound for both numbers of a log record in ApplyPhotoRenumberLog.
constexpr qint32 kMaxPhotoSerial = 9999999;

// A read-only database, or one another writer holds past the busy timeout,
// refuses every record alike: passing each over would remove the log with
// nothing applied.
bool RefusesEveryRecord(const sql::SqlError& e)
{
    return e.isBusy() || e.isReadOnly();
}

} // namespace

// Emptiness is tested on the text built so far, not on the piece being added. Leading empty texts
// therefore vanish, while later ones keep their place: "", "A", "B" gives "A, B", but "A", "", "B"
// gives "A, , B".
QString JoinLinkTexts(const QStringList& texts)
{
    QString out;
    for (const QString& t : texts)
        out = out.isEmpty() ? t : out + kLinkSeparator + t;
    return out;
}

// Loads the map into a temporary table, then runs one marked UPDATE for each of the two columns.
// It opens no savepoint and catches nothing, so an error reaches the caller, whose transaction
// decides what is kept.
void RewriteSerialReferences(sql::Database& db, const QList<QPair<QString, QString>>& map)
{
    if (map.isEmpty())
        return;
    // One set-based statement per column instead of one table scan per moved
    // record: the map is a temporary table, and the flags1 mark still lets each
    // row change at most once, so a chain of moves (3 → 2, 2 → 1) never carries
    // a value along twice. Texts compare exactly: "03" is not "3".
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS serial_moves (oldText TEXT COLLATE BINARY PRIMARY KEY, "
                           "newText TEXT COLLATE BINARY)"));
    // The temporary table lives as long as the connection, so CREATE IF NOT EXISTS may find the
    // one from an earlier call; it must be empty before this map goes in.
    db.exec(QStringLiteral("DELETE FROM temp.serial_moves"));
    {
        // oldText is the primary key, so when the map names the same old text twice, OR IGNORE
        // keeps the first pair.
        sql::Statement ins = db.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.serial_moves (oldText, newText) VALUES (?, ?)"));
        for (const auto& [from, to] : map) {
            ins.bind(1, from).bind(2, to);
            ins.exec();
        }
    }
    for (const char* column : {"UpperSerialNo", "LowerSerialNo"}) {
        // The mark is set again for each column, because the pass over UpperSerialNo clears it on
        // the rows it changed and those rows may need a new LowerSerialNo too.
        db.exec(QStringLiteral("UPDATE tMEET SET flags1 = 1"));
        // With the map 3 → 2, 2 → 1, a row holding "3" becomes "2", loses its mark and stays at
        // "2". The IN test is needed as well as the subquery: without it, a row whose text is not
        // in the map would be set to NULL.
        db.exec(QStringLiteral("UPDATE tMEET SET %1 = (SELECT newText FROM temp.serial_moves WHERE oldText = tMEET.%1 COLLATE BINARY), "
                               "flags1 = 0 WHERE flags1 = 1 AND %1 COLLATE BINARY IN (SELECT oldText FROM temp.serial_moves)")
                    .arg(QLatin1String(column)));
    }
    // Rows that matched nothing in the last pass still carry the mark.
    db.exec(QStringLiteral("UPDATE tMEET SET flags1 = 0 WHERE flags1 <> 0"));
    db.exec(QStringLiteral("DELETE FROM temp.serial_moves"));
}

// ---- upper and lower serial numbers ---------------------------------------

QString mdlRuleMeet::ReadSerial(const char* column, qint32 meetid)
{
    // No open project, a missing row and a database error all give an empty text here; only the
    // error leaves a trace, in the log.
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return QString();
    try {
        // A column name cannot be a bound parameter, so it is put into the SQL text. It must stay
        // a fixed literal, as in the getters and setters below; the id is bound.
        return db->scalar(QStringLiteral("SELECT %1 FROM tMEET WHERE meetid = ?").arg(QLatin1String(column)), {meetid})
            .toString();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeetLinks", e);
        return QString();
    }
}

// Unlike ReadSerial, a failure is reported to the user. It also ends here: the caller gets neither
// an exception nor a return value to tell it that nothing was written.
void mdlRuleMeet::WriteSerial(const char* column, qint32 meetid, const QString& text)
{
    try {
        sql::Database* db = host_.ProjectDatabase();
        if (!db)
            RaiseNoProject();
        db->exec(QStringLiteral("UPDATE tMEET SET %1 = ? WHERE meetid = ?").arg(QLatin1String(column)), {text, meetid});
    } catch (const std::exception& error) {
        host_.ReportError(error);
    }
}

QString mdlRuleMeet::GetUpperSerialNo(qint32 meetid) { return ReadSerial("UpperSerialNo", meetid); }
QString mdlRuleMeet::GetLowerSerialNo(qint32 meetid) { return ReadSerial("LowerSerialNo", meetid); }
void mdlRuleMeet::SetUpperSerialNo(qint32 meetid, const QString& text) { WriteSerial("UpperSerialNo", meetid, text); }
void mdlRuleMeet::SetLowerSerialNo(qint32 meetid, const QString& text) { WriteSerial("LowerSerialNo", meetid, text); }

// ---- drawing links ----------------------------------------------------------

QString mdlRuleMeet::MakeZumenKey(qint32 zumenType, qint32 zumenId)
{
    // Type 2 and id 15 give "2.15"; ZumenTypeOfKey and ZumenIDOfKey take the key apart again at
    // its first dot.
    return QString::number(zumenType) + u'.' + QString::number(zumenId);
}

qint32 mdlRuleMeet::ZumenTypeOfKey(const QString& key)
{
    const qsizetype dot = key.indexOf(u'.');
    // A key without a dot gives 0, which is neither of the drawing types 1 and 2.
    return dot < 0 ? 0 : LeadingNumber(key.left(dot));
}

qint32 mdlRuleMeet::ZumenIDOfKey(const QString& key)
{
    const qsizetype dot = key.indexOf(u'.');
    return dot < 0 ? 0 : LeadingNumber(key.mid(dot + 1));
}

QString mdlRuleMeet::GetDrawingOutputFileName(qint32 zumenType, qint32 zumenId)
{
    // The type selects one of two fixed table names; any other type leaves the pointer null and
    // ends in an empty name without a query.
    const char* table = zumenType == 1 ? "tDRAWING_S" : zumenType == 2 ? "tDRAWING_F" : nullptr;
    sql::Database* db = host_.ProjectDatabase();
    if (!table || !db)
        return QString();
    try {
        return db->scalar(QStringLiteral("SELECT OutputFileName FROM %1 WHERE zumenid = ?").arg(QLatin1String(table)),
                          {zumenId}).toString();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeetLinks", e);
        return QString();
    }
}

std::optional<CString> mdlRuleMeet::GetDrawLinks(qint32 meetid)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return std::nullopt;
    try {
        const qint32 link = db->scalar(QStringLiteral("SELECT DrawLinkID FROM tMEET WHERE meetid = ?"), {meetid}, 0).toInt();
        // No link id gives nullopt, whereas a record with a link id but no rows gives an empty
        // collection. Callers can thus tell "cannot hold links" from "has none".
        if (link == 0)
            return std::nullopt;
        CString keys;
        sql::Statement st = db->prepare(QStringLiteral("SELECT ZumenType, ZumenID FROM tMEET_REFERRER_DRAW WHERE LinkID = ? ORDER BY vno"));
        st.bind(1, link);
        while (st.step())
            keys.Add(MakeZumenKey(st.int32(0), st.int32(1)));
        return keys;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeetLinks", e);
        return std::nullopt;
    }
}

// Deletes the record's rows and inserts one for each key, in the order given. A null keys pointer
// only deletes, and still returns true.
bool mdlRuleMeet::SaveDrawLinks(qint32 meetid, const CString* keys)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return false;
    try {
        const qint32 link = db->scalar(QStringLiteral("SELECT DrawLinkID FROM tMEET WHERE meetid = ?"), {meetid}, 0).toInt();
        if (link == 0)
            return false;
        // The dialog calls this outside any transaction: a failed insert must
        // not leave the record with its old links deleted.
        sql::Savepoint sp(*db, "drawlinks");
        db->exec(QStringLiteral("DELETE FROM tMEET_REFERRER_DRAW WHERE LinkID = ?"), {link});
        if (keys) {
            // Ids are numbered over the whole table, not per record. The maximum is read after the
            // delete, so ids just freed at the top are used again; an empty table starts at 1.
            qint32 next = db->scalar(QStringLiteral("SELECT MAX(ReferrerID) FROM tMEET_REFERRER_DRAW"), {}, 0).toInt() + 1;
            sql::Statement ins = db->prepare(QStringLiteral(
                "INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, vno) VALUES (?, ?, ?, ?, ?)"));
            int vno = 0;
            for (const QString& key : keys->NewEnum()) {
                // vno keeps the order of the keys for later reads: "1.5", "2.7" are stored as type
                // 1, id 5, vno 1 and type 2, id 7, vno 2.
                ins.bind(1, next++).bind(2, link).bind(3, ZumenTypeOfKey(key)).bind(4, ZumenIDOfKey(key)).bind(5, ++vno);
                ins.exec();
            }
        }
        sp.release();
        return true;
    } catch (const std::exception& error) {
        host_.ReportError(error);
        return false;
    }
}

// Serves both link columns: "DrawLinkID" reads drawing names, and any other column name is taken
// as the photo link and reads serial numbers.
QString mdlRuleMeet::LinkText(const char* linkColumn, qint32 meetid)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return QString();
    QStringList texts;
    try {
        const qint32 link = db->scalar(QStringLiteral("SELECT %1 FROM tMEET WHERE meetid = ?").arg(QLatin1String(linkColumn)),
                                       {meetid}, 0).toInt();
        if (link == 0)
            return QString();
        if (qstrcmp(linkColumn, "DrawLinkID") == 0) {
            // A link to a drawing that no longer exists gives an empty name.
            sql::Statement st = db->prepare(QStringLiteral(
                "SELECT CASE l.ZumenType WHEN 1 THEN s.OutputFileName WHEN 2 THEN f.OutputFileName END "
                "FROM tMEET_REFERRER_DRAW l LEFT JOIN tDRAWING_S s ON l.ZumenType = 1 AND s.zumenid = l.ZumenID "
                "LEFT JOIN tDRAWING_F f ON l.ZumenType = 2 AND f.zumenid = l.ZumenID WHERE l.LinkID = ? ORDER BY l.vno"));
            st.bind(1, link);
            while (st.step())
                texts << st.text(0);
        } else {
            sql::Statement st = db->prepare(QStringLiteral("SELECT SerialNo FROM tMEET_REFERRER_PHOTO WHERE LinkID = ? ORDER BY vno"));
            st.bind(1, link);
            while (st.step())
                texts << st.text(0);
        }
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRuleMeetLinks", e);
        // Reads never report: the text holds what was read.
    }
    return JoinLinkTexts(texts);
}

QString mdlRuleMeet::GetDrawLinkText(qint32 meetid) { return LinkText("DrawLinkID", meetid); }
QString mdlRuleMeet::GetPhotoLinkText(qint32 meetid) { return LinkText("PhotoLinkID", meetid); }

// ---- photo links --------------------------------------------------------------

void mdlRuleMeet::SavePhotoLinks(sql::Database& db, qint32 meetid, int kind, int maxBytes, QString& value)
{
    const qint32 link = db.scalar(QStringLiteral("SELECT PhotoLinkID FROM tMEET WHERE meetid = ?"), {meetid}, 0).toInt();
    if (link == 0)
        return;   // a record without a link id cannot hold links: the value stays as typed
    db.exec(QStringLiteral("DELETE FROM tMEET_REFERRER_PHOTO WHERE LinkID = ?"), {link});
    qint32 next = db.scalar(QStringLiteral("SELECT MAX(ReferrerID) FROM tMEET_REFERRER_PHOTO"), {}, 0).toInt() + 1;
    sql::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO tMEET_REFERRER_PHOTO (ReferrerID, LinkID, SerialNo, vno) VALUES (?, ?, ?, ?)"));
    QStringList stored;
    for (const QString& piece : value.split(u',')) {
        // The description asked for on the next line belongs to the latest conversion, so it must
        // be read before the next piece is converted.
        const QString converted = host_.ConvertInput(piece.trimmed(), kind, maxBytes, 0, false);
        if (!host_.LastConversionDescription().isEmpty() && !converted.isEmpty())
            host_.SetStrConvMessagePending(true);
        // Blank pieces, and those the conversion empties, use up no id and no vno. If the
        // conversion leaves the digits alone, "3, ,5" stores 3 with vno 1 and 5 with vno 2, and
        // value becomes "3, 5".
        if (converted.isEmpty())
            continue;
        stored << converted;
        ins.bind(1, next++).bind(2, link).bind(3, converted).bind(4, int(stored.size()));
        ins.exec();
    }
    value = stored.join(kLinkSeparator);
}

void mdlRuleMeet::DeletePhotoLink(qint32 serialNo)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return;
    try {
        db->exec(QStringLiteral("DELETE FROM tMEET_REFERRER_PHOTO WHERE SerialNo = ?"), {QString::number(serialNo)});
    } catch (const sql::SqlError& e) {
        // Thrown on so that ApplyPhotoRenumberLog leaves its loop before the release and keeps the
        // log file.
        if (RefusesEveryRecord(e))
            throw;
        LogDatabaseError("mdlRuleMeetLinks", e);
        // Passed over: the photo program's log is applied as far as it goes.
    }
}

void mdlRuleMeet::RenumberPhotoLink(qint32 oldSerialNo, qint32 newSerialNo)
{
    sql::Database* db = host_.ProjectDatabase();
    if (!db)
        return;
    try {
        // Every link holding the old number changes, whichever record it belongs to. Log order
        // matters: after a deletion of 3, a move 4 → 3 takes the freed number; the other way
        // round, the deletion would remove the moved links as well.
        db->exec(QStringLiteral("UPDATE tMEET_REFERRER_PHOTO SET SerialNo = ? WHERE SerialNo = ?"),
                 {QString::number(newSerialNo), QString::number(oldSerialNo)});
    } catch (const sql::SqlError& e) {
        if (RefusesEveryRecord(e))
            throw;
        LogDatabaseError("mdlRuleMeetLinks", e);
        // Passed over, as DeletePhotoLink.
    }
}

void mdlRuleMeet::ApplyPhotoRenumberLog()
{
    sql::Database* db = host_.ProjectDatabase();
    const QString folder = host_.ProjectFolder();
    if (!db || folder.isEmpty())
        return;
    // A read-only project takes no renumbering: the log waits for an opening
    // that can write it.
    if (db->isReadOnly())
        return;
    const QString path = folder + QStringLiteral("/PhotoRen.log");
    if (!QFileInfo::exists(path))
        return;

    QByteArray log;
    if (const PhotoLogRead read = ReadPhotoRenumberLog(path, log); read.error != 0) {
        if (read.error != ENOENT) // removed meanwhile: nothing left to apply
            TellPhotoLogKept(QStringLiteral("'%1' を読み込めませんでした。").arg(QDir::toNativeSeparators(path)) +
                             read.why);
        return;
    }
    const qint64 length = log.size();
    // A record is 8 bytes, so an empty log or one of another length applies nothing and goes
    // straight on to the removal.
    if (length > 0 && length % 8 == 0) {
        try {
            // One savepoint for the whole log: one disk sync, and either
            // every record that applied is kept or the log stays for the
            // next refresh.
            sql::Savepoint sp(*db, "photoren");
            for (qint64 at = 0; at < length; at += 8) {
                const char* record = log.constData() + at;
                // The old number comes first, then the new one, each as a little-endian 32-bit
                // integer: the bytes 05 00 00 00 04 00 00 00 mean 5 → 4.
                const qint32 oldNo = qFromLittleEndian<qint32>(record);
                const qint32 newNo = qFromLittleEndian<qint32>(record + 4);
                // The first record out of range ends the reading; those before it are still
                // released and kept. A new number of 0 is in range, as it stands for a deletion.
                if (oldNo <= 0 || oldNo > kMaxPhotoSerial || newNo < 0 || newNo > kMaxPhotoSerial)
                    break;
                if (newNo == 0)
                    DeletePhotoLink(oldNo);
                else
                    RenumberPhotoLink(oldNo, newNo);
            }
            sp.release();
        } catch (const sql::SqlError& e) {
            // Not committed: the renumbering must not be lost, and until it
            // applies the links point at the photos' old numbers.
            TellPhotoLogKept(DatabaseErrorText(e));
            return;
        }
    }
    // Removal comes only after the release. Were the file removed first, a refusal by the database
    // would lose the renumbering.
    if (const int error = RemovePhotoRenumberLog(path); error != 0) {
        TellPhotoLog(QStringLiteral("写真の番号の付け替えを写真の関連付けに反映しましたが、記録 '%1' を削除できませんでした。")
                         .arg(QDir::toNativeSeparators(path))
                     + FileErrorReason(error)
                     + QStringLiteral("\r\nこのままでは次に表示するときに同じ付け替えがもう一度反映されます。"
                                      "写真の関連付けを確かめ、記録を削除してください。"));
        return;
    }
    // Forgetting the last sentence lets the same failure be told again if it comes back with a
    // later log.
    photoLogTold_.clear();
}

void mdlRuleMeet::TellPhotoLogKept(const QString& why)
{
    TellPhotoLog(QStringLiteral("写真の番号の付け替えを写真の関連付けに反映できませんでした。") + why
                 + QStringLiteral("\r\n付け替えの記録 (PhotoRen.log) は残してあり、次に表示するときにもう一度反映します。"));
}

void mdlRuleMeet::TellPhotoLog(const QString& text)
{
    // Only a repeat of the last sentence is held back; a different cause gives a different text
    // and is shown.
    if (text == photoLogTold_)
        return;
    photoLogTold_ = text;
    host_.MsgBox(text, vbExclamation, QString());
}

} // namespace ob
