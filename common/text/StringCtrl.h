#pragma once
// Our own text converter behind "obcomlib.StringCtrl". Modes:
//   0  machine-dependent characters replaced, half-width katakana widened,
//      characters without a CP932 code written as 〓, everything else kept
//   1, 7  half-width digits
//   3  half-width upper-case letters, digits and symbols (no " & ' < >)
//   6  free text (the class-6 converter, after the 〓 replacement of mode 0)
//   8  upper-case letters              10 one upper-case letter or digit
//   11 upper-case letters, digits and "-"
//   16 digits with an optional leading "-"
//   17 a decimal number with an optional leading "-" and at most one "."
// Any other mode only cuts the text to the maximum length.

#include "IStringCtrl.h"

#include "obcommon_export.h"

namespace ob {

// Whether mode 0 takes c out without a trace: a machine-dependent character
// (an IBM extension such as 髙) that the replacement table gives nothing for.
// The export tells the characters it lost so.
OBCOMMON_EXPORT bool DroppedByExportForm(char32_t c);

class OBCOMMON_EXPORT StringCtrl : public IStringCtrl {
public:
    static inline const QString kProgId = QStringLiteral("obcomlib.StringCtrl");

    void ConvertString(QString& result, const QString& text, int mode, int maxLength, int flags) override;
    QString LastDescription() const override { return lastDescription_; }
    int LastResult() const override { return lastResult_; }

    // Makes "obcomlib.StringCtrl" creatable through CreateObject.
    static void RegisterClass();

private:
    QString lastDescription_;
    int lastResult_ = 0;
};

} // namespace ob
