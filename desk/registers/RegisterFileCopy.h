#pragma once
// A file added to a register is copied into the register's folder under its
// own name, or the first free one when that is taken. A copy that fails is
// never registered and never passed over in silence: the caller gets the
// sentence that tells the user why the file was not added.

#include <QString>

namespace ob {

class IRegisterHost;

struct RegisterFileCopy {
    QString target;  // the copy's path; empty when none was made
    QString refusal; // why not, for the user; empty when copied
};

// Why a file of this name (a file name, no path) can never be a file of a
// register folder: a name holding a control character or a path separator,
// each such character named as a person can read it, never shown as itself.
// Empty when the name can be copied.
QString UnusableFileNameRefusal(const QString& name);

// source is an existing file; folder the register's folder, made when missing.
// A name another program takes between the look and the copy is passed over
// for the next free one.
RegisterFileCopy CopyIntoRegisterFolder(IRegisterHost& host, const QString& folder, const QString& source);

} // namespace ob
