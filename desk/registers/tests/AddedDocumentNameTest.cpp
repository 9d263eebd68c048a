#include <gtest/gtest.h>

#include <functional>

#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "mdlRuleMeet.h"
#include "mdlRuleOthrs.h"
#include "mdlRulePlan.h"
#include "sql/Sqlite.h"

using namespace ob;
using ob::testing::TestHost;

namespace {

// A record added under a name (a dropped file's, say) stores the name as
// typed text is stored, and the name history offers what was stored.
TEST(AddedDocumentName, TheHistoryOffersWhatWasStored)
{
    const struct {
        const char* what;
        std::function<qint32(TestHost&, const QString&)> add;
        const char* stored;
        int history;
    } registers[] = {
        {"plan", [](TestHost& h, const QString& n) { return mdlRulePlan(h).AddDocument(nullptr, nullptr, n); },
         "SELECT planname FROM tPLAN", 13},
        {"meet", [](TestHost& h, const QString& n) { return mdlRuleMeet(h).AddDocument(1, nullptr, nullptr, n); },
         "SELECT meetname FROM tMEET", 7},
        {"othrs", [](TestHost& h, const QString& n) { return mdlRuleOthrs(h).AddDocument(1, nullptr, nullptr, n); },
         "SELECT othrsname FROM tOTHRS", 22},
    };
    for (const auto& r : registers) {
        SCOPED_TRACE(r.what);
        TestHost host;
        EXPECT_EQ(r.add(host, QStringLiteral(u"報告\u200B書")), 1);
        EXPECT_EQ(host.db.scalar(QString::fromLatin1(r.stored)).toString(), QStringLiteral("報告書"));
        EXPECT_EQ(host.histories.value(r.history), QStringList{QStringLiteral("報告書")});
        EXPECT_TRUE(host.pending);
    }
}

} // namespace
