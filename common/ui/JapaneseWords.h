#pragma once
// Japanese is written without spaces, and Qt's line breaking may break
// between any two of its characters: a word ("ファイル", "ください") is then
// split across two lines. A line may break where a phrase ends instead:
// after its kana ("発注図の|ファイル"), after punctuation, between kanji and
// katakana, or at a space.

#include <QString>

#include "obcommon_ui_export.h"

namespace ob {

// The text with a word joiner (U+2060) between every two characters of one
// word, so that a wrap keeps each word whole. Other text is left as it is.
OBCOMMON_UI_EXPORT QString KeepJapaneseWordsWhole(const QString& text);

} // namespace ob
