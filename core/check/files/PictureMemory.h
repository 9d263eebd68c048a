#pragma once
// The memory the pictures' readings may take together, in one process: every
// reading reserves the room it decodes into (and the bytes it holds of a
// picture with no file to map) before it takes it, and waits for room while
// other readings hold it, so that a check decoding on every core holds no
// more than kBytes whatever its pictures. A reading is never refused for
// the others' room: one that asks for no more than kBytes is given it once
// they leave it. A reading that waits holds no room meanwhile, so that
// readings never wait on each other in a ring.

#include <QtGlobal>

#include <functional>

namespace ob {

class PictureMemory {
public:
    static constexpr quint64 kBytes = quint64(1) << 30;

    // Room reserved by one reading, given back when it ends.
    class Room {
    public:
        Room() = default;
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room();
        // Makes the room bytes in all, giving back what it held first and
        // waiting while others hold the rest; false (and no room held) when
        // more than kBytes is asked or when stillWanted answers false while
        // it waits (asked every few hundredths of a second).
        bool Take(quint64 bytes, const std::function<bool()>& stillWanted);
        quint64 Bytes() const { return bytes_; }

    private:
        quint64 bytes_ = 0;
    };

    // The bytes reserved now by every reading (tests).
    static quint64 Reserved();
};

} // namespace ob
