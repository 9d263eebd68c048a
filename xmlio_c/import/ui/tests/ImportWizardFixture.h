// What the import wizard's window tests share: a played disk, the scripted
// services, our own export of a fixture project, and the widget helpers.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "CExportXML.h"
#include "ChooserService.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "QuietOwner.h"
#include "WizardProject.h"
#include "WizardWidgets.h"
#include "basRegCtrl2.h"
#include "frmImportXML.h"
#include "media/DiskChangeQuestion.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ob::test {

inline void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp932::encode(text));
}

inline QString indexXml(const QString& version, const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<constdata DTD_version=\"%1\">%2</constdata>\n")
        .arg(version, body);
}

// Every drive is a fixed disk unless the test plays another.
class PlayedDisk : public LocalExportDisk {
public:
    int DriveType(const QString&) override { return type; }
    qint64 FreeBytes(const QString&) override { return 1234567; }
    bool IsReady(const QString&) override { return true; }
    int type = kDriveFixed;
};

class ImportWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        chooser = std::make_shared<ScriptedChooserService>();
        SetChooserService(chooser);
        dialogs = std::make_shared<ScriptedExportDialogs>();
        SetExportDialogs(dialogs);
        disk = std::make_shared<PlayedDisk>();
        SetExportDisk(disk);
        // The fixture has categories without records: their files are
        // missing, and the user ignores them.
        question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        for (int i = 0; i < 20; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, QString()});
        media::SetDiskChangeQuestion(question);
        // Proposals land in the test's folder, never in the account's documents.
        WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), root.path());
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetChooserService(nullptr);
        SetExportDialogs(nullptr);
        SetExportDisk(nullptr);
        media::SetDiskChangeQuestion(nullptr);
    }

    // Our own export of a fixture project; the path of its index file.
    QString Deliverable(QString out = {}, const QString& name = QStringLiteral("北工区改良工事"))
    {
        if (out.isEmpty())
            out = root.path() + QStringLiteral("/cd");
        QDir().mkpath(out);
        project.Index(QStringLiteral("UPDATE tKOJI SET KojiName = ?"), {name});
        bench::QuietOwner owner;
        CExportXML x;
        x.Owner = &owner;
        x.KojiFolder = project.folder;
        x.SaveFolder = out;
        EXPECT_TRUE(test::AuditedExport(x));
        return out + QStringLiteral("/INDEX_C.XML");
    }

    // Pages 1 to 4 as the user passes them: the index file chosen, the save
    // folder typed.
    void ToConfirmation(frmImportXML& w, const QString& index, const QString& save)
    {
        click(w, "cmdNext");
        chooser->Answer(index);
        click(w, "cmdSelect");
        child<QLineEdit>(w, "txtSaveTo")->setText(save);
        click(w, "cmdNext");
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 4);
    }

    QStringList Shown() const
    {
        QStringList out;
        for (const Prompt& p : prompts->shown)
            out << p.text;
        return out;
    }

    QTemporaryDir root;
    test::WizardProject project{1, 2, 2};
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedChooserService> chooser;
    std::shared_ptr<ScriptedExportDialogs> dialogs;
    std::shared_ptr<PlayedDisk> disk;
    std::shared_ptr<media::ScriptedDiskChangeQuestion> question;
};

} // namespace ob::test
