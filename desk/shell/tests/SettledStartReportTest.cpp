// The start that reports itself, run as the user starts the program: a new
// user's start (start page on) is settled only once the start page is up,
// and every line carries its time.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "SettledStartReport.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"

namespace {

constexpr int kStartBoundMs = 120000;

struct Case {
    const char* showFirstOpen; // the option as the settings file holds it; nullptr: none written
    QStringList lines;         // the report's lines, their times left out
};

} // namespace

TEST(SettledStartReport, ReportsTheStartUpToTheStartPageWhenItOpens)
{
    const Case cases[] = {
        {nullptr, {"painted", "start page painted", "start page settled"}}, // a new user
        {"1", {"painted", "start page painted", "start page settled"}},
        {"0", {"painted", "settled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showFirstOpen ? c.showFirstOpen : "none");
        QTemporaryDir home;
        if (c.showFirstOpen) {
            QSettings ini(home.filePath("config/" + ob::kRegRoot + "/" + ob::kRegProduct + ".ini"),
                          QSettings::IniFormat);
            ini.setValue("Options/ShowFirstOpen", c.showFirstOpen);
            ini.sync();
            ASSERT_EQ(ini.status(), QSettings::NoError);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("TMPDIR", home.path());
        env.insert(QString::fromLatin1(ob::kReportSettledVariable), "1");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardErrorFile(QProcess::nullDevice());
        program.start(ob::AppPath() + "/obdesk", {});
        ASSERT_TRUE(program.waitForFinished(kStartBoundMs)) << "the program did not end after its start settled";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QStringList out = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QStringList names;
        double last = 0;
        static const QRegularExpression line(QStringLiteral("^(.+) (\\d+\\.\\d) ms$"));
        for (const QString& text : out) {
            const QRegularExpressionMatch m = line.match(text);
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            names << m.captured(1);
            const double ms = m.captured(2).toDouble();
            EXPECT_GE(ms, last) << text.toStdString(); // each later than the one before
            last = ms;
        }
        EXPECT_EQ(names, c.lines);
    }
}
