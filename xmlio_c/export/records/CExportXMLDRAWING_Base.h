#pragma once
// The drawing management files DRAWINGS.XML (order drawings) and DRAWINGF.XML
// (completion drawings), both editions: one 図面情報 per drawing that has a
// deliverable name, and the drawing files (with the raster companions of
// P21 and SFC drawings) that the deliverable receives.

#include <QHash>

#include "CExportRecordWriter.h"

namespace ob {

// The extensions of the raster companions of an SXF drawing ("TIF", "JPG",
// ...), in the order they are looked for: a "PLAN.TIF" beside "PLAN.P21"
// goes into the deliverable with it.
const QStringList& RasterCompanionExtensions();

class CExportXMLDRAWING_Base : public CExportRecordWriter {
protected:
    explicit CExportXMLDRAWING_Base(bool newer) : newer_(newer) {}

    QString RootName() const override { return QStringLiteral("drawingdata"); }
    bool Newer() const override { return newer_; }
    void BuildRecords(xml::Node* root) override;

    // The edition's own parts.
    virtual bool WritesRecords() const { return true; }
    virtual void AppendCommonInfo(xml::Node*) {}
    virtual std::unique_ptr<xml::Node> BuildRecord(const records::RecordRow& row) = 0;
    // The sub-folder below the category folder that the drawing file goes to.
    virtual QString DeliverSubFolder(const records::RecordRow&) const { return {}; }

    // Tables and folders of the category chosen by TypeFinish.
    QString Table(const char* suffix = "") const;
    QString Folder() const { return typeFinish_ ? QStringLiteral("DRAWINGF") : QStringLiteral("DRAWINGS"); }
    int Category() const { return typeFinish_ ? kCatDrawingF : kCatDrawingS; }
    // Where the registered drawing files lie (never in a sub-folder).
    QString SourceFolder() const { return projectFolder_ + QLatin1Char('/') + Folder(); }

    // The beginning of a finding that names the drawing.
    QString Lead(const records::RecordRow& row) const;

    // 図面ファイル名 with the source path as comment in a data-check export.
    void AddDrawingFileName(xml::Node* record, const records::RecordRow& row);
    // 予備 lines of the drawing.
    QStringList Reserves(qint64 zumenId);

private:
    void AddDrawingFiles(const records::RecordRow& row);
    void AddRasterCompanions(const QString& source, const QString& target, qint32 serialNo, const QString& lead);
    // The file beside the drawing sources whose name equals name without
    // regard to case; empty when there is none.
    QString FindBesideSource(const QString& name);

    bool newer_;
    bool folderListed_ = false;
    QHash<QString, QString> folderNames_;
};

} // namespace ob
