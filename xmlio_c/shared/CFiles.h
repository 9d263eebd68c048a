#pragma once
// The list of files a deliverable must receive. Writers list their registered
// files with paths relative to the deliverable root; the driver lists every
// output file with its absolute target on its medium.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace ob {

// Output category numbers of the file list and of xmlFileList.log.
enum ExportCategory : int {
    kCatDrawingS = 1, // order drawings, with DRAWINGS/SPEC
    kCatMeet = 2,
    kCatPlan = 3,
    kCatDrawingF = 4,
    kCatPhoto = 5,
    kCatOthrs = 6,
    kCatFacility = 7,
};

struct CFile {
    // In a writer's list: the path inside the deliverable, '/'-separated and
    // beginning with '/' ("/DRAWINGS/D0001.P21"). In the driver's list: the
    // absolute target path.
    QString FileName;
    // Full path of the source in the project; empty for a folder to create.
    QString SrcFileName;
    qint64 FileLen = 0;
    qint32 SerialNo = 0;
    qint32 Category = 0;
    qint32 MediaNo = 1;
    // In an import reader's list: the row that names the file, so that a copy
    // stored under another name ("A-1.DOC") is named so in its row too.
    QString RowTable;
    QString RowKeyColumn;
    qint64 RowKey = 0;
    QString RowColumn;
};

class CFiles {
public:
    // Adds an entry. A non-empty FileName is keyed "FileName#MediaNo"; a key
    // already present adds the entry again without a key, so a repeated file
    // is listed twice. beforeId (1-based) inserts before that position when it
    // is not 0 and the list is not empty; otherwise the entry goes to the end.
    std::shared_ptr<CFile> Add(const QString& fileName, qint32 mediaNo, qint64 fileLen,
                               qint32 serialNo, const QString& srcFileName, qint32 category,
                               int beforeId = 0);

    // Room for n entries, so that a long list grows once.
    void Reserve(int n);
    int Count() const { return static_cast<int>(items_.size()); }
    // 1-based position.
    CFile& Item(int index) { return *items_.at(static_cast<size_t>(index - 1)); }
    const CFile& Item(int index) const { return *items_.at(static_cast<size_t>(index - 1)); }
    bool HasKey(const QString& fileName, qint32 mediaNo) const;
    void Clear();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    static QString Key(const QString& fileName, qint32 mediaNo);

private:
    std::vector<std::shared_ptr<CFile>> items_;
    QHash<QString, int> keys_; // key → how many keyed entries carry it (0 or 1)
};

} // namespace ob
