/*
 * Runs a byte-driven state machine over a drawing and hands out the few strings that matter. feed
 * takes blocks cut at any byte, since the state, the current word and the current string are kept
 * in members; it skims long runs itself and gives the byte that ends them to step, which sends
 * what lies outside strings and comments to normal. There keyword, nesting depth and argument
 * index decide whether a string is wanted, and endString decodes it for its sink. finish must
 * follow the last feed, as only it tells a complete file from one that breaks off.
 */
#include "sxf/SxfLayerReader.h"

#include <QFile>

#include <array>

#include "Cp932.h"
#include "basRegularFile.h"

namespace ob {

namespace {

constexpr size_t kMaxWord = 80;
constexpr qint64 kBlockBytes = 1 << 20;

// Hyphen, dot and plus belong to words, so that "END-ISO-10303-21" arrives as one; the table is
// built at compile time for the tight loops.
constexpr auto kWordChars = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                       || c == '-' || c == '.' || c == '+';
    return t;
}();

bool isWordChar(unsigned char c) { return kWordChars[c]; }

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A byte that has no place in a text file.
bool isBinary(unsigned char c) { return (c < 0x20 && !isSpace(c)) || c == 0x7F; }

std::string upper(const std::string& s)
{
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return u;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of n hex digits at pos, or -1.
qint64 hexAt(const std::string& s, size_t pos, size_t n)
{
    if (pos + n > s.size())
        return -1;
    // Eight digits at most are asked for, which qint64 holds without overflow, so -1 cannot be
    // mistaken for a value.
    qint64 v = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = hexValue(s[pos + i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

} // namespace

// Plain bytes are collected and decoded together, since a code page 932 character may take two of
// them. A directive that yields characters flushes them first, which keeps the order. A malformed
// directive loses nothing: its backslash stays a plain byte and reading goes on behind it.
QString DecodeSxfString(const std::string& raw)
{
    QString out;
    std::string bytes; // a run of plain bytes, read as code page 932
    const auto flush = [&] {
        if (!bytes.empty())
            out += Cp932::decode(bytes.data(), qsizetype(bytes.size()));
        bytes.clear();
    };
    size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c != '\\') {
            bytes += c;
            ++i;
            continue;
        }
        if (raw.compare(i, 2, "\\\\") == 0) {
            bytes += '\\';
            i += 2;
        } else if (raw.compare(i, 4, "\\X2\\") == 0 || raw.compare(i, 4, "\\X4\\") == 0) {
            // For "\X2\6771\X0\" the width is 4, end is 8 and one unit, U+6771, is read; i then
            // moves to 12, past the closing directive.
            const size_t width = raw[i + 2] == '2' ? 4 : 8;
            const size_t end = raw.find("\\X0\\", i + 4);
            if (end == std::string::npos || (end - i - 4) % width != 0) {
                bytes += c;
                ++i;
                continue;
            }
            QString decoded;
            bool ok = true;
            for (size_t p = i + 4; p < end && ok; p += width) {
                const qint64 v = hexAt(raw, p, width);
                if (v < 0 || v > 0x10FFFF) {
                    ok = false;
                } else if (width == 4) {
                    decoded += QChar(char16_t(v));
                } else {
                    const char32_t cp = char32_t(v);
                    decoded += QString::fromUcs4(&cp, 1);
                }
            }
            if (!ok) {
                bytes += c;
                ++i;
                continue;
            }
            flush();
            out += decoded;
            i = end + 4;
        } else if (raw.compare(i, 3, "\\X\\") == 0 && hexAt(raw, i + 3, 2) >= 0) {
            flush();
            out += QChar(char16_t(hexAt(raw, i + 3, 2)));
            i += 5;
        } else if (raw.compare(i, 3, "\\S\\") == 0 && i + 3 < raw.size()) {
            flush();
            // "\S\i" gives U+00E9: 0x69 plus 0x80.
            out += QChar(char16_t((unsigned char)raw[i + 3] + 128));
            i += 4;
        } else if (i + 3 < raw.size() && raw[i + 1] == 'P' && raw[i + 3] == '\\') {
            i += 4; // code-page switch: the texts we read are Latin or written in the other forms
        } else {
            // The second byte of a two-byte character can itself be 0x5C; kept here, it still
            // joins its first byte.
            bytes += c;
            ++i;
        }
    }
    flush();
    return out;
}

SxfLayerReader::SxfLayerReader(Sink onLayer, Sink onText)
    : onLayer_(std::move(onLayer)), onText_(std::move(onText))
{
}

bool SxfLayerReader::fail()
{
    failed_ = true;
    return false;
}

bool SxfLayerReader::feed(QByteArrayView bytes)
{
    if (failed_)
        return false;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Bytes after the closing "END-ISO-10303-21;" are ignored and do not fail the read.
    while (p < end && !ended_) {
        // The long runs, string contents, comment text and words, are taken
        // in tight loops; everything else goes through step().
        if (state_ == State::String) {
            // Quotes, line breaks and control bytes are left to step. The length is counted even
            // for strings that are not stored, so the limit holds for them too.
            for (; p < end; ++p) {
                const auto c = static_cast<unsigned char>(*p);
                if (c == '\'' || c < 0x20 || c == 0x7F)
                    break;
                if (++stringLength_ > kMaxStringBytes)
                    return fail();
                if (capture_ != 0)
                    string_ += char(c);
            }
        } else if (state_ == State::Comment) {
            for (; p < end && *p != '*' && *p != 0; ++p) {
            }
        } else if (state_ == State::Normal && isWordChar(static_cast<unsigned char>(*p))) {
            // Only words between records (keywords, the file's first and last
            // word) matter; numbers and names inside a record are skipped.
            const char* start = p;
            while (p < end && isWordChar(static_cast<unsigned char>(*p)))
                ++p;
            // A word may go on in the next block, so it is appended and not ended here.
            if (depth_ == 0 && word_.size() < kMaxWord)
                word_.append(start, std::min(size_t(p - start), kMaxWord - word_.size()));
        }
        if (p < end && !ended_) {
            if (!step(*p))
                return fail();
            ++p;
        }
    }
    return true;
}

bool SxfLayerReader::finish()
{
    if (failed_)
        return false;
    if (!ended_)
        return fail();
    return true;
}

void SxfLayerReader::endWord()
{
    // With no new word the last one is kept, so a blank between keyword and parenthesis does no
    // harm.
    if (word_.empty())
        return;
    lastWord_.swap(word_);
    word_.clear();
}

void SxfLayerReader::endString()
{
    if (capture_ == 1 && onLayer_)
        onLayer_(DecodeSxfString(string_));
    else if (capture_ == 2 && onText_)
        onText_(DecodeSxfString(string_));
    string_.clear();
    stringLength_ = 0;
    capture_ = 0;
    lastWord_.clear();
}

bool SxfLayerReader::step(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    switch (state_) {
    case State::Normal:
        return normal(ch);
    case State::String:
        if (c == '\'') {
            state_ = State::StringQuote;
            return true;
        }
        if (c == '\r' || c == '\n')
            return true; // a string may be split over lines; the breaks are not part of it
        if (isBinary(c))
            return false;
        if (++stringLength_ > kMaxStringBytes)
            return false;
        if (capture_ != 0)
            string_ += ch;
        return true;
    case State::StringQuote:
        // In 'it''s' the second quote brings the state here and the third makes the pair one
        // quote. Any other byte belongs to what follows, so it goes to normal once the string is
        // closed.
        if (c == '\'') {
            if (++stringLength_ > kMaxStringBytes)
                return false;
            if (capture_ != 0)
                string_ += '\'';
            state_ = State::String;
            return true;
        }
        state_ = State::Normal;
        endString();
        return normal(ch);
    case State::Slash:
        if (c == '*') {
            state_ = State::CommentOpen;
            commentHead_.clear();
            return true;
        }
        state_ = State::Normal;
        return normal(ch);
    case State::CommentOpen:
        commentHead_ += ch;
        if (commentHead_ == "SXF") {
            if (inSxf_ || depth_ != 0)
                return false; // feature comments stand between records, never inside one
            inSxf_ = true;
            state_ = State::Normal;
            return true;
        }
        if (std::string("SXF").compare(0, commentHead_.size(), commentHead_) == 0)
            return true;
        {
            // An ordinary comment: read what was held back as its text.
            const std::string held = commentHead_;
            commentHead_.clear();
            state_ = State::Comment;
            for (const char h : held)
                if (!step(h))
                    return false;
        }
        return true;
    case State::Comment:
        if (c == 0)
            return false;
        if (c == '*')
            state_ = State::CommentStar;
        return true;
    case State::CommentStar:
        if (c == 0)
            return false;
        if (c == '/')
            state_ = State::Normal;
        else if (c != '*')
            state_ = State::Comment;
        return true;
    case State::SxfStar:
        if (c == '/') {
            // The end of a feature comment ends whatever record it held.
            endWord();
            inSxf_ = false;
            state_ = State::Normal;
            depth_ = 0;
            argIndex_ = 0;
            keyword_.clear();
            // Drops the word endWord has just handed over, such as the closing SXF, which could
            // otherwise pass for the next keyword.
            lastWord_.clear();
            return true;
        }
        state_ = State::Normal;
        return normal(ch);
    }
    return false;
}

bool SxfLayerReader::normal(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if (isWordChar(c)) {
        if (word_.size() < kMaxWord)
            word_ += ch;
        return true;
    }
    if (c >= 0x80 || isBinary(c))
        return false;
    endWord();
    // The first word to end must be the opening one. Comments may precede it, which is why "/"
    // passes the test below.
    if (!opened_ && !lastWord_.empty()) {
        if (lastWord_ != "ISO-10303-21")
            return false;
        opened_ = true;
        lastWord_.clear();
    }
    if (isSpace(c))
        return true;
    if (!opened_ && c != '/')
        return false;
    switch (c) {
    case '/':
        if (inSxf_)
            break; // comments do not nest: inside a feature comment "/" is plain text
        state_ = State::Slash;
        return true;
    case '*':
        if (inSxf_) {
            state_ = State::SxfStar;
            return true;
        }
        break;
    case '\'':
        capture_ = 0;
        // In "layer_feature('A','1')" 'A' is argument 0 and taken, '1' is argument 1 and skipped.
        // Strings in nested lists, at depth 2 or more, are passed over. TEXT_LITERAL is matched as
        // a prefix, so longer names that begin with it count too.
        if (depth_ == 1) {
            if ((keyword_ == "PRESENTATION_LAYER_ASSIGNMENT" || keyword_ == "LAYER_FEATURE") && argIndex_ == 0)
                capture_ = 1;
            else if ((keyword_.rfind("TEXT_LITERAL", 0) == 0 && argIndex_ == 1)
                     || (keyword_ == "TEXT_STRING_FEATURE" && argIndex_ == 3))
                capture_ = 2;
        }
        state_ = State::String;
        return true;
    case '(':
        if (depth_ == 0) {
            // In "#12=LAYER_FEATURE(" the "=" has already cleared 12, so lastWord_ holds the name
            // alone; upper lets the lower-case names of feature records match too.
            keyword_ = upper(lastWord_);
            argIndex_ = 0;
        }
        if (++depth_ > kMaxDepth)
            return false;
        break;
    case ')':
        if (--depth_ < 0)
            return false;
        break;
    case ',':
        // In "(1,(2,3),'x')" the comma inside the inner list is not counted, so 'x' is argument 2.
        if (depth_ == 1)
            ++argIndex_;
        break;
    case ';':
        if (depth_ != 0)
            return false;
        // The closing word inside a feature comment does not end the file.
        if (!inSxf_ && lastWord_ == "END-ISO-10303-21")
            ended_ = true;
        keyword_.clear();
        argIndex_ = 0;
        break;
    default:
        break;
    }
    lastWord_.clear();
    return true;
}

bool ReadSxfLayers(QByteArrayView bytes, const SxfLayerReader::Sink& onLayer, const SxfLayerReader::Sink& onText)
{
    SxfLayerReader reader(onLayer, onText);
    return reader.feed(bytes) && reader.finish();
}

bool ReadSxfLayerFile(const QString& path, qint64 maxBytes, const SxfLayerReader::Sink& onLayer,
                      const SxfLayerReader::Sink& onText, const std::function<bool()>& stop)
{
    QFile file;
    // A drawing file comes from a medium: a FIFO under its name is refused.
    if (!OpenRegularFile(file, path) || file.size() > maxBytes)
        return false;
    SxfLayerReader reader(onLayer, onText);
    QByteArray block;
    qint64 total = 0;
    while (true) {
        if (stop && stop())
            return false;
        block = file.read(kBlockBytes);
        if (block.isEmpty())
            break;
        total += block.size();
        // The size is counted again because the file may grow while it is read.
        if (total > maxBytes || !reader.feed(block))
            return false;
    }
    // An empty block means the end or a read error; only the error state tells them apart.
    if (file.error() != QFileDevice::NoError)
        return false;
    return reader.finish();
}

} // namespace ob
