// The main window's project seam over the project-database layer: opening runs
// the layer's upgrade and normalisation; the frame reads the construction name
// and the index guideline code.
#include "IProjectDatabase.h"

#include "DeskRegisterHost.h"
#include "mdlDBAccess.h"
#include "mdlRuleCommon.h"

namespace ob {

namespace {

namespace db = mdlDBAccess;

class ProjectDatabase final : public IProjectDatabase {
public:
    ~ProjectDatabase() override { db::CloseProject(); }

    bool OpenProject(const QString& folder) override
    {
        kojiName_.clear();
        if (!db::OpenProject(folder))
            return false;
        kojiName_ = readKojiName();
        return true;
    }

    void CloseProject() override
    {
        db::CloseProject();
        kojiName_.clear();
    }

    bool IsOpen() const override { return db::ProjectDatabase() != nullptr; }
    QString ProjectFolder() const override { return IsOpen() ? db::ProjectFolder() : QString(); }
    QString ProjectDatabasePath() const override { return IsOpen() ? db::ProjectDatabasePath() : QString(); }
    QString PhotoDatabasePath() const override { return IsOpen() ? db::PhotoDatabasePath() : QString(); }
    int StandardTypeIndexC() const override { return IsOpen() ? db::StandardTypeIndexC() : 0; }
    QString KojiName() const override { return kojiName_; }
    std::array<int, 8> GuidelineCodes() const override
    {
        if (!IsOpen())
            return {};
        const GuidelineSettings g = db::GetGuidelineSettings();
        return {g.IndexC, g.IndexD, g.Photo, g.Drawing, g.DrawingS, g.DrawingF, g.Survey, g.Boring};
    }
    void EnsureIdle() override { db::EnsureProjectIdle(); }
    void BeginUpdate() override { db::BeginDatabaseUpdate(); }
    void EndUpdate() override { db::EndDatabaseUpdate(); }

private:
    // A project without a construction row still opens; its name is empty.
    static QString readKojiName() { return GetKojiName(DefaultRegisterHost()); }

    QString kojiName_;
};

} // namespace

std::unique_ptr<IProjectDatabase> CreateProjectDatabase()
{
    return std::make_unique<ProjectDatabase>();
}

} // namespace ob
