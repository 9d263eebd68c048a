#pragma once
// What the two photo writers share: opening photo.dt, the walk over the
// exported photos, the kept document, the names of photo and drawing files
// (checked as single names before they become paths), and the spreading of
// the photo files over the media (UpdateXMLMediaNo).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "CExportWriter.h"
#include "mdlProjectSources.h"
#include "PhotoExportData.h"
#include "sql/Sqlite.h"
#include "xml/XmlDom.h"

namespace ob {

class CExportXMLPHOTO_Base : public CExportWriter {
public:
    CExportXMLPHOTO_Base();

    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;
    bool UpdateXMLMediaNo() override;

    const xml::Document* Document() const { return doc_.get(); }

protected:
    virtual QString DtdVersion() const = 0;
    virtual QStringList HeaderLines() const = 0;
    // The groups before the photos.
    virtual void AppendHeaderGroups(xml::Node* root, sql::Database& db) = 0;
    virtual void AppendPhoto(xml::Node* root, const CPicInfo2& photo, const writers::PhotoExportData& data) = 0;
    // The message shown when a photo does not fit on an empty medium.
    virtual QString NoRoomMessage() const = 0;
    virtual bool AbortOnNoRoom() const { return false; }

    // The file-name element of a photo or reference drawing: the written name,
    // with the source path as a comment in a data-check export. A name that is
    // not a single file name gets a finding and no path.
    xml::Node* AddFileNameElement(xml::Node* parent, const QString& tag, const QString& name, bool photoFile,
                                  const QString& serialNo, bool always);
    // Records the finding for a bad photo or drawing file name, once per name.
    void ReportBadFileName(const QString& name, bool photoFile, const QString& serialNo);
    // Once per file: a photo or drawing file that is not there, or that leads
    // outside the project, is named in the management file but not copied.
    void ReportMissingFile(const QString& name, bool photoFile, const QString& serialNo, ProjectSources::State state);

    std::unique_ptr<xml::Document> doc_;

private:
    // The document's bytes, serialised once for the size of the medium step
    // and for saving, as long as neither the document nor its header changed.
    const QByteArray& Serialized();
    // Brings the serialised bytes up to date when only the media numbers
    // changed, by writing each new number in place of the old; false when
    // the bytes do not hold exactly one number per media-number element.
    bool PatchMediaNumbers();

    // The photo and drawing files of the records, looked up on a thread of
    // their own while the document is built, by the names as stored.
    struct FoundFiles {
        QHash<QString, ProjectSources::Source> photos;
        QHash<QString, ProjectSources::Source> drawings;
    };
    std::future<FoundFiles> lookups_;
    std::optional<FoundFiles> found_;
    void startLookups(const writers::PhotoExportData& data);

    QSet<QString> reportedNames_;
    QByteArray serialized_;
    QStringList serializedHeader_;
    bool serializedValid_ = false;
    // The media numbers in document order, to be written into the serialised
    // bytes; empty when there is nothing to write.
    std::vector<qint32> pendingMediaNumbers_;
};

} // namespace ob
