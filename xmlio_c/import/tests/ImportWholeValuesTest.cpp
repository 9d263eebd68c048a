// Values of a deliverable written by another program, read whole: a comment
// or a processing instruction among an element's texts does not end its
// value, CDATA is part of it and so is a blank between two of them, and
// each such element is told with its file and line. A 工期 whose start comes after its end is stored and told. A
// character of the IBM extension imported is taken out at the next export
// as the conversion table says, and told with its element.
#include "ImportTestSupport.h"

#include "WizardProject.h"
#include "mdlImportWizard.h"

using namespace ob;
using namespace ob::test;

namespace {

class ImportWholeValues : public ImportTest {
protected:
    // The project's first export into first, with the meeting and photo
    // values the rewrites below look for.
    void ExportFirst()
    {
        p.FillEverything();
        p.Index(QStringLiteral("UPDATE tKOJI SET KojiNaiyo = '舗装の打換え'"));
        p.Index(QStringLiteral("UPDATE tMEET SET ordername = '監督職員' WHERE meetid = 1"));
        p.Photo(QStringLiteral("UPDATE tPicInfo SET PicFileTitle = '舗装状況' WHERE PicInfoID = 1"));
        ASSERT_EQ(ExportProject(p.folder, first), QString());
    }
    QString IndexDt() const { return imported + QStringLiteral("/index.dt"); }

    WizardProject p{7, 5, 6};
    const QString first = root.path() + QStringLiteral("/first");
    const QString imported = root.path() + QStringLiteral("/imported");
    const QString second = root.path() + QStringLiteral("/second");
};

} // namespace

TEST_F(ImportWholeValues, CommentsAndInstructionsInsideAValueAreJoinedOverAndToldWithFileAndLine)
{
    ExportFirst();
    Rewrite(first + QStringLiteral("/INDEX_EC.XML"),
            {{QStringLiteral("<工事名称>道路改良工事</工事名称>"), QStringLiteral("<工事名称>道路<!-- 注 -->改良<![CDATA[工事]]></工事名称>")},
             {QStringLiteral("<工事内容>舗装の打換え</工事内容>"), QStringLiteral("<工事内容>舗装の<!-- 注 --> <?pi x?>打換え</工事内容>")}});
    Rewrite(first + QStringLiteral("/MEET/MEET.XML"),
            {{QStringLiteral("<打合せ簿名称>打合せ</打合せ簿名称>"), QStringLiteral("<打合せ簿名称><?pi x?>協議</打合せ簿名称>")},
             {QStringLiteral("<提出先>監督職員</提出先>"), QStringLiteral("<提出先><![CDATA[監督]]><!-- 注 --><![CDATA[職員]]></提出先>")}});
    Rewrite(first + QStringLiteral("/PHOTO/PHOTO.XML"),
            {{QStringLiteral("<写真タイトル>舗装状況</写真タイトル>"), QStringLiteral("<写真タイトル>舗装<?pi y?>状況</写真タイトル>")}});

    // The wizard's labels read the value as the import stores it.
    IndexLabels labels;
    ASSERT_TRUE(CheckIndexFile(first + QStringLiteral("/INDEX_EC.XML"), &labels));
    EXPECT_EQ(labels.name, QStringLiteral("道路改良工事"));

    auto x = Driver(first, imported, QStringLiteral("INDEX_EC.XML"));
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(x->Taken().notice(QStringLiteral("提出データの値")),
              QStringLiteral("提出データの値の次の項目にコメントまたは処理命令があります。その前後の文字をつないで読み込みました。\r\n"
                             "工事名称 (INDEX_EC.XML 22 行目)\r\n"
                             "工事内容 (INDEX_EC.XML 36 行目)\r\n"
                             "打合せ簿名称 (MEET.XML 7 行目)\r\n"
                             "提出先 (MEET.XML 9 行目)\r\n"
                             "写真タイトル (PHOTO.XML 17 行目)"));
    EXPECT_EQ(Rows(IndexDt(), QStringLiteral("SELECT KojiName, KojiNaiyo FROM tKOJI")),
              QStringList{QStringLiteral("道路改良工事|舗装の 打換え")});
    EXPECT_EQ(Rows(IndexDt(), QStringLiteral("SELECT meetname, ordername FROM tMEET WHERE meetid = 1")),
              QStringList{QStringLiteral("協議|監督職員")});
    EXPECT_EQ(Rows(imported + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileTitle FROM tPicInfo WHERE PicInfoID = 1")),
              QStringList{QStringLiteral("舗装状況")});

    // The next export delivers the whole values.
    EXPECT_EQ(ExportFindings(imported, second), QStringList());
    const QString index = Cp932::decode(Read(second + QStringLiteral("/INDEX_EC.XML")));
    for (const QString& written : {QStringLiteral("<工事名称>道路改良工事</工事名称>"), QStringLiteral("<工事内容>舗装の 打換え</工事内容>")})
        EXPECT_TRUE(index.contains(written)) << written.toStdString();
    const QString meet = Cp932::decode(Read(second + QStringLiteral("/MEET/MEET.XML")));
    for (const QString& written : {QStringLiteral("<打合せ簿名称>協議</打合せ簿名称>"), QStringLiteral("<提出先>監督職員</提出先>")})
        EXPECT_TRUE(meet.contains(written)) << written.toStdString();
}

TEST_F(ImportWholeValues, APeriodWhoseStartComesAfterItsEndIsStoredAndTold)
{
    ExportFirst();
    Rewrite(first + QStringLiteral("/INDEX_EC.XML"),
            {{QStringLiteral("<工期開始日>2024-04-01</工期開始日>"), QStringLiteral("<工期開始日>2025-06-01</工期開始日>")}});
    auto x = Driver(first, imported, QStringLiteral("INDEX_EC.XML"));
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_TRUE(Findings(*x).contains(
        QStringLiteral("工事情報の工期開始日 '2025-06-01' が工期終了日 '2025-03-31' より後になっています。値はそのまま読み込みました。")))
        << Report(*x).toStdString();
    EXPECT_EQ(Rows(IndexDt(), QStringLiteral("SELECT KojiBegin, KojiEnd FROM tKOJI")), QStringList{QStringLiteral("20250601|20250331")});
}

TEST_F(ImportWholeValues, AnIbmExtensionCharacterImportedIsTakenOutAtTheNextExportAndToldWithItsElement)
{
    ExportFirst();
    Rewrite(first + QStringLiteral("/INDEX_EC.XML"),
            {{QStringLiteral("<工事名称>道路改良工事</工事名称>"), QStringLiteral("<工事名称>髙橋舗装工事</工事名称>")}});
    Rewrite(first + QStringLiteral("/MEET/MEET.XML"),
            {{QStringLiteral("<提出先>監督職員</提出先>"), QStringLiteral("<提出先>髙橋&#x20BB7;&#x1F600;</提出先>")}});
    auto x = Driver(first, imported, QStringLiteral("INDEX_EC.XML"));
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(Rows(IndexDt(), QStringLiteral("SELECT KojiName FROM tKOJI")), QStringList{QStringLiteral("髙橋舗装工事")});

    EXPECT_EQ(ExportFindings(imported, second),
              (QStringList{
                  QStringLiteral("管理ファイル (INDEX_EC.XML) の工事名称に提出データで使えない文字があるため、削除して書き出しました: 髙 (U+9AD9)"),
                  QStringLiteral("管理ファイル (MEET.XML) の提出先に Shift_JIS で書けない文字があるため、〓 に置き換えて書き出しました: "
                                 "𠮷 (U+20BB7)、😀 (U+1F600)"),
                  QStringLiteral("管理ファイル (MEET.XML) の提出先に提出データで使えない文字があるため、削除して書き出しました: 髙 (U+9AD9)"),
              }));
    // The conversion table takes 髙 out: the bytes as it prescribes.
    EXPECT_TRUE(Read(second + QStringLiteral("/INDEX_EC.XML")).contains(Cp932::encode(QStringLiteral("<工事名称>橋舗装工事</工事名称>"))));
    EXPECT_TRUE(Read(second + QStringLiteral("/MEET/MEET.XML")).contains(Cp932::encode(QStringLiteral("<提出先>橋〓〓</提出先>"))));
}
