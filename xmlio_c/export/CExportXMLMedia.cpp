// The media phases of the export run: the media size, the size check, the
// placement of every output file on a numbered medium, one index file per
// medium, and the writing of medium after medium.
#include "CExportXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <map>
#include <unistd.h>

#include "CExportXMLRun.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "mdlExportLists.h"
#include "mdlExportNames.h"
#include "mdlFileCopy.h"
#include "mdlSaveFolderCheck.h"
#include "mdlXMLExport.h"

namespace ob {

namespace {

constexpr qint64 kUndividedMediaSize = 1000000000000LL;
constexpr qint64 kFolderEntrySize = 2048;

const QString kPrepareTitle = QStringLiteral("ディスクの準備");
const QString kNotWritable = QStringLiteral(
    "ディスクに書き込みできません。\n\n書き込み保護されている場合は、書き込み可能な状態にしてディスクを挿入し直してください。");

qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

QString fileNamePart(const QString& path) { return QFileInfo(path).fileName(); }

QString categoryLabel(int category)
{
    switch (category) {
    case kCatDrawingS: return QStringLiteral("発注図");
    case kCatMeet: return QStringLiteral("打合せ簿");
    case kCatPlan: return QStringLiteral("施工計画書");
    case kCatDrawingF: return QStringLiteral("完成図");
    case kCatPhoto: return QStringLiteral("写真");
    case kCatOthrs: return QStringLiteral("その他資料");
    case kCatFacility: return QStringLiteral("設備図書");
    default: return QString();
    }
}

} // namespace

// The copy phase never replaces a file it wrote in the same run: the second
// source for one target is a finding naming both, and is left out. The same
// source listed twice (a photo file of two photos) is copied once per medium
// (medium 0: the target is claimed on every medium at once).
bool CExportXML::claimTarget(Run& run, const QString& relative, const QString& source, int medium)
{
    const QString key = QString::number(medium) + QLatin1Char(':') + relative.toCaseFolded();
    const auto it = run.claimed.constFind(key);
    if (it == run.claimed.constEnd()) {
        run.claimed.insert(key, source);
        return true;
    }
    if (*it != source)
        finding(QStringLiteral("提出データのファイル '") + relative.mid(1) + QStringLiteral("' には '") + *it
                + QStringLiteral("' と '") + source
                + QStringLiteral("' の二つの登録ファイルが割り当てられているため、後の '") + fileNamePart(source)
                + QStringLiteral("' は提出データに含まれませんでした。"));
    return false;
}

bool CExportXML::placeMedia(Run& run)
{
    if (!chooseMediaSize(run))
        return false;
    if (!DataCheck && !checkFileSizes(run))
        return false;

    // 3: base size and the first medium.
    status(QString(), QStringLiteral("ファイルリストを作成しています"));
    progress(70);
    const GuidelineSettings& c = run.codes;
    // The index file of a later medium carries its own medium number and
    // the count of media: a few digits more than the first one may hold.
    constexpr qint64 kIndexDigits = 16;
    run.baseSize = sizeOf(run.indexTemp) + kIndexDigits + sizeOf(DtdFolder() + QLatin1Char('/') + IndexDTDName(c.IndexC));
    if (ExportStyleSheet && !IndexXSLSource(c.IndexC).isEmpty())
        run.baseSize += sizeOf(XslFolder() + QLatin1Char('/') + IndexXSLSource(c.IndexC));
    if (ExportStyleSheetEx)
        run.baseSize += StyleSheetExtrasSize(c.IndexC, XslFolder());
    run.current = 1;
    run.used[1] = run.baseSize;

    // 5 to 7: the categories in their order, the special specifications
    // right after the order drawings.
    for (Category& cat : run.categories) {
        if (cat.writer && !(cat.number == kCatPhoto ? placePhotos(run, cat) : placeCategory(run, cat)))
            return false;
        progress(cat.placedProgress);
        if (cat.number == kCatDrawingS) {
            if (run.spec && !placeSpecFiles(run))
                return false;
            progress(74);
        }
    }

    return saveIndexPerMedium(run);
}

// 1: how large one medium may be.
bool CExportXML::chooseMediaSize(Run& run)
{
    if (!run.removable) {
        run.mediaSize = run.divided && Owner ? Owner->DiskSize() : kUndividedMediaSize;
        return true;
    }
    const QString indexTarget = run.saveFolder + QLatin1Char('/') + IndexFileName(run.codes.IndexC);
    for (;;) {
        PromptService()->RestoreDefaultPointer();
        const int answer = MsgBox(QStringLiteral("'1 枚目' のディスクを挿入して下さい。\n準備ができたら [OK] をクリックしてください。"),
                                  vbInformation | vbOKCancel, kPrepareTitle);
        if (answer != vbOK) {
            if (cancelledByUser())
                return false;
            continue;
        }
        if (!ExportDisk()->IsReady(run.saveFolder))
            continue;
        if (QFileInfo::exists(indexTarget)) {
            MsgBox(QStringLiteral("ディスクには既にインデックスファイルが存在しています。"), vbExclamation, kPrepareTitle);
            continue;
        }
        // Anything else of a deliverable on the disc would be delivered
        // with this medium.
        // The disc as it is looked at here is the one written: the test and
        // the copies go through the folder opened for the look.
        import::FolderHandle held;
        if (const QString occupied = OccupiedSaveFolderRefusal(run.saveFolder, &held); !occupied.isEmpty()) {
            MsgBox(occupied, vbExclamation, kPrepareTitle);
            continue;
        }
        // The first medium is the one the user chose, still mounted there:
        // another one, or the plain folder a pulled one leaves, is not it.
        if (!saveFolderAsSeen(run, FolderIdentityOfFd(held.Fd())))
            return false;
        // The write test: the first index file, else an empty file of its name.
        const QByteArray indexName = QFile::encodeName(IndexFileName(run.codes.IndexC));
        bool writable = false;
        if (held.IsOpen() && QFileInfo(run.indexTemp).isFile()) {
            writable = CopyFileInto(run.indexTemp, held, IndexFileName(run.codes.IndexC)).ok;
        } else if (held.IsOpen()) {
            const int fd =
                ::openat(held.Fd(), indexName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            writable = fd >= 0;
            if (writable)
                ::close(fd);
        }
        if (writable)
            ::unlinkat(held.Fd(), indexName.constData(), 0);
        if (!writable) {
            MsgBox(kNotWritable, vbExclamation, kPrepareTitle);
            continue;
        }
        run.saveHeld = std::make_shared<import::FolderHandle>(std::move(held));
        run.mediaSize = static_cast<qint64>(std::floor(ExportDisk()->FreeBytes(run.saveFolder) * 0.95));
        return true;
    }
}

// 2: no registered file may be larger than one medium.
bool CExportXML::checkFileSizes(Run& run)
{
    status(QString(), QStringLiteral("ファイルサイズを確認しています..."));
    progress(70);
    if (cancelPoint())
        return false;
    bool anyTooLarge = false;
    auto check = [&](CExportListBuilder* w) {
        if (!w)
            return;
        for (const auto& file : w->Files()) {
            if (file->FileLen > run.mediaSize) {
                tooLarge(file->SrcFileName);
                anyTooLarge = true;
            }
        }
    };
    for (Category& cat : run.categories) {
        if (cat.number != kCatDrawingS && cancelPoint())
            return false;
        check(cat.writer.get());
        if (cat.number == kCatDrawingS)
            check(run.spec.get());
    }
    if (cancelPoint())
        return false;
    return !anyTooLarge;
}

// Opens the next medium; it starts with its copy of the index file.
void CExportXML::newMedium(Run& run)
{
    ++run.current;
    run.used[run.current] = run.baseSize;
}

// A file that fits no medium, even an empty one, with what each medium must
// hold beside it.
void CExportXML::tooLarge(const QString& source)
{
    finding(QStringLiteral("’") + fileNamePart(source) + QStringLiteral("' ") + exporttext::kTooLarge);
}

bool CExportXML::placeCategory(Run& run, Category& cat)
{
    if (cancelPoint())
        return false;
    CExportWriter& w = *cat.writer;

    if (w.ExportXML()) {
        struct Item {
            QString relative;
            QString source;
            qint64 size;
        };
        std::vector<Item> bundle;
        const QString dtdSource = DtdFolder() + QLatin1Char('/') + cat.dtdName;
        bundle.push_back({QLatin1Char('/') + cat.folder + QLatin1Char('/') + cat.dtdName, dtdSource, sizeOf(dtdSource)});
        bundle.push_back({QLatin1Char('/') + cat.folder + QLatin1Char('/') + cat.xmlName, cat.tempFile,
                          sizeOf(cat.tempFile)});
        if (!cat.xslName.isEmpty()) {
            const QString xslSource = XslFolder() + QLatin1Char('/') + cat.xslSource;
            bundle.push_back({QLatin1Char('/') + cat.folder + QLatin1Char('/') + cat.xslName, xslSource,
                              sizeOf(xslSource)});
        }
        qint64 bundleSize = 0;
        for (const Item& item : bundle)
            bundleSize += item.size;

        // The management file with its DTD and stylesheet lands on every
        // medium that holds a file of the category, and is counted there.
        int bundleOn = 0;
        auto addBundle = [&]() {
            for (const Item& item : bundle) {
                output_.Add(run.mediumFolder(run.current) + item.relative, run.current, item.size, 0, item.source,
                            cat.number, 1);
                run.used[run.current] += item.size;
            }
            bundleOn = run.current;
        };

        // The fit test of the whole category, its management files included.
        if (run.used[run.current] + w.NeedSpace() + bundleSize > run.mediaSize) {
            if (!run.divided) {
                finding(exporttext::kNoFit);
                return false;
            }
            if (run.categoryPlaced)
                newMedium(run);
        }
        run.categoryPlaced = true;

        if (!DataCheck) {
            for (const auto& file : w.Files()) {
                const QString& relative = file->FileName;
                if (!IsDeliverablePath(relative)
                    || (!file->SrcFileName.isEmpty() && !IsInsideFolder(file->SrcFileName, run.kojiFolder))) {
                    finding(categoryLabel(cat.number) + QStringLiteral("の登録ファイル '")
                            + fileNamePart(file->SrcFileName.isEmpty() ? file->FileName : file->SrcFileName)
                            + QStringLiteral("' は保存場所またはファイル名が正しくないため、提出データに含まれませんでした。"));
                    continue;
                }
                if (!file->SrcFileName.isEmpty() && !claimTarget(run, relative, file->SrcFileName))
                    continue;
                const qint64 with = bundleOn == run.current ? 0 : bundleSize;
                if (run.used[run.current] + file->FileLen + with > run.mediaSize) {
                    if (!run.divided) {
                        finding(exporttext::kNoFit);
                        return false;
                    }
                    newMedium(run);
                    if (run.used[run.current] + file->FileLen + bundleSize > run.mediaSize) {
                        tooLarge(file->SrcFileName.isEmpty() ? file->FileName : file->SrcFileName);
                        return false;
                    }
                }
                if (bundleOn != run.current)
                    addBundle();
                output_.Add(run.mediumFolder(run.current) + relative, run.current, file->FileLen, file->SerialNo,
                            file->SrcFileName, file->Category ? file->Category : cat.number);
                run.used[run.current] += file->FileLen;
            }
        }
        if (bundleOn == 0) {
            // No file of the category was placed: the management file still is.
            if (run.used[run.current] + bundleSize > run.mediaSize && run.divided)
                newMedium(run);
            addBundle();
        }
    }

    // Folders the older guidelines require even when empty.
    if (run.older && !cat.olderFolder.isEmpty()
        && (cat.olderFolderAlways || w.Files().Count() == 0 || DataCheck)) {
        if (run.used[run.current] + kFolderEntrySize > run.mediaSize && run.divided)
            newMedium(run);
        output_.Add(run.mediumFolder(run.current) + QLatin1Char('/') + cat.olderFolder, run.current,
                    kFolderEntrySize, 0, QString(), cat.number);
        run.used[run.current] += kFolderEntrySize;
    }
    return true;
}

bool CExportXML::placeSpecFiles(Run& run)
{
    if (cancelPoint())
        return false;
    CExportSPECFilesBase& b = *run.spec;
    if (run.used[run.current] + b.NeedSpace() > run.mediaSize) {
        if (!run.divided) {
            finding(exporttext::kNoFit);
            return false;
        }
        if (run.categoryPlaced)
            newMedium(run);
    }
    run.categoryPlaced = true;
    if (DataCheck)
        return true;
    for (const auto& file : b.Files()) {
        const QString& relative = file->FileName;
        if (!IsDeliverablePath(relative)
            || (!file->SrcFileName.isEmpty() && !IsInsideFolder(file->SrcFileName, run.kojiFolder))) {
            finding(QStringLiteral("特記仕様書ファイル '")
                    + fileNamePart(file->SrcFileName.isEmpty() ? file->FileName : file->SrcFileName)
                    + QStringLiteral("' は保存場所またはファイル名が正しくないため、提出データに含まれませんでした。"));
            continue;
        }
        if (!claimTarget(run, relative, file->SrcFileName))
            continue;
        if (run.used[run.current] + file->FileLen > run.mediaSize) {
            if (!run.divided) {
                finding(exporttext::kNoFit);
                return false;
            }
            newMedium(run);
            if (run.used[run.current] + file->FileLen > run.mediaSize) {
                tooLarge(file->SrcFileName);
                return false;
            }
        }
        output_.Add(run.mediumFolder(run.current) + relative, run.current, file->FileLen, file->SerialNo,
                    file->SrcFileName, kCatDrawingS);
        run.used[run.current] += file->FileLen;
    }
    return true;
}

bool CExportXML::placePhotos(Run& run, Category& cat)
{
    if (cancelPoint())
        return false;
    CExportWriter& w = *cat.writer;
    w.SetSaveFolder(run.saveFolder);
    w.SetMediaDivide(run.divided);
    w.SetFirstMediaNo(run.current);
    const qint32 sector = run.divided && !run.removable && Owner ? Owner->SectorSize()
                                                                 : ExportDisk()->BlockSize(run.saveFolder);
    w.SetSectorSize(sector > 0 ? sector : 512);

    if (!w.ExportXML()) {
        if (run.older) {
            if (run.used[run.current] + kFolderEntrySize > run.mediaSize && run.divided)
                newMedium(run);
            output_.Add(run.mediumFolder(run.current) + QStringLiteral("/PHOTO"), run.current, kFolderEntrySize, 0,
                        QString(), kCatPhoto);
            run.used[run.current] += kFolderEntrySize;
        }
        return true;
    }

    // Every medium with photos also receives PHOTO.XML, its DTD and
    // stylesheet and the PIC and DRA folders, and from the second on its own
    // index file: the writer lays the photos out in what is left. PHOTO.XML
    // grows as the media numbers in it do, so the layout is checked against
    // the saved file and repeated with the excess held back.
    const QString dtdSource = DtdFolder() + QLatin1Char('/') + cat.dtdName;
    const QString xslSource = cat.xslName.isEmpty() ? QString() : XslFolder() + QLatin1Char('/') + cat.xslSource;
    const qint64 perMedium = sizeOf(dtdSource) + (xslSource.isEmpty() ? 0 : sizeOf(xslSource));
    // Undivided there is one medium; a removable drive's own free room and
    // size are what its writer lays out in, each inserted medium checked again.
    const bool exact = run.divided && !run.removable;
    // Findings of the layout (a photo file missing or outside the project)
    // follow those of the build, which the run already has.
    const int builtFindings = w.ErrorLogs().Count();
    qint64 firstSlack = 0;
    qint64 laterSlack = 0;
    qint64 xmlSize = 0;
    // The file as first saved may still be being checked: the laid-out one
    // gets a name of its own.
    if (cat.tempFile == cat.builtTemp)
        cat.tempFile = run.newTempName(cat.folder);
    std::map<int, qint64> photoBytes;
    for (int attempt = 0;; ++attempt) {
        // The sizes are given in every case, so that an undivided export lays
        // its photos out on the one medium it has.
        w.SetFirstMediaSize(run.mediaSize - run.used[run.current] - (exact ? perMedium + firstSlack : 0));
        w.SetMediaSize(exact ? run.mediaSize - run.baseSize - perMedium - xmlSize - laterSlack : run.mediaSize);
        if (!w.UpdateXMLMediaNo()) {
            copyFindings(w.ErrorLogs());
            w.ErrorLogs().Clear();
            finding(QStringLiteral("メディアに収まらない写真があるため、提出データの作成を中断します。"));
            return false;
        }
        QFile::remove(cat.tempFile);
        if (!w.SaveXMLDoc(cat.tempFile)) {
            finding(QStringLiteral("管理ファイル (PHOTO.XML) を保存できないため、提出データの作成を中断します。"));
            return false;
        }
        const qint64 saved = sizeOf(cat.tempFile);
        photoBytes.clear();
        for (const auto& file : w.Files())
            photoBytes[file->MediaNo] += file->FileLen;
        qint64 firstExcess = 0;
        qint64 laterExcess = 0;
        for (const auto& [medium, bytes] : photoBytes) {
            const qint64 start = medium == run.current ? run.used[run.current] : run.baseSize;
            const qint64 excess = start + perMedium + saved + bytes - run.mediaSize;
            if (medium == run.current)
                firstExcess = std::max(firstExcess, excess);
            else
                laterExcess = std::max(laterExcess, excess);
        }
        const bool grew = saved > xmlSize && w.NeedMediaCount() > run.current;
        xmlSize = std::max(xmlSize, saved);
        if (firstExcess <= 0 && laterExcess <= 0 && !grew)
            break;
        if (!exact || attempt == 4) {
            if (firstExcess <= 0 && laterExcess <= 0)
                break;
            finding(exporttext::kNoFit);
            return false;
        }
        firstSlack += std::max<qint64>(0, firstExcess);
        laterSlack += std::max<qint64>(0, laterExcess);
    }

    // A character finding stays one (ExportErrorLogs.h).
    for (int i = builtFindings + 1; i <= w.ErrorLogs().Count(); ++i)
        errorLogs_.Add(0, 0, w.ErrorLogs().Item(i)->ErrInfoID, kCustomFinding, w.ErrorLogs().Item(i)->ErrCustomMessage);

    // The management files go where the photos are (the current medium when
    // there is none).
    const int last = std::max(run.current, static_cast<int>(w.NeedMediaCount()));
    const qint64 photoXmlSize = sizeOf(cat.tempFile);
    for (int m = run.current; m <= last; ++m) {
        if (!photoBytes.count(m) && !(m == run.current && photoBytes.empty()))
            continue;
        const QString folder = run.mediumFolder(m) + QStringLiteral("/PHOTO/");
        output_.Add(folder + cat.dtdName, m, sizeOf(dtdSource), 0, dtdSource, kCatPhoto, 1);
        output_.Add(folder + cat.xmlName, m, photoXmlSize, 0, cat.tempFile, kCatPhoto, 1);
        if (!xslSource.isEmpty())
            output_.Add(folder + cat.xslName, m, sizeOf(xslSource), 0, xslSource, kCatPhoto, 1);
        output_.Add(folder + QStringLiteral("PIC"), m, kFolderEntrySize, 0, QString(), kCatPhoto);
        output_.Add(folder + QStringLiteral("DRA"), m, kFolderEntrySize, 0, QString(), kCatPhoto);
        if (m != run.current)
            run.used[m] = run.baseSize;
        run.used[m] += perMedium + photoXmlSize;
    }

    if (!DataCheck) {
        for (const auto& file : w.Files()) {
            const QString& relative = file->FileName;
            if (!IsDeliverablePath(relative) || file->MediaNo < 1) {
                finding(QStringLiteral("写真ファイル '") + fileNamePart(file->FileName)
                        + QStringLiteral("' はファイル名が正しくないため、提出データに含まれませんでした。"));
                continue;
            }
            // A photo file of two photos on two media goes onto both.
            if (!claimTarget(run, relative, run.kojiFolder + relative, file->MediaNo))
                continue;
            output_.Add(run.mediumFolder(file->MediaNo) + relative, file->MediaNo, file->FileLen, file->SerialNo,
                        run.kojiFolder + relative, kCatPhoto);
            run.used[file->MediaNo] += file->FileLen;
        }
    }
    run.current = last;
    return true;
}

// 8: one index file per medium.
bool CExportXML::saveIndexPerMedium(Run& run)
{
    progress(99);
    status(QStringLiteral("提出データをコピーしています..."), QStringLiteral(" "));
    if (cancelPoint())
        return false;
    int count = run.current;
    for (const auto& file : output_)
        count = std::max(count, static_cast<int>(file->MediaNo));
    mediaCount_ = count;
    if (auto* w = run.indexWriter.get()) {
        w->SetNeedMediaCount(count);
        for (int m = 1; m <= count; ++m) {
            w->SetMediaNo(m);
            const QString temp = run.newTempName(QStringLiteral("index"));
            if (!w->SaveXMLDoc(temp)) {
                finding(QStringLiteral("工事管理ファイル (") + IndexFileName(run.codes.IndexC)
                        + QStringLiteral(") を保存できないため、提出データの作成を中断します。"));
                return false;
            }
            run.mediumIndexTemps << temp;
        }
    }
    progress(100);
    return true;
}

} // namespace ob
