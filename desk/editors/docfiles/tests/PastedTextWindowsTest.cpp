// The main program's editor windows under the guard its start installs: a
// paste, a drop or an input method brings no control character, tab or
// byte-order mark into any box, and the reserve keeps its lines as CR LF.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <map>

#include "DeskStart.h"
#include "DocFileFixture.h"
#include "DrawingEditorWindows.h"
#include "EditorWindowRegistry.h"
#include "IEditOrgFileInfoOthrs.h"
#include "TextArrival.h"

using namespace ob;
using namespace ob::testing;
using obtest::Arrival;

namespace {

const QString kBrought = QString::fromUtf16(u"図\u0003面\u000B集\u001F一\u007F\t二\r\n三\uFEFF四");

} // namespace

class PastedTextWindowsTest : public DocFileFixture {
public:
    void SetUp() override
    {
        DocFileFixture::SetUp();
        PrepareDeskProcess();
        RegisterDrawingEditorWindows();
    }
};

TEST_F(PastedTextWindowsTest, TheOriginalFileEditorKeepsOnlyTheReservesLines)
{
    for (Arrival how : obtest::kArrivals) {
        SCOPED_TRACE(obtest::arrivalName(how));
        auto dialog = CreateEditor<IEditOrgFileInfoOthrs>(nullptr);
        ASSERT_TRUE(dialog);
        QDir().mkpath(folder + "/OTHRS/ORG");
        QFile file(folder + "/OTHRS/ORG/a.pdf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("pdf");
        file.close();
        dialog->SetFileName(file.fileName());
        QWidget* w = dialog->Widget();
        ShowActive(w);
        auto* title = w->findChild<QComboBox*>("cboFileTitleJP");
        auto* software = w->findChild<QComboBox*>("cboSoftware");
        auto* reserve = w->findChild<QPlainTextEdit*>("txtReserve");
        ASSERT_TRUE(title && software && reserve);
        obtest::bringText(title, kBrought, how);
        obtest::bringText(software, kBrought, how);
        obtest::bringText(reserve, kBrought, how);
        software->setFocus();
        EXPECT_EQ(title->currentText(), QStringLiteral("図面集一二三四"));
        EXPECT_EQ(software->currentText(), QStringLiteral("図面集一二三四"));
        EXPECT_EQ(dialog->Reserve(), QStringLiteral("図面集一二\r\n三四"));
    }
}

// Every box of every editor window the program registers, whatever it is
// for: a paste leaves it holding the digits around the refused characters.
TEST_F(PastedTextWindowsTest, EveryBoxOfEveryEditorWindowKeepsWhatIsLeft)
{
    const QStringList forms = RegisteredEditorWindows();
    EXPECT_GE(forms.size(), 15);
    // Boxes of one character refuse the two digits whole, never cut to the
    // first (an editable combo's box goes by the combo's name).
    const std::map<QString, QString> oneCharacter = {
        {QStringLiteral("cboLifeCycle"), QString()},
        {QStringLiteral("cboReference"), QString()},
        {QStringLiteral("cboRevision"), QString()},
    };
    int boxes = 0;
    for (const QString& form : forms) {
        std::unique_ptr<IEditorWindow> window = CreateEditorWindow(form, nullptr);
        ASSERT_TRUE(window) << form.toStdString();
        QWidget* w = window->Widget();
        ShowActive(w);
        for (QLineEdit* line : w->findChildren<QLineEdit*>()) {
            if (line->isReadOnly() || qobject_cast<QAbstractSpinBox*>(line->parent()))
                continue;
            ++boxes;
            const QString name = qobject_cast<QComboBox*>(line->parent()) ? line->parent()->objectName() : line->objectName();
            SCOPED_TRACE((form + u' ' + name).toStdString());
            line->clear();
            obtest::bringText(line, QString::fromUtf16(u"1\u0003\u007F\uFEFF\t2"), Arrival::Paste);
            const auto own = oneCharacter.find(name);
            EXPECT_EQ(line->text(), own == oneCharacter.end() ? QStringLiteral("12") : own->second);
        }
        for (QPlainTextEdit* text : w->findChildren<QPlainTextEdit*>()) {
            if (text->isReadOnly())
                continue;
            ++boxes;
            SCOPED_TRACE((form + u' ' + text->objectName()).toStdString());
            text->clear();
            obtest::bringText(text, QString::fromUtf16(u"1\u0003\u007F\uFEFF\t2"), Arrival::Paste);
            EXPECT_EQ(text->toPlainText(), QStringLiteral("12"));
        }
        w->hide();
    }
    EXPECT_GE(boxes, 10);
}
