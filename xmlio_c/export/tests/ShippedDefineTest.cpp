// The stylesheets and extension files the installation ships.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "Cp932.h"
#include "xml/XmlReader.h"
#include "mdlExportNames.h"

using namespace ob;

TEST(ShippedDefine, EveryStylesheetTheTablesNameIsThereAndParses)
{
    QStringList names = {QStringLiteral("INDEX.XSL"), QStringLiteral("INDEX2.XSL")};
    for (int code = 1; code <= 7; ++code) {
        names << IndexXSLSource(code) << DrawingSXSLSource(code) << DrawingFXSLSource(code) << MeetXSLSource(code)
              << PlanXSLSource(code) << OthrsXSLSource(code) << FacilityXSLSource(code)
              << PhotoXSLSource(code, false) << PhotoXSLSource(code, true);
    }
    // The loop gathers 7 x 9 = 63 names on top of the two index names. With empty names and
    // repeats removed, 17 distinct stylesheets must be left, so adding a stylesheet to the tables
    // or dropping one means changing this count.
    names.removeAll(QString());
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 17);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = XslFolder() + QLatin1Char('/') + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compared byte for byte, so the encoding name and the CR LF that ends the first line both
        // count.
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"));
        const xml::ParseResult parsed = xml::LoadXmlBytes(bytes, path);
        ASSERT_TRUE(parsed.ok()) << parsed.reason.toStdString();
        // U+FFFD is the replacement character for bytes that cannot be decoded; finding none means
        // the whole file reads as CP932.
        EXPECT_FALSE(Cp932::decode(bytes).contains(QChar(0xFFFD)));
    }
}

TEST(ShippedDefine, ExtensionFilesAreCp932Text)
{
    for (const char* name : {"Menu.htm", "Menu_EC.htm", "Menu1.htm", "Menu2.htm", "Menu1_EC.htm", "Menu2_EC.htm", "Autorun.inf"}) {
        SCOPED_TRACE(name);
        QFile file(XslFolder() + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = Cp932::decode(file.readAll());
        EXPECT_FALSE(text.contains(QChar(0xFFFD)));
        // One CR LF anywhere is enough here; the line endings are not checked one by one.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n")));
    }
}
