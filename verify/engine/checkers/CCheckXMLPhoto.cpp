#include "checkers/CCheckXMLPhoto.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ElementNameTable.h"
#include "VbSemantics.h"
#include "basChildFolder.h"
#include "basRegularFile.h"
#include "check/CCheckXMLBase.h"
#include "check/DocumentTypes.h"
#include "check/files/basPxlCheck.h"
#include "media/LocateMediaFile.h"
#include "VerifyRecordReaders.h"
#include "VerifyReportRecords.h"
#include "VerifySettings.h"
#include "checkers/PhotoFilesAhead.h"
#include "checkers/PhotoPictureRead.h"
#include "check/CheckPoint.h"
#include "rules/basXMLString.h"
#include "rules/mdlChangeDate.h"
#include "rules/mdlXMLDateFormat.h"
#include "rules/mdlXMLFileName.h"
#include "xml/XmlDom.h"
#include "xml/XmlReader.h"

namespace ob::verify {

namespace {

QString parentOf(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut);
}

// What each picture of the pass weighs in its progress: its bytes where
// the pictures are opened, as they stand at their places (one more, so that
// a missing or empty one counts too). Each folder is opened once and its
// names looked up beside it: a status call per picture through its whole
// path was a tenth of the pass's own time on a medium of 10,000 photos.
std::vector<qint64> PictureWork(const check::CFiles& files, bool opened, const QString& photoFolder)
{
    std::vector<qint64> work(std::size_t(files.Count()), 1);
    if (!opened)
        return work;
    QStringList names[2];               // of the pictures, of the drawings
    std::vector<std::size_t> places[2]; // their positions in files
    std::size_t i = 0;
    for (const check::CFiles::Ptr& entry : files) {
        const int kind = entry->DraFlag ? 1 : 0;
        if (!PicturePlace(photoFolder, entry->DraFlag, entry->FileName).isEmpty()) {
            names[kind] << entry->FileName;
            places[kind].push_back(i);
        }
        ++i;
    }
    // The names go in pieces: an answer holds each picture's whole path, and a
    // medium of a million pictures would hold them all at once.
    constexpr qsizetype kPiece = 4096;
    for (int kind : {0, 1}) {
        if (names[kind].isEmpty())
            continue;
        const ChildFolder folder(photoFolder + (kind ? QStringLiteral("/DRA") : QStringLiteral("/PIC")));
        for (qsizetype from = 0; from < names[kind].size(); from += kPiece) {
            const std::vector<ChildEntry> found = folder.entries(names[kind].mid(from, kPiece));
            for (std::size_t k = 0; k < found.size() && std::size_t(from) + k < places[kind].size(); ++k)
                if (found[k].isFile)
                    work[places[kind][std::size_t(from) + k]] += std::max<qint64>(found[k].size, 0);
        }
    }
    return work;
}

} // namespace

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLPhoto::itemTable() const
{
    static const std::vector<ItemPos> none;
    return none;
}

void CCheckXMLPhoto::add(int tag, int subTag, int infoId, const QString& message)
{
    ErrorLogs()->Add(tag, subTag, infoId, CErrorLog::kCustomType, message);
}

bool CCheckXMLPhoto::addFlags(int tag, int subTag, int infoId, int flags, bool keepEmpty)
{
    if (!keepEmpty)
        flags &= ~xseEmpty;
    if (flags == 0)
        return false;
    ErrorLogs()->AddErrorFlags(tag, subTag, infoId, flags);
    return true;
}

QString CCheckXMLPhoto::leafText(const xml::Node& element)
{
    return element.text();
}

bool CCheckXMLPhoto::askCancel()
{
    // Painted for every record, the status line and the window took a hundred
    // times as long as the check itself.
    if (displayPace_.Due())
        showPending();
    return !passCheckPoint();
}

void CCheckXMLPhoto::status(const QString& line2) { pendingLine2_ = line2; }

void CCheckXMLPhoto::showPending()
{
    if (!Owner())
        return;
    if (!pendingLine2_.isNull())
        Owner()->UpdateStatus(QString(), pendingLine2_);
    if (pendingProgress_ >= 0)
        Owner()->UpdateProgress(pendingProgress_);
    pendingLine2_ = QString();
    pendingProgress_ = -1;
}

void CCheckXMLPhoto::addFile(const QString& name, bool dra, int photoId, int mediaNo, int tagId)
{
    // Names may repeat across records, so entries are not keyed.
    check::CFiles::Ptr f = file_.files.Add(QString(), mediaNo, 0);
    f->FileName = name;
    f->DraFlag = dra;
    f->PhotoID = photoId;
    f->TagID = tagId;
}

void CCheckXMLPhoto::raiseMediaCount(int mediaNo) { file_.needMediaCount = std::max(file_.needMediaCount, mediaNo); }

int CCheckXMLPhoto::mediaNumber(const QString& text)
{
    const double v = Val(text);
    if (!(std::fabs(v) < 2147483647.0))
        return 0;
    return CLng(v);
}

QStringList CCheckXMLPhoto::names(int first, int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << ElementNameTable(first + i);
    return l;
}

QString CCheckXMLPhoto::missing(const QString& name) { return u'\'' + name + QStringLiteral("' が見つかりません。"); }
QString CCheckXMLPhoto::repeated(const QString& name) { return u'\'' + name + QStringLiteral("' タグが重複しています。"); }
QString CCheckXMLPhoto::noContent(const QString& group) { return u'\'' + group + QStringLiteral("' の内容がありません。"); }

const std::array<CCheckXMLPhoto::Need, 3>* CCheckXMLPhoto::needsOf(const QString& kubun)
{
    static const QHash<QString, std::array<Need, 3>> table = {
        {QStringLiteral("着手前及び完成写真"), {NotWanted, NotWanted, NotWanted}},
        {QStringLiteral("施工状況写真"), {Free, Free, Free}},
        {QStringLiteral("安全管理写真"), {Free, NotWanted, NotWanted}},
        {QStringLiteral("使用材料写真"), {Free, Free, Free}},
        {QStringLiteral("品質管理写真"), {Required, NotWanted, NotWanted}},
        {QStringLiteral("出来形管理写真"), {Required, Required, Required}},
        {QStringLiteral("災害写真"), {NotWanted, NotWanted, NotWanted}},
        {QStringLiteral("その他"), {NotWanted, NotWanted, NotWanted}},
    };
    const auto it = table.constFind(kubun);
    return it == table.constEnd() ? nullptr : &*it;
}

void CCheckXMLPhoto::note(Photo& p, int subTag, const QString& message)
{
    add(kPhotoTag, subTag, p.n, message);
    p.finding = true;
}

void CCheckXMLPhoto::value(Photo& p, const QString& text, int charType, int maxBytes, int subTag, bool keepEmpty,
                           bool fixed)
{
    if (addFlags(kPhotoTag, subTag, p.n, basXMLString::CheckValue(text, charType, maxBytes, fixed, symbolsChecked()),
                 keepEmpty))
        p.finding = true;
}

void CCheckXMLPhoto::startRecords()
{
    // The count and the ordinal go on across runs of one checker.
    file_ = FileState{std::make_shared<CPicInfo2s>(), file_.photoOrdinal, file_.needMediaCount, {}, {}, {}};
}

void CCheckXMLPhoto::restoreReported(int firstFinding)
{
    std::set<int> reported;
    const CErrorLogs& logs = *ErrorLogs();
    for (int i = firstFinding + 1; i <= logs.Count(); ++i)
        if (const int id = logs.Item(i)->ErrInfoID; file_.parked.Has(id))
            reported.insert(id);
    if (!reported.empty()) {
        // In photo order, as the walk listed them.
        auto merged = std::make_shared<CPicInfo2s>();
        auto next = reported.begin();
        const auto restore = [&](int id) {
            const std::shared_ptr<CPicInfo2> parked = file_.parked.Restore(id);
            *merged->Add(id) = *parked;
        };
        for (const std::shared_ptr<CPicInfo2>& kept : *file_.records) {
            for (; next != reported.end() && *next < kept->picid; ++next)
                restore(*next);
            *merged->Add(kept->picid) = *kept;
        }
        for (; next != reported.end(); ++next)
            restore(*next);
        file_.records = merged;
    }
    file_.parked.Clear();
}

CCheckXMLPhoto::CCheckXMLPhoto() : bunruiValues_(names(10001, 7)), kubunValues_(names(10101, 8)) {}

void CCheckXMLPhoto::LoadCheckSetting()
{
    sw_ = CheckSwitches::Load(VerifyList(SwitchCategory::Photo), overlay());
    contents_ = sw_.On(vsw::PHContensCheck);
}

void CCheckXMLPhoto::addParseFinding(const xml::RootChildReader& children)
{
    // As every management file says it: the parser's reason in Japanese, and the line.
    add(kFileTag, 0, 0, UnreadableXmlText(children.line(), children.reason()));
}

bool CCheckXMLPhoto::CheckXML()
{
    LoadCheckSetting();
    displayPace_.Reset();
    // The records this run keeps are listed in its edition's columns.
    SetReportRecordReader(MediaFile::Photo, listedIn2004Layout() ? ReadPhoto2004Records : ReadPhotoRecords);
    bool normal = false;
    const int firstFinding = ErrorLogs()->Count();
    FileState before{file_.records, file_.photoOrdinal, file_.needMediaCount, {}, {}, {}};
    // One record group at a time, in the file's one read: a photo file of a
    // whole project is hundreds of megabytes, and built whole it would take
    // several times that.
    xml::RootChildReader children(FileName());
    const bool folder = refuseFolder();
    const bool opened = !folder && children.open();
    bool stopped = false; // by the user, before the read reached the end
    if (folder) {
        // already named as a folder; there is nothing to read
    } else if (!opened) {
        addParseFinding(children);
    } else if (children.root().nodeName() != rootName()) {
        add(kFileTag, 0, 0,
            QStringLiteral("ルート要素は '%1' でなければなりませんが、'%2' になっています。")
                .arg(rootName(), children.root().nodeName()));
    } else if (acceptDeclaration()) {
        QString version;
        bool found = false;
        for (const auto& [name, value] : children.root().attributes())
            if (name.compare(QLatin1String("DTD_version"), Qt::CaseInsensitive) == 0) {
                version = value;
                found = true;
                break;
            }
        startRecords();
        if (!acceptsVersion(version, found))
            // Judging it by another edition's rules would report faults it
            // does not have.
            add(kFileTag, 0, 0,
                QStringLiteral("%1 の DTD バージョン '%2' は対応していない版のため、このファイルはチェックしませんでした。")
                    .arg(QFileInfo(FileName()).fileName(), version));
        else if (checkRoot(children)) {
            // The pictures only of a file read whole, and closed: their pass
            // may ask for another disc, which must not be held.
            if (children.finish())
                normal = checkFiles();
        } else
            stopped = !children.failed();
        restoreReported(firstFinding);
    }
    // A file that breaks anywhere is the file's fault alone, as if it had
    // been refused before its first record: what was found in the part read
    // goes.
    if (opened && !stopped && !children.finish()) {
        dropSince(firstFinding, std::move(before));
        addParseFinding(children);
        normal = false;
    }
    if (!normal)
        add(kFileTag, 0, 0, QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。"));
    showPending(); // where the run ended
    SetCompleted(normal);
    return true;
}

void CCheckXMLPhoto::dropSince(int firstFinding, FileState before)
{
    CErrorLogs& logs = *ErrorLogs();
    while (logs.Count() > firstFinding)
        logs.Remove(logs.Count());
    file_ = std::move(before);
}

bool CCheckXMLPhoto::acceptDeclaration()
{
    // As every other management file: a DTD of no known edition is refused,
    // a file without a declaration is checked after a finding that says so.
    const QString shown = QFileInfo(FileName()).fileName();
    const DeclaredDocumentType declared = ReadDeclaredDocumentType(FileName());
    const QString refused = UnknownDocumentTypeText(shown, declared, KnownDtdNames(rootName()));
    if (!refused.isEmpty()) {
        add(kFileTag, 0, 0, refused);
        return false;
    }
    if (!declared.declared)
        add(kFileTag, 0, 0, MissingDocumentTypeText(shown));
    return true;
}

IImageProbe* CCheckXMLPhoto::probe()
{
    IImageProbe* p = Owner() ? Owner()->ldLoad() : nullptr;
    return p ? p : &ownProbe_;
}

bool CCheckXMLPhoto::checkFiles()
{
    if (file_.files.Count() == 0)
        return true;
    pendingLine2_ = QString();
    if (Owner())
        Owner()->UpdateStatus(QStringLiteral("写真・参考図ファイルをチェックしています..."), QStringLiteral(" "));
    const FileTexts texts = fileTexts();
    QString photoFolder = parentOf(FileName());
    const bool openFiles = fileTypeOn() || pixelsOn();
    const bool dateOn = texts.dateTag >= 0 && sw_.On(vsw::PHDateCheck);
    const bool looksInto = openFiles || dateOn;
    const int n = file_.files.Count();
    // The pictures are read ahead where they are looked for, as this
    // checker's own reader would read them; a probe of another kind is asked
    // here, one picture at a time.
    const IImageProbe& own = *probe();
    const bool readAhead = openFiles && typeid(own) == typeid(ImageHeaderReader);
    std::unique_ptr<PhotoFilesAhead> ahead;
    // A file is judged once in the pass, whichever set of readers meets it.
    const std::shared_ptr<PhotoFilesAhead::JudgedFiles> judged = PhotoFilesAhead::NewJudgedFiles();
    // From picture first (0-based) on, at the places of the photo folder as
    // it stands: started again after every disc question, since the disc
    // asked for may hold other files under the same names.
    const auto startAhead = [&](int first) {
        ahead.reset();
        if (readAhead && n - first > 1)
            // The list of files stays as it is while the pass runs.
            ahead = std::make_unique<PhotoFilesAhead>(
                std::size_t(n), std::size_t(first), parentOf(photoFolder),
                [folder = photoFolder, &files = std::as_const(file_.files)](std::size_t i) {
                    const check::CFiles::Ptr entry = files.Item(int(i) + 1);
                    return entry ? PicturePlace(folder, entry->DraFlag, entry->FileName) : QString();
                },
                judged);
    };
    startAhead(0);
    // The user is asked with no picture open, and after a yes none is opened.
    checkPoints().SetQuestionHold({[&] {
                                       if (ahead)
                                           ahead->Hold();
                                   },
                                   [&](bool stop) {
                                       if (ahead)
                                           stop ? ahead->Stop() : ahead->Resume();
                                   }});
    struct ReleaseHold {
        CheckPoint& points;
        ~ReleaseHold() { points.SetQuestionHold({}); }
    } releaseHold{checkPoints()};
    // A picture that cannot be opened is there, and unreadable.
    const auto openedOrThere = [](FileOpenFault fault) {
        return fault == FileOpenFault::None || fault == FileOpenFault::Unreadable;
    };
    // A large picture is decoded in parts; between them, and while the pass
    // waits for a picture read ahead, the check point is passed, so that
    // Cancel is answered. A stop confirmed there ends the pass.
    bool stopped = false;
    const auto passWhileReading = [&] {
        stopped = stopped || !passCheckPoint();
        return !stopped;
    };
    // The bar counts the work done: a picture weighs its bytes (a name with
    // no file, or a pass that opens none, one), so that a drawing of
    // hundreds of megabytes moves it as long as it takes to decode, and
    // the pictures the readers judged ahead of the pass count as they are
    // done. It starts where the file before left it and never goes back;
    // the driver's end of the share comes after the pass.
    const std::vector<qint64> work = PictureWork(file_.files, openFiles, photoFolder);
    const qint64 allWork = std::accumulate(work.begin(), work.end(), qint64(0));
    qint64 workDone = 0; // of the pictures the pass is past
    qint64 workShown = 0;
    const auto showWork = [&](qint64 done) {
        workShown = std::max(workShown, done);
        const float span = std::max(0.0f, ProgressTo() - ProgressFrom() - 1.0f);
        pendingProgress_ = ProgressFrom() + span * float(double(workShown) / double(std::max<qint64>(allWork, 1)));
    };
    int k = 0;
    // While the pass waits for picture k, the bar and the name of the
    // picture waited for are shown at the window's pace.
    const auto waitForPicture = [&] {
        if (displayPace_.Due()) {
            qint64 judgedAhead = 0;
            const std::size_t last = std::min(std::size_t(n), std::size_t(k) + PhotoFilesAhead::kWindow);
            for (std::size_t i = std::size_t(k); ahead && i < last; ++i)
                if (ahead->IsRead(i))
                    judgedAhead += work[i];
            showWork(workDone + judgedAhead);
            showPending();
        }
        return passWhileReading();
    };
    for (const check::CFiles::Ptr& entry : file_.files) {
        ++k;
        if (askCancel())
            return false;
        const QString& name = entry->FileName;
        if (!name.isEmpty()) {
            status(name + QStringLiteral("をチェックしています..."));
            const QString notFound = fileText(*entry, false, QStringLiteral("が見つかりません。"));
            // The medium's root: names are found below it ignoring case.
            const QString root = parentOf(photoFolder);
            const QString place = PicturePlace(photoFolder, entry->DraFlag, name);
            bool present = false;
            bool spaced = false;
            // What was found and read at the place, ahead of the pass or here.
            const PhotoFilesAhead::Read* early = nullptr;
            media::MediaEntry seen;
            QString path = place;
            PictureRead readHere;
            ImageHeaderReader imageHere;
            const PictureRead* read = nullptr;
            const IImageProbe* image = nullptr;
            const auto readPicture = [&](bool mayTakeEarly) {
                if (mayTakeEarly && early && early->opened) {
                    read = &early->read;
                    image = &early->image;
                    return;
                }
                if (readAhead) {
                    // Read on a reader of its own, as those ahead read: a
                    // piece that cannot be interrupted is left to finish
                    // there when the user stops, and the pass answers at
                    // once. The reader is done with the picture once it is
                    // taken (none is open at a disc question after it).
                    const std::size_t at = std::size_t(k - 1);
                    PhotoFilesAhead alone(at + 1, at, root, [path](std::size_t) { return path; }, judged);
                    const PhotoFilesAhead::Read* got = alone.Take(at, path, waitForPicture);
                    if (stopped)
                        return;
                    if (got && got->opened) {
                        readHere = got->read;
                        imageHere = got->image;
                        imageHere.SetInterrupt({});
                        read = &readHere;
                        image = &imageHere;
                        return;
                    }
                }
                IImageProbe* p = openFiles ? probe() : nullptr;
                if (p)
                    p->SetInterrupt([&] { return !passWhileReading(); });
                readHere = ReadPicture(path, p);
                if (p)
                    p->SetInterrupt({});
                read = &readHere;
                image = p;
            };
            if (!place.isEmpty()) {
                early = ahead ? ahead->Take(std::size_t(k - 1), place, waitForPicture) : nullptr;
                if (stopped)
                    return false;
                seen = early ? early->seen : media::ResolveMediaEntry(place, root);
                if (!seen.path.isEmpty())
                    path = seen.path;
            }
            if (place.isEmpty()) {
                add(kFileTag, 0, entry->PhotoID, notFound);
            } else if (IgnoreAll()) {
                spaced = texts.spacedWhenIgnoringAll;
                if (!seen.path.isEmpty()) {
                    if (looksInto) {
                        readPicture(true);
                        if (stopped)
                            return false;
                        present = openedOrThere(read->fault);
                    } else {
                        present = RegularFileFault(path) == FileOpenFault::None;
                    }
                }
                if (!present)
                    add(kFileTag, 0, entry->PhotoID, fileText(*entry, spaced, QStringLiteral("が見つかりません。")));
            } else {
                // Found where it is looked for, the picture's type is known
                // from the search's own status call; the disc question only
                // when it is not, with no picture of the medium open.
                const bool asked = seen.path.isEmpty();
                if (asked && ahead) {
                    // No picture of the medium open; Cancel answered while
                    // a reader finishes a piece it cannot leave.
                    if (!ahead->Finish(waitForPicture))
                        return false;
                    ahead.reset();
                }
                int unlooked = 0;
                switch (asked ? media::LocateMediaFile(path, LocateOwner(), true, root, &unlooked)
                              : media::kLocateFound) {
                case media::kLocateUnreadable:
                    add(kFileTag, 0, entry->PhotoID, NotLookedAtText(fileText(*entry, false, {}), unlooked));
                    break;
                case media::kLocateFound: {
                    // The search takes any entry; a folder (or a FIFO, a
                    // device) under the name is not the picture, and is
                    // never opened. A picture looked into is opened once,
                    // and that open's own status gives its date and size.
                    FileOpenFault fault = FileOpenFault::None;
                    if (!asked && !seen.isFile) {
                        fault = FileOpenFault::NotRegular;
                    } else if (looksInto) {
                        readPicture(!asked);
                        if (stopped)
                            return false;
                        fault = read->fault;
                    } else if (asked) {
                        fault = RegularFileFault(path);
                    }
                    present = openedOrThere(fault);
                    if (!present) {
                        add(kFileTag, 0, entry->PhotoID, notFound);
                        break;
                    }
                    // Later files are sought where this one was found (found
                    // at its place, it is where they are sought already).
                    if (asked)
                        photoFolder = parentOf(parentOf(path));
                    break;
                }
                case media::kLocateCancelled:
                    add(kFileTag, 0, entry->PhotoID, notFound + QStringLiteral("読み込みを中止しました。"));
                    return false;
                case media::kLocateIgnoredAll:
                    SetIgnoreAll(true);
                    add(kFileTag, 0, entry->PhotoID, notFound);
                    break;
                default:
                    add(kFileTag, 0, entry->PhotoID, notFound);
                    break;
                }
                if (asked)
                    startAhead(k);
            }
            if (present) {
                if (dateOn && read)
                    checkFileDate(read->hasStatus, read->modifiedMs, *entry, spaced);
                if (openFiles && read)
                    judgeImage(*image, *read, *entry);
            }
        }
        workDone += work[std::size_t(k - 1)];
        showWork(workDone);
    }
    return true;
}

QString CCheckXMLPhoto::fileText(const check::CFile& entry, bool spaced, const QString& tail) const
{
    const FileTexts texts = fileTexts();
    const QString kind = entry.DraFlag ? texts.drawingKind : texts.photoKind;
    return spaced ? kind + QStringLiteral("ファイル ") + entry.FileName + u' ' + tail
                  : kind + QStringLiteral("ファイル[") + entry.FileName + u']' + tail;
}

void CCheckXMLPhoto::checkFileDate(bool hasStatus, qint64 modifiedMs, const check::CFile& entry, bool spaced)
{
    if (!hasStatus)
        return;
    const QDate date = QDateTime::fromMSecsSinceEpoch(modifiedMs).date();
    const int ymd = date.year() * 10000 + date.month() * 100 + date.day();
    // A bound of 0 is no bound: a period never read leaves every date inside.
    if ((KojiBeginDate() > 0 && ymd < KojiBeginDate()) || (KojiEndDate() > 0 && ymd > KojiEndDate())) {
        const FileTexts texts = fileTexts();
        add(texts.dateTag, 0, entry.PhotoID,
            fileText(entry, spaced, QStringLiteral("の最終更新日が") + texts.periodWord + QStringLiteral("に収まっていません。")));
    }
}

void CCheckXMLPhoto::judgeImage(const IImageProbe& loadedImage, const PictureRead& read, const check::CFile& entry)
{
    const bool loaded = read.loaded;
    const IImageProbe* image = &loadedImage;
    const FileTexts texts = fileTexts();
    const QString& name = entry.FileName;
    if (read.stoppedForSize) {
        // A bound on the memory of a reading stopped it: the picture was
        // not judged, and is told neither damaged nor clean.
        add(texts.formatTag, 0, entry.PhotoID,
            (entry.DraFlag ? QStringLiteral("参考図[") : QStringLiteral("写真[")) + name
                + QStringLiteral("]は画像のデータが大きく、チェックの上限を超えるため、画像ファイルとしてのチェックを終えられませんでした。"));
        return;
    }
    if (!loaded || !image->HasImage()) {
        // No header of a known picture format: neither its format nor its
        // pixels can be judged, and it must not pass as clean.
        add(texts.formatTag, 0, entry.PhotoID,
            (entry.DraFlag ? QStringLiteral("参考図[") : QStringLiteral("写真[")) + name
                + QStringLiteral("]は画像ファイルとして読み込めませんでした。"));
        return;
    }
    if (fileTypeOn()) {
        QString format = basPxlCheck::GetFormatName(image->FormatCode());
        if (format.isEmpty())
            format = QStringLiteral("(不明なファイル形式)");
        const QString jpeg = QStringLiteral("JPEG 形式");
        const QString unfit = QStringLiteral(" ファイルのため、基準案に準拠していません。");
        if (!entry.DraFlag) {
            if (format != jpeg)
                add(texts.formatTag, 0, entry.PhotoID, QStringLiteral("写真[") + name + QStringLiteral("]は ") + format + unfit);
        } else if (format != jpeg && format != u"TIFF (G4) 形式") {
            static const QStringList otherTiffs = {
                QStringLiteral("TIFF 形式"), QStringLiteral("TIFF (G3-1) 形式"), QStringLiteral("TIFF (G3-2) 形式"),
                QStringLiteral("TIFF 形式 (LZW 圧縮)"), QStringLiteral("TIFF 形式 (PackBits 圧縮)")};
            if (otherTiffs.contains(format))
                add(texts.formatTag, 0, entry.PhotoID,
                    QStringLiteral("参考図[") + name + QStringLiteral("]は ") + format
                        + QStringLiteral(" ファイルです。TIFF (G4) 形式ではありません。"));
            else
                add(texts.formatTag, 0, entry.PhotoID, QStringLiteral("参考図[") + name + QStringLiteral("]は ") + format + unfit);
        }
    }
    if (pixelsOn() && basPxlCheck::GetPixelCount(image) < pixelThreshold()) {
        if (!entry.DraFlag)
            add(texts.pixelTag, 0, entry.PhotoID, QStringLiteral("写真[") + name + QStringLiteral("]の画素数が足りていません。"));
        else if (drawingPixelsOn())
            add(texts.pixelTag, 0, entry.PhotoID, QStringLiteral("参考図[") + name + QStringLiteral("]の画素数が足りていません。"));
    }
}

void CCheckXMLPhoto::workClass(const xml::Node& group, Photo& p, const WorkRules& r)
{
    const bool bunruiSw = sw_.On(vsw::PHPhotoBunrui), kubunSw = sw_.On(vsw::PHPhotoKubun),
               folderData = sw_.On(vsw::PHPhotoFolderData), titleSw = sw_.On(vsw::PHPhotoTitle);
    const QString kouji = bunruiValues_[0];
    static const char16_t* const itemWords[3] = {u"工種名", u"種別名", u"細別名"};
    Counts c;
    for (const xml::Node* child : group.childElements()) {
        const QString& name = child->nodeName();
        const int i = int(r.names.indexOf(name));
        if (i < 0) {
            note(p, 0, undefinedTag());
            continue;
        }
        ++c.n[name];
        const QString text = leafText(*child);
        const int sub = 7 + i;
        switch (i) {
        case 0:
            p.record->Folder1 = text;
            p.bunrui = text;
            if (sw_.On(vsw::PHPhotoBunruiData) && !bunruiValues_.contains(text))
                note(p, sub, u'\'' + text + QStringLiteral("' は写真-大分類名として正しくありません。"));
            if (contents_ || bunruiSw)
                value(p, text, r.bunruiClass, 16, sub, bunruiSw);
            break;
        case 1: {
            p.record->Folder2 = text;
            p.kubun = text;
            const bool isKouji = p.bunrui == kouji;
            if ((contents_ || sw_.On(vsw::PHPhotoKubunData)) && isKouji && !kubunValues_.contains(text))
                note(p, sub, u'\'' + text + QStringLiteral("' は写真区分名として正しくありません。"));
            if (contents_ || kubunSw)
                value(p, text, r.bunruiClass, r.kubunBytes, sub, kubunSw || isKouji);
            const auto* needs = needsOf(text);
            for (int k = 0; k < 3; ++k)
                p.required[k] = folderData && isKouji && needs && (*needs)[k] == Required;
            break;
        }
        case 2:
        case 3:
        case 4: {
            const int k = i - 2;
            (k == 0 ? p.record->Folder3 : k == 1 ? p.record->Folder4 : p.record->Folder5) = text;
            if (!contents_ && !folderData)
                break;
            const auto* needs = needsOf(p.kubun);
            if (p.bunrui == kouji && !text.isEmpty() && needs && (*needs)[k] == NotWanted)
                note(p, sub, QStringLiteral("写真区分 '") + p.kubun + QStringLiteral("' では、") + QString::fromUtf16(itemWords[k])
                                 + QStringLiteral("は記入不要です。"));
            if (contents_ || p.required[k])
                value(p, text, xctText, r.itemBytes, sub, p.required[k]);
            break;
        }
        case 5:
            p.record->PicFileTitle = text;
            if (contents_ || titleSw)
                value(p, text, xctText, r.titleBytes, sub, titleSw);
            break;
        case 6:
            if (r.noteAsLine)
                p.record->FolderNote->Add(QString())->Note = text;
            else
                p.record->PicFileNote = text;
            if (contents_)
                value(p, text, xctText, r.itemBytes, sub);
            break;
        }
    }
    if (c.n.isEmpty())
        note(p, 0, noContent(r.group));
    const bool wanted[6] = {bunruiSw, kubunSw && p.bunrui == kouji, p.required[0], p.required[1], p.required[2], titleSw};
    for (int i = 0; i < 6; ++i)
        if (wanted[i] && c[r.names[i]] == 0)
            note(p, 7 + i, missing(r.names[i]));
    for (int i = 0; i < 6; ++i)
        if (c[r.names[i]] > 1)
            note(p, 7 + i, repeated(r.names[i]));
}

void CCheckXMLPhoto::shootDate(Photo& p, const QString& text, int subTag, bool firstEdition)
{
    const bool dateSw = sw_.On(vsw::PHPhotoDateData);
    const bool shaped = firstEdition ? mdlXMLDateFormat::IsDate8(text)
                                     : mdlXMLDateFormat::IsDate10(text)
                                           && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
    if (!text.isEmpty() && !shaped)
        note(p, subTag, QStringLiteral("撮影年月日の書式が正しくありません。"));
    if (firstEdition)
        value(p, text, xctNumeric, 8, subTag);
    else
        value(p, text, xctNumericHyphen, 10, subTag, false, true);
    if (dateSw && KojiBeginDate() > 0 && KojiEndDate() > 0) {
        const QDate date = QDate::fromString(mdlChangeDate::ChangeDate(text), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) {
            const int ymd = date.year() * 10000 + date.month() * 100 + date.day();
            if (ymd < KojiBeginDate() || ymd > KojiEndDate())
                note(p, subTag, QStringLiteral("撮影年月日が工期内に収まっていません。"));
        }
    }
}

void CCheckXMLPhoto::Check_XMLDocKiso(const xml::Node& kiso, const QStringList& names, std::span<const KisoRule> rules)
{
    const std::vector<xml::Node*> children = kiso.childElements();
    if (children.empty()) {
        add(kKisoTag, 0, 0, QStringLiteral("基礎情報が見つかりません。"));
        return;
    }
    std::vector<int> counts(rules.size());
    for (const xml::Node* child : children) {
        const int i = int(names.indexOf(child->nodeName()));
        if (i < 0 || i >= int(rules.size())) {
            add(kKisoTag, 0, 0, undefinedTag());
            continue;
        }
        ++counts[size_t(i)];
        if (!contents_)
            continue;
        const KisoRule& rule = rules[size_t(i)];
        const QString text = leafText(*child);
        if (rule.expected && text != QString::fromUtf16(rule.expected))
            add(rule.tag, i + 1, 0, u'\'' + text + QString::fromUtf16(rule.wrongText));
        addFlags(rule.tag, i + 1, 0, basXMLString::CheckValue(text, rule.charType, rule.maxBytes, false, symbolsChecked()),
                 rule.emptyReported);
    }
    for (size_t i = 0; i < rules.size(); ++i) {
        if (counts[i] == 0 && rules[i].required)
            add(rules[i].tag, int(i) + 1, 0, missing(names[int(i)]));
        else if (counts[i] > 1)
            add(rules[i].tag, int(i) + 1, 0, repeated(names[int(i)]));
    }
}

void CCheckXMLPhoto::finishPhoto(Photo& p, bool addFiles)
{
    const int mediaNo = mediaNumber(p.record->MediaNo);
    if (addFiles) {
        addFile(p.record->PicFileName, false, p.n, mediaNo);
        for (const std::shared_ptr<CPicInfo2Dra>& dra : *p.record->DraFiles)
            if (!dra->DraFileName.isEmpty())
                addFile(dra->DraFileName, true, p.n, mediaNo);
    }
    // A clean record is listed only when the file pass reports its file;
    // meanwhile it waits packed.
    if (!p.finding) {
        if (pixelsOn() || fileTypeOn())
            file_.parked.Park(*p.record);
        CPicInfo2s& records = *PicInfoDt();
        if (records.Item(records.Count()) == p.record)
            records.Remove(records.Count());
        else
            records.Remove(CPicInfo2s::KeyOf(p.n));
    }
    raiseMediaCount(mediaNo);
    status(p.record->PicFileName + QStringLiteral("の情報をチェックしています..."));
}

void CCheckXMLPhoto::photoFileItem(Photo& p, int which, const QString& text)
{
    CPicInfo2& r = *p.record;
    (which == 0 ? r.SerialNo : which == 1 ? r.PicFileName : r.PicFileNameJP) = text;
    if (!contents_)
        return;
    switch (which) {
    case 0:
        if (!text.isEmpty() && IsNumeric(text)) {
            if (file_.serials.contains(text))
                note(p, 1, QStringLiteral("シリアル番号が重複しています。"));
            if (text.startsWith(u'0'))
                note(p, 1, QStringLiteral("シリアル番号の先頭に '0' を付けてはいけません。"));
            file_.serials.insert(text);
        }
        value(p, text, xctNumeric, 7, 1);
        break;
    case 1:
        if (!mdlXMLFileName::IsPhotoFileName(text))
            note(p, 2, u'\'' + text + QStringLiteral("' は写真ファイル名の命名規則に従っていません。"));
        value(p, text, xctFileName, 12, 2);
        break;
    default:
        if (!text.isEmpty() && !mdlXMLFileName::IsJpgFileName254(text))
            note(p, 3, u'\'' + text + QStringLiteral("' は写真ファイル日本語名の命名規則に従っていません。"));
        value(p, text, xctText, 254, 3);
        break;
    }
}

void CCheckXMLPhoto::drawingNameItem(Photo& p, CPicInfo2Dra& dra, int which, const QString& text)
{
    if (which == 0) {
        dra.DraFileName = text;
        // Without a file the drawing needs no title, for the rest of the photo.
        if (text.isEmpty())
            p.draTitleWanted = false;
        if (!contents_)
            return;
        if (!text.isEmpty() && !mdlXMLFileName::IsDraFileName(text))
            note(p, 14, u'\'' + text + QStringLiteral("' は参考図ファイル名の命名規則に従っていません。"));
        value(p, text, xctFileName, 12, 14);
        return;
    }
    dra.DraFileNameJP = text;
    if (!contents_)
        return;
    if (!text.isEmpty() && !mdlXMLFileName::IsJpgTifFileName254(text))
        note(p, 15, u'\'' + text + QStringLiteral("' は参考図ファイル日本語名の命名規則に従っていません。"));
    value(p, text, xctText, 254, 15);
}

bool CCheckXMLPhoto::startPhoto(const xml::Node& info, Photo& p)
{
    if (info.childElements().empty()) {
        add(kPhotoTag, 0, 0, QStringLiteral("写真情報が見つかりません。"));
        return false;
    }
    p.n = ++file_.photoOrdinal;
    p.record = PicInfoDt()->Add(p.n);
    return true;
}

} // namespace ob::verify
