// The map screens' place names against the local cloud's place list: the
// centre named (a landmark with its town, a town, a point far from all),
// a search nearest first, and what is refused before anything is sent;
// the throttle that keeps the asks to one per interval, for the latest.

#include "tests/features/family/FamilyCloudFixture.h"

#include <cmath>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilyPlaces.h"
#include "features/family/biz/JVFamilyThrottle.h"

namespace {

class FamilyPlacesCloudTest : public FamilyCloudFixture {
protected:
    void TearDown() override
    {
        JVFamilyThrottle::reset();
        FamilyCloudFixture::TearDown();
    }

    struct Named {
        int answers { 0 };
        std::optional<JVPlacemark> place;
        std::optional<NSError> error;
    };

    Named reverse(JVLocationCoordinate2D at)
    {
        auto named = std::make_shared<Named>();
        JVFamilyPlaces::reverseGeocode(
            at,
            [named](const JVPlacemark& p) {
                ++named->answers;
                named->place = p;
            },
            [named](const NSError& e) {
                ++named->answers;
                named->error = e;
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return named->answers > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return *named;
    }
};

} // namespace

TEST_F(FamilyPlacesCloudTest, TheCentreIsNamedByTheNearestPlace)
{
    struct Case {
        JVLocationCoordinate2D at;
        std::string text; // the map screens' place text, or the error code
    };
    const Case cases[] = {
        // A landmark is named with its town.
        { { 40.7830, -73.9650 }, "New York Central Park" },
        // A town alone.
        { { 52.52, 13.40 }, "Berlin" },
        // Far from every place, the point names itself.
        { { 0.5, -30.25 }, "0.5000, -30.2500" },
        { { 95, 0 }, std::to_string(JVFamilyErrors::kInvalidCoordinate) },
        { { 10, std::nan("") }, std::to_string(JVFamilyErrors::kInvalidCoordinate) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t before = cloud->receivedCount(JVFamilyPlaces::kReverseApi);
        Named named = reverse(c.at);
        EXPECT_EQ(named.answers, 1);
        if (named.error) {
            EXPECT_EQ(std::to_string(named.error->code()), c.text);
            EXPECT_EQ(cloud->receivedCount(JVFamilyPlaces::kReverseApi), before) << "refused before sending";
            continue;
        }
        ASSERT_TRUE(named.place);
        EXPECT_EQ(JVFamilyPlaces::placeText(*named.place), c.text);
        // The point asked for, not the place's own.
        EXPECT_DOUBLE_EQ(named.place->coordinate.latitude, c.at.latitude);
    }
}

TEST_F(FamilyPlacesCloudTest, ASearchFindsPlacesNearestFirstAndABlankOneSendsNothing)
{
    auto search = [&](const std::string& text, JVLocationCoordinate2D near) {
        auto names = std::make_shared<std::optional<std::string>>();
        auto code = std::make_shared<long>(0);
        JVFamilyPlaces::search(
            text, near,
            [names](const std::vector<JVPlacemark>& found) {
                std::string list;
                for (const auto& p : found)
                    list += (list.empty() ? "" : ",") + p.name;
                *names = list;
            },
            [names, code](const NSError& e) {
                *code = e.code();
                *names = "";
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return names->has_value(); }, 20.0));
        return std::pair { names->value_or(""), *code };
    };
    EXPECT_EQ(search("NY, USA", { 40.68, -73.95 }), std::pair(std::string("Brooklyn,New York,Central Park"), 0L));
    EXPECT_EQ(search("shanghai", { 31.2400, 121.4900 }), std::pair(std::string("The Bund,Shanghai"), 0L));
    EXPECT_EQ(search("Atlantis", { 0, 0 }), std::pair(std::string(""), 0L));
    std::size_t before = cloud->receivedCount(JVFamilyPlaces::kSearchApi);
    EXPECT_EQ(search(" \n", { 0, 0 }), std::pair(std::string(""), long(JVFamilyErrors::kNameEmpty)));
    EXPECT_EQ(cloud->receivedCount(JVFamilyPlaces::kSearchApi), before);
}

TEST(FamilyPlaceText, JoinsTheTownAndTheNameWithOneBlankOnlyWhenBothAreThere)
{
    struct Case {
        const char* locality;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        { "Shanghai", "The Bund", "Shanghai The Bund" },
        { "", "Berlin", "Berlin" },
        { "Berlin", "", "Berlin" },
        { "", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVFamilyPlaces::placeText(JVPlacemark { c.name, c.locality, "", {} }), c.text);
}

TEST_F(FamilyPlacesCloudTest, TheThrottleRunsTheFirstAtOnceAndThenOnlyTheLatestPerInterval)
{
    std::vector<int> ran;
    const std::string key = "test.throttle";
    for (int job = 1; job <= 3; ++job)
        JVFamilyThrottle::run(key, 1.2, [&ran, job] { ran.push_back(job); });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ran, std::vector<int>({ 1 })) << "the first at once";
    clock->advance(1.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ran, std::vector<int>({ 1 }));
    clock->advance(0.15);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ran, std::vector<int>({ 1, 3 })) << "the latest at the interval, the one between dropped";
    // A firing with nothing pending ends the timer; the next job runs at once.
    clock->advance(1.25);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVFamilyThrottle::isActive(key));
    JVFamilyThrottle::run(key, 1.2, [&ran] { ran.push_back(4); });
    EXPECT_EQ(ran, std::vector<int>({ 1, 3, 4 }));
    // Keys do not share their timers.
    JVFamilyThrottle::run("test.other", 1.2, [&ran] { ran.push_back(5); });
    EXPECT_EQ(ran.back(), 5);
}
