#include <gtest/gtest.h>

#include "check/checkers/CCheckXMLDRAWING.h"
#include "check/testing/GoldenFindings.h"

using namespace ob;

namespace {

// The records as "name|file|maker|software|scale|number|target|mark|note|
// sub-folder|layer/note,…" and the project folder as {project}.
golden::Runner drawingRunner()
{
    const golden::Runner inner = golden::CheckerRunner([](const CCheckXMLBase& checker, QMap<QString, QString>& values) {
        const auto& drawing = dynamic_cast<const CCheckXMLDRAWING&>(checker);
        const auto& records = drawing.DrawingInfoDt();
        values.insert(QStringLiteral("Records"), QString::number(records ? records->Count() : -1));
        if (!records)
            return;
        for (const auto& r : *records) {
            QStringList layers;
            if (r->HasLayers())
                for (const auto& l : *r->Layers())
                    layers << l->AddLayerName + u'/' + l->AddLayerNote;
            values.insert(r->Key, QStringList{r->ZumenName, r->ZumenFileName, r->Maker, r->SoftWareName, r->ZumenRatio,
                                              r->ZumenNo, r->TargetKosyu, r->AddZumenMark, r->AddZumenNote, r->SubFolder,
                                              layers.join(u',')}
                                      .join(u'|'));
        }
    });
    return [inner](const golden::Fixture& fx, const golden::Case& c, const QString& root, const QString& project) {
        golden::Outcome out = inner(fx, c, root, project);
        for (QString& line : out.findings)
            line.replace(project, QStringLiteral("{project}"));
        return out;
    };
}

} // namespace

TEST(DrawingCheckerGoldenTest, NewerEdition)
{
    const QString diff = golden::RunFixture(OB_GOLDEN_DIR "/drawing_03.golden", drawingRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST(DrawingCheckerGoldenTest, OlderEdition)
{
    const QString diff = golden::RunFixture(OB_GOLDEN_DIR "/drawing_02.golden", drawingRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}
