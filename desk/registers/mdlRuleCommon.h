#pragma once
// Routines every register shares: the key scheme of tree nodes and list rows,
// the list cell formats, free names for files copied into a project folder, and
// the station, kilo-post and latitude/longitude texts.

#include <QString>
#include <QStringList>

#include <functional>

namespace ob {

class IRegisterHost;

// KojiName of the first tKOJI row of the open project; empty when there is no
// row, no project or the value is Null.
QString GetKojiName(IRegisterHost& host);

// ---- Key scheme ---------------------------------------------------------

// True when prefix is not empty and key begins with it (exact, case-sensitive).
bool KeyStartsWith(const QString& key, const QString& prefix);
// The leading number of the key's text after the prefix, a minus sign included;
// 0 for an empty prefix, a key no longer than the prefix, or no number.
qint32 KeyNumber(const QString& key, const QString& prefix);

// Leading-number parse as the string tables and keys are read: blanks, an
// optional sign and digits, or "&H" and hexadecimal digits read as a signed
// 32-bit value. Text that does not begin with a number, or a number outside
// 32 bits, reads as 0.
qint32 LeadingNumber(const QString& text);

// ---- List cell formats --------------------------------------------------

// A serial number right-aligned in exactly four characters (blanks in front,
// the last four characters of longer numbers).
QString SerialCell(const QString& value);
// Size in whole kilobytes rounded up: int((bytes - 1) / 1024) + 1, 0 for an
// empty file, written "#,##0 KB".
QString FileSizeKBText(qint64 bytes);
inline const QString kMissingSizeText = QStringLiteral("- KB");
inline const QString kLinkLostText = QStringLiteral("( ! ) リンク切れ");
// Right-aligns every text in the width of the longest (blanks in front), so
// that sorting as text sorts by number.
void PadTexts(QStringList& texts);

// ---- Files --------------------------------------------------------------

// A free path for a file about to be copied: the path itself when neither it
// nor the same path without its extension exists, else base-N.ext for the
// first N in 1..10000 with neither form taken. Empty when all are taken, so a
// copy never overwrites a registered file.
QString MakeUniqueFileName(const QString& path);


// ---- Station, kilo-post and latitude/longitude texts --------------------

// The text conversion with (text, mode, maximum length, force); empty means
// no conversion is available and the text stays as it is.
using TextConvertFn = std::function<QString(const QString& text, int mode, int maxLength, bool force)>;

QString JoinStation(const QString& number, const QString& plus);
QString JoinKiloPost(const QString& km, const QString& m);
QString JoinDMS(const QString& deg, const QString& min, const QString& sec);

void FormatStation(QString& value, QString& number, QString& plus, const TextConvertFn& conv = {});
void FormatKiloPost(QString& value, QString& km, QString& m, const TextConvertFn& conv = {});
void FormatLatLongDMS(QString& value, QString& deg, QString& min, QString& sec,
                      const TextConvertFn& conv = {});
QString NormalizeLatLong(const QString& text, const TextConvertFn& conv = {});
QString LatLongToDMSText(const QString& text);

} // namespace ob
