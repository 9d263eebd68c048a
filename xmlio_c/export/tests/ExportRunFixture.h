/*
 * Each test gets its own temporary root holding the project, the save folder and a private TMPDIR,
 * so that files left behind by a run can be counted. SetUp builds these and installs the fake
 * disk, prompts and dialogs as process-wide services; TearDown removes them and restores the
 * environment. A test scripts the fakes, calls configure on its CExportXML, runs it, and then
 * inspects the result through the static helpers.
 */
#pragma once
// A project, an installation, fake writers, disks, dialogs and prompts for
// driving whole export runs.

#include <gtest/gtest.h>

#include <QDirIterator>

#include <cstdlib>

#include "CExportXML.h"
#include "ExportDialogs.h"
#include "ExportTestSupport.h"
#include "PromptService.h"

namespace ob::test {

class ExportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        tempFolder = root.path() + QStringLiteral("/tmp");
        QDir().mkpath(tempFolder);
        const char* old = std::getenv("TMPDIR");
        // The bytes are copied because setenv below may invalidate the pointer from getenv. The
        // separate flag tells an unset variable from one set to an empty string.
        oldTmp = old ? QByteArray(old) : QByteArray();
        hadTmp = old != nullptr;
        // Set before the fixtures and the run exist, so that temporary folders made from here on
        // land where tempLeftovers looks.
        setenv("TMPDIR", tempFolder.toLocal8Bit().constData(), 1);

        project = std::make_unique<FixtureProject>(root.path() + QStringLiteral("/proj"));
        // Defaults that a test may override before its run; the first number is the index code and
        // the second the drawing code.
        project->SetCodes(6, 5, 5, 5);
        save = root.path() + QStringLiteral("/out");
        QDir().mkpath(save);
        install = std::make_unique<FixtureInstallation>();
        // Each file's content carries its own source name, so a test can tell which source ended
        // up behind a deliverable name: DRAW03.XSL may hold "DRAWS03E.XSL sheet".
        for (const char* dtd : {"INDE_C02.DTD", "INDE_C01.DTD", "INDE_C03.DTD", "IND_EC03.DTD", "DRAW02.DTD",
                                "DRAW03.DTD", "DRAW_E03.DTD", "MEET02.DTD", "MEET03.DTD", "PLAN02.DTD",
                                "PLAN03.DTD", "OTHRS02.DTD", "OTHRS03.DTD", "FCL01.DTD", "FCL03.DTD",
                                "PHOTO02.DTD", "PHOTO03.DTD"})
            install->AddDefine(QStringLiteral("KKC/") + QString::fromLatin1(dtd), QByteArray(dtd) + " dtd");
        for (const char* xsl : {"INDE_C03.XSL", "INDEX_EC.XSL", "DRAWS03.XSL", "DRAWS03E.XSL", "DRAWF03.XSL",
                                "DRAWF03E.XSL", "MEET_03.XSL", "MEET.XSL", "PLAN_03.XSL", "PLAN.XSL",
                                "OTHRS_03.XSL", "OTHRS.XSL", "FACILITY.XSL", "PHOTO03.XSL", "PHOTO03J.XSL",
                                "INDEX.XSL", "INDEX2.XSL", "Menu.htm", "Menu_EC.htm", "Menu1.htm", "Menu2.htm", "Menu1_EC.htm",
                                "Menu2_EC.htm", "Autorun.inf"})
            install->AddDefine(QStringLiteral("XSLC/") + QString::fromLatin1(xsl), QByteArray(xsl) + " sheet");

        disk = std::make_shared<FakeDisk>();
        SetExportDisk(disk);
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        dialogs = std::make_shared<ScriptedExportDialogs>();
        SetExportDialogs(dialogs);
    }

    void TearDown() override
    {
        SetExportDisk(nullptr);
        SetPromptService(nullptr);
        SetExportDialogs(nullptr);
        // Released here because member destruction would come only after TMPDIR has been restored.
        install.reset();
        if (hadTmp)
            setenv("TMPDIR", oldTmp.constData(), 1);
        else
            unsetenv("TMPDIR");
    }

    void configure(CExportXML& x)
    {
        // The exporter receives a plain pointer to the fixture's owner, so it must not outlive the
        // test body.
        x.Owner = &owner;
        x.KojiFolder = project->folder;
        x.SaveFolder = save;
    }

    // Files and folders under folder, relative and sorted.
    static QStringList tree(const QString& folder)
    {
        QStringList out;
        // Hidden entries are listed so that a leftover partial copy shows up. Linked folders are
        // listed but not entered.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(folder.size() + 1);
        // Directory order is unspecified, so expected lists must be sorted as well. Paths lose the
        // folder and one slash, so pass the folder without a trailing slash.
        out.sort();
        return out;
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // The marker keeps an unreadable file distinct from an empty one in comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static QStringList messages(CExportXML& x)
    {
        QStringList out;
        // Log order is kept, so comparing the whole list also checks the order of the findings.
        for (const auto& log : x.ErrorLogs())
            out << log->ErrCustomMessage;
        return out;
    }

    // What a run left in the temporary folder.
    QStringList tempLeftovers() const
    {
        return QDir(tempFolder).entryList({QStringLiteral("~tm*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Declared first and therefore destroyed last, after the members that work inside it.
    QTemporaryDir root;
    QString tempFolder;
    QByteArray oldTmp;
    bool hadTmp = false;
    std::unique_ptr<FixtureProject> project;
    std::unique_ptr<FixtureInstallation> install;
    QString save;
    FakeWriters writers;
    std::shared_ptr<FakeDisk> disk;
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedExportDialogs> dialogs;
    ScriptedOwner owner;
};

} // namespace ob::test
