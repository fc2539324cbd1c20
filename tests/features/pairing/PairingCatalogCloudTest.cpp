// The category browser's catalogue against the local cloud: the cloud's
// lists and their caches, the cache shown before the cloud answers, a
// category's groups fetched once, and the selection kept inside a list
// that shrank.
#include "tests/features/pairing/PairingScreenFixture.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JVProgressHUD.h"

namespace {

// Runs the browser's view model against the local cloud and checks both what it offers and how
// often it asks. reload() drives one refresh and returns the category codes of each list
// delivered, so a test can tell the cached answer from the cloud's by its position; productNames()
// reads the groups of the current selection. Models within a test share the caches behind
// JVPairingCatalogService, so what one model loaded decides what the next one shows first. Faults
// and changed catalogues must be set on the cloud before the reload or select that should meet
// them.
class PairingCatalogCloudTest : public PairingScreenFixture {
protected:
    // Reloads and waits for the cloud's answer; the categories each completion saw.
    std::vector<std::vector<std::string>> reload(JVActivitorManualViewModel& model, std::optional<NSError>* error = nullptr)
    {
        std::vector<std::vector<std::string>> seen;
        // The cache answers at once when it holds categories; then the cloud.
        std::size_t expected = JVPairingCatalogService::cachedLevelOneList().empty() ? 1 : 2;
        // This count and the expected number are both taken before reload(). The cloud's answer
        // fills the cache, which would turn a first load's 1 into 2, and an earlier reload's
        // request would end the first wait too soon.
        std::size_t asked = cloud->receivedCount(CloudCategoryCalls::kLevelOneApi);
        bool failed = false;
        model.reload(
            [&](const auto& list) {
                std::vector<std::string> codes;
                for (const auto& l : list)
                    codes.push_back(l.level1Code);
                seen.push_back(codes);
            },
            [&](const NSError& e) {
                failed = true;
                if (error)
                    *error = e;
            });
        EXPECT_TRUE(until([&] { return cloud->receivedCount(CloudCategoryCalls::kLevelOneApi) > asked; }));
        // A request received is not yet answered, hence the second wait. A failure takes the place
        // of the cloud's list: with a cache, one list and the failure make 1 + 1 = 2 as expected;
        // without one, the failure alone makes 0 + 1 = 1.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return (failed && seen.size() + 1 >= expected) || seen.size() >= expected; }, 20.0));
        // Gives a surplus completion time to arrive, so that the callers' checks on the number of
        // lists would catch it.
        settle();
        return seen;
    }

    static std::vector<std::string> productNames(const JVActivitorManualViewModel& model)
    {
        // Flattens the groups in their order and drops their titles, so a comparison covers the
        // order of products but not how they are grouped.
        std::vector<std::string> names;
        for (const auto& group : model.selectedGroups())
            for (const auto& item : group.level3Items)
                names.push_back(item.name);
        return names;
    }
};

} // namespace

TEST_F(PairingCatalogCloudTest, CloudListsFillTheBrowserAndItsCaches)
{
    JVActivitorManualViewModel model;
    auto seen = reload(model);
    ASSERT_EQ(seen.size(), 1u) << "nothing cached: only the cloud's answer";
    EXPECT_EQ(seen[0], (std::vector<std::string> { "lighting", "electrical" }));
    EXPECT_EQ(productNames(model), (std::vector<std::string> { "Wi-Fi bulb" })) << "the first category's default groups";
    EXPECT_EQ(JVPairingCatalogService::cachedLevelOneList().size(), 2u);
    EXPECT_EQ(JVPairingCatalogService::cachedLevelTwoList("lighting").size(), 1u);
    // A reload brings groups for the first category only; those of the others are fetched when
    // they are selected.
    EXPECT_TRUE(JVPairingCatalogService::cachedLevelTwoList("electrical").empty());

    // A second category: fetched, cached, then served from memory.
    std::size_t subAsked = cloud->receivedCount(CloudCategoryCalls::kSubListApi);
    model.select(1);
    // Read straight after select(), before the run loop turns again, so the request is still under
    // way.
    EXPECT_TRUE(model.loadingGroups()) << "no cache: the page waits for the answer";
    EXPECT_TRUE(JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow())) << "under the key window's HUD";
    ASSERT_TRUE(until([&] { return !model.loadingGroups(); }));
    EXPECT_TRUE(until([] { return !JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()); })) << "gone with the answer";
    EXPECT_EQ(cloud->receivedCount(CloudCategoryCalls::kSubListApi), subAsked + 1);
    EXPECT_EQ(productNames(model), (std::vector<std::string> { "AP bulb", "BLE sensor", "Old plug", "NB tracker" }));
    EXPECT_EQ(JVPairingCatalogService::cachedLevelTwoList("electrical").size(), 1u);
    model.select(0);
    model.select(1);
    // Selecting the row that is already selected must not ask the cloud either.
    model.select(1);
    settle();
    EXPECT_EQ(cloud->receivedCount(CloudCategoryCalls::kSubListApi), subAsked + 1) << "memory, no second request";
}

TEST_F(PairingCatalogCloudTest, CacheShowsFirstAndAShorterRefreshKeepsTheSelectionInRange)
{
    {
        // Fills the caches for both categories and goes away, so the next model starts with
        // nothing in its own memory.
        JVActivitorManualViewModel first;
        reload(first);
        first.select(1);
        ASSERT_TRUE(until([&] { return !first.loadingGroups(); }));
    }
    // The cloud now offers one category only.
    Value shorter = Value::array({ catalogue()[0] });
    ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, shorter));
    JVActivitorManualViewModel model;
    // Selection past the cached list's end is impossible; take the second row.
    auto seen = reload(model);
    ASSERT_EQ(seen.size(), 2u) << "the cache, then the cloud";
    EXPECT_EQ(seen[0], (std::vector<std::string> { "lighting", "electrical" }));
    EXPECT_EQ(seen[1], (std::vector<std::string> { "lighting" }));
    EXPECT_EQ(model.selectedMenuIndex(), 0u);

    // Selected the second row, then a refresh that drops it: back to the first.
    JVActivitorManualViewModel again;
    // The cache holds only "lighting" after the reload above, so the full catalogue has to come
    // back from the cloud before row 1 can be selected.
    ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, catalogue()));
    reload(again);
    again.select(1);
    ASSERT_TRUE(until([&] { return !again.loadingGroups(); }));
    ASSERT_EQ(again.selectedMenuIndex(), 1u);
    ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, shorter));
    reload(again);
    EXPECT_EQ(again.dataArray().size(), 1u);
    // Index 1 lies outside a list of one, so the selection falls back to 0, and the groups follow
    // it: the products are the lighting ones again.
    EXPECT_EQ(again.selectedMenuIndex(), 0u);
    EXPECT_EQ(productNames(again), (std::vector<std::string> { "Wi-Fi bulb" }));
}

TEST_F(PairingCatalogCloudTest, FailedAnswerLeavesTheCachedCatalogue)
{
    {
        JVActivitorManualViewModel first;
        reload(first);
    }
    // Set only after the first reload, which has to succeed to fill the cache this test relies on.
    cloud->injectFault(CloudFault::serverError(CloudCategoryCalls::kLevelOneApi, "JARVO_COMMON_ERROR"));
    JVActivitorManualViewModel model;
    std::optional<NSError> error;
    auto seen = reload(model, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(seen.size(), 1u) << "the cache only";
    EXPECT_EQ(model.dataArray().size(), 2u);
    EXPECT_EQ(productNames(model), (std::vector<std::string> { "Wi-Fi bulb" }));
}

TEST_F(PairingCatalogCloudTest, SubListNeedsACodeAndAnUnknownCodeHasNoGroups)
{
    JVPairingCatalogService service;
    // An empty errorCode means that groups are expected. A missing code is an error, whereas an
    // unknown one is a success with zero groups.
    struct Case {
        const char* code;
        const char* errorCode;
    } cases[] = { { "", "PARAM_ERROR" }, { "none", "" }, { "electrical", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::optional<std::vector<JVACategoryLevel2Model>> groups;
        std::optional<NSError> error;
        int answers = 0;
        service.getLevelOtherList(c.code, "1",
            [&](const auto& g) { groups = g, ++answers; }, [&](const NSError& e) { error = e, ++answers; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        settle();
        // Both callbacks count into answers, so a call that reports success and failure, or either
        // of them twice, fails here after the settle.
        EXPECT_EQ(answers, 1);
        if (*c.errorCode) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->stringCode(), c.errorCode);
        } else {
            ASSERT_TRUE(groups);
            EXPECT_EQ(groups->size(), std::string(c.code) == "none" ? 0u : 1u);
        }
    }
    EXPECT_FALSE(CloudCategoryCalls::putCatalogue(*cloud, Value::array({ Value::dict({ { "name", "x" } }) })))
        << "a category needs its code";
}

TEST_F(PairingCatalogCloudTest, ACategoryWithNeitherCacheNorAnswerWaitsUnderTheHUDUntilTheCloudFails)
{
    JVActivitorManualViewModel model;
    reload(model);
    // Only the sub-list call fails, and only from here on: the reload above has already brought
    // both categories and the first one's groups.
    cloud->injectFault(CloudFault::serverError(CloudCategoryCalls::kSubListApi, "JARVO_COMMON_ERROR"));
    model.select(1);
    EXPECT_TRUE(JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()));
    ASSERT_TRUE(until([&] { return !model.loadingGroups(); }));
    EXPECT_TRUE(until([] { return !JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()); })) << "the failure takes it away too";
    EXPECT_TRUE(model.selectedGroups().empty());

    // Shown from the cache the next time: no HUD.
    cloud->clearFaults();
    model.select(0);
    // The failure must not be remembered as an empty list of groups, or this selection would be
    // served from memory and the wait below would run out.
    model.select(1);
    ASSERT_TRUE(until([&] { return !model.selectedGroups().empty(); }));
    JVActivitorManualViewModel again;
    reload(again);
    again.select(1);
    // Unlike the first visit to this category, the groups are there as soon as select() returns,
    // with no turn of the run loop in between.
    EXPECT_FALSE(again.loadingGroups());
    EXPECT_FALSE(JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow())) << "the cached groups show at once";
    settle();
}
