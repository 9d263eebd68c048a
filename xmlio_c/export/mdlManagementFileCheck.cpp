/*
 * Validates the management files against their DTDs on a few threads and gathers the results as
 * finding texts. The constructor starts workers that draw file indices from a shared counter, and
 * each verdict goes into that file's own slot of results_. Findings() joins the workers before it
 * reads the slots, so no lock is needed.
 */
#include "mdlManagementFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "xml/XmlDtdValidator.h"

namespace ob {

namespace {

// PHOTO.XML of a large project takes as long as the copies: the files are
// checked side by side, so that the largest alone sets the time.
constexpr std::size_t kWorkers = 3;

// A file that cannot be opened or mapped counts as different, which costs only a fresh check.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    // Mapping zero bytes fails, so two empty files are settled before it.
    if (fa.size() == 0)
        return true;
    const uchar* ma = fa.map(0, fa.size());
    const uchar* mb = fb.map(0, fb.size());
    return ma && mb && std::memcmp(ma, mb, static_cast<size_t>(fa.size())) == 0;
}

} // namespace

QString CheckManagementFile(const ManagementFile& file)
{
    const xml::DtdValidation result = xml::ValidateFileAgainstDtd(file.path, file.dtd);
    if (result.valid || result.dtdUnreadable)
        return {};
    const QString first = result.errors.isEmpty() ? QString() : result.errors.front();
    return QStringLiteral("管理ファイル (") + file.name + QStringLiteral(") が DTD (") + QFileInfo(file.dtd).fileName()
        + QStringLiteral(") に適合しないため、提出データは完全ではありません。(") + first + QLatin1Char(')');
}

ManagementFileCheck::ManagementFileCheck(std::vector<ManagementFile> files)
    : files_(std::move(files)), results_(files_.size())
{
    // Each worker holds its own shared_ptr, since the counter must outlive this constructor.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    const std::size_t workers = std::min(kWorkers, files_.size());
    for (std::size_t w = 0; w < workers; ++w) {
        workers_.emplace_back([this, next] {
            for (std::size_t i = (*next)++; i < files_.size(); i = (*next)++) {
                const ManagementFile& file = files_[i];
                // get() waits here if the earlier check is still running.
                results_[i] = file.verdict.valid() && sameBytes(file.checkedCopy, file.path) ? file.verdict.get()
                                                                                             : CheckManagementFile(file);
            }
        });
    }
}

ManagementFileCheck::~ManagementFileCheck()
{
    join();
}

void ManagementFileCheck::join()
{
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

const QStringList& ManagementFileCheck::Findings()
{
    // On a second call no thread is joinable any more, and a list already filled is not built
    // again.
    join();
    if (findings_.isEmpty()) {
        // In the order of the files, however the checks finished.
        for (const QString& text : results_)
            if (!text.isEmpty())
                findings_ << text;
    }
    return findings_;
}

} // namespace ob
