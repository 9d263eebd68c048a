// Our own exports imported into a new project and exported again: the same
// management files and the same copied files.
#include "ImportTestSupport.h"

#include "DataCheck.h"
#include "FileListLog.h"
#include "WizardProject.h"
#include "mdlRegistrationCheck.h"
#include "check/testing/GoldenFindings.h"
#include "xml/XmlReader.h"

#include <functional>

using namespace ob;
using namespace ob::test;

namespace {

// The lines of one text missing from the other, "-" and "+" marked, in
// order; empty when both are equal.
QString Difference(const QStringList& a, const QStringList& b)
{
    if (a == b)
        return {};
    QStringList out;
    for (const QString& line : a)
        if (!b.contains(line))
            out << QStringLiteral("- ") + line;
    for (const QString& line : b)
        if (!a.contains(line))
            out << QStringLiteral("+ ") + line;
    return out.isEmpty() ? QStringLiteral("(same lines in another order)") : out.join(QLatin1Char('\n'));
}

class ImportRoundTrip : public ImportTest {
protected:
    // The address part of a deliverable's INDEX_C.XML, its lines as written
    // (CR LF).
    static QString AddressLines(const QString& deliverable)
    {
        QString written;
        for (const QString& line : Cp932::decode(Read(deliverable + QStringLiteral("/INDEX_C.XML"))).split(QLatin1Char('\n'))) {
            const QString tag = line.trimmed();
            if (tag.startsWith(QStringLiteral("<住所")) || tag.startsWith(QStringLiteral("</住所")))
                written += line + QLatin1Char('\n');
        }
        return written;
    }

    // Every management file of a deliverable, by its path.
    static QMap<QString, QByteArray> ManagementFiles(const QString& deliverable)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(deliverable, {QStringLiteral("*.XML")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(path.mid(deliverable.size() + 1), Read(path));
        }
        return out;
    }

    // The copied documents of a project as its last export listed them:
    // deliverable path → the bytes of the project's file; the photos and
    // drawings only withPhotos.
    static QMap<QString, QByteArray> ListedFiles(const QString& project, const QString& deliverable, bool withPhotos)
    {
        QMap<QString, QByteArray> out;
        std::vector<FileListEntry> entries;
        EXPECT_TRUE(ReadFileListLog(project + QStringLiteral("/xmlFileList.log"), entries));
        for (const FileListEntry& entry : entries) {
            if (entry.SrcFileName.isEmpty() || (entry.Category == 5 && !withPhotos))
                continue;
            out.insert(entry.FileName.mid(deliverable.size()), Read(entry.SrcFileName));
        }
        return out;
    }

    // Exports the project, imports the deliverable (after edit, when given,
    // has rewritten it) and exports again: every management file the same as
    // the first export wrote it, except the differences expected of a file
    // (Difference's text).
    void RoundTrip(WizardProject& p, const QString& indexName, const QMap<QString, QString>& expected = {},
                   const std::function<void(const QString&)>& edit = {})
    {
        const QString first = root.path() + QStringLiteral("/first");
        const QString imported = root.path() + QStringLiteral("/imported");
        const QString second = root.path() + QStringLiteral("/second");
        ASSERT_EQ(ExportProject(p.folder, first), QString());
        const auto before = ManagementFiles(first);
        if (edit)
            edit(first);
        auto x = Driver(first, imported, indexName);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        ASSERT_EQ(ExportProject(imported, second), QString());

        const auto after = ManagementFiles(second);
        EXPECT_EQ(before.keys(), after.keys());
        // The lists of FillMore reached the deliverable, so the comparison covers them.
        QString all;
        for (const QByteArray& bytes : before)
            all += Cp932::decode(bytes);
        for (const char* text : {"予備1", "予備2", "区画線工", "打合せ予備", "第二回", "計画予備", "図面予備", "請負's"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
        EXPECT_EQ(all.contains(QStringLiteral("設備予備")), before.contains(QStringLiteral("FACILITY/FACILITY.XML")));
        for (auto it = before.begin(); it != before.end(); ++it) {
            QStringList a = Cp932::decode(it.value()).split(QStringLiteral("\r\n"));
            QStringList b = Cp932::decode(after.value(it.key())).split(QStringLiteral("\r\n"));
            // The photo folder is named once photos are imported too.
            const auto photoFolder = [](const QString& line) { return line.contains(QStringLiteral("<写真フォルダ名>")); };
            a.removeIf(photoFolder);
            b.removeIf(photoFolder);
            EXPECT_EQ(Difference(a, b), expected.value(it.key())) << it.key().toStdString();
        }
        const bool withPhotos = before.contains(QStringLiteral("PHOTO/PHOTO.XML"));
        const auto filesBefore = ListedFiles(p.folder, first, withPhotos);
        const auto filesAfter = ListedFiles(imported, second, withPhotos);
        EXPECT_EQ(filesBefore.keys(), filesAfter.keys());
        for (auto it = filesBefore.begin(); it != filesBefore.end(); ++it)
            EXPECT_EQ(it.value(), filesAfter.value(it.key())) << it.key().toStdString();
        EXPECT_FALSE(filesBefore.isEmpty());
    }
};

// The older edition's photo file at path rewritten in the first edition: the
// construction groups and every photo flattened into their items, numbered
// where the first edition numbers them (工種区分予備1, 参考図1, 参考図1-MIME,
// 写真情報予備1). The first edition has no Japanese file names and no drawing
// titles, and only the first drawing's reserve text.
void RewriteAsFirstPhotoEdition(const QString& path)
{
    const xml::ParseResult parsed = xml::LoadXmlFile(path);
    ASSERT_TRUE(parsed.ok()) << parsed.reason.toStdString();
    const auto item = [](const QString& name, const QString& text) {
        return QStringLiteral("<%1>%2</%1>").arg(name, text.toHtmlEscaped());
    };
    QString body = QStringLiteral("<基礎情報><DTDバージョン>01</DTDバージョン></基礎情報>");
    const xml::Node* root = parsed.document->documentElement();
    for (const xml::Node* group : root->childElements(QStringLiteral("工事情報"))) {
        body += QStringLiteral("<工事情報>");
        for (const xml::Node* child : group->childElements()) {
            if (child->childElements().empty()) {
                body += item(child->nodeName(), child->text());
                continue;
            }
            for (const xml::Node* c : child->childElements())
                body += item(c->nodeName() == QStringLiteral("河川-路線名等") ? QStringLiteral("河川路線名等") : c->nodeName(),
                             c->text());
        }
        body += QStringLiteral("</工事情報>");
    }
    for (const xml::Node* photo : root->childElements(QStringLiteral("写真情報"))) {
        QString items, mimes;
        int drawings = 0, folderNotes = 0, photoNotes = 0;
        for (const xml::Node* group : photo->childElements()) {
            if (group->childElements().empty()) { // 状況説明予備
                items += item(group->nodeName(), group->text());
                continue;
            }
            const bool drawing = group->nodeName() == QStringLiteral("付加情報");
            if (drawing)
                ++drawings;
            for (const xml::Node* c : group->childElements()) {
                const QString name = c->nodeName();
                if (name == QStringLiteral("写真ファイル日本語名") || name == QStringLiteral("参考図ファイル日本語名")
                    || name == QStringLiteral("参考図タイトル") || (name == QStringLiteral("付加情報予備") && drawings > 1))
                    continue;
                if (name == QStringLiteral("写真MIME"))
                    mimes += item(name, c->text());
                else if (name == QStringLiteral("参考図MIME"))
                    mimes += item(QStringLiteral("参考図%1-MIME").arg(drawings), c->text());
                else if (name == QStringLiteral("参考図ファイル名"))
                    items += item(QStringLiteral("参考図%1").arg(drawings), c->text());
                else if (name == QStringLiteral("工種区分予備"))
                    items += item(QStringLiteral("工種区分予備%1").arg(++folderNotes), c->text());
                else if (name == QStringLiteral("写真情報予備"))
                    items += item(QStringLiteral("写真情報予備%1").arg(++photoNotes), c->text());
                else
                    items += item(name, c->text());
            }
        }
        body += QStringLiteral("<写真情報>") + items + mimes + QStringLiteral("</写真情報>");
    }
    // The reserve text keeps its CR LF as references: a parser reads a
    // literal one as LF.
    body.replace(QStringLiteral("\r"), QStringLiteral("&#13;"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(Cp932::encode(Xml(QStringLiteral("photodata"), QStringLiteral("01"), body)));
}

// Every item of a photo and its drawing that one of the photo editions
// writes, and a second photo with two drawings in a sub-folder.
void FillPhotos(WizardProject& p)
{
    p.Photo(QStringLiteral("UPDATE tPicInfo SET PicFileNameJP = '現場.JPG', PicFileTitle = '舗装状況', Place = 'No.10', "
                           "ShootDate = '20240615', ManagedVal = '50mm', ContractorNote = '請負者の説明', StateNote = '状況', "
                           "PicFileNote = '写真予備', KeyFlags = '1' WHERE PicInfoID = 1"));
    p.Photo(QStringLiteral("UPDATE tPicInfoDra SET DraFileTitle = '位置図', DraFileNameJP = '位置.JPG' WHERE ID = 1"));
    p.Photo(QStringLiteral("INSERT INTO tPicInfoDraNote (ID, PicInfoID, draviewno, ViewNo, Note) VALUES "
                           "(1, 1, 1, 1, '参考図予備1'), (2, 1, 1, 2, '参考図予備2')"));
    for (const char* table : {"tPicInfoFolderNote", "tPicInfoShootNote", "tPicInfoManageNote", "tPicInfoNote"})
        p.Photo(QStringLiteral("INSERT INTO %1 (ID, PicInfoID, ViewNo, Note) VALUES (1, 1, 1, '%1予備')")
                    .arg(QLatin1String(table)));
    p.Photo(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (2, 1, '施工状況', 2, 1)"));
    p.Photo(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1, Folder2, "
                           "PicFileTitle) VALUES (2, 2, 'P0000002.JPG', 2, 0, '工事写真', '施工状況', '二枚目')"));
    p.Photo(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName, DraFileTitle, ViewNo) VALUES "
                           "(2, 2, 'D0000002.JPG', '平面図', 1), (3, 2, 'D0000003.PNG', '断面図', 2)"));
    p.AddFile(QStringLiteral("PHOTO/PIC/P0000002.JPG"), 2048);
    p.AddFile(QStringLiteral("PHOTO/DRA/D0000002.JPG"), 2);
    p.AddFile(QStringLiteral("PHOTO/DRA/D0000003.PNG"), 3);
}

// Lists and notes of every category beyond the one record each of
// FillEverything: reserve lines, notes, work types, addresses, routes, links.
void FillMore(WizardProject& p)
{
    p.Index(QStringLiteral("UPDATE tKOJI SET KojiNaiyo = '舗装', CompName = '請負''s', OrderName1 = '国'"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_RESERVE (id, Reserve, vno) VALUES (1, '予備1', 1), (2, '予備2', 2)"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_KOSYU (id, Kosyu, Koho, vno) VALUES (1, '舗装工', '切削', 1), (2, '区画線工', '', 2)"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '東京都千代田区', 1)"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '国道1号', '1', 1), (2, '県道2号', '', 1)"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_ROSENINFO_KASENCODE (KasenCodeID, RosenID, KasenCode, vno) VALUES (1, 2, '8603', 1)"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_ROSENINFO_SOKUTEN (PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno)"
                           " VALUES (1, 1, '10', '0', '20', '5', 1)"));
    p.Index(QStringLiteral("UPDATE tKOJI SET PlacePSn = '10', PlacePSm = '0', PlacePEn = '20', PlacePEm = '5'"));
    p.Index(QStringLiteral("UPDATE tMEET SET compnote = '説明', ordernote = '指示' WHERE meetid = 1"));
    p.Index(QStringLiteral("INSERT INTO tMEET_RESERVE (id, meetid, Reserve, vno) VALUES (1, 1, '打合せ予備', 1)"));
    p.Index(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, issuedate, vno) VALUES (2, '2', '第二回', '20240601', 2)"));
    p.Index(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (2, 2, 'm2.doc', 2)"));
    p.AddFile(QStringLiteral("MEET/ORG/m2.doc"), 7);
    p.Index(QStringLiteral("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, FileName, vno)"
                           " VALUES (1, 1, 1, 1, 'a.p21', 1), (2, 1, 2, 1, 'a.p21', 2)"));
    p.Index(QStringLiteral("UPDATE tMEET SET DrawLinkID = meetid, PhotoLinkID = meetid"));
    p.Index(QStringLiteral("INSERT INTO tPLAN_RESERVE (id, planid, Reserve, vno) VALUES (1, 1, '計画予備', 1)"));
    p.Index(QStringLiteral("UPDATE tPLAN SET compnote = '計画説明' WHERE planid = 1"));
    p.Index(QStringLiteral("INSERT INTO tDRAWING_S_RESERVE (id, zumenid, Reserve, vno) VALUES (1, 1, '図面予備', 1)"));
    p.Index(QStringLiteral("UPDATE tDRAWING_S SET compnote = '図面説明', maker = '作成者'"));
    p.Index(QStringLiteral("INSERT INTO tOTHRS_RESERVE (id, othrsid, Reserve, vno) VALUES (1, 1, 'その他予備', 1)"));
    p.Index(QStringLiteral("INSERT INTO tOTHRS_ORGFILES_RESERVE (id, LinkID, Reserve, vno) VALUES (1, 1, 'ファイル予備', 1)"));
    p.Index(QStringLiteral("INSERT INTO tFACILITY_RESERVE (id, facilityid, Reserve, vno) VALUES (1, 1, '設備予備', 1)"));
    p.Index(QStringLiteral("UPDATE tFACILITY SET ordernote = '設備指示' WHERE facilityid = 1"));
    FillPhotos(p);
}

} // namespace

TEST_F(ImportRoundTrip, NewerEditionWithFacility)
{
    WizardProject p(7, 5, 6);
    p.FillEverything();
    FillMore(p);
    RoundTrip(p, QStringLiteral("INDEX_EC.XML"));
    // So was every photo item the newer edition writes.
    const QString photos = Cp932::decode(Read(root.path() + QStringLiteral("/first/PHOTO/PHOTO.XML")));
    for (const QString& text : {QStringLiteral("DTD_version=\"03\""), QStringLiteral("<代表写真>1</代表写真>"),
                                QStringLiteral("<付加情報予備>参考図予備2</付加情報予備>"), QStringLiteral("現場.JPG"),
                                QStringLiteral("<写真区分>施工状況</写真区分>"),
                                QStringLiteral("D0000003.PNG")})
        EXPECT_TRUE(photos.contains(text)) << text.toStdString();
    // The routes of the newer edition were part of the comparison.
    const QString index = Cp932::decode(Read(root.path() + QStringLiteral("/first/INDEX_EC.XML")));
    EXPECT_TRUE(index.contains(QStringLiteral("県道2号")));
    EXPECT_TRUE(index.contains(QStringLiteral("<対象河川コード>8603</対象河川コード>")));
    // So were the meeting record's links to an order and a completion drawing.
    EXPECT_EQ(Cp932::decode(Read(root.path() + QStringLiteral("/first/MEET/MEET.XML"))).count(QStringLiteral("<図面ファイル名>")), 2);
}

TEST_F(ImportRoundTrip, OlderEdition)
{
    WizardProject p(1, 2, 2);
    p.FillEverything();
    FillMore(p);
    // The older edition's reader reads the Japanese file name of a photo but
    // does not store it.
    RoundTrip(p, QStringLiteral("INDEX_C.XML"),
              {{QStringLiteral("PHOTO/PHOTO.XML"), QStringLiteral("-    <写真ファイル日本語名>現場.JPG</写真ファイル日本語名>")}});
    // The photo file and the photos' files came through.
    const QString first = root.path() + QStringLiteral("/first");
    ASSERT_TRUE(ManagementFiles(first).contains(QStringLiteral("PHOTO/PHOTO.XML")));
    EXPECT_TRUE(ListedFiles(root.path() + QStringLiteral("/imported"), root.path() + QStringLiteral("/second"), true)
                    .contains(QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
}

TEST_F(ImportRoundTrip, FirstPhotoEdition)
{
    // Our export writes no first-edition photo file: the older edition's,
    // rewritten, is imported and exported again in the older edition.
    WizardProject p(1, 2, 2);
    p.FillEverything();
    FillMore(p);
    // What the first edition has no element for is lost: the Japanese file
    // names and the drawing titles, which the older edition writes empty.
    const QString lost = QStringList{
        QStringLiteral("-    <写真ファイル日本語名>現場.JPG</写真ファイル日本語名>"),
        QStringLiteral("-    <参考図ファイル日本語名>位置.JPG</参考図ファイル日本語名>"),
        QStringLiteral("-    <参考図タイトル>位置図</参考図タイトル>"),
        QStringLiteral("-    <参考図タイトル>平面図</参考図タイトル>"),
        QStringLiteral("-    <参考図タイトル>断面図</参考図タイトル>"),
        QStringLiteral("+    <参考図タイトル></参考図タイトル>"),
        QStringLiteral("+    <参考図タイトル></参考図タイトル>"),
        QStringLiteral("+    <参考図タイトル></参考図タイトル>"),
    }.join(QLatin1Char('\n'));
    RoundTrip(p, QStringLiteral("INDEX_C.XML"), {{QStringLiteral("PHOTO/PHOTO.XML"), lost}},
              [](const QString& deliverable) { RewriteAsFirstPhotoEdition(deliverable + QStringLiteral("/PHOTO/PHOTO.XML")); });
}

// A deliverable without drawing files, in each index edition: the drawing
// codes follow the index file's edition, and the project exports again with
// the same management files.
TEST_F(ImportRoundTrip, WithoutDrawingFiles)
{
    const struct {
        const char* name;
        int indexC, photo, drawing;
    } cases[] = {
        {"newer edition", 6, 5, 5},
        {"older edition", 1, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = root.path() + QLatin1Char('/') + QLatin1String(c.name);
        WizardProject p(c.indexC, c.photo, c.drawing);
        p.FillEverything();
        p.Index(QStringLiteral("DELETE FROM tDRAWING_S"));
        p.Index(QStringLiteral("DELETE FROM tDRAWING_F"));
        p.Index(QStringLiteral("DELETE FROM tMEET_REFERRER_DRAW"));
        QFile::remove(p.folder + QStringLiteral("/DRAWINGS/a.p21"));
        QFile::remove(p.folder + QStringLiteral("/DRAWINGF/a.p21"));
        const QString first = base + QStringLiteral("/first");
        ASSERT_EQ(ExportProject(p.folder, first), QString());
        for (const char* file : {"/DRAWINGS/DRAWINGS.XML", "/DRAWINGF/DRAWINGF.XML"})
            QFile::remove(first + QLatin1String(file));
        const auto before = ManagementFiles(first);
        ASSERT_FALSE(before.contains(QStringLiteral("DRAWINGS/DRAWINGS.XML")));
        ASSERT_TRUE(before.contains(QStringLiteral("PHOTO/PHOTO.XML")));

        question->answers.clear();
        for (int i = 0; i < 4; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        const QString imported = base + QStringLiteral("/imported");
        auto x = Driver(first, imported);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        EXPECT_EQ(x->Guideline().DrawingS, c.drawing) << Report(*x).toStdString();
        EXPECT_EQ(x->Guideline().DrawingF, c.drawing);

        const QString second = base + QStringLiteral("/second");
        ASSERT_EQ(ExportProject(imported, second), QString());
        const auto after = ManagementFiles(second);
        QStringList changed;
        for (auto it = before.begin(); it != before.end(); ++it) {
            QStringList a = Cp932::decode(it.value()).split(QStringLiteral("\r\n"));
            QStringList b = Cp932::decode(after.value(it.key())).split(QStringLiteral("\r\n"));
            const auto photoFolder = [](const QString& line) { return line.contains(QStringLiteral("<写真フォルダ名>")); };
            a.removeIf(photoFolder);
            b.removeIf(photoFolder);
            if (a != b)
                changed << it.key() + QLatin1Char('\n') + Difference(a, b);
        }
        EXPECT_EQ(changed, QStringList());
    }
}

// A code or a name of only blanks is none alike in the export's check (which
// asks about the row), in the file (written empty; a row of blanks only is
// left out) and after the import, in each index edition.
TEST_F(ImportRoundTrip, BlankAddressTextsAreNoneAlikeInTheCheckTheFileAndTheImport)
{
    const struct {
        const char* name;
        int indexC, photo, drawing;
        const char* written;
    } cases[] = {
        {"newer edition", 6, 5, 5,
         "  <住所情報>\n"
         "   <住所コード></住所コード>\n"
         "   <住所>静岡県浜松市中区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>22131</住所コード>\n"
         "   <住所></住所>\n"
         "  </住所情報>\n"},
        {"older edition", 1, 2, 2,
         "  <住所コード></住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>22131</住所コード>\n"
         "  <住所>静岡県浜松市中区</住所>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所></住所>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = root.path() + QLatin1Char('/') + QLatin1String(c.name);
        WizardProject p(c.indexC, c.photo, c.drawing);
        p.FillEverything();
        p.Index(QStringLiteral("DELETE FROM tKOJI_ADDR"));
        p.Index(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '  ', '静岡県浜松市中区', 1), "
                               "(2, '13101', '東京都千代田区', 2), (3, '22131', '　', 3), (4, ' ', '　 ', 4)"));
        ScriptedExportDialogs check;
        check.confirmAnswers = {1, 1};
        IncludeChoice index{};
        index[kIncludeIndex] = true;
        EXPECT_TRUE(CheckRegistrations(p.IndexPath(), index, check));
        EXPECT_EQ(check.confirmsShown, (std::vector<QString>{QStringLiteral("工事情報の住所情報に住所コードの登録されてないデータがあります。"),
                                                             QStringLiteral("工事情報の住所情報に住所の登録されてないデータがあります。")}));

        const QString first = base + QStringLiteral("/first");
        ASSERT_EQ(ExportProject(p.folder, first), QString());
        EXPECT_EQ(AddressLines(first).toStdString(), QString::fromUtf8(c.written).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString());

        const QString imported = base + QStringLiteral("/imported");
        auto x = Driver(first, imported);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        EXPECT_EQ(Rows(imported + QStringLiteral("/index.dt"), QStringLiteral("SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno")),
                  QStringList({QStringLiteral("|静岡県浜松市中区"), QStringLiteral("13101|東京都千代田区"), QStringLiteral("22131|")}));
    }
}

// Address rows whole, with a code and no name (a former ward), with a name
// and no code, and empty: every name stays with its row's code in the file
// and after the import, in each index edition; the empty row is not written.
TEST_F(ImportRoundTrip, AddressRowsKeepTheirPlaces)
{
    const struct {
        const char* name;
        int indexC, photo, drawing;
        const char* written;
    } cases[] = {
        {"newer edition", 6, 5, 5,
         "  <住所情報>\n"
         "   <住所コード></住所コード>\n"
         "   <住所>静岡県浜松市中区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>22131</住所コード>\n"
         "   <住所></住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>22138</住所コード>\n"
         "   <住所>静岡県浜松市中央区</住所>\n"
         "  </住所情報>\n"},
        {"older edition", 1, 2, 2,
         "  <住所コード></住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>22131</住所コード>\n"
         "  <住所コード>22138</住所コード>\n"
         "  <住所>静岡県浜松市中区</住所>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所></住所>\n"
         "  <住所>静岡県浜松市中央区</住所>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = root.path() + QLatin1Char('/') + QLatin1String(c.name);
        WizardProject p(c.indexC, c.photo, c.drawing);
        p.FillEverything();
        p.Index(QStringLiteral("DELETE FROM tKOJI_ADDR"));
        p.Index(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '', '静岡県浜松市中区', 1), "
                               "(2, '13101', '東京都千代田区', 2), (3, '22131', '', 3), (4, '', '', 4), "
                               "(5, '22138', '静岡県浜松市中央区', 5)"));
        const QString first = base + QStringLiteral("/first");
        ASSERT_EQ(ExportProject(p.folder, first), QString());
        EXPECT_EQ(AddressLines(first).toStdString(), QString::fromUtf8(c.written).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString());

        const QString imported = base + QStringLiteral("/imported");
        auto x = Driver(first, imported);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        EXPECT_EQ(Rows(imported + QStringLiteral("/index.dt"), QStringLiteral("SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno")),
                  QStringList({QStringLiteral("|静岡県浜松市中区"), QStringLiteral("13101|東京都千代田区"),
                               QStringLiteral("22131|"), QStringLiteral("22138|静岡県浜松市中央区")}));
    }
}

// Every address row holds its own code; the construction editor shows a
// run's code once. A run stays under its code: asked about by nobody, one
// 住所情報 with every name in the newer edition and the code repeated for
// each name in the older one's flat lists, found by nothing in the data
// check, read back with each row's own code, and written again byte for
// byte. A name the user leaves without a code (the editor's actions around a
// run) is asked about, written without one and found, never put under the
// code above it. A project saved before this version kept a run's further
// names with an empty code cell (no record saying otherwise): those read as
// the run the editor showed.
TEST_F(ImportRoundTrip, ARunOfNamesUnderOneCodeStaysUnderIt)
{
    const struct {
        const char* name;
        bool savedBefore; // rows of the shape saved before this version
        const char* rows; // tKOJI_ADDR (id, AddrCode, Addr, vno)
        const char* newer;
        const char* older;
        std::vector<const char*> asked;
        std::vector<const char*> foundNewer, foundOlder; // the data check's findings of addresses
        QStringList imported;
    } cases[] = {
        {"a run of two names", true, "(1, '13101', '東京都千代田区', 1), (2, '', '東京都千代田区丸の内', 2)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "   <住所>東京都千代田区丸の内</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都千代田区丸の内</住所>\n",
         {}, {}, {},
         {"13101|東京都千代田区", "13101|東京都千代田区丸の内"}},
        {"a run of three names, then a code of its own", true,
         "(1, '22131', '静岡県浜松市中区', 1), (2, '', '静岡県浜松市東区', 2), (3, '  ', '静岡県浜松市西区', 3), "
         "(4, '22138', '静岡県浜松市中央区', 4)",
         "  <住所情報>\n"
         "   <住所コード>22131</住所コード>\n"
         "   <住所>静岡県浜松市中区</住所>\n"
         "   <住所>静岡県浜松市東区</住所>\n"
         "   <住所>静岡県浜松市西区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>22138</住所コード>\n"
         "   <住所>静岡県浜松市中央区</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>22131</住所コード>\n"
         "  <住所コード>22131</住所コード>\n"
         "  <住所コード>22131</住所コード>\n"
         "  <住所コード>22138</住所コード>\n"
         "  <住所>静岡県浜松市中区</住所>\n"
         "  <住所>静岡県浜松市東区</住所>\n"
         "  <住所>静岡県浜松市西区</住所>\n"
         "  <住所>静岡県浜松市中央区</住所>\n",
         {}, {}, {},
         {"22131|静岡県浜松市中区", "22131|静岡県浜松市東区", "22131|静岡県浜松市西区", "22138|静岡県浜松市中央区"}},
        {"a run after a code without a name", true,
         "(1, '13101', '', 1), (2, '13102', '', 2), (3, '', '東京都中央区', 3), (4, '', '東京都中央区銀座', 4)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所></住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13102</住所コード>\n"
         "   <住所>東京都中央区</住所>\n"
         "   <住所>東京都中央区銀座</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所></住所>\n"
         "  <住所>東京都中央区</住所>\n"
         "  <住所>東京都中央区銀座</住所>\n",
         {"工事情報の住所情報に住所の登録されてないデータがあります。"},
         {"11\t19\t26\t0\t99\t住所を記入して下さい。"}, {"11\t10\t29\t0\t99\t住所を記入して下さい。"},
         {"13101|", "13102|東京都中央区", "13102|東京都中央区銀座"}},
        {"a name before any code", true, "(1, '', '静岡県浜松市', 1), (2, '13101', '東京都千代田区', 2), (3, '', '東京都千代田区丸の内', 3)",
         "  <住所情報>\n"
         "   <住所コード></住所コード>\n"
         "   <住所>静岡県浜松市</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "   <住所>東京都千代田区丸の内</住所>\n"
         "  </住所情報>\n",
         "  <住所コード></住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所>静岡県浜松市</住所>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都千代田区丸の内</住所>\n",
         {"工事情報の住所情報に住所コードの登録されてないデータがあります。"},
         {"11\t18\t25\t0\t99\t住所コードを記入して下さい。"}, {"11\t9\t28\t0\t99\t住所コードを記入して下さい。"},
         {"|静岡県浜松市", "13101|東京都千代田区", "13101|東京都千代田区丸の内"}},
        // Rows as this version saves them, each with its own code.
        {"a run of two names, each row with the code", false, "(1, '13101', '東京都千代田区', 1), (2, '13101', '東京都千代田区丸の内', 2)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "   <住所>東京都千代田区丸の内</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都千代田区丸の内</住所>\n",
         {}, {}, {},
         {"13101|東京都千代田区", "13101|東京都千代田区丸の内"}},
        // A code listed without a name (a jurisdiction's further code), then
        // the same code with one: a run whose first row has no name.
        {"a code without a name, then the same code with one", false,
         "(1, '13101', '', 1), (2, '13101', '東京都千代田区', 2)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n",
         {}, {}, {},
         {"13101|東京都千代田区"}},
        // 13101, 13102, 13102 picked, row 3 typed over, row 2 removed with 削除.
        {"the run's head removed", false, "(1, '13101', '東京都千代田区', 1), (2, '13102', '東京都中央区銀座', 2)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13102</住所コード>\n"
         "   <住所>東京都中央区銀座</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都中央区銀座</住所>\n",
         {}, {}, {},
         {"13101|東京都千代田区", "13102|東京都中央区銀座"}},
        // 13101, 13102, 13102 picked, Delete on row 2's code.
        {"the run head's code emptied", false,
         "(1, '13101', '東京都千代田区', 1), (2, '', '東京都中央区', 2), (3, '13102', '東京都中央区', 3)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード></住所コード>\n"
         "   <住所>東京都中央区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13102</住所コード>\n"
         "   <住所>東京都中央区</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード></住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都中央区</住所>\n"
         "  <住所>東京都中央区</住所>\n",
         {"工事情報の住所情報に住所コードの登録されてないデータがあります。"}, {"11\t18\t25\t0\t99\t住所コードを記入して下さい。"}, {"11\t9\t28\t0\t99\t住所コードを記入して下さい。"},
         {"13101|東京都千代田区", "|東京都中央区", "13102|東京都中央区"}},
        // 13101 picked three times, row 3 typed over, Delete on row 2's
        // name, then 13102 picked: it fills row 2, and row 3 keeps 13101.
        {"an address into a run's row whose name was emptied", false,
         "(1, '13101', '東京都千代田区', 1), (2, '13102', '東京都中央区', 2), (3, '13101', '東京都千代田区丸の内', 3)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13102</住所コード>\n"
         "   <住所>東京都中央区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区丸の内</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所コード>13101</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都中央区</住所>\n"
         "  <住所>東京都千代田区丸の内</住所>\n",
         {}, {}, {},
         {"13101|東京都千代田区", "13102|東京都中央区", "13101|東京都千代田区丸の内"}},
        // 13101 to 13104 picked, Delete on 中央区's name and on 港区's code.
        {"a name and the next code emptied", false,
         "(1, '13101', '東京都千代田区', 1), (2, '13102', '', 2), (3, '', '東京都港区', 3), (4, '13104', '東京都新宿区', 4)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13102</住所コード>\n"
         "   <住所></住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード></住所コード>\n"
         "   <住所>東京都港区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13104</住所コード>\n"
         "   <住所>東京都新宿区</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所コード></住所コード>\n"
         "  <住所コード>13104</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所></住所>\n"
         "  <住所>東京都港区</住所>\n"
         "  <住所>東京都新宿区</住所>\n",
         {"工事情報の住所情報に住所の登録されてないデータがあります。",
          "工事情報の住所情報に住所コードの登録されてないデータがあります。"},
         {"11\t19\t26\t0\t99\t住所を記入して下さい。", "11\t18\t25\t0\t99\t住所コードを記入して下さい。"},
         {"11\t9\t28\t0\t99\t住所コードを記入して下さい。", "11\t10\t29\t0\t99\t住所を記入して下さい。"},
         {"13101|東京都千代田区", "13102|", "|東京都港区", "13104|東京都新宿区"}},
        // A CORINS place with a name and no code, taken below a coded row.
        {"a place without a code under a coded row", false,
         "(1, '13101', '東京都千代田区', 1), (2, '', '静岡県浜松市中央区', 2)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード></住所コード>\n"
         "   <住所>静岡県浜松市中央区</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード></住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>静岡県浜松市中央区</住所>\n",
         {"工事情報の住所情報に住所コードの登録されてないデータがあります。"}, {"11\t18\t25\t0\t99\t住所コードを記入して下さい。"}, {"11\t9\t28\t0\t99\t住所コードを記入して下さい。"},
         {"13101|東京都千代田区", "|静岡県浜松市中央区"}},
        // 13101, 13102, 13102 picked, then row 2 edited to 13103 (編集) or
        // its code typed over: row 3 stays under 13102.
        {"the run's head edited or its code typed over", false,
         "(1, '13101', '東京都千代田区', 1), (2, '13103', '東京都中央区', 2), (3, '13102', '東京都中央区', 3)",
         "  <住所情報>\n"
         "   <住所コード>13101</住所コード>\n"
         "   <住所>東京都千代田区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13103</住所コード>\n"
         "   <住所>東京都中央区</住所>\n"
         "  </住所情報>\n"
         "  <住所情報>\n"
         "   <住所コード>13102</住所コード>\n"
         "   <住所>東京都中央区</住所>\n"
         "  </住所情報>\n",
         "  <住所コード>13101</住所コード>\n"
         "  <住所コード>13103</住所コード>\n"
         "  <住所コード>13102</住所コード>\n"
         "  <住所>東京都千代田区</住所>\n"
         "  <住所>東京都中央区</住所>\n"
         "  <住所>東京都中央区</住所>\n",
         {}, {}, {},
         {"13101|東京都千代田区", "13103|東京都中央区", "13102|東京都中央区"}},
    };
    const struct {
        const char* name;
        int indexC, photo, drawing;
        bool newer;
    } editions[] = {{"newer edition", 6, 5, 5, true}, {"older edition", 1, 2, 2, false}};
    for (const auto& c : cases) {
        for (const auto& e : editions) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.name);
            const QString base = root.path() + QLatin1Char('/') + QString::fromUtf8(c.name) + QLatin1Char('/') + QLatin1String(e.name);
            WizardProject p(e.indexC, e.photo, e.drawing);
            p.FillEverything();
            p.Index(QStringLiteral("DELETE FROM tKOJI_ADDR"));
            p.Index(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES ") + QString::fromUtf8(c.rows));
            if (!c.savedBefore)
                p.Index(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) "
                                       "VALUES (4, 4, x'0100000000000000', '住所コード設定')"));

            ScriptedExportDialogs check;
            check.confirmAnswers.assign(4, 1);
            IncludeChoice index{};
            index[kIncludeIndex] = true;
            EXPECT_TRUE(CheckRegistrations(p.IndexPath(), index, check));
            std::vector<QString> asked;
            for (const char* text : c.asked)
                asked.push_back(QString::fromUtf8(text));
            EXPECT_EQ(check.confirmsShown, asked);

            const QString first = base + QStringLiteral("/first");
            ASSERT_EQ(ExportProject(p.folder, first), QString());
            EXPECT_EQ(AddressLines(first).toStdString(),
                      QString::fromUtf8(e.newer ? c.newer : c.older).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString());

            // The data check of the index file, under the guideline's settings.
            DataCheck dataCheck;
            dataCheck.SetStandardTypeIndexC(e.indexC);
            dataCheck.Start(first, {}, {}, 1);
            ASSERT_NE(dataCheck.Driver(), nullptr);
            QStringList found;
            for (const char* text : e.newer ? c.foundNewer : c.foundOlder)
                found << QString::fromUtf8(text);
            EXPECT_EQ(golden::FindingLines(*dataCheck.Driver()->ErrorLogs()).filter(QStringLiteral("住所")), found) << golden::FindingLines(*dataCheck.Driver()->ErrorLogs()).join(QLatin1Char(10)).toStdString();

            const QString imported = base + QStringLiteral("/imported");
            auto x = Driver(first, imported);
            ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
            EXPECT_EQ(Rows(imported + QStringLiteral("/index.dt"), QStringLiteral("SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno")),
                      c.imported);

            // Written again as the first export wrote it.
            const QString second = base + QStringLiteral("/second");
            ASSERT_EQ(ExportProject(imported, second), QString());
            QStringList a = Cp932::decode(Read(first + QStringLiteral("/INDEX_C.XML"))).split(QStringLiteral("\r\n"));
            QStringList b = Cp932::decode(Read(second + QStringLiteral("/INDEX_C.XML"))).split(QStringLiteral("\r\n"));
            // The photo folder is named once photos are imported too.
            const auto photoFolder = [](const QString& line) { return line.contains(QStringLiteral("<写真フォルダ名>")); };
            a.removeIf(photoFolder);
            b.removeIf(photoFolder);
            EXPECT_EQ(Difference(a, b), QString());
            EXPECT_EQ(AddressLines(second), AddressLines(first));
        }
    }
}

// Values of a deliverable written by another program, with a no-break space,
// a line or paragraph separator or a line break as character references:
// the one character rule holds as in a box. The separators are taken out,
// the blanks become U+0020, a line break is kept (the file's value is
// stored as it stands) and told where it stands when its value is one
// line; a reserve text keeps its lines unnoted. The next export writes no
// 〓 and tells nothing.
TEST_F(ImportRoundTrip, ValuesOfAnotherProgramPassTheOneCharacterRuleAndExportAgainWithoutGeta)
{
    WizardProject p(7, 5, 6);
    p.FillEverything();
    p.Index(QStringLiteral("UPDATE tKOJI SET KojiName = '舗装工事'"));
    p.Index(QStringLiteral("UPDATE tMEET SET ordername = '監督職員' WHERE meetid = 1"));
    p.Index(QStringLiteral("INSERT INTO tMEET_RESERVE (id, meetid, Reserve, vno) VALUES (1, 1, '打合せ予備', 1)"));
    p.Photo(QStringLiteral("UPDATE tPicInfo SET PicFileTitle = '舗装状況' WHERE PicInfoID = 1"));
    const QString first = root.path() + QStringLiteral("/first");
    const QString imported = root.path() + QStringLiteral("/imported");
    const QString second = root.path() + QStringLiteral("/second");
    ASSERT_EQ(ExportProject(p.folder, first), QString());
    Rewrite(first + QStringLiteral("/INDEX_EC.XML"),
            {{QStringLiteral("<工事名称>舗装工事</工事名称>"), QStringLiteral("<工事名称>舗&#xA0;装　工事 A&#x2002;B</工事名称>")}});
    Rewrite(first + QStringLiteral("/MEET/MEET.XML"),
            {{QStringLiteral("<打合せ簿名称>打合せ</打合せ簿名称>"), QStringLiteral("<打合せ簿名称>打合せ&#x2028;簿</打合せ簿名称>")},
             {QStringLiteral("<提出先>監督職員</提出先>"), QStringLiteral("<提出先>監督&#10;職員</提出先>")},
             {QStringLiteral("<予備>打合せ予備</予備>"), QStringLiteral("<予備>打合せ&#10;予備</予備>")}});
    Rewrite(first + QStringLiteral("/PHOTO/PHOTO.XML"),
            {{QStringLiteral("<写真タイトル>舗装状況</写真タイトル>"), QStringLiteral("<写真タイトル>舗&#xA0;装&#x2029;状況</写真タイトル>")}});

    auto x = Driver(first, imported, QStringLiteral("INDEX_EC.XML"));
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(x->Taken().notice(QStringLiteral("提出データの値")),
              QStringLiteral("提出データの値から使用できない文字を削除しました。\r\n"
                             "打合せ簿名称: 行区切り (U+2028)\r\n"
                             "写真タイトル: 段落区切り (U+2029)\r\n"
                             "提出データの値の特殊な空白を半角の空白に変換しました。\r\n"
                             "工事名称: ノーブレークスペース (U+00A0)、特殊な空白 (U+2002)\r\n"
                             "写真タイトル: ノーブレークスペース (U+00A0)\r\n"
                             "提出データの値の次の 1 行の項目に改行があります。値はそのまま読み込みました。\r\n"
                             "提出先 (MEET.XML 9 行目)"));
    EXPECT_EQ(Rows(imported + QStringLiteral("/index.dt"), QStringLiteral("SELECT KojiName FROM tKOJI")),
              QStringList{QStringLiteral("舗 装　工事 A B")});
    EXPECT_EQ(Rows(imported + QStringLiteral("/index.dt"), QStringLiteral("SELECT meetname, ordername FROM tMEET WHERE meetid = 1")),
              QStringList{QStringLiteral("打合せ簿|監督\n職員")});
    EXPECT_EQ(Rows(imported + QStringLiteral("/index.dt"), QStringLiteral("SELECT Reserve FROM tMEET_RESERVE")),
              QStringList{QStringLiteral("打合せ\n予備")});
    EXPECT_EQ(Rows(imported + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileTitle FROM tPicInfo WHERE PicInfoID = 1")),
              QStringList{QStringLiteral("舗 装状況")});

    EXPECT_EQ(ExportFindings(imported, second), QStringList());
    QByteArray all;
    for (const char* file : {"/INDEX_EC.XML", "/MEET/MEET.XML", "/PHOTO/PHOTO.XML"})
        all += Read(second + QLatin1String(file));
    EXPECT_FALSE(Cp932::decode(all).contains(QStringLiteral("〓")));
    for (const QString& written : {QStringLiteral("<工事名称>舗 装　工事 A B</工事名称>"), QStringLiteral("<打合せ簿名称>打合せ簿</打合せ簿名称>"),
                                   QStringLiteral("<提出先>監督\r\n職員</提出先>"), QStringLiteral("<写真タイトル>舗 装状況</写真タイトル>")})
        EXPECT_TRUE(all.contains(Cp932::encode(written))) << written.toStdString();
}
