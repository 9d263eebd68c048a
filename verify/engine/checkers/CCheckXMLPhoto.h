#pragma once
// What the photo checkers of every edition share: the run over PHOTO.XML (the
// edition taken from the root's DTD_version, the interrupted-run finding), the
// photo records for the result window and the pass over the photo and
// reference-drawing files the records name: found on the medium (another disc
// asked for), their format and pixel count from the header alone.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <array>
#include <memory>
#include <span>
#include <utility>

#include "ProgressPace.h"
#include "VerifyCheckers.h"
#include "VerifySwitchNames.h"
#include "basRegularFile.h"
#include "check/files/CFiles.h"
#include "check/files/ImageHeaderReader.h"
#include "checkers/ParkedPhotoRecords.h"
#include "checkers/PhotoPictureRead.h"
#include "photo/CPicInfo2s.h"
#include "xml/XmlDom.h"
#include "xml/XmlReader.h"

namespace ob::verify {

class CCheckXMLPhoto : public CCheckXMLBase, public IStandaloneChecker {
public:
    CCheckXMLPhoto();
    void SetXMLFileOnly(bool value) override { xmlFileOnly_ = value; }
    bool XMLFileOnly() const { return xmlFileOnly_; }
    QString PhotoFile() const { return FileName(); }
    // The construction period as yyyymmdd; 0 where none was given.
    int KojiBeginDate() const { return DateMin() > 0 && DateMin() != kDateMaxStart ? DateMin() : 0; }
    int KojiEndDate() const { return DateMax() > 0 && DateMax() != kDateMaxStart ? DateMax() : 0; }
    // The largest media number among the photos; 0 when none.
    int NeedMediaCount() const { return file_.needMediaCount; }
    const std::shared_ptr<CPicInfo2s>& PicInfoDt() const { return file_.records; }
    std::shared_ptr<void> RecordCollection() const override { return file_.records; }

    // Always true; a run that did not end normally leaves its finding.
    bool CheckXML();
    bool Check() override { return CheckXML(); }

    Shape shape() const override { return Shape::Record; }
    int CategoryCode() const override { return kFileTag; }

    static constexpr int kFileTag = 6;

protected:
    // The file findings, which differ by edition.
    struct FileTexts {
        QString photoKind = QStringLiteral("写真");
        QString drawingKind = QStringLiteral("参考図");
        int formatTag = 31;
        int pixelTag = 31;
        // The last-write date against the period (PHDateCheck): tag and the
        // word of the period; -1: this edition compares no file dates.
        int dateTag = -1;
        QString periodWord;
        // A file sought without asking is named "ファイル name " rather than
        // "ファイル[name]".
        bool spacedWhenIgnoringAll = false;
    };

    // Whether a root whose DTD_version reads so (found: the attribute is there)
    // is of this class's edition.
    virtual bool acceptsVersion(const QString& version, bool found) const = 0;
    // The walk of the root's children, read one at a time; false when it
    // was stopped (or the file broke while it was read).
    virtual bool checkRoot(xml::RootChildReader& children) = 0;
    virtual FileTexts fileTexts() const { return {}; }
    // The 2004 layout of the result window's photo list (fewer columns).
    virtual bool listedIn2004Layout() const { return false; }
    void LoadCheckSetting() override;
    bool fileTypeOn() const { return sw_.On(vsw::PHPhotoFileType); }
    bool pixelsOn() const { return sw_.On(vsw::PHPhotoPixels); }
    bool drawingPixelsOn() const { return sw_.On(vsw::PHPhotoDraPixels); }
    int pixelThreshold() const { return sw_.Number(vsw::PHPhotoPixelsData); }

    // The frame's members this class does not walk with.
    QString rootName() const override { return QStringLiteral("photodata"); }
    QString expectedDtdVersion() const override { return {}; }
    void CheckRootElement(const xml::Node&) override {}
    const std::vector<ItemPos>& itemTable() const override;
    bool contentsOn() const override { return contents_; }

    void add(int tag, int subTag, int infoId, const QString& message);
    // A value-rule mask; the empty bit is dropped unless keepEmpty. True when
    // something was recorded.
    bool addFlags(int tag, int subTag, int infoId, int flags, bool keepEmpty = false);
    // The text of a value element, as the import reads it: its texts
    // joined over a comment or an instruction among them, trimmed of XML
    // white space (empty when it has none).
    static QString leafText(const xml::Node& element);
    // Shows the latest status line a few times a second and passes the
    // run's check point; true when the user stopped the run (here or
    // before).
    bool askCancel();
    // The second status line, shown at the next paced askCancel.
    void status(const QString& line2);
    void addFile(const QString& name, bool dra, int photoId, int mediaNo, int tagId = 0);
    void raiseMediaCount(int mediaNo);
    // The leading number of a text, rounded (0 when none).
    static int mediaNumber(const QString& text);
    // Starts the records of a run.
    void startRecords();

    // The state of one photo while its groups are read.
    struct Photo {
        int n = 0;
        std::shared_ptr<CPicInfo2> record;
        bool finding = false;
        QString bunrui; // 写真-大分類 as last read
        QString kubun;  // 写真区分 as last read
        std::array<bool, 3> required{};
        bool draTitleWanted = true;
    };
    // What a photo category says of 工種, 種別 and 細別 under 写真-大分類 "工事";
    // null for a category outside the list.
    enum Need { Free, NotWanted, Required };
    static const std::array<Need, 3>* needsOf(const QString& kubun);
    // A finding of the photo's elements.
    void note(Photo& p, int subTag, const QString& message);
    // A value test of the photo's elements: class, maximum bytes; the empty
    // bit only when keepEmpty.
    void value(Photo& p, const QString& text, int charType, int maxBytes, int subTag, bool keepEmpty = false,
               bool fixed = false);
    // The edition's symbol rule of the value test.
    virtual bool symbolsChecked() const { return false; }
    static QStringList names(int first, int count);
    static QString missing(const QString& name);
    static QString repeated(const QString& name);
    static QString undefinedTag() { return QStringLiteral("未定義なタグがあります。"); }
    static QString noContent(const QString& group);

    static constexpr int kPhotoTag = 31;
    static constexpr int kKisoTag = 28;

    // Counts of a group's children, one occurrence at a time. A group has a
    // handful of names and every photo record walks several groups: a short
    // list on the stack, not a hash table allocated per group.
    struct Counts {
        class Tally {
        public:
            int& operator[](const QString& name)
            {
                for (auto& [key, count] : items_)
                    if (key == name)
                        return count;
                items_.append({name, 0});
                return items_.back().second;
            }
            int value(const QString& name) const
            {
                for (const auto& [key, count] : items_)
                    if (key == name)
                        return count;
                return 0;
            }
            bool isEmpty() const { return items_.isEmpty(); }

        private:
            QVarLengthArray<std::pair<QString, int>, 8> items_;
        };
        Tally n;
        int operator[](const QString& name) const { return n.value(name); }
    };
    // 撮影工種区分 as an edition writes it: its names and the limits of its values.
    struct WorkRules {
        QString group;
        QStringList names; // 写真-大分類 … 工種区分予備
        int bunruiClass;   // of 写真-大分類 and 写真区分
        int kubunBytes, itemBytes, titleBytes;
        bool noteAsLine;   // 工種区分予備 repeats, one note line each
    };
    void workClass(const xml::Node& group, Photo& p, const WorkRules& rules);
    // The children of a group by their position in names (each(i, text));
    // any other element is an undefined tag.
    template <typename F>
    Counts walkGroup(const xml::Node& group, Photo& p, const QStringList& names, F each)
    {
        return walkElements(group, p, names, [&](int i, const xml::Node& child) { each(i, leafText(child)); });
    }
    // The same with each(i, element).
    template <typename F>
    Counts walkElements(const xml::Node& group, Photo& p, const QStringList& names, F each)
    {
        Counts c;
        for (const xml::Node* child : group.childElements()) {
            const int i = int(names.indexOf(child->nodeName()));
            if (i < 0) {
                note(p, 0, undefinedTag());
                continue;
            }
            ++c.n[child->nodeName()];
            each(i, *child);
        }
        return c;
    }
    // The start of a 写真情報: false (with its finding) when it is empty, else
    // the next ordinal and its record.
    bool startPhoto(const xml::Node& info, Photo& p);
    // シリアル番号, 写真ファイル名, 写真ファイル日本語名 (which 0 to 2) of
    // 写真ファイル情報: stored, and judged with contents on.
    void photoFileItem(Photo& p, int which, const QString& text);
    // 参考図ファイル名, 参考図ファイル日本語名 (which 0, 1) of a 付加情報.
    void drawingNameItem(Photo& p, CPicInfo2Dra& dra, int which, const QString& text);
    // 撮影年月日: its shape and, with its switch and a whole period, the period.
    // firstEdition: the shape yyyymmdd, else yyyy-mm-dd.
    void shootDate(Photo& p, const QString& text, int subTag, bool firstEdition = false);

    // One child of 基礎情報: the value it must have (null: any) and the text
    // after the value in that finding, its value class, whether it must be
    // there, whether an empty value is reported and its ErrTagID.
    struct KisoRule {
        const char16_t* expected;
        const char16_t* wrongText;
        int charType, maxBytes;
        bool required;
        bool emptyReported = false;
        int tag = kKisoTag;
    };
    void Check_XMLDocKiso(const xml::Node& kiso, const QStringList& names, std::span<const KisoRule> rules);
    // The end of a photo: its files into the pass (unless the edition adds
    // them itself), the record out of the list when nothing is to be shown,
    // the media count, the status line.
    void finishPhoto(Photo& p, bool addFiles = true);

    CheckSwitches sw_;
    QStringList bunruiValues_, kubunValues_;


    bool contents_ = false;
    // What a run builds of one photo file, kept and dropped as one.
    struct FileState {
        std::shared_ptr<CPicInfo2s> records; // for the result window
        int photoOrdinal = 0;                // of the 写真情報 at hand
        int needMediaCount = 0;
        QSet<QString> serials;               // シリアル番号 seen
        check::CFiles files;                 // the pictures' pass
        ParkedPhotoRecords parked;           // clean records, packed
    };
    FileState file_;

private:
    void addParseFinding(const xml::RootChildReader& children);
    // The findings from firstFinding on go, and the file's state becomes
    // what the run had before it read the file.
    void dropSince(int firstFinding, FileState before);
    // False, with its finding, when the file declares a DTD of no known edition.
    bool acceptDeclaration();
    bool checkFiles();
    // The findings of a picture as a probe loaded it through the picture's
    // one open (loaded: its answer).
    void judgeImage(const IImageProbe& image, const PictureRead& read, const check::CFile& entry);
    void checkFileDate(bool hasStatus, qint64 modifiedMs, const check::CFile& entry, bool spaced);
    QString fileText(const check::CFile& entry, bool spaced, const QString& tail) const;
    IImageProbe* probe();
    void showPending();
    // The parked records the findings from firstFinding on name, back into
    // the list.
    void restoreReported(int firstFinding);

    bool xmlFileOnly_ = false;
    ImageHeaderReader ownProbe_;
    ProgressPace displayPace_{ProgressPace::kDisplayMs};
    QString pendingLine2_;       // null: nothing new to show
    float pendingProgress_ = -1; // below 0: nothing new
};

} // namespace ob::verify
