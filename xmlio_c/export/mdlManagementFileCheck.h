#pragma once
// The management files of a run checked against their DTDs on threads of
// their own, while the copy phase runs.

#include <QString>
#include <QStringList>

#include <future>
#include <thread>
#include <vector>

namespace ob {

struct ManagementFile {
    QString name; // as the deliverable names it ("INDEX_C.XML")
    QString path; // the saved document
    QString dtd;  // the DTD of the installation it must follow
    // A copy whose check began earlier (the photo file as first saved, before
    // its media numbers were known): when path holds the same bytes, that
    // verdict stands and the file is not read again.
    QString checkedCopy;
    std::shared_future<QString> verdict;
};

// The finding for one file; empty when it follows its DTD or the DTD cannot
// be read.
QString CheckManagementFile(const ManagementFile& file);

class ManagementFileCheck {
public:
    // Starts checking at once.
    explicit ManagementFileCheck(std::vector<ManagementFile> files);
    ~ManagementFileCheck();
    ManagementFileCheck(const ManagementFileCheck&) = delete;
    ManagementFileCheck& operator=(const ManagementFileCheck&) = delete;

    // Waits for the check; one finding per invalid file, with its first
    // error. A DTD the installation lacks is no finding (nothing to check by).
    const QStringList& Findings();

private:
    void join();

    std::vector<ManagementFile> files_;
    std::vector<QString> results_; // per file; empty when valid
    QStringList findings_;
    std::vector<std::thread> workers_;
};

} // namespace ob
