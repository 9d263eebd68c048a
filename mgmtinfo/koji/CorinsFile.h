#pragma once
// A CORINS registration file (.CFD): the header values and one record per
// record line, with the orderer code resolved by the project's guideline
// (level names in a construction project, the TECRIS code in a
// design-services project). One object per file.

#include <QString>

#include "RuntimeErrors.h"
#include "koji/KojiKartes.h"
#include "koji/RegistrationFile.h"

namespace ob::mgmtinfo {

struct CorinsKarte {
    QString Ji_name, Ji_rosen, Ji_hacode, Ji_haorder1, Ji_haorder2, Ji_haorder3, Ji_haorder4, Ji_gy_name,
        Ji_basho_name_s, Ji_basho_name_e, Ji_basho_name, Ji_koki_s, Ji_koki_e, Ji_kojibunya, Ji_kojiGyousyu,
        Ji_kojino1, Ji_kojino2, Ji_kojino3, Ji_kojino4, Ji_kojino5, Ji_basho_code_s, Ji_basho_code_e;
};

using CorinsKartes = KojiKartes<CorinsKarte>;

class CorinsFile {
public:
    const QString& SystemName() const { return systemName_; }
    const QString& SystemFileType() const { return systemFileType_; }
    const QString& SystemVersion() const { return systemVersion_; }
    int MajorVersion() const { return majorVersion_; }
    const CorinsKartes& Kartes() const { return kartes_; }
    bool Initialized() const { return initialized_; }

    // Reads the file; answers false, keeping the records read before, for a
    // name that is no file to read or a file that cannot be read (NotRead,
    // told by the caller), for a failed orderer look-up (its error shown by
    // ShowRuntimeError) and for one that is no CORINS file (LastRead): no text, a first line with no
    // version, a date field that is no date, or lines none of which holds a
    // field.
    bool ReadFile(const QString& path);
    // How the last ReadFile went, and its failure (number 0 after a
    // successful one).
    RegistrationRead LastRead() const { return lastRead_; }
    const RuntimeError& LastError() const { return error_; }

private:
    RegistrationRead read(const QString& path);
    bool readHeader(const QString& line);

    QString systemName_;
    QString systemFileType_;
    QString systemVersion_;
    int majorVersion_ = 6;
    CorinsKartes kartes_;
    bool initialized_ = false;
    RegistrationRead lastRead_ = RegistrationRead::Read;
    RuntimeError error_;
};

} // namespace ob::mgmtinfo
