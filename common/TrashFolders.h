#pragma once
// Which trash an entry goes to, found as the desktop finds it: the home trash
// for an entry on the data folder's volume, else the trash at the top of the
// entry's own volume, that top found from the folder really holding the
// entry (a project reached through a link to a stick has its trash on the
// stick's top, where file managers look). Internal to the trash.

#include <QString>

#include <utility>

#include <unistd.h>

namespace ob::trash {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

struct TrashFolders {
    Descriptor files;
    Descriptor info;
    // The real path of the top of the volume whose own trash this is, empty
    // for the home trash: the places in its entries are relative to it.
    QString top;
};

// The trash for an entry of the folder open at parent, made where missing
// (folders of its own, never through a link, never one another user owns).
// info not open when there is none: *error says why.
TrashFolders OpenTrashFor(int parent, int* error);

} // namespace ob::trash
