#pragma once
// Reads the layer names and drawing texts of an SXF drawing without its
// geometry: one pass over the bytes of an ISO 10303-21 exchange structure
// (.p21) or an SXF feature-comment file (.sfc), keeping only the state of the
// record being read. Layers come from the AP202 layer assignments
// (PRESENTATION_LAYER_ASSIGNMENT, first argument) and from the feature-comment
// layer records (layer_feature, first argument); texts from TEXT_LITERAL
// (second argument) and text_string_feature (fourth argument). Feature
// comments are the /*SXF ... SXF*/ comments; their records are read like the
// file's own.
//
// Anything the reader cannot follow makes the whole file unreadable: a file
// that does not open as an exchange structure, one that ends before
// END-ISO-10303-21, control or binary bytes outside strings and comments, a
// string or a nesting past the limits. An unreadable file is never a clean one.

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <string>

namespace ob {

class SxfLayerReader {
public:
    using Sink = std::function<void(const QString&)>;

    static constexpr qsizetype kMaxStringBytes = 1 << 20;
    static constexpr int kMaxDepth = 256;

    SxfLayerReader(Sink onLayer, Sink onText);

    // Reads the next bytes; false once the input is known to be unreadable.
    bool feed(QByteArrayView bytes);
    // True when the input was a complete exchange structure.
    bool finish();

private:
    enum class State {
        Normal,
        String,
        StringQuote,  // a quote inside a string: the end, or the first of ''
        Slash,        // "/" outside a string: a comment may start
        CommentOpen,  // after "/*": is it a feature comment?
        Comment,
        CommentStar,
        SxfStar,      // "*" inside a feature comment: "*/" ends it
    };

    bool step(char c);
    bool normal(char c);
    void endWord();
    void endString();
    bool fail();

    Sink onLayer_, onText_;
    State state_ = State::Normal;
    bool failed_ = false;
    bool opened_ = false;   // ISO-10303-21 seen as the first word
    bool ended_ = false;    // END-ISO-10303-21; seen
    bool inSxf_ = false;    // inside /*SXF ... */
    bool sawWord_ = false;  // something other than comments has been read
    int depth_ = 0;
    int argIndex_ = 0;
    int capture_ = 0;       // 0 none, 1 layer, 2 text: what the current string is
    std::string word_, lastWord_, keyword_, commentHead_;
    std::string string_;
    qsizetype stringLength_ = 0;
};

// The reader over bytes held in memory.
bool ReadSxfLayers(QByteArrayView bytes, const SxfLayerReader::Sink& onLayer, const SxfLayerReader::Sink& onText);
// The reader over a file, read in blocks; false for a file that cannot be
// opened or read, or one larger than maxBytes, and when stop answers true
// before a block (asked before each; none: never).
bool ReadSxfLayerFile(const QString& path, qint64 maxBytes, const SxfLayerReader::Sink& onLayer,
                      const SxfLayerReader::Sink& onText, const std::function<bool()>& stop = {});

// The text of a string as the exchange structure writes it: '' already folded,
// the \X2\…\X0\, \X4\…\X0\, \X\hh, \S\c and \\ directives decoded, other bytes
// read as code page 932.
QString DecodeSxfString(const std::string& raw);

} // namespace ob
