#pragma once
// A TECRIS registration file (.FD, one value per line): one record, with the
// names of its region, route and keyword codes looked up and, in a
// construction project, the orderer converted to its CORINS code. One object
// per file.

#include <QString>

#include "RuntimeErrors.h"
#include "koji/KojiKartes.h"
#include "koji/RegistrationFile.h"

namespace ob::mgmtinfo {

struct TecrisKarte {
    QString Ji_entryno, Ji_name, Ji_code, Ji_hacode, Ji_haname, Ji_hatanname, Ji_koki_s, Ji_koki_e,
        Ji_chiiki_code, Ji_chiiki_name, Ji_rosencode1, Ji_rosenname1, Ji_rosencode2, Ji_rosenname2,
        Ji_gyomubunya1, Ji_gyomubunya2, Ji_gyomubunya3, Ji_gyomukeyword1, Ji_gyomukeyword2, Ji_gyomukeyword3,
        Ji_gyomukeyword4, Ji_gyomukeyword5, Ji_gyomugaiyo, Ji_gyomunaiyo, Ji_haorder1, Ji_haorder2, Ji_haorder3,
        Ji_haorder4;
};

using TecrisKartes = KojiKartes<TecrisKarte>;

class TecrisFile {
public:
    const QString& SystemVersion() const { return systemVersion_; }
    const TecrisKartes& Kartes() const { return kartes_; }
    bool Initialized() const { return initialized_; }

    // Reads the file; answers false for a name that is no file to read or a
    // file that cannot be read (NotRead, told by the caller), for a failed
    // orderer look-up (its error shown by ShowRuntimeError) and for one that
    // is no TECRIS file (LastRead): no text, a CORINS file, or a date line
    // that is no date.
    bool ReadFile(const QString& path);
    RegistrationRead LastRead() const { return lastRead_; }
    const RuntimeError& LastError() const { return error_; }
    // Nothing the reader takes was in the file: no value, no version.
    bool HoldsNothing() const;
    // The record's region code when its name line was empty and the current
    // address list does not hold the code (a ward since reorganised, or an
    // unknown code); empty otherwise, also when the list could not be read.
    const QString& UnlistedRegionCode() const { return unlistedRegionCode_; }
    // The unlisted region code is one the address list took out in a
    // reorganisation (tAddressFormer); false for a code it never held.
    bool UnlistedRegionChanged() const { return unlistedRegionChanged_; }

    // "0410" → "4.1.0": characters 1-2 as a number (0 when they are none),
    // character 3, characters 4 on.
    static QString VersionOf(const QString& line);

private:
    RegistrationRead read(const QString& path);

    QString systemVersion_;
    TecrisKartes kartes_;
    bool initialized_ = false;
    RegistrationRead lastRead_ = RegistrationRead::Read;
    RuntimeError error_;
    QString unlistedRegionCode_;
    bool unlistedRegionChanged_ = false;
};

} // namespace ob::mgmtinfo
