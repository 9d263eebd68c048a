#pragma once
// The one text converter of the process: every value the user enters and
// every value the export writes passes through it with the mode of its field.

#include <QString>

#include <functional>

#include "obcommon_export.h"

namespace ob::mdlStringConv {

// Each thread converts with a converter of its own, made on its first
// conversion. Releases the calling thread's converter and creates
// "obcomlib.StringCtrl" again; a converter that cannot be created leaves texts
// unchanged everywhere.
OBCOMMON_EXPORT void CreateStringConverter();
OBCOMMON_EXPORT void ReleaseStringConverter();

// The converted text; with automatic conversion off and force false, every
// mode but 0 becomes 0. Without a converter the text comes back unchanged.
OBCOMMON_EXPORT QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force);
// A value in the form written into a management file.
OBCOMMON_EXPORT QString ConvertXMLText(const QString& text);

// What the calling thread's last conversion changed.
OBCOMMON_EXPORT QString LastConversionDescription();
OBCOMMON_EXPORT int LastConversionResult();

// Information box "文字の自動変換" telling what the last conversion changed;
// nothing when it changed nothing.
OBCOMMON_EXPORT void ShowConversionNotice();

OBCOMMON_EXPORT bool GetStrConvMessagePending();
OBCOMMON_EXPORT void SetStrConvMessagePending(bool pending);

// Whether automatic conversion is on. The project-database layer installs the
// answer (user option and the open project's option); until then the user's
// option `Options`/`AutoConvert` (default 1) alone decides.
using AutoConvertProvider = std::function<bool()>;
OBCOMMON_EXPORT void SetAutoConvertProvider(AutoConvertProvider provider);
OBCOMMON_EXPORT bool AutoConvertEnabled();
// The user's option alone: `Options`/`AutoConvert` (default 1) read as a
// number is not 0; a value that is no number counts as off.
OBCOMMON_EXPORT bool UserAutoConvertOption();

// "1.500" → "1.5", "100" → "1", "0" → "".
OBCOMMON_EXPORT QString StripTrailingZeros(const QString& text);
// "007" → "7", "00.5" → "0.5", "0" stays "0".
OBCOMMON_EXPORT QString StripLeadingZeros(const QString& text);

} // namespace ob::mdlStringConv
