// A stored value holding a character Shift_JIS cannot carry (typed in another
// program, or stored before the boxes refused it): the management file still
// gets 〓 in its place, and the run tells which element of which file, before
// it writes, with the character named. A 〓 the value holds is its own
// character and is told nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CExportXML.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "RecordTestSupport.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::test;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace

TEST(UnwritableCharacterExport, EachElementIsToldAndWrittenWithGeta)
{
    Project p;
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', ?, '20040401')"),
           {QString::fromUtf16(u"舗装\u00E9工事")});
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, ordername, maker, issuedate, vno)"
                          " VALUES (1, '1', ?, ?, ?, '20040401', 1)"),
           {QString::fromUtf16(u"\U00020BB7野協議\u00E9"), QString::fromUtf16(u"監督\u3013職員"),
            QString::fromUtf16(u"作成\u00A0者")});
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, 'm.doc', 1)"));
    p.touch(QStringLiteral("MEET/ORG/m.doc"));
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);

    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder();
    run.SaveFolder = p.folder() + QStringLiteral("/out");
    run.ExportPhoto = false;
    QDir().mkpath(run.SaveFolder);
    ASSERT_TRUE(AuditedExport(run));

    QStringList told;
    for (const auto& log : run.ErrorLogs())
        if (log->ErrCustomMessage.contains(QStringLiteral("Shift_JIS")))
            told << log->ErrCustomMessage;
    EXPECT_EQ(told, (QStringList{
                        QStringLiteral("管理ファイル (INDEX_C.XML) の工事名称に Shift_JIS で書けない文字があるため、"
                                       "〓 に置き換えて書き出しました: é (U+00E9)"),
                        QStringLiteral("管理ファイル (MEET.XML) の打合せ簿名称に Shift_JIS で書けない文字があるため、"
                                       "〓 に置き換えて書き出しました: 𠮷 (U+20BB7)、é (U+00E9)"),
                        QStringLiteral("管理ファイル (MEET.XML) の作成者に Shift_JIS で書けない文字があるため、"
                                       "〓 に置き換えて書き出しました: ノーブレークスペース (U+00A0)"),
                    }));

    // The files hold 〓 where the characters were, the typed one as typed.
    const QByteArray index = ReadBytes(run.SaveFolder + QStringLiteral("/INDEX_C.XML"));
    EXPECT_TRUE(index.contains(Cp932::encode(QStringLiteral("<工事名称>舗装")) + QByteArray("\x81\xac")
                               + Cp932::encode(QStringLiteral("工事</工事名称>"))))
        << Cp932::decode(index).toStdString();
    const QString meet = Cp932::decode(ReadBytes(run.SaveFolder + QStringLiteral("/MEET/MEET.XML")));
    EXPECT_TRUE(meet.contains(QStringLiteral("<打合せ簿名称>〓野協議〓</打合せ簿名称>"))) << meet.toStdString();
    EXPECT_TRUE(meet.contains(QStringLiteral("<提出先>監督〓職員</提出先>"))) << meet.toStdString();
    EXPECT_TRUE(meet.contains(QStringLiteral("<作成者>作成〓者</作成者>"))) << meet.toStdString();
}

// Characters of the IBM extension (髙, 﨑) have a code but no place in a
// deliverable: the conversion takes them out, and the run tells each by its
// element; a value that loses every character has no text left to find its
// element by, and is told by its file.
TEST(UnwritableCharacterExport, EachCharacterTakenOutIsToldByElement)
{
    Project p;
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', ?, '20040401')"),
           {QStringLiteral("髙橋舗装工事")});
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, ordername, maker, issuedate, vno)"
                          " VALUES (1, '1', ?, '監督職員', ?, '20040401', 1)"),
           {QStringLiteral("山﨑髙協議"), QStringLiteral("髙")});
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, 'm.doc', 1)"));
    p.touch(QStringLiteral("MEET/ORG/m.doc"));
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);

    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder();
    run.SaveFolder = p.folder() + QStringLiteral("/out");
    run.ExportPhoto = false;
    QDir().mkpath(run.SaveFolder);
    ASSERT_TRUE(AuditedExport(run));

    QStringList told;
    for (const auto& log : run.ErrorLogs())
        if (log->ErrCustomMessage.contains(QStringLiteral("削除")))
            told << QString::number(log->ErrInfoID) + QLatin1Char(' ') + log->ErrCustomMessage;
    EXPECT_EQ(told, (QStringList{
                        QStringLiteral("1 管理ファイル (INDEX_C.XML) の工事名称に提出データで使えない文字があるため、"
                                       "削除して書き出しました: 髙 (U+9AD9)"),
                        QStringLiteral("1 管理ファイル (MEET.XML) の打合せ簿名称に提出データで使えない文字があるため、"
                                       "削除して書き出しました: 﨑 (U+FA11)、髙 (U+9AD9)"),
                        QStringLiteral("1 管理ファイル (MEET.XML) の値に提出データで使えない文字があるため、"
                                       "削除して書き出しました: 髙 (U+9AD9)"),
                    }));
    EXPECT_TRUE(ReadBytes(run.SaveFolder + QStringLiteral("/INDEX_C.XML")).contains(Cp932::encode(QStringLiteral("<工事名称>橋舗装工事</工事名称>"))));
    const QString meet = Cp932::decode(ReadBytes(run.SaveFolder + QStringLiteral("/MEET/MEET.XML")));
    EXPECT_TRUE(meet.contains(QStringLiteral("<打合せ簿名称>山協議</打合せ簿名称>"))) << meet.toStdString();
    EXPECT_TRUE(meet.contains(QStringLiteral("<作成者></作成者>"))) << meet.toStdString();
}
