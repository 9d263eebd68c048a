#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "basRegCtrl2.h"
#include "mdlXMLRegConvert.h"

using namespace ob;

namespace {

void put(const QString& key, const QString& value)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("xmlchk/") + key, value);
    s.sync();
}

QString get(const QString& key)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("xmlchk/") + key, QStringLiteral("(missing)")).toString();
}

class ConvertCheckSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        s.remove(QStringLiteral("xmlchk"));
        s.sync();
        QFile(dir.filePath("obdesk1.EXE")).open(QIODevice::WriteOnly);
    }
    void TearDown() override { mdlXMLRegConvert::SetPreviousVersionLocator({}); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ConvertCheckSettingsTest, WithoutThePreviousVersionNothingChanges)
{
    put("DSZumenLayer", "1");
    mdlXMLRegConvert::ConvertCheckSettings(); // the platform's answer: not installed
    mdlXMLRegConvert::SetPreviousVersionLocator([] { return QStringLiteral("/nonexistent\\"); });
    mdlXMLRegConvert::ConvertCheckSettings();
    EXPECT_EQ(get("DRAWINGS02/DRZumenLayer"), "(missing)");
    EXPECT_EQ(get("Convert_H1606"), "(missing)");
}

TEST_F(ConvertCheckSettingsTest, OldValuesMoveOnceIntoTheOlderSubKeys)
{
    const QString folder = dir.path() + "\\";
    mdlXMLRegConvert::SetPreviousVersionLocator([folder] { return folder; });
    put("DSZumenLayer", "1");
    put("DSSpecCharacterCheck", "1");
    put("DFContensCheck", "0");
    put("FCFileNameJP", "1");
    put("ICKojiNumberType", "2");
    put("MEReserve", "");              // empty: not copied
    put("MEET02/MEReserve", "1");      // keeps its value
    put("MEET03/MEReserve", "1");
    mdlXMLRegConvert::ConvertCheckSettings();
    EXPECT_EQ(get("DRAWINGS02/DRZumenLayer"), "1");
    EXPECT_EQ(get("DRAWINGS02/DRSpecCharacterCheck"), "1");
    EXPECT_EQ(get("DRAWINGF02/DRContensCheck"), "0");
    EXPECT_EQ(get("DRAWINGF02/DRSpecCharacterCheck"), "(missing)");
    EXPECT_EQ(get("FACILITY02/FCFileNameJP"), "1");
    EXPECT_EQ(get("INDEX_C02/ICKojiNumberType"), "2");
    EXPECT_EQ(get("MEET02/MEReserve"), "1");
    EXPECT_EQ(get("DSZumenLayer"), "1"); // the old value stays
    EXPECT_EQ(get("Convert_H1606"), "1");

    // Once converted, changed old values are not taken again.
    put("DSZumenLayer", "0");
    mdlXMLRegConvert::ConvertCheckSettings();
    EXPECT_EQ(get("DRAWINGS02/DRZumenLayer"), "1");
    put("Convert_H1606", "True");
    mdlXMLRegConvert::ConvertCheckSettings();
    EXPECT_EQ(get("DRAWINGS02/DRZumenLayer"), "1");
}
