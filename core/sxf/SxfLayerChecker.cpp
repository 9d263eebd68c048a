/*
 * Judges one drawing at a time while the reader streams it: layer names and texts arrive through
 * callbacks, and findings are appended to the result strings. AddLayer must come before CheckFile,
 * because the extra names are consulted as each layer arrives. They stay for later files until
 * ClearLayer, while the findings and the seen sets start anew with each file.
 */
#include "sxf/SxfLayerChecker.h"

#include "check/files/CCheckFile.h"
#include "rules/LayerNameRules.h"
#include "sxf/SxfLayerReader.h"
#include "text/TextRules.h"

namespace ob {

namespace {

QString quoted(const QString& s) { return u'「' + s + u'」'; }

} // namespace

SxfLayerChecker::SxfLayerChecker(int guidelineCode, qint64 maxFileBytes)
    : guidelineCode_(guidelineCode), maxFileBytes_(maxFileBytes)
{
}

void SxfLayerChecker::ClearLayer() { added_.clear(); }

void SxfLayerChecker::AddLayer(const QString& layerName)
{
    const QString name = layerName.trimmed();
    if (!name.isEmpty())
        added_.insert(name);
}

int SxfLayerChecker::CheckFile(const QString& path)
{
    errLayer_.clear();
    discussLayer_.clear();
    errString_.clear();
    seenLayers_.clear();
    seenChars_.clear();
    stopped_ = false;
    // Nothing here resets stop_, so a stop asked for before the check began counts too.
    const auto stop = [this] { return stop_.load(std::memory_order_relaxed); };
    const bool read = ReadSxfLayerFile(
        path, maxFileBytes_, [this](const QString& name) { judgeLayer(name); },
        [this](const QString& text) { judgeText(text); }, stop);
    if (!read) {
        // A file left unread at the user's stop is not a faulty file: the
        // caller must be able to tell the two apart.
        stopped_ = stop();
        // Half a file's findings would read as the whole file's.
        errLayer_.clear();
        discussLayer_.clear();
        errString_.clear();
        return 0;
    }
    return 1;
}

void SxfLayerChecker::judgeLayer(const QString& name)
{
    if (seenLayers_.contains(name))
        return;
    seenLayers_.insert(name);
    // Judged before the look at added_, so that an added name is still searched for forbidden
    // characters.
    judgeText(name);
    if (added_.contains(name))
        return;
    switch (JudgeStandardLayer(name, guidelineCode_)) {
    case StandardLayer::Defined:
        break;
    case StandardLayer::OtherOrWork:
        discussLayer_ += quoted(name);
        break;
    case StandardLayer::NotDefined:
        errLayer_ += quoted(name);
        break;
    }
}

void SxfLayerChecker::judgeText(const QString& text)
{
    for (const char32_t ch : TextRules::codePoints(text)) {
        // Just the forbidden characters enter seenChars_, so the set stays small and each is
        // reported once per file.
        if (seenChars_.contains(ch) || !CCheckFile::IsForbiddenCharacter(ch))
            continue;
        seenChars_.insert(ch);
        errString_ += quoted(TextRules::fromCodePoint(ch));
    }
}

} // namespace ob
