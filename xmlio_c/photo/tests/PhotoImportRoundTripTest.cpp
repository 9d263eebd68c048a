// Our own export of each photo edition read through the photo import driver
// into a new project and exported again: the same PHOTO.XML and the same
// photo and drawing files.
#include "PhotoImportTestSupport.h"

#include "mdlImportPHOTO.h"

using namespace ob;
using namespace ob::test;

namespace {

class PhotoImportRoundTrip : public PhotoImportTest {
protected:
    // Photos beyond the one of FillEverything: a deeper folder, every kind
    // of note line, drawings with titles, shooting and management values.
    static void FillPhotos(WizardProject& p)
    {
        p.Photo(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (2, 1, '舗装工', 2, 1)"));
        p.Photo(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1, Folder2, "
                               "PicFileTitle, Place, ShootDate, ManagedVal, StateNote, ContractorNote, MediaNo, KeyFlags)"
                               " VALUES (2, 2, 'P0000002.JPG', 2, 0, '工事写真', '舗装工', '舗装状況', 'No.10', '20240601',"
                               " '50mm', '良好', '説明文', '1', 1)"));
        p.Photo(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName, DraFileTitle, ViewNo) VALUES (2, 2, 'D0000002.PNG', '位置図', 1)"));
        for (const char* table : {"tPicInfoFolderNote", "tPicInfoShootNote", "tPicInfoManageNote", "tPicInfoNote"})
            p.Photo(QStringLiteral("INSERT INTO %1 (ID, PicInfoID, ViewNo, Note) VALUES (1, 2, 1, '%1 の一'), (2, 2, 2, '%1 の二')")
                        .arg(QString::fromLatin1(table)));
        p.Photo(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, KojiNendo, KojiBegin, KojiEnd, CompName)"
                               " VALUES (1, '道路改良工事', '2024', '20240401', '20250331', '請負者')"));
        p.AddFile(QStringLiteral("PHOTO/PIC/P0000002.JPG"), 300);
        p.AddFile(QStringLiteral("PHOTO/DRA/D0000002.PNG"), 20);
    }

    // Export, the driver into a new project, export again: the differences
    // of the two PHOTO.XML texts ("-" first, "+" second).
    QString RoundTrip(WizardProject& p, QByteArray* photoXml)
    {
        const QString first = root.path() + QStringLiteral("/first");
        const QString imported = root.path() + QStringLiteral("/imported");
        const QString second = root.path() + QStringLiteral("/second");
        EXPECT_EQ(ExportProject(p.folder, first), QString());
        deliverable = first + QStringLiteral("/PHOTO");
        auto x = PhotoDriver(photoimport::kReadNew, imported);
        x->ReadKoji = true;
        EXPECT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Findings(*x), QStringList());
        EXPECT_EQ(ExportProject(imported, second), QString());
        *photoXml = Read(first + QStringLiteral("/PHOTO/PHOTO.XML"));
        const QStringList a = Cp932::decode(*photoXml).split(QStringLiteral("\r\n"));
        const QStringList b = Cp932::decode(Read(second + QStringLiteral("/PHOTO/PHOTO.XML"))).split(QStringLiteral("\r\n"));
        QStringList out;
        for (const QString& line : a)
            if (!b.contains(line))
                out << QStringLiteral("- ") + line.trimmed();
        for (const QString& line : b)
            if (!a.contains(line))
                out << QStringLiteral("+ ") + line.trimmed();
        if (out.isEmpty() && a != b)
            out << QStringLiteral("(the same lines in another order)");
        // The photo and drawing files came through unchanged.
        for (const char* folder : {"/PHOTO/PIC", "/PHOTO/DRA"}) {
            const QString f = QString::fromLatin1(folder);
            const QStringList names = QDir(first + f).entryList(QDir::Files, QDir::Name);
            EXPECT_FALSE(names.isEmpty());
            EXPECT_EQ(QDir(second + f).entryList(QDir::Files, QDir::Name), names);
            for (const QString& name : names)
                EXPECT_EQ(Read(second + f + QLatin1Char('/') + name), Read(first + f + QLatin1Char('/') + name)) << name.toStdString();
        }
        return out.join(QLatin1Char('\n'));
    }
};

TEST_F(PhotoImportRoundTrip, OlderEdition)
{
    WizardProject p(1, 2, 2);
    p.FillEverything();
    FillPhotos(p);
    QByteArray xml;
    EXPECT_EQ(RoundTrip(p, &xml).toStdString(), std::string());
    const QString text = Cp932::decode(xml);
    for (const QString& expected : {QStringLiteral("DTD_version=\"02\""), QStringLiteral("<写真区分>舗装工</写真区分>"),
                                    QStringLiteral("<参考図タイトル>位置図</参考図タイトル>"), QStringLiteral("tPicInfoNote の二")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}

// The newer edition names the index guideline in its basic information: a
// new project takes the user's default index code (DefRuleIndexC, 6), so a
// deliverable of the telecommunication edition (7) comes back as civil works.
TEST_F(PhotoImportRoundTrip, NewerEdition)
{
    const struct {
        int indexC;
        QString difference;
    } cases[] = {
        {6, {}},
        {7, QStringLiteral("- <適用要領基準>電通200406-01</適用要領基準>\n+ <適用要領基準>土木200406-01</適用要領基準>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indexC);
        WizardProject p(c.indexC, 5, 6);
        p.FillEverything();
        FillPhotos(p);
        for (const char* folder : {"/first", "/imported", "/second"})
            QDir(root.path() + QLatin1String(folder)).removeRecursively();
        QByteArray xml;
        EXPECT_EQ(RoundTrip(p, &xml).toStdString(), c.difference.toStdString());
        const QString text = Cp932::decode(xml);
        for (const QString& expected : {QStringLiteral("DTD_version=\"03\""), QStringLiteral("<参考図タイトル>位置図</参考図タイトル>"),
                                        QStringLiteral("<代表写真>1</代表写真>"), QStringLiteral("tPicInfoFolderNote の二")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
}

} // namespace

// A photo file written by another program, its values holding a no-break
// space, a line separator and a line break as character references, and a
// shooting date that is none: the one character rule of every box holds,
// each is told, the date by its photo, and the next export writes no 〓 and
// tells none.
TEST_F(PhotoImportRoundTrip, ValuesOfAnotherProgramPassTheOneCharacterRuleAndExportAgainWithoutGeta)
{
    WizardProject p(6, 5, 6);
    p.FillEverything();
    FillPhotos(p);
    const QString first = root.path() + QStringLiteral("/first");
    const QString imported = root.path() + QStringLiteral("/imported");
    const QString second = root.path() + QStringLiteral("/second");
    ASSERT_EQ(ExportProject(p.folder, first), QString());
    Rewrite(first + QStringLiteral("/PHOTO/PHOTO.XML"),
            {{QStringLiteral("<写真タイトル>舗装状況</写真タイトル>"), QStringLiteral("<写真タイトル>舗&#xA0;装&#x2028;状況　済</写真タイトル>")},
             {QStringLiteral("<撮影箇所>No.10</撮影箇所>"), QStringLiteral("<撮影箇所>No.&#10;10</撮影箇所>")},
             {QStringLiteral("<撮影年月日>2024-06-01</撮影年月日>"), QStringLiteral("<撮影年月日>20040230</撮影年月日>")}});
    deliverable = first + QStringLiteral("/PHOTO");
    auto x = PhotoDriver(photoimport::kReadNew, imported);
    x->ReadKoji = true;
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Findings(*x), (QStringList{
                                QStringLiteral("写真 (シリアル番号 '2') の撮影年月日 '20040230' は日付ではないため、読み込みませんでした。"),
                                QStringLiteral("写真属性情報ファイルの値から使用できない文字を削除しました。\r\n"
                                               "写真タイトル: 行区切り (U+2028)\r\n"
                                               "写真属性情報ファイルの値の特殊な空白を半角の空白に変換しました。\r\n"
                                               "写真タイトル: ノーブレークスペース (U+00A0)\r\n"
                                               "写真属性情報ファイルの値の次の 1 行の項目に改行があります。値はそのまま読み込みました。\r\n"
                                               "撮影箇所 (PHOTO.XML 41 行目)"),
                            }));
    EXPECT_EQ(ImportTest::Rows(imported + QStringLiteral("/photo.dt"),
                               QStringLiteral("SELECT PicFileTitle, Place, ShootDate FROM tPicInfo WHERE PicInfoID = 2")),
              QStringList{QStringLiteral("舗 装状況　済|No.\n10|")});

    // The new project holds photos only: the other files are told as
    // without data, and nothing as written with 〓.
    EXPECT_EQ(ExportFindings(imported, second).filter(QStringLiteral("〓")), QStringList());
    const QByteArray written = Read(second + QStringLiteral("/PHOTO/PHOTO.XML"));
    EXPECT_FALSE(Cp932::decode(written).contains(QStringLiteral("〓")));
    for (const QString& text : {QStringLiteral("<写真タイトル>舗 装状況　済</写真タイトル>"), QStringLiteral("<撮影箇所>No.\r\n10</撮影箇所>")})
        EXPECT_TRUE(written.contains(Cp932::encode(text))) << text.toStdString();
    EXPECT_FALSE(Cp932::decode(written).contains(QStringLiteral("<撮影年月日>")));
}

// A photo file of the older edition written by another program: a comment
// or an instruction among a value's texts does not end it, CDATA is part of
// it, each such element is told with its file and line, and a 工期 whose
// start comes after its end is stored and told.
TEST_F(PhotoImportRoundTrip, ValuesAreReadWholeOverCommentsAndInstructionsAndAPeriodOutOfOrderIsTold)
{
    WizardProject p(1, 2, 2);
    p.FillEverything();
    FillPhotos(p);
    const QString first = root.path() + QStringLiteral("/first");
    const QString imported = root.path() + QStringLiteral("/imported");
    ASSERT_EQ(ExportProject(p.folder, first), QString());
    Rewrite(first + QStringLiteral("/PHOTO/PHOTO.XML"),
            {{QStringLiteral("<写真タイトル>舗装状況</写真タイトル>"), QStringLiteral("<写真タイトル>舗装<!-- 注 -->状況</写真タイトル>")},
             {QStringLiteral("<撮影箇所>No.10</撮影箇所>"), QStringLiteral("<撮影箇所><?pi x?>No.10</撮影箇所>")},
             // Our deliverable's photo file leaves the construction
             // information to the index file; a photo program's file holds it.
             {QStringLiteral(" </ソフトウェア情報>\r\n"),
              QStringLiteral(" </ソフトウェア情報>\r\n"
                             " <工事情報>\r\n"
                             "  <工事件名等>\r\n"
                             "   <発注年度>2024</発注年度>\r\n"
                             "   <工事番号>1</工事番号>\r\n"
                             "   <工事名称><![CDATA[道路]]><!-- 注 -->改良工事</工事名称>\r\n"
                             "   <工事箇所>東京</工事箇所>\r\n"
                             "   <工期開始日>2025-06-01</工期開始日>\r\n"
                             "   <工期終了日>2025-03-31</工期終了日>\r\n"
                             "  </工事件名等>\r\n"
                             " </工事情報>\r\n")}});
    // The wizard's labels read the value as the import stores it.
    PhotoInfoValues labels;
    KojiBoxChange box = KojiBoxChange::None;
    ASSERT_TRUE(CheckManagementFile(first + QStringLiteral("/PHOTO/PHOTO.XML"), QStringLiteral("t"), &labels, &box));
    EXPECT_EQ(labels[1], QStringLiteral("道路改良工事"));
    deliverable = first + QStringLiteral("/PHOTO");
    auto x = PhotoDriver(photoimport::kReadNew, imported);
    x->ReadKoji = true;
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Findings(*x), (QStringList{
                                QStringLiteral("工事情報の工期開始日 '2025-06-01' が工期終了日 '2025-03-31' より後になっています。値はそのまま読み込みました。"),
                                QStringLiteral("写真属性情報ファイルの値の次の項目にコメントまたは処理命令があります。その前後の文字をつないで読み込みました。\r\n"
                                               "工事名称 (PHOTO.XML 20 行目)\r\n"
                                               "写真タイトル (PHOTO.XML 53 行目)\r\n"
                                               "撮影箇所 (PHOTO.XML 63 行目)"),
                            }));
    EXPECT_EQ(ImportTest::Rows(imported + QStringLiteral("/photo.dt"),
                               QStringLiteral("SELECT PicFileTitle, Place FROM tPicInfo WHERE PicInfoID = 2")),
              QStringList{QStringLiteral("舗装状況|No.10")});
    EXPECT_EQ(ImportTest::Rows(imported + QStringLiteral("/photo.dt"), QStringLiteral("SELECT KojiName, KojiBegin, KojiEnd FROM tManageInfo")),
              QStringList{QStringLiteral("道路改良工事|20250601|20250331")});
}
