#include <gtest/gtest.h>

#include "check/checkers/CCheckXMLDRAWING.h"
#include "ComponentFactory.h"
#include "check/files/ISxfLayerChecker.h"
#include "check/mdlCheckerFactory.h"
#include "check/testing/GoldenFindings.h"
#include "sxf/SxfLayerChecker.h"

#include <QFile>
#include "TreePath.h"

using namespace ob;

namespace {

struct SxfLayers {
    QStringList added;
    bool cleared = false;
};

// A drawing-standard checker that names the layers it was handed.
class FakeSxfChecker : public ISxfLayerChecker {
public:
    void ClearLayer() override { layers_.clear(); }
    void AddLayer(const QString& n) override { layers_ << n; }
    int CheckFile(const QString&) override { return 1; }
    QString ErrLayer() const override { return u'[' + layers_.join(u',') + u']'; }
    QString DisscussLayer() const override { return QStringLiteral("[D-WRK-TMP]"); }
    QString ErrString() const override { return QStringLiteral("「①」"); }

private:
    QStringList layers_;
};

void recordValues(const CCheckXMLDRAWING& drawing, QMap<QString, QString>& values)
{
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
}

// Puts the content of SXF fixtures in place of the drawing files the text
// created: "drawings: D0PL001Z.P21=mixed.p21,…" (files under DRAWINGS).
void placeDrawings(const QString& list, const QString& project)
{
    for (const QString& pair : list.split(u',', Qt::SkipEmptyParts)) {
        const QString target = project + QStringLiteral("/DRAWINGS/") + pair.section(u'=', 0, 0).trimmed();
        QFile::remove(target);
        QFile::copy(ob::test::TreePath(OB_SXF_FIXTURES "/") + pair.section(u'=', 1).trimmed(), target);
    }
}

// The checker of the fixture with the construction period of its header
// ("datemin", "datemax") and, with "sxf: fake", a drawing-standard checker
// that names what it was handed, with "sxf: ours" the program's own, with
// "sxf: none" none that can be created;
// the records as "name|file|maker|software|scale|number|target|mark|note|
// sub-folder|layer/note,…" and the project folder as {project}.
golden::Outcome runDrawing(const golden::Fixture& fx, const golden::Case&, const QString& root, const QString& project)
{
    golden::Outcome out;
    std::unique_ptr<CCheckXMLBase> checker = MakeChecker(fx.header.value(QStringLiteral("checker")));
    if (!checker) {
        out.findings << QStringLiteral("(no checker)");
        return out;
    }
    const QString sxf = fx.header.value(QStringLiteral("sxf"));
    const bool fake = sxf == QLatin1String("fake");
    const bool ours = sxf == QLatin1String("ours");
    const bool none = sxf == QLatin1String("none");
    if (fake)
        for (const char* id : {kSxfCheckerElectric, kSxfCheckerCivil})
            RegisterInProcessClass(QLatin1String(id), [] { return std::make_shared<FakeSxfChecker>(); });
    if (ours) {
        RegisterInProcessClass(QLatin1String(kSxfCheckerElectric), [] { return std::make_shared<SxfLayerChecker>(6); });
        RegisterInProcessClass(QLatin1String(kSxfCheckerCivil), [] { return std::make_shared<SxfLayerChecker>(5); });
    }
    if (none)
        for (const char* id : {kSxfCheckerElectric, kSxfCheckerCivil})
            RegisterInProcessClass(QLatin1String(id), [] { return std::shared_ptr<IComponent>(); });
    placeDrawings(fx.header.value(QStringLiteral("drawings")), project);
    auto logs = std::make_shared<CErrorLogs>();
    checker->SetIsS(fx.header.value(QStringLiteral("iss"), QStringLiteral("1")) == QLatin1String("1"));
    checker->SetFileName(root + u'/' + fx.header.value(QStringLiteral("file")));
    checker->SetErrorLogs(logs);
    checker->SetStandardType(fx.header.value(QStringLiteral("code")).toInt());
    checker->SetSourceRoot(project);
    if (fx.header.contains(QStringLiteral("datemin")))
        checker->SetDateMin(fx.header.value(QStringLiteral("datemin")).toInt());
    if (fx.header.contains(QStringLiteral("datemax")))
        checker->SetDateMax(fx.header.value(QStringLiteral("datemax")).toInt());
    out.values.insert(QStringLiteral("Check"), checker->Check() ? QStringLiteral("True") : QStringLiteral("False"));
    if (fake || ours || none)
        for (const char* id : {kSxfCheckerElectric, kSxfCheckerCivil})
            UnregisterInProcessClass(QLatin1String(id));
    out.findings = golden::FindingLines(*logs);
    for (QString& line : out.findings)
        line.replace(project, QStringLiteral("{project}"));
    recordValues(dynamic_cast<const CCheckXMLDRAWING&>(*checker), out.values);
    return out;
}

golden::Runner drawingRunner() { return runDrawing; }

} // namespace

TEST(DrawingCheckerGoldenTest, NewerEdition)
{
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/drawing_03.golden"), drawingRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST(DrawingCheckerGoldenTest, OlderEdition)
{
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/drawing_02.golden"), drawingRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST(DrawingCheckerGoldenTest, DrawingFilesThroughTheProgramsLayerChecker)
{
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/drawing_03_sxf.golden"), drawingRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}
