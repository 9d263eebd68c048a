#include "mdlManagementFileCheck.h"

#include <QFileInfo>

#include "xml/XmlDtdValidator.h"

namespace ob {

ManagementFileCheck::ManagementFileCheck(std::vector<ManagementFile> files) : files_(std::move(files))
{
    worker_ = std::thread([this] {
        for (const ManagementFile& file : files_) {
            const xml::DtdValidation result = xml::ValidateFileAgainstDtd(file.path, file.dtd);
            if (result.valid || result.dtdUnreadable)
                continue;
            const QString first = result.errors.isEmpty() ? QString() : result.errors.front();
            findings_ << QStringLiteral("管理ファイル (") + file.name + QStringLiteral(") が DTD (")
                             + QFileInfo(file.dtd).fileName()
                             + QStringLiteral(") に適合しないため、提出データは完全ではありません。(") + first
                             + QLatin1Char(')');
        }
    });
}

ManagementFileCheck::~ManagementFileCheck()
{
    if (worker_.joinable())
        worker_.join();
}

const QStringList& ManagementFileCheck::Findings()
{
    if (worker_.joinable())
        worker_.join();
    return findings_;
}

} // namespace ob
