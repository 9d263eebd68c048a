#pragma once
// What a run's marks tie a commit to: an identity the photo or project
// database carries in its own header (the application id field), so that
// no table of photo.dt, which the photo program reads, changes for it. It
// travels with the data through our optimise (a compacted copy renamed over
// the file), a copy or move of the project folder and another mount, where
// the file's device and inode do not, and it changes only where a replace
// swaps in other data (RenewDataIdentity).

#include <QByteArray>
#include <QString>

namespace ob::sql {
class Database;
}

namespace ob::import {

// "id-<n>" of the data of schema; empty while it carries none. Throws
// sql::SqlError.
QByteArray DataIdentity(sql::Database& db, const QString& schema);

// Gives the data of schema an identity when it carries none, committed on
// its own: the caller has no transaction open on db, so that the identity
// stands before any commit a mark may tie to it. Throws sql::SqlError.
void EnsureDataIdentity(sql::Database& db, const QString& schema);

// Gives the data of schema, staged to replace the data at replaced, an
// identity of its own (the data may be a copy of the project's own), never
// that of the data it replaces; the data at replaced gets one first where
// it carries none and can be written, so that a swap's mark tells it by
// that identity too. The caller has no transaction open on db. Throws
// sql::SqlError, also when another program holds the data at replaced
// (isBusy).
void RenewDataIdentity(sql::Database& db, const QString& schema, const QString& replaced);

// The identity the database file at path carries, read through the engine,
// which first rolls back a journal a dead run left hot; empty when it
// carries none or cannot be read. inRun: the file waits in a run folder,
// where a link may be planted: only a regular file standing at path itself
// is opened, and the engine refuses a link anywhere in path.
QByteArray StoredDataIdentity(const QString& path, bool inRun = false);

// The same read from the file's header without the engine, no link
// followed: for files no transaction writes (the entries of a swap).
QByteArray HeaderDataIdentity(const QString& path);

// The same of the file name of the folder open at folderFd.
QByteArray HeaderDataIdentityAt(int folderFd, const QString& name);

// True for an identity the data carries, false for the device and inode
// (EntryIdentity) that marks of older versions tie to.
bool IsCarriedIdentity(const QByteArray& data);

} // namespace ob::import
