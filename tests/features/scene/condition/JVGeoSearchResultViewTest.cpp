// The geofence map's place list on its own, on the manual clock: quick
// queries search once for the last text; an answer that comes while the
// list may not show is kept but not shown; nothing found hides the list
// and keeps what it held; a choice hands the place over and hides it; a
// scroll is told. The search bar's text without a name; the geocode step.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVGeoFenceSearchBar.h"
#include "features/scene/condition/JVGeofenceLocationController.h"
#include "features/scene/condition/JVGeoSearchResultCell.h"
#include "features/scene/condition/JVGeoSearchResultView.h"
#include "platform/foundation/Dispatch.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/TestSupport.h"

namespace {

class GeoSearchResultView : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        MKPlaceTable::setShared(MKPlaceTable::fromFile((testsupport::sourceDir() / "app" / "bundle" / "places.json").string()));
        list = JVGeoSearchResultView::make();
        list->setFrame(CGRect::make(0, 0, 340, 500));
    }
    void TearDown() override
    {
        list.reset();
        MKPlaceTable::setShared(nullptr);
        clock.reset();
    }
    void wait(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVGeoSearchResultView> list;
    const CLLocationCoordinate2D shanghai { 31.24, 121.49 };
};

} // namespace

TEST_F(GeoSearchResultView, QuickQueriesSearchOnceForTheLastText)
{
    list->setShouldShowResult(true);
    EXPECT_TRUE(list->isHidden()) << "hidden from the start";
    EXPECT_EQ(list->lastTime(), 0);
    for (const char* typed : { "b", "bu", "bun" }) {
        list->geoUpdateWithCoordinateRegion(shanghai, typed);
        wait(0.1);
    }
    EXPECT_GT(list->lastTime(), 0);
    wait(0.35);
    EXPECT_EQ(list->searchesSent(), 0u) << "the last one's half second is not up";
    wait(0.1);
    EXPECT_EQ(list->searchesSent(), 1u);
    ASSERT_FALSE(list->datas().empty());
    EXPECT_EQ(list->datas()[0].name, "The Bund");
    EXPECT_FALSE(list->isHidden());
    list->layoutIfNeeded();
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), long(list->datas().size()));
    auto cell = std::dynamic_pointer_cast<JVGeoSearchResultCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->geoTitleLabel()->text(), "The Bund");
    EXPECT_EQ(cell->accessibilityIdentifier(), "geographic_list");
    EXPECT_EQ(cell->frame().size.height, JVGeoSearchResultView::kRowHeight);
}

TEST_F(GeoSearchResultView, AnswersWhileNotAllowedAreKeptNotShownAndNothingFoundHides)
{
    list->geoUpdateWithRegion(shanghai, "bund");
    wait(0);
    EXPECT_TRUE(list->isHidden()) << "the bar is lowered";
    ASSERT_FALSE(list->datas().empty()) << "kept";
    list->setShouldShowResult(true);
    list->geoUpdateWithRegion(shanghai, "bund");
    wait(0);
    EXPECT_FALSE(list->isHidden());
    // Nothing found: the list hides and keeps what it held.
    list->geoUpdateWithRegion(shanghai, "no such place anywhere");
    wait(0);
    EXPECT_TRUE(list->isHidden());
    ASSERT_FALSE(list->datas().empty());
    EXPECT_EQ(list->datas()[0].name, "The Bund");
}

TEST_F(GeoSearchResultView, AChoiceIsHandedOverAndHidesTheListAScrollIsTold)
{
    std::vector<std::string> chosen;
    int scrolls = 0;
    list->setDidSelectedBlock([&](const MKPlace& place) { chosen.push_back(place.name); });
    list->setDidStartScrollBlock([&] { ++scrolls; });
    list->setShouldShowResult(true);
    list->searchResult(MKPlaceTable::shared()->search("park"));
    ASSERT_GE(list->datas().size(), 2u);
    EXPECT_FALSE(list->isHidden());
    auto table = list->tableView();
    table->setContentOffset({ 0, 10 });
    EXPECT_GE(scrolls, 1);
    list->tableView_didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(1, 0));
    EXPECT_EQ(chosen, std::vector<std::string> { list->datas()[1].name });
    EXPECT_TRUE(list->isHidden());
    // An empty answer hides it too.
    list->searchResult({});
    EXPECT_TRUE(list->isHidden());
}

// The bar is the area's name tag: without a name it shows the search
// prompt as its own text (which then would be the title), never blank.
TEST(GeoFenceSearchBar, ANameOrElseThePromptIsTheFieldsOwnText)
{
    testsupport::ScopedAppResources resources;
    auto bar = std::make_shared<JVGeoFenceSearchBar>(CGRect::make(0, 0, 338, 50));
    const std::string prompt = jv_localized("jv_geofence_search");
    ASSERT_FALSE(prompt.empty());
    ASSERT_NE(prompt, "jv_geofence_search") << "the prompt has a text";
    struct Case {
        std::optional<std::string> name;
        std::string shown;
    };
    for (const Case& c : { Case { std::nullopt, prompt }, Case { "", prompt }, Case { "The Bund", "The Bund" } }) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        bar->refreshViewWithData(c.name);
        EXPECT_EQ(bar->searchLocationTextField()->text(), c.shown);
        EXPECT_TRUE(bar->searchLocationTextField()->placeholder().empty()) << "a text, not a placeholder";
    }
    // Raised over the prompt, the field is empty for the typing, which is
    // the query alone; a name stays to be edited. Lowered empty, the
    // prompt is back.
    auto window = testsupport::phoneWindow();
    window->addSubview(bar);
    struct Restore {
        std::shared_ptr<JVGeoFenceSearchBar> bar;
        ~Restore()
        {
            bar->removeFromSuperview();
            UIScreen::mainScreen()->reset();
        }
    } restore { bar };
    std::vector<std::string> searched;
    bar->setDidTextChanged([&](const std::string& text) { searched.push_back(text); });
    auto field = bar->searchLocationTextField();
    for (const Case& c : { Case { std::nullopt, "bund" }, Case { "The Bund", "The Bundbund" } }) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        searched.clear();
        bar->refreshViewWithData(c.name);
        bar->setEditingStatus(true);
        EXPECT_EQ(field->text(), c.name.value_or(""));
        EXPECT_EQ(bar->clearView()->isHidden(), !c.name);
        field->insertText("bund");
        EXPECT_EQ(field->text(), c.shown);
        ASSERT_FALSE(searched.empty());
        EXPECT_EQ(searched.back(), c.shown);
        bar->handelClear();
        bar->setEditingStatus(false);
        EXPECT_EQ(field->text(), prompt);
    }
}

// The map names the place under its centre through the geocode step: a
// known place answers with its name, open sea with a failure (the bar
// then keeps its text).
TEST_F(GeoSearchResultView, TheGeocodeNamesAKnownPlaceAndFailsOutAtSea)
{
    const MKPlace known = MKPlaceTable::shared()->search("park").at(0);
    struct Case {
        const char* what;
        CLLocationCoordinate2D at;
        std::optional<std::string> named;
    };
    for (const Case& c : { Case { "a known place", known.coordinate, known.name }, Case { "open sea", { 0.0, -30.0 }, std::nullopt } }) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> named;
        int failures = 0;
        JVGeofenceLocationController::geocoderWithLatitude_longitude_success_failure(
            c.at.latitude, c.at.longitude, [&](const std::string& name) { named = name; }, [&] { ++failures; });
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(failures, c.named ? 0 : 1) << "exactly one answer";
    }
}
