// The clock pickers reached by taps from the editor, against the local
// cloud: a weekday timer at 07:30 made from the add-condition chooser,
// saved, and fired by the cloud's own clock on the lamp; the effective
// period's kinds, the refusal of daytime without a city, the cloud's
// cities, a custom span past midnight and the week days that never go
// empty; editing a stored timer. Reference pictures of every screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/AppResources.h"
#include "platform/uikit/controls/UIButton.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "uikit/permission/JVLocationItem.h"
#include "modulekit/JVModuleServiceManager.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "features/scene/condition/JVConditionSelectDpValueView.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"
#include "features/scene/edit/JVSceneSimpleSwitchTableViewCell.h"
#include "features/scene/edit/JVSceneSubTitleTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "features/scene/condition/JVGeoFenceSearchBar.h"
#include "features/scene/condition/JVGeoPositionSignView.h"
#include "features/scene/condition/JVGeoSearchResultView.h"
#include "features/scene/condition/JVGeofenceLocationController.h"
#include "features/scene/condition/JVPostionShowingView.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "features/scene/condition/JVGeofencePrivacyController.h"
#include "features/scene/condition/JVGeofencePrivacyView.h"
#include "features/scene/condition/JVGeofenceTypeSelectController.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSceneSelectValidTimeViewController.h"
#include "features/scene/condition/JVSelConditionViewController.h"
#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"
#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "features/scene/condition/JVSelectWhetherViewController.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "features/scene/condition/JVSelDateViewController.h"
#include "features/scene/condition/JVSceneSelectWeekdayTableViewCell.h"
#include "features/scene/condition/JVSelWeekViewController.h"
#include "features/scene/condition/JVSelDPLocationView.h"
#include "features/scene/condition/JVLocationCityViewCell.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVProgressHUD.h"
#include "features/scene/condition/JVSelectCityViewCell.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "features/scene/condition/JVSelectFaceViewController.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "features/scene/condition/JVSelectLockMemberViewController.h"
#include "tools/cloud/conditions/CloudConditionCalls.h"
#include "features/scene/condition/JVTimePeriodPicker.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "features/scene/condition/JVConditionRowList.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/base/session/JarvoUser.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "tests/features/scene/condition/ConditionPickersFixture.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "tests/support/RecordedURLOpens.h"

using conditiontest::ConditionPickers;
using conditiontest::kPictures;

// The path runs from the editor's chooser through the timer page and the week page back to the
// editor, then into the cloud, whose own tick has to turn the lamp on. Each stage reads what the
// stage before left behind, so the order of the steps cannot be changed.
TEST_F(ConditionPickers, AWeekdayTimerMadeByTapsIsSavedAndTheCloudsClockFiresIt)
{
    // 1'797'508'800 is Thursday 2026-12-17 20:00 in Shanghai.
    clock->setWallTime(1'797'508'800.0);
    // The clock has to be set before the editor opens. The new timer page takes its first time
    // from it, which is why 20:00 is expected below, and the saved date is counted from the same
    // moment.
    openEditor();
    ASSERT_TRUE(tap("setauto_addcondition"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "editor_add_item_chooser_timer"));
    ASSERT_TRUE(tapText("Timer"));
    auto timer = top<JVSelDateViewController>();
    ASSERT_TRUE(timer) << UITestDriver::viewDump();
    EXPECT_EQ(timer->timeText(), "20:00");
    EXPECT_TRUE(UITestDriver::findViewWithText("Once"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "timer_new"));

    // A fresh timer repeats on no day and is shown as "Once", so its mask starts at seven zeros.
    // Each tap flips one position, and five taps on days 1 to 5 give "0111110".
    ASSERT_TRUE(tap("autoset_time_repeat"));
    ASSERT_TRUE(top<JVSelWeekViewController>());
    for (int day = 1; day <= 5; ++day)
        ASSERT_TRUE(tap("time_period_repeatday_" + std::to_string(day)));
    // Each day its own row cell, ticked as the mask says.
    for (int day = 0; day < 7; ++day) {
        // Day 0 is Sunday and day 6 is Saturday, in the order of the mask's characters. The tick's
        // identifier ends in "_on" or "_off", so looking it up by the expected ending already
        // proves the state of that day.
        bool on = day >= 1 && day <= 5;
        auto tick = UITestDriver::findViewWithAccessibilityIdentifier("time_period_repeatday_" + std::to_string(day) + (on ? "_on" : "_off"));
        ASSERT_TRUE(tick) << day;
        // The tick is a view somewhere inside its row, so the loop climbs the superviews until it
        // meets the weekday cell or runs out of parents. Reaching the top with hosted still false
        // means the tick was drawn outside that cell.
        bool hosted = false;
        for (auto v = tick->superview(); v && !hosted; v = v->superview())
            hosted = std::dynamic_pointer_cast<JVSceneSelectWeekdayTableViewCell>(v) != nullptr;
        EXPECT_TRUE(hosted) << day;
    }
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "week_days_weekdays"));
    // No save button is tapped on the week page: once it is left, the timer holds the new mask and
    // its row reads the short name for it.
    back();
    EXPECT_EQ(timer->loop(), "0111110");
    EXPECT_TRUE(UITestDriver::findViewWithText("Weekdays")) << UITestDriver::viewDump();
    // The time is set in code, where a user would turn the wheels. 07:30 lies before the 20:00 on
    // the clock, so the first day it can run is tomorrow.
    timer->setTime(7, 30);
    ASSERT_TRUE(tap("autoset_time_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->conditions.size(), 1u);
    const Value& expr = session()->conditions[0]->expr[0];
    // The condition carries the phone's zone, the week mask, the time as text and a date of eight
    // digits. The cloud has to work from these four values, since it does not know the phone's
    // clock.
    EXPECT_EQ(expr["timezoneId"].stringValue(), "Asia/Shanghai");
    EXPECT_EQ(expr["loops"].stringValue(), "0111110");
    EXPECT_EQ(expr["time"].stringValue(), "07:30");
    EXPECT_EQ(expr["date"].stringValue(), "20261218") << "07:30 has passed today";

    // The lamp's point 1 must be false before the rule is stored. Otherwise the last wait would
    // pass at once without the timer having done anything.
    ASSERT_NO_FATAL_FAILURE(lampOffFirst());

    // An action, a name, saved and turned on.
    ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
    ASSERT_NO_FATAL_FAILURE(saveEnabled("Wake up"));
    // The rule is read back from the cloud's own store, not from the editor's session. Entity type
    // 6 is the kind a clock timer is stored under.
    EXPECT_EQ((*cloudRuleNamed("Wake up"))["conditions"][0]["entityType"].intValue(), 6);

    // Friday 07:29 in Shanghai: not yet; 07:30: the lamp turns on.
    cloud->scenes().conditionTickNow();
    // The cloud's conditions are ticked at three moments: at the starting time, 41,340 seconds
    // later, which is Friday 07:29:00, and 41,401 seconds later, which is 07:30:01. The run in the
    // middle shows that a minute too early is not enough.
    clock->setWallTime(1'797'550'140.0);
    cloud->scenes().conditionTickNow();
    settle();
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue());
    clock->setWallTime(1'797'550'201.0);
    cloud->scenes().conditionTickNow();
    // The lamp changes some turns of the run loop after the tick, so the result is awaited here.
    // The check for false above settles first for the same reason: an action still on its way
    // would otherwise go unnoticed.
    EXPECT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

TEST_F(ConditionPickers, EditingAStoredTimerShowsItsTimeAndReplacesItInPlace)
{
    // Thursday 20:00 in Shanghai, as in the test above. The replaced timer gets its date from this
    // moment.
    clock->setWallTime(1'797'508'800.0);
    openEditor();
    auto stored = JVSceneTimeText::timerCondition("Europe/Berlin", "1000001", "20261219", "06:45");
    // An index of -1 appends the condition at the end, so this timer becomes row 0 and the next
    // one row 1. The zone, the mask and the date differ from what the phone would write, which
    // makes each replaced value visible.
    JVSceneEditManager::sharedInstance()->addCondition(stored, -1);
    // The second timer is a witness: it must still stand at index 1 with its own time after row 0
    // has been edited.
    JVSceneEditManager::sharedInstance()->addCondition(JVSceneTimeText::timerCondition("UTC", "1111111", "20261218", "09:00"), -1);
    settle();
    ASSERT_TRUE(tap("scene_condition_0"));
    auto timer = top<JVSelDateViewController>();
    ASSERT_TRUE(timer) << UITestDriver::viewDump();
    // The stored 06:45 is shown as it stands, without converting it from Berlin's time to
    // Shanghai's.
    EXPECT_EQ(timer->timeText(), "06:45") << "the stored wall-clock time";
    EXPECT_TRUE(UITestDriver::findViewWithText("Weekends"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "timer_edit"));
    // Nothing was changed on the page, yet confirming writes the timer afresh instead of keeping
    // the stored record.
    ASSERT_TRUE(tap("autoset_time_next"));
    ASSERT_EQ(session()->conditions.size(), 2u);
    auto replaced = session()->conditions[0];
    // The session gets a new condition object in place of the old one, so a pointer kept to the
    // stored condition no longer leads to what the rule holds.
    EXPECT_NE(replaced, stored);
    EXPECT_EQ(replaced->expr[0]["timezoneId"].stringValue(), "Asia/Shanghai");
    // The date is the next 06:45 after Thursday 20:00, which is Friday the 18th. The weekend mask
    // does not push it on to Saturday the 19th: the date is worked out from the time alone.
    EXPECT_EQ(replaced->expr[0]["date"].stringValue(), "20261218");
    EXPECT_EQ(session()->conditions[1]->expr[0]["time"].stringValue(), "09:00");
}

// A city handed back with only a position (the map's place) is looked up
// while the page says so; a place the cloud names no city for is refused
// and the city held stays.
TEST_F(ConditionPickers, TheEffectivePeriodLooksUpACityGivenOnlyByItsPosition)
{
    openEditor();
    auto period = std::make_shared<JVSceneSelectValidTimeViewController>();
    nav->pushViewController(period, false);
    settle();
    // This controller is never shown. It serves as the sender in the delegate call below, which is
    // how the period page is handed a city.
    auto list = std::make_shared<JVSelectCityViewController>();
    struct Case {
        const char* what;
        double latitude, longitude;
        std::int64_t heldAfter;
        bool refused;
    };
    // The order matters: the first case leaves Shanghai held, and the second expects that same
    // 1001 to survive a place with no city. Run alone, the second case would have no city to keep.
    const Case cases[] = {
        { "Shanghai's position", 31.2, 121.5, 1001, false },
        { "the open sea", 0.0, -160.0, 1001, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartCityModel place;
        // A city id of 0 marks a place that is known by its position and not yet as one of the
        // cloud's cities. This is what makes the page look it up.
        place.cityId = 0;
        place.tempLatitude = c.latitude;
        place.tempLongitude = c.longitude;
        cloud->clearReceived();
        period->viewController_didSelectCity(*list, place);
        // The progress note is read straight after the call, before the run loop gets a turn. Once
        // the answer has come in, the note is gone again.
        auto hud = JVProgressHUD::HUDForView(period->view());
        ASSERT_TRUE(hud) << "said while asking";
        EXPECT_EQ(hud->userMessage(), "Finding the place...");
        ASSERT_TRUE(until([&] { return !JVProgressHUD::HUDForView(period->view()); }));
        settle();
        // The count starts from zero in each round because the received calls were cleared above.
        // One request for each place is expected, with no second try after a miss.
        EXPECT_EQ(cloud->receivedCount("jarvo.p.weather.city.info.position"), 1u);
        ASSERT_TRUE(period->currentCity());
        EXPECT_EQ(period->currentCity()->cityId, c.heldAfter);
        EXPECT_EQ(bool(UITestDriver::findViewWithText("No city found at this place")), c.refused);
        EXPECT_TRUE(UITestDriver::findViewWithText("Shanghai")) << "the row names the city held";
        // The refusal is taken down before the next round, so that its text cannot be found by a
        // check that belongs to another case.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

// A stored period opens as it was saved: its kind ticked, its city and
// days shown; saved again it keeps its ids and its zone.
TEST_F(ConditionPickers, AStoredNightPeriodOpensAsSavedAndKeepsItsIds)
{
    openEditor();
    auto stored = std::make_shared<JarvoSmartScenePreConditionModel>();
    stored->scenarioId = "rule-9";
    stored->conditionId = "pre-9";
    stored->condType = "timeCheck";
    // The stored zone and city are far from the phone's own, so a page that filled in its own zone
    // would be caught by the last check. The mask is Monday to Friday and the span runs over the
    // whole day.
    stored->expr = Value::dict({ { "timeInterval", "night" }, { "start", "00:00" }, { "end", "23:59" }, { "loops", "0111110" },
        { "cityId", "1004" }, { "cityName", "Sydney" }, { "timeZoneId", "Australia/Sydney" } });
    auto period = std::make_shared<JVSceneSelectValidTimeViewController>();
    // The model is set before the page is pushed, because the page builds its rows from it as it
    // opens.
    period->setPreConditionModel(stored);
    nav->pushViewController(period, false);
    settle();
    for (const char* row : { "time_period_allday", "time_period_day", "time_period_night", "time_period_customized" }) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<JVSceneSubTitleTableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(row));
        ASSERT_TRUE(cell && cell->checkImageView()->image());
        // The filled mark is a template image that takes a tint, while the empty ring is an
        // ordinary picture. The rendering mode therefore tells the two apart without comparing
        // images.
        EXPECT_EQ(cell->checkImageView()->image()->renderingMode() == UIImageRenderingMode::AlwaysTemplate,
            std::string(row) == "time_period_night")
            << "only the stored kind is ticked";
    }
    EXPECT_TRUE(UITestDriver::findViewWithText("Sydney")) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText(JVSceneTimeText::repeatTip("0111110")));
    // The page is saved as it was opened. All values checked below must therefore have made the
    // trip from the stored model through the page and back into the session.
    ASSERT_TRUE(tap("time_period_save"));
    ASSERT_EQ(session()->preConditions.size(), 1u);
    const auto& saved = *session()->preConditions[0];
    EXPECT_EQ(saved.scenarioId, "rule-9");
    EXPECT_EQ(saved.conditionId, "pre-9");
    EXPECT_EQ(saved.expr["timeInterval"].stringValue(), "night");
    EXPECT_EQ(saved.expr["cityId"].stringValue(), "1004");
    EXPECT_EQ(saved.expr["cityName"].stringValue(), "Sydney");
    EXPECT_EQ(saved.expr["loops"].stringValue(), "0111110");
    EXPECT_EQ(saved.expr["timeZoneId"].stringValue(), "Australia/Sydney") << "the stored zone, no span confirmed";
}

// Outside China's country code the period's city needs the location: not
// allowed, the row asks for it instead of opening the cities, and the
// button leads to the settings; allowed, the cities open.
TEST_F(ConditionPickers, TheEffectivePeriodsCityAsksForTheLocationFirst)
{
    // The permission is one value for the whole process. The restoring object puts it back when
    // the test leaves, also when a fatal check returns early, so later tests start from an
    // undecided permission.
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    // A German account.
    auto account = *cloud->store().account("owner-uid");
    // The country code has to be in the cloud's account before the sign-in, since the signed-in
    // user takes it from there. The check after the editor opens confirms that it arrived.
    account.countryCode = "49";
    account.regionCode = "EU";
    ASSERT_TRUE(cloud->store().updateAccount(account));
    signInAs(owner, "owner-uid");
    openEditor();
    ASSERT_EQ(JarvoSmartUser::sharedInstance()->countryCode(), "49");
    auto period = std::make_shared<JVSceneSelectValidTimeViewController>();
    nav->pushViewController(period, false);
    settle();
    // The recorder must exist before the tap on the alert's button, so that the request to open
    // the settings lands in its list.
    testsupport::RecordedURLOpens opens;
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
    ASSERT_TRUE(tap("time_period_city"));
    ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("location_permission"))) << UITestDriver::viewDump();
    // The page on top is the same object as before, so the refusal left the navigation stack
    // untouched.
    EXPECT_EQ(top<JVSceneSelectValidTimeViewController>(), period) << "no cities";
    ASSERT_TRUE(tapText(jv_localized("open_permisions")));
    settle();
    EXPECT_EQ(opens.urls, std::vector<std::string> { "app-settings:" });
    EXPECT_EQ(top<JVSceneSelectValidTimeViewController>(), period);
    // The page stays open while the permission changes. The second tap on the same row now opens
    // the cities, so the page asks for the status at each tap and does not remember the first
    // answer.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    ASSERT_TRUE(tap("time_period_city"));
    settle();
    EXPECT_TRUE(top<JVSelectCityViewController>()) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("location_permission")));
}

// The refusals come first, then the city, the span and the days are chosen one after another on
// the same page. The save at the end must hold all of them, so no sub-page may undo what an
// earlier one set.
TEST_F(ConditionPickers, TheEffectivePeriodTakesACityFromTheCloudAndACustomSpan)
{
    // With this region the city picker shows a list; with "EU" it would open a map, and the rows
    // tapped below would not exist.
    signInWithRegion("AY");
    openEditor();
    JVSceneEditManager::sharedInstance()->addCondition(JVSceneTimeText::timerCondition("UTC", "1111111", "20261218", "09:00"), -1);
    settle();
    ASSERT_TRUE(tapRow("auto_set_time_period")) << UITestDriver::viewDump();
    auto period = top<JVSceneSelectValidTimeViewController>();
    ASSERT_TRUE(period);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "valid_time_new"));

    // Daytime without a city is refused; the screen stays.
    ASSERT_TRUE(tap("time_period_day"));
    // The kind is ticked before any city is known, and the refusal comes only when saving. Nothing
    // may have reached the session by then, which the empty list below confirms.
    ASSERT_TRUE(tap("time_period_save"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Choose a city"));
    EXPECT_EQ(top<JVSceneSelectValidTimeViewController>(), period) << "the screen stays under the alert";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    EXPECT_TRUE(session()->preConditions.empty());

    // The cloud's cities: none for this British phone, so China's.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    // The permission was granted just above because the signed-in account may need it for this
    // row. It is taken back once a city has been chosen.
    ASSERT_TRUE(tap("time_period_city"));
    auto cities = top<JVSelectCityViewController>();
    ASSERT_TRUE(cities);
    // The cities come from the cloud after the page is on the screen, so the test waits for all
    // four before it takes the picture and taps a row.
    ASSERT_TRUE(until([&] { return cities->allCitys().size() == 4; }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "city_list"));
    ASSERT_TRUE(tap("city_1001"));
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    ASSERT_EQ(top<JVSceneSelectValidTimeViewController>(), period);
    EXPECT_TRUE(UITestDriver::findViewWithText("Shanghai"));

    // Custom, 22:00 to 06:00 on the wheels' card over the dimmed page; a
    // cancelled card reports nothing.
    ASSERT_TRUE(tap("time_period_customized"));
    // The card is a shared object that outlives each showing. The same pointer therefore serves
    // for the cancelled round, the confirmed one and the checks after closing.
    auto span = JVTimePeriodPicker::sharedInstance();
    ASSERT_TRUE(span->isShowing());
    EXPECT_EQ(top<JVSceneSelectValidTimeViewController>(), period) << "a card, not a page";
    // Without an earlier span the card starts at the whole day, 00:00 to 23:59.
    EXPECT_EQ(span->beginTime(), "00:00");
    EXPECT_EQ(span->endTime(), "23:59");
    // The wheels are moved and then cancelled. The page must not show these times, although the
    // card's own state was changed.
    span->setBeginTime_endTime("03:00", "04:00");
    ASSERT_TRUE(tap("time_period_cancel"));
    EXPECT_FALSE(span->isShowing());
    EXPECT_FALSE(UITestDriver::findViewWithText("03:00-today04:00 GMT+08:00"));
    ASSERT_TRUE(tap("time_period_customized"));
    // The end lies before the start on the clock, which the app reads as the following day: 22:00
    // to 06:00 is a span of eight hours across midnight.
    span->setBeginTime_endTime("22:00", "06:00");
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "time_period_picker"));
    ASSERT_TRUE(tap("time_period_customized_save"));
    EXPECT_FALSE(span->isShowing());
    ASSERT_EQ(top<JVSceneSelectValidTimeViewController>(), period);
    EXPECT_TRUE(UITestDriver::findViewWithText("22:00-next day 06:00 GMT+08:00")) << UITestDriver::viewDump();

    // Weekends only: unticking the last day is refused and ticked again.
    ASSERT_TRUE(tap("time_period_repeat"));
    auto week = top<JVSelWeekViewController>();
    ASSERT_TRUE(week);
    // A period starts with all seven days ticked, unlike a new timer. Tapping days 1 to 5
    // therefore unticks them and leaves Sunday and Saturday, the first and last characters of the
    // mask.
    for (int day = 1; day <= 5; ++day)
        ASSERT_TRUE(tap("time_period_repeatday_" + std::to_string(day)));
    EXPECT_EQ(week->loop(), "1000001");
    // Unticking Sunday leaves "0000001", which is allowed. Unticking Saturday would leave seven
    // zeros, so that tap is refused and the day stays on.
    ASSERT_TRUE(tap("time_period_repeatday_0"));
    ASSERT_TRUE(tap("time_period_repeatday_6"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Choose at least one day")) << UITestDriver::viewDump();
    EXPECT_EQ(week->loop(), "0000001");
    EXPECT_EQ(week->lastLoop(), "0000001") << "the last mask a period accepted";
    // The page also keeps the mask as a list with one string for each day. It must agree with the
    // text form after the refused tap, or the rows would show a state that is not the one handed
    // back.
    EXPECT_EQ(week->items(), (std::vector<std::string> { "0", "0", "0", "0", "0", "0", "1" }));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("time_period_repeatday_6_on")) << "Saturday ticked again";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    back();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "valid_time_custom"));

    ASSERT_TRUE(tap("time_period_save"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->preConditions.size(), 1u);
    // A period holds one expression object, while a condition holds an array of them. Start, end
    // and mask stay the three separate values, and the city's number is stored as text.
    const Value& expr = session()->preConditions[0]->expr;
    EXPECT_EQ(expr["timeInterval"].stringValue(), "custom");
    EXPECT_EQ(expr["start"].stringValue(), "22:00");
    EXPECT_EQ(expr["end"].stringValue(), "06:00");
    EXPECT_EQ(expr["loops"].stringValue(), "0000001");
    EXPECT_EQ(expr["cityId"].stringValue(), "1001");
    EXPECT_EQ(expr["cityName"].stringValue(), "Shanghai");
    EXPECT_EQ(expr["timeZoneId"].stringValue(), "Asia/Shanghai");
}

// The condition is made, refused once for want of a city, reopened and changed several times
// before it is saved. The steps in the middle end with the condition back at "above 30", which is
// what the cloud is tested against.
TEST_F(ConditionPickers, AWeatherConditionMadeByTapsFiresWhenTheCitysTemperatureRises)
{
    signInWithRegion("AY");
    openEditor();
    ASSERT_NO_FATAL_FAILURE(lampOffFirst());

    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Weather"));
    auto list = top<JVSelectWhetherViewController>();
    ASSERT_TRUE(list);
    // The weather kinds are fetched, so the list is empty at first. Tapping before all five have
    // come would miss the row.
    ASSERT_TRUE(until([&] { return list->dpArray().size() == 5; }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "weather_list"));
    ASSERT_TRUE(tap("weather_temp"));
    auto picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker);
    // The operators' positions matter below: "condition_operator_0" is "<" and
    // "condition_operator_2" is ">".
    EXPECT_EQ(picker->operators(), std::vector<std::string>({ "<", "==", ">" }));
    // The flat has no place: asked for one, "later" takes the phone's, of which none is known.
    ASSERT_TRUE(UITestDriver::findViewWithText("Your home has no location")) << UITestDriver::viewDump();
    ASSERT_TRUE(tap("weather_home_place_later"));
    // The row's text changes only after the lookup of the phone's position has ended without a
    // result, so this is a wait and not a plain check.
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithText(jv_localized("jv_smart_nopositioning")) != nullptr; }));
    // No city yet: refused.
    ASSERT_TRUE(tap("autoset_next"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Choose a city first"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_EQ(top<JVConditionSelectDPViewController>(), picker);

    // The city row: its title, and the city on the right.
    auto cityRow = std::dynamic_pointer_cast<JVSelDPLocationView>(UITestDriver::findViewWithAccessibilityIdentifier("autoset_pm_city"));
    ASSERT_TRUE(cityRow);
    EXPECT_EQ(cityRow->titleLabel()->text(), "Your city");
    EXPECT_TRUE(UITestDriver::findViewWithText("Your city")) << "the title as it shows";
    EXPECT_EQ(cityRow->subTitleLabel()->text(), "No city found for where you are");
    ASSERT_TRUE(cityRow->arrowImageView()->image());
    ASSERT_TRUE(tap("autoset_pm_city"));
    auto cities = top<JVSelectCityViewController>();
    ASSERT_TRUE(cities);
    ASSERT_TRUE(until([&] { return !cities->allCitys().empty(); }));
    settle();
    ASSERT_TRUE(tap("city_1001"));
    // Operator 2 is ">" in the list checked above. It has to be chosen along with a value, because
    // the expression is made of both.
    ASSERT_TRUE(tap("condition_operator_2"));
    ASSERT_TRUE(picker->valueView());
    // As the slider reports a value.
    picker->valueView()->handleUserSelectValue(Value(30.0));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("30°C"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "weather_value"));
    ASSERT_TRUE(tap("autoset_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->conditions.size(), 1u);
    auto c = session()->conditions[0];
    // Entity type 3 is the weather kind. The entity id is the city's number as text and the sub id
    // names the measured quantity, which comes back in the expression as "$temp".
    EXPECT_EQ(c->entityType, 3);
    EXPECT_EQ(c->entityId, "1001");
    EXPECT_EQ(c->entitySubIds, "temp");
    EXPECT_EQ(c->expr.toJSON(), R"([["$temp",">",30]])");
    // The city names the condition; the kind, operator and value its text.
    EXPECT_EQ(c->entityName, "Shanghai");
    EXPECT_EQ(c->exprDisplay, "Temperature : above 30°C");

    // Reopened: the city, operator and value come back; "below" replaces it in place.
    ASSERT_TRUE(tap("scene_condition_0"));
    picker = top<JVConditionSelectDPViewController>();
    // The page loads its data after it is shown. Reading the operator or the value before loaded()
    // is true would see an unfinished page.
    ASSERT_TRUE(picker && until([&] { return picker->loaded(); }));
    settle();
    ASSERT_TRUE(picker->currentCity());
    EXPECT_EQ(picker->currentCity()->cityId, 1001);
    // The row is the operator's place in the list, so 2 stands for ">". It has to be found again
    // from the stored expression.
    EXPECT_EQ(picker->model().selectedOperationRow, 2);
    EXPECT_EQ(picker->valueView()->valueDisplay(), "30°C");
    ASSERT_TRUE(tap("condition_operator_0"));
    ASSERT_TRUE(tap("autoset_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    // One condition before and one after: confirming an edited condition must not append a second
    // one.
    ASSERT_EQ(session()->conditions.size(), 1u);
    EXPECT_EQ(session()->conditions[0]->expr.toJSON(), R"([["$temp","<",30]])");
    // Kept without its city's name (another app's record): the cloud names it by id.
    session()->conditions[0]->entityName.clear();
    session()->conditions[0]->cityName.clear();
    cloud->clearReceived();
    ASSERT_TRUE(tap("scene_condition_0"));
    picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker && until([&] { return picker->loaded(); }));
    ASSERT_TRUE(until([&] { return picker->currentCity() && picker->currentCity()->city == "Shanghai"; }));
    settle();
    // The received calls were cleared just before the condition was opened, so this counts the
    // lookup by id of this one opening.
    EXPECT_EQ(cloud->receivedCount("jarvo.p.weather.city.info.id"), 1u);
    EXPECT_TRUE(UITestDriver::findViewWithText("Shanghai")) << UITestDriver::viewDump();
    // Leaving by the back button confirms nothing, so the session still holds "below 30" when the
    // row is opened again.
    back();
    // And back above, as the rest of the test wants it.
    ASSERT_TRUE(tap("scene_condition_0"));
    picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker && until([&] { return picker->loaded(); }));
    settle();
    ASSERT_TRUE(tap("condition_operator_2"));
    ASSERT_TRUE(tap("autoset_next"));
    EXPECT_EQ(session()->conditions[0]->expr.toJSON(), R"([["$temp",">",30]])");

    ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
    ASSERT_NO_FATAL_FAILURE(saveEnabled("Hot day"));

    // The rule says above 30, so a report of exactly 30 must leave the lamp off and 31 must turn
    // it on. The two values sit right on either side of the limit.
    EXPECT_TRUE(cloud->scenes().setWeather(1001, "temp", Value(30)));
    settle();
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue()) << "30 is not above 30";
    EXPECT_TRUE(cloud->scenes().setWeather(1001, "temp", Value(31)));
    EXPECT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

namespace {

// Plays the family module's map: confirmed at once on a place in New York.
class WeatherMapService : public NSObject, public JVMapKitProtocol {
    JV_CLASS(WeatherMapService, NSObject)
public:
    // The counter lives in the function and so is shared by all objects of this class. A test has
    // to set it to zero before it counts, which works because the function returns a reference.
    static int& opened()
    {
        static int count = 0;
        return count;
    }
    // The place is handed back at once, inside the call that opens the map. The block may be
    // empty, so it is tested first, while the opening is counted either way.
    void gotoMapViewControllerWithDoneActionBlock(DoneBlock done) override
    {
        ++opened();
        if (done)
            done("Central Park", 40.7830, -73.9650);
    }
};
// The test registers the service by class name and protocol name, not with an object. The class
// must therefore be known by its name beforehand.
JV_REGISTER_CLASS(WeatherMapService);

} // namespace

// A weather condition of a home without a place: "later" finds the city
// of the phone's last position; "set" puts the home on the map, whose
// place both names the city and becomes the home's.
TEST_F(ConditionPickers, AWeatherCityComesFromThePhoneOrFromThePlaceTheHomeIsGiven)
{
    signInWithRegion("AY");
    JVModule::registService(WeatherMapService::kClassName, JVMapKitProtocol::kProtocolName);
    struct Restore {
        // The service and the phone's stored position are global. Both are taken away however the
        // test ends, so that another test does not get New York for a map or Berlin for a
        // position.
        ~Restore()
        {
            JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVMapKitProtocol::kProtocolName);
            JVLocationItem::clearLocationInfo();
        }
    } restore;
    WeatherMapService::opened() = 0;
    // The phone's last position is put in store before the editor opens. The coordinates are given
    // as text with six decimals and lie in Berlin, whose city id in the cloud is 1002.
    JVLocationItem::setLocationInfo(Value::dict({ { "latitude", "52.520000" }, { "longitude", "13.405000" } }));
    openEditor();
    // A fatal check inside a lambda leaves only the lambda. Each call is therefore wrapped in
    // ASSERT_NO_FATAL_FAILURE, or the test would go on with a page that was not opened. The last
    // line expects the question about the home, so this helper fits only while the home has no
    // place.
    auto openTemperature = [&] {
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapText("Weather"));
        auto list = top<JVSelectWhetherViewController>();
        ASSERT_TRUE(list && until([&] { return list->dpArray().size() == 5; }));
        settle();
        ASSERT_TRUE(tap("weather_temp"));
        ASSERT_TRUE(UITestDriver::findViewWithText("Your home has no location")) << UITestDriver::viewDump();
    };
    ASSERT_NO_FATAL_FAILURE(openTemperature());
    auto picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(tap("weather_home_place_later"));
    // The city is looked up from the position and arrives later. Until then the optional is empty,
    // and reading it would not be allowed.
    ASSERT_TRUE(until([&] { return picker->currentCity().has_value(); }));
    EXPECT_EQ(picker->currentCity()->cityId, 1002) << "Berlin, where the phone was";
    EXPECT_EQ(WeatherMapService::opened(), 0);
    // Two pages lie over the editor, the weather kinds and the value picker, so it takes two steps
    // back to start again.
    back();
    back();

    ASSERT_NO_FATAL_FAILURE(openTemperature());
    picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(tap("weather_home_place_set"));
    EXPECT_EQ(WeatherMapService::opened(), 1);
    // The chosen place is written to the home in the cloud, which takes a round trip. The test
    // reads the cloud's copy, so it sees what was sent and not what the app merely remembers.
    ASSERT_TRUE(until([&] { return cloud->store().home(homeId)->geoName == "Central Park"; }));
    EXPECT_EQ(cloud->store().home(homeId)->name, "Flat") << "the name kept";
    EXPECT_DOUBLE_EQ(cloud->store().home(homeId)->lat, 40.7830);
    // The place asked for last wins, whichever answer comes last.
    ASSERT_TRUE(until([&] { return picker->currentCity() && picker->currentCity()->cityId == 1003; }));
    settle();
    EXPECT_EQ(picker->currentCity()->cityId, 1003) << "New York";
    EXPECT_TRUE(UITestDriver::findViewWithText("New York"));
    back();
    back();

    // The home has its place now: no question, the city of the home's position.
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Weather"));
    auto list = top<JVSelectWhetherViewController>();
    ASSERT_TRUE(list && until([&] { return list->dpArray().size() == 5; }));
    settle();
    ASSERT_TRUE(tap("weather_temp"));
    picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_scene_no_home_location")));
    ASSERT_TRUE(until([&] { return picker->currentCity() && picker->currentCity()->cityId == 1003; }));
    // The count is still one from the second round: with a place known, opening the picker must
    // not bring up the map.
    EXPECT_EQ(WeatherMapService::opened(), 1);
}

// Where the weather city needs the phone's position: "later" on the
// home-place question checks location services and the app's permission;
// outside China the city row opens the city list only with the permission.
// An edited condition without a city asks nothing and says none was found.
TEST_F(ConditionPickers, TheWeatherCityAsksForTheLocationWhereItNeedsThePhone)
{
    struct Restore {
        ~Restore()
        {
            CLLocationManager::setLocationServicesEnabled(true);
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        }
    } restore;
    std::string permissionText = jv_localized("location_permission_detail_ios");
    // The localized text has a "%@" where the app's name belongs. The test fills it in the same
    // way so that it can look for the finished sentence.
    permissionText.replace(permissionText.find("%@"), 2, JV_MainBundleName());
    struct Later {
        const char* what;
        bool services;
        CLAuthorizationStatus status;
        std::string shown; // empty: no question
    };
    // In the first case the permission is granted but the services are off, so the message about
    // the services must win on its own. In the last case both are in order and neither message may
    // show.
    const Later laters[] = {
        { "services off", false, CLAuthorizationStatus::AuthorizedWhenInUse, jv_localized("jv_location_tips") },
        { "denied", true, CLAuthorizationStatus::Denied, permissionText },
        { "allowed", true, CLAuthorizationStatus::AuthorizedWhenInUse, "" },
    };
    signInWithRegion("AY");
    openEditor();
    auto openTemperature = [&] {
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapText("Weather"));
        auto list = top<JVSelectWhetherViewController>();
        ASSERT_TRUE(list && until([&] { return list->dpArray().size() == 5; }));
        settle();
        ASSERT_TRUE(tap("weather_temp"));
        ASSERT_TRUE(UITestDriver::findViewWithText("Your home has no location")) << UITestDriver::viewDump();
    };
    for (const auto& c : laters) {
        SCOPED_TRACE(c.what);
        CLLocationManager::setLocationServicesEnabled(c.services);
        CLLocationManager::setAuthorizationStatus(c.status);
        ASSERT_NO_FATAL_FAILURE(openTemperature());
        ASSERT_TRUE(tap("weather_home_place_later"));
        // Every round looks for all the messages, not just its own. When nothing is expected,
        // c.shown is empty and equals none of them, so each lookup has to come back with nothing.
        for (const auto& other : laters) {
            if (!other.shown.empty()) {
                EXPECT_EQ(bool(UITestDriver::findViewWithText(other.shown)), other.shown == c.shown) << other.what << UITestDriver::viewDump();
            }
        }
        // The alert is cleared before going back, so it neither covers the pages below nor is
        // found in the next round.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        back();
        back();
    }

    // The city row: with "86" the list opens whatever the permission; else
    // only with it, and without it the user is sent to the settings.
    struct Row {
        const char* countryCode;
        CLAuthorizationStatus status;
        bool listOpens;
    };
    // The country code and the permission are varied together: denied with "86" opens the list,
    // denied with "1" does not, and allowed with "1" does. The first two rows differ in the
    // country code alone, the last two in the permission alone.
    for (const Row& r : { Row { "86", CLAuthorizationStatus::Denied, true }, Row { "1", CLAuthorizationStatus::Denied, false },
             Row { "1", CLAuthorizationStatus::AuthorizedWhenInUse, true } }) {
        SCOPED_TRACE(std::string(r.countryCode) + (r.listOpens ? " opens" : " asks"));
        auto account = *cloud->store().account("owner-uid");
        account.countryCode = r.countryCode;
        ASSERT_TRUE(cloud->store().updateAccount(account));
        // Changing the account in the store does not reach a user who is already signed in. A new
        // sign-in is needed in each round before the editor is opened.
        signInAs(owner, "owner-uid");
        CLLocationManager::setLocationServicesEnabled(true);
        CLLocationManager::setAuthorizationStatus(r.status);
        openEditor();
        ASSERT_NO_FATAL_FAILURE(openTemperature());
        auto picker = top<JVConditionSelectDPViewController>();
        // The home-place question is set aside.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        ASSERT_EQ(top<JVConditionSelectDPViewController>(), picker);
        ASSERT_TRUE(tap("autoset_pm_city"));
        EXPECT_EQ(bool(top<JVSelectCityViewController>()), r.listOpens);
        // The list and the request for permission exclude each other, and each round checks both
        // sides.
        EXPECT_EQ(bool(UITestDriver::findViewWithText(jv_localized("location_permission"))), !r.listOpens);
        if (!r.listOpens) {
            EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("open_permisions")));
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // The rounds differ in how many pages they leave open, so the stack is emptied down to its
        // root in place of counting steps back.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }

    // An edited weather condition without its city looks for none.
    auto edited = std::make_shared<JarvoSmartSceneConditionModel>();
    // The condition names no entity id, no city and no city name, so there is nothing to look a
    // city up by. The units and the expression are present, and the picker can load the rest of
    // the page from them.
    edited->entityType = 3;
    edited->entitySubIds = "temp";
    edited->extraInfo = Value::dict({ { "tempUnit", "celsius" }, { "windSpeedUnit", "m/s" } });
    edited->expr = Value::array({ Value::array({ "$temp", ">", 20 }) });
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    picker->setSelectType(2);
    // The model has to be there before the page is pushed. It is what makes the picker treat this
    // as an edit, which keeps the question about the home away.
    picker->setConditionModel(edited);
    picker->setRow(0);
    nav->pushViewController(picker, false);
    ASSERT_TRUE(until([&] { return picker->loaded(); }));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Your home has no location")) << "no question for an edited condition";
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_smart_nopositioning"))) << UITestDriver::viewDump();
    EXPECT_FALSE(picker->currentCity());
}

// The time-period card is one object for the whole app: shown on a screen
// of another size than the last, it is made again for that screen, so its
// buttons never lie below the screen's edge.
TEST_F(ConditionPickers, TheTimePeriodCardFitsEachScreenItShowsOn)
{
    auto picker = JVTimePeriodPicker::sharedInstance();
    // The tall screen comes twice with a short one between, so the card has to be made anew in
    // both directions: once because it would be too long and once because it would end too early.
    for (double height : { 812.0, 667.0, 812.0 }) {
        SCOPED_TRACE(height);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, height));
        // No delegate is given, since only the layout is tested. The card must show and close
        // without one.
        picker->showWithDelegate({});
        settle();
        ASSERT_TRUE(picker->isShowing());
        EXPECT_EQ(picker->dimView()->frame().size.height, height);
        // On the 667-point screen a card laid out for 812 points would reach up to 145 points
        // below the edge, with its buttons out of reach.
        EXPECT_LE(picker->contentView()->frame().maxY(), height);
        // The button band: a full-width line 56 above the card's bottom, a
        // short one between Cancel and Confirm; the wheels between the
        // subtitles and the band.
        const CGRect card = picker->contentView()->bounds();
        const CGRect band = picker->buttonTopLine()->frame();
        // The band's place is counted from the card's bottom, not from the screen's, so the check
        // holds for any height of card. The line is half a point thick.
        EXPECT_EQ(band, CGRect::make(0, card.size.height - 56, card.size.width, 0.5));
        const CGRect divider = picker->buttonVerticalLine()->frame();
        EXPECT_DOUBLE_EQ(divider.center().x, card.size.width / 2);
        // The short line begins 14 points under the long one and stands at the middle of the card,
        // so the two buttons get equal halves.
        EXPECT_DOUBLE_EQ(divider.origin.y, band.origin.y + 14);
        const CGRect wheels = picker->pickerContainerView()->frame();
        // One point of space is kept on either side of the wheels. They must end above the band,
        // or they would take touches meant for the buttons.
        EXPECT_DOUBLE_EQ(wheels.origin.y, picker->leftSubTitle()->frame().maxY() + 1);
        EXPECT_DOUBLE_EQ(wheels.maxY(), band.origin.y - 1);
        EXPECT_EQ(picker->confimButton()->accessibilityIdentifier(), "time_period_customized_save");
        EXPECT_EQ(picker->confimButton()->titleForState(UIControlStateNormal), "OK");
        EXPECT_EQ(picker->cancelButton()->titleForState(UIControlStateNormal), "Cancel");
        EXPECT_EQ(picker->rightSubTitle()->text(), "End");
        picker->close();
        // The card needs a moment to leave the screen, so a second passes before it is asked
        // whether it still shows.
        settle(1);
        EXPECT_FALSE(picker->isShowing());
    }
    // The screen's size belongs to the whole process. The loop ends on 812 points, so the size is
    // set back to 667 for the tests that follow.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
}

// One map page is taken through its layout, search, zoom and gestures before it makes a condition.
// Positions and zoom levels from earlier steps are used again later, so a step taken out here can
// change the numbers further down.
TEST_F(ConditionPickers, AGeofenceIsPlacedOnTheMapByTapsAndEditedInPlace)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
    // The stored mark says whether the explanation was shown before. It outlives a page, so the
    // test clears it to be sure of meeting the first-time case.
    JVSLKVOperator::setNumberValue(Value(false), "kHasShowGeofencePrivacyToast");
    openEditor();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Location"));
    // The explanation, the first time only.
    ASSERT_TRUE(UITestDriver::findViewWithText(
        "The automation runs when this phone arrives at or leaves the place. The app watches the place in the background."));
    ASSERT_TRUE(tap("alert_0"));
    auto type = top<JVGeofenceTypeSelectController>();
    ASSERT_TRUE(type) << UITestDriver::viewDump();
    // Leave, then arrive, each with its arrow and no mark; a tap opens the map.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "geofence_type"));
    ASSERT_TRUE(tap("geographic_leave"));
    auto place = top<JVGeofenceLocationController>();
    ASSERT_TRUE(place);
    settle();
    // No fix yet: a failure to locate the phone is said. The screen takes
    // one fix, later ones leave it be.
    CLLocationSource::deliverError(NSError("kCLErrorDomain", 0, "no fix"));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("No city found at this place"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The centre is remembered before the two fixes come in. Neither may shift it, so that the map
    // does not slip away while a place is being chosen.
    const auto opened = place->mapView()->centerCoordinate();
    CLLocationSource::deliver(CLLocation(31.2304, 121.4737));
    settle();
    CLLocationSource::deliver(CLLocation(31.3000, 121.6000));
    settle();
    EXPECT_NEAR(place->mapView()->centerCoordinate().latitude, opened.latitude, 1e-12) << "a fix does not move the map";
    // The map fills the screen under the circle, which is fixed on its
    // centre; the bar lies 21 points under the top bar, the list 10 under
    // the bar down to the bottom, the locate button in the corner.
    const double W = JV_ScreenWidth(), H = JV_ScreenHeight();
    auto map = place->mapView();
    EXPECT_EQ(map->frame(), CGRect::make(0, 0, W, H));
    auto circle = place->positionSignView();
    ASSERT_TRUE(circle && circle->contentView()->image()) << "the circle is drawn for its size";
    // The side is 0.9 of the width, rounded up to a whole point: on a screen 375 points wide 337.5
    // becomes 338. This is also why the centres are compared with half a point of tolerance.
    EXPECT_EQ(circle->frame().size, (CGSize { std::ceil(W * 0.9), std::ceil(W * 0.9) }));
    EXPECT_NEAR(circle->frame().center().x, map->frame().center().x, 0.5);
    EXPECT_NEAR(circle->frame().center().y, map->frame().center().y, 0.5);
    // The circle covers most of the map. If it took touches, dragging and pinching would end at it
    // and not reach the map.
    EXPECT_FALSE(circle->isUserInteractionEnabled());
    auto bar = place->searchBar();
    ASSERT_EQ(UITestDriver::findViewWithAccessibilityIdentifier("geographic_search"), bar);
    EXPECT_NEAR(bar->frame().size.width, W * 0.9, 1e-3);
    EXPECT_EQ(bar->frame().size.height, 50);
    EXPECT_NEAR(bar->frame().center().x, W / 2, 1e-3);
    // The lowered position is kept for later, when the bar has been raised and must come back to
    // exactly this height.
    const double lowered = bar->frame().origin.y;
    EXPECT_EQ(lowered, JV_NaviBarHeight() + 21);
    auto results = place->searchResultView();
    EXPECT_TRUE(results->isHidden());
    // The list hangs from the bar's lower edge even while it is hidden, so it is in place as soon
    // as there are results.
    EXPECT_EQ(results->frame().origin.y, bar->frame().maxY() + 10);
    EXPECT_EQ(results->frame().origin.x, bar->frame().origin.x);
    EXPECT_EQ(results->frame().maxY(), H);
    auto locate = UITestDriver::findViewWithAccessibilityIdentifier("geofence_locate");
    ASSERT_TRUE(locate);
    // A button of 36 points placed 46 from the right edge leaves 10 points beside it, and 70 from
    // the bottom leaves 34 beneath it.
    EXPECT_EQ(locate->frame(), CGRect::make(W - 46, H - 70, 36, 36));
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityIdentifier("geographic_next"), UITestDriver::findViewWithText("Next"));

    // The bar names the place under the centre, as its own text.
    auto field = bar->searchLocationTextField();
    EXPECT_EQ(field->text(), place->placeName());
    EXPECT_FALSE(field->text().empty());
    // Lowered, the bar only takes the tap that raises it: grey text, the
    // search icon, no keyboard, no clear image.
    EXPECT_FALSE(place->searchRaised());
    // The field itself ignores touches while the bar is lowered, so a tap falls through to the
    // bar, which raises the page's search state. The raised state then gives the keyboard to the
    // field.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isUserInteractionEnabled());
    EXPECT_EQ(field->textColor()->argb(), 0xFFA2A3AAu);
    EXPECT_EQ(bar->searchImageView()->image(), UIImage::imageNamed(JVGeoFenceSearchBar::kSearchImage));
    EXPECT_TRUE(bar->clearView()->isHidden());
    ASSERT_TRUE(tap("geographic_search"));
    EXPECT_TRUE(place->searchRaised());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->textColor()->argb(), 0xFF22242Cu);
    EXPECT_EQ(bar->searchImageView()->image(), UIImage::imageNamed(JVGeoFenceSearchBar::kBackImage));
    ASSERT_TRUE(bar->searchImageView()->image()) << "the back picture is in the bundle";
    EXPECT_FALSE(bar->clearView()->isHidden()) << "a name to clear";
    ASSERT_TRUE(bar->clearView()->image()) << "the clear picture is in the bundle";
    // Raised, the bar takes the top bar's place: the status bar hides and
    // the top bar slides up off the screen.
    clock->advance(JVGeofenceLocationController::kSlideDuration);
    settle();
    EXPECT_TRUE(place->prefersStatusBarHidden());
    // The top bar is moved up by exactly its own height by a transform, which leaves its frame
    // alone. Lowering the search must therefore end with the identity transform.
    EXPECT_EQ(jv_topBarTransform(*place).ty, -JV_NaviBarHeight());
    // With the top bar gone the height is counted from the screen's safe top, so the bar stays
    // clear of a cut-out at the upper edge.
    EXPECT_EQ(bar->frame().origin.y, JVGeofenceLocationController::kRaisedBarTop + JV_ScreenSafeTop());
    EXPECT_LT(bar->frame().origin.y, lowered);
    EXPECT_EQ(results->frame().origin.y, bar->frame().maxY() + 10) << "the list follows the bar";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "geofence_search_raised"));
    // The back icon, read by a screen reader as such, lowers it again.
    EXPECT_EQ(bar->searchImageView()->accessibilityLabel(), "Back");
    // The icon at the left has two uses: a magnifier while the bar is lowered and the way back
    // while it is raised. The same view is tapped by the same identifier in both states.
    ASSERT_TRUE(tap("geofence_search_icon"));
    EXPECT_FALSE(place->searchRaised());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(bar->clearView()->isHidden());
    clock->advance(JVGeofenceLocationController::kSlideDuration);
    settle();
    EXPECT_FALSE(place->prefersStatusBarHidden());
    EXPECT_TRUE(jv_topBarTransform(*place).isIdentity());
    EXPECT_EQ(bar->frame().origin.y, lowered) << "lowered, the bar is back under the top bar";
    // A tap on the map lowers it too.
    ASSERT_TRUE(tap("geographic_search"));
    EXPECT_TRUE(place->searchRaised());
    // The tap goes to the map view as a whole, outside the bar and the list, and must end the
    // search without moving the map.
    ASSERT_TRUE(UITestDriver::tapView(*map));
    settle();
    EXPECT_FALSE(place->searchRaised());

    // Cleared, the field searches nothing; typed, only the last text is
    // searched half a second after the last key.
    ASSERT_TRUE(tap("geographic_search"));
    // The clear picture carries the identifier "setpw_delete". The field keeps the keyboard after
    // it, so the typing below goes into the empty field.
    ASSERT_TRUE(tap("setpw_delete"));
    EXPECT_EQ(field->text(), "");
    // A full second is twice the waiting time of a search, so a search started by clearing would
    // have been sent by now.
    clock->advance(1);
    settle();
    EXPECT_EQ(results->searchesSent(), 0u) << "clearing searches nothing";
    EXPECT_TRUE(results->isHidden());
    // The wait starts again with each key. "bu" is typed at 0 s and "nd" at 0.3 s; at 0.6 s only
    // 0.3 s have passed since the last key, so nothing is sent. At 0.85 s it is 0.55 s, and the
    // one search for "bund" goes out.
    ASSERT_TRUE(UITestDriver::typeText("bu"));
    EXPECT_FALSE(bar->clearView()->isHidden());
    clock->advance(0.3);
    // The clock is moved by hand and the run loop is merely emptied, which keeps the times between
    // the keys exact.
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(UITestDriver::typeText("nd"));
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(results->searchesSent(), 0u) << "\"bu\" was overtaken and \"bund\" is still waiting";
    clock->advance(0.25);
    settle();
    // The counter covers the whole life of the results view, so one means that neither the
    // clearing nor the overtaken "bu" sent anything.
    EXPECT_EQ(results->searchesSent(), 1u);
    ASSERT_FALSE(place->results().empty());
    EXPECT_EQ(place->results()[0].name, "The Bund");
    EXPECT_FALSE(results->isHidden());
    EXPECT_EQ(field->text(), "bund");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "geofence_search_results"));
    // A row, by its name, moves the map there; the move lowers the bar,
    // which names the place.
    auto row = UITestDriver::findViewWithAccessibilityIdentifier("geographic_list");
    ASSERT_TRUE(row);
    // The coordinate is copied before the tap, because choosing a row may change the list it comes
    // from.
    auto bund = place->results()[0].coordinate;
    ASSERT_TRUE(UITestDriver::tapView(*row));
    settle();
    EXPECT_NEAR(map->centerCoordinate().latitude, bund.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, bund.longitude, 1e-9);
    EXPECT_TRUE(results->isHidden());
    EXPECT_FALSE(place->searchRaised());
    EXPECT_EQ(field->text(), "The Bund");
    EXPECT_EQ(place->placeName(), "The Bund");
    // The circle spans 0.9 of the map: its radius is the ground it covers,
    // so a wider circle is the map zoomed out, up to its limit near 1 km.
    double narrow = place->radius();
    // A new fence opens on 400 m across: its circle covers 0.9 of 200 m.
    EXPECT_NEAR(narrow, 180, 5);
    // The steppers are the bundle's pictures, named for a screen reader.
    for (auto [id, label] : { std::pair { "geofence_radius_minus", "Decrease" },
             std::pair { "geofence_radius_plus", "Increase" } }) {
        SCOPED_TRACE(id);
        auto button = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->imageForState(UIControlStateNormal));
        // A button without a title shows nothing if its picture is missing, so both the picture
        // and the spoken name are checked.
        EXPECT_FALSE(button->titleForState(UIControlStateNormal).has_value());
        EXPECT_EQ(button->accessibilityLabel(), label);
    }
    ASSERT_TRUE(tap("geofence_radius_plus"));
    // One tap has to widen the circle by clearly more than 30 per cent, a step that can be seen on
    // the screen. The exact factor is left open.
    EXPECT_GT(place->radius(), narrow * 1.3);
    EXPECT_LT(map->zoomLevel(), map->maxZoomLevel());
    // Twelve more taps are far more than the limit needs. The surplus ones must do nothing, which
    // the exact span checked below would reveal.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(tap("geofence_radius_plus"));
    EXPECT_GT(map->zoomLevel(), map->minZoomLevel()) << "the buttons stop at the limit; only a pinch goes past it";
    EXPECT_NEAR(place->longitudeSpan(), JVGeofenceLocationController::kMaxLongitudeSpan, 1e-9);
    // The widest radius in metres is kept for the checks on the label, on the bubble and after
    // pinching out.
    double widest = place->radius();
    EXPECT_NEAR(widest, 1000, 60) << "Shanghai's widest circle";
    // The label drops the decimals and does not round: 999.8 would read 999. The radius itself
    // keeps its fraction, as the stored condition does later.
    EXPECT_TRUE(UITestDriver::findViewWithText("Radius:" + std::to_string(std::int64_t(widest)) + " m"));
    // The pin marks the map's centre; the radius sits in its bubble over it.
    auto position = place->positionView();
    ASSERT_TRUE(position);
    ASSERT_TRUE(position->centerView()->image()) << "the pin is in the bundle";
    EXPECT_EQ(position->centerView()->image(), UIImage::imageNamed(JVPostionShowingView::kPin));
    ASSERT_TRUE(position->desImageView()->image()) << "the bubble is in the bundle";
    EXPECT_TRUE(position->desImageView()->image()->isResizable());
    EXPECT_EQ(position->currentRadius(), widest);
    EXPECT_EQ(position->radiusLabel()->text(), "Radius:" + std::to_string(std::int64_t(widest)) + " m");
    // The pin and the map live in different parents, so their centres can be compared only after
    // both are converted to the window's coordinates, which is what the null view stands for.
    CGPoint pinCentre = position->convertPoint_toView(position->centerView()->frame().center(), nullptr);
    CGPoint mapCentre = map->convertPoint_toView(map->bounds().center(), nullptr);
    EXPECT_NEAR(pinCentre.x, mapCentre.x, 0.5);
    EXPECT_NEAR(pinCentre.y, mapCentre.y, 0.5);
    CGRect bubble = position->desImageView()->frame();
    EXPECT_EQ(bubble.maxY(), position->centerView()->frame().center().y - JVPostionShowingView::kBubbleAbovePin);
    EXPECT_EQ(bubble.size.height, JVPostionShowingView::kBubbleHeight);
    // The bubble's width follows its text, with the same margin on both sides. A longer number
    // therefore makes the bubble wider and does not cut the label.
    EXPECT_NEAR(bubble.size.width, position->radiusLabel()->frame().size.width + 2 * JVPostionShowingView::kBubbleMargin, 0.01);
    EXPECT_FALSE(position->isUserInteractionEnabled()) << "the map under it takes the touches";
    // Six steps back in from the widest circle leave room on both sides of the zoom for the
    // gestures that follow.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(tap("geofence_radius_minus"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "geofence_map"));
    double chosenRadius = place->radius();
    // Dragging the map west moves the place east; pinching zooms in.
    auto before = map->centerCoordinate();
    CGPoint mid = map->convertPoint_toView(map->bounds().center(), nullptr);
    // The finger moves 100 points to the left and the ground goes with it, so the centre ends up
    // further east and its longitude grows. The latitude has to stay, since the drag is level.
    ASSERT_TRUE(UITestDriver::drag(mid, { mid.x - 100, mid.y }));
    settle();
    EXPECT_GT(map->centerCoordinate().longitude, before.longitude);
    EXPECT_NEAR(map->centerCoordinate().latitude, before.latitude, 1e-6);
    double zoom = map->zoomLevel();
    // The fingers go from 60 to 120 points apart, which doubles the distance and should bring the
    // map nearer.
    ASSERT_TRUE(UITestDriver::pinch(mid, 60, 120));
    settle();
    EXPECT_GT(map->zoomLevel(), zoom);
    // Pinched far past either limit, the map springs back to it when the
    // fingers lift, and the radius is the limit's.
    struct Pinch {
        const char* name;
        double from, to, span;
    } pinches[] = {
        { "in", 20, 160, JVGeofenceLocationController::kMinLongitudeSpan },
        { "out", 160, 20, JVGeofenceLocationController::kMaxLongitudeSpan },
    };
    for (const auto& p : pinches) {
        SCOPED_TRACE(p.name);
        // Each pinch changes the distance by a factor of eight, so three of them ask for a factor
        // of 512, far past either limit from any zoom in between.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(UITestDriver::pinch(mid, p.from, p.to));
        settle();
        EXPECT_NEAR(place->longitudeSpan(), p.span, 1e-9);
        EXPECT_TRUE(UITestDriver::findViewWithText("Radius:" + std::to_string(std::int64_t(place->radius())) + " m"));
    }
    // This holds because the outward pinch is the last of the two cases. With the cases swapped
    // the map would stand at its narrowest here.
    EXPECT_NEAR(place->radius(), widest, 1e-6) << "back at the widest circle";
    // While the fingers are still down the map may be past the limit.
    auto left = UITestDriver::touchDown({ mid.x - 10, mid.y });
    auto right = UITestDriver::touchDown({ mid.x + 10, mid.y });
    ASSERT_TRUE(left && right);
    // Each finger moves 15 points a step, so after ten steps they are 320 points apart in place of
    // 20. The clock moves along, which gives the touches the times of a real gesture.
    for (int i = 1; i <= 10; ++i) {
        clock->advance(0.03);
        UITestDriver::touchMove(*left, { mid.x - 10 - 15 * i, mid.y });
        UITestDriver::touchMove(*right, { mid.x + 10 + 15 * i, mid.y });
        NSRunLoop::runUntilIdle();
    }
    // Below the limit for the buttons there is a wider tolerance while the fingers are down. The
    // held span has to pass even that lower mark, and letting go must bring it back to the
    // ordinary limit.
    EXPECT_LT(place->longitudeSpan(), JVGeofenceLocationController::kSpringMinSpan) << "held past the limit";
    UITestDriver::touchUp(*left);
    UITestDriver::touchUp(*right);
    settle();
    EXPECT_NEAR(place->longitudeSpan(), JVGeofenceLocationController::kMinLongitudeSpan, 1e-9) << "sprung back";
    // The locate button brings the map back to the phone's first fix, on
    // the map's coordinates.
    ASSERT_TRUE(tap("geofence_locate"));
    // The phone reports WGS-84 while the map draws in GCJ-02, so the expected centre has to be
    // converted first. It comes from the first of the two fixes, the later one having been
    // ignored.
    auto phone = JV_CoordinateWGS84ToGCJ02({ 31.2304, 121.4737 });
    EXPECT_NEAR(map->centerCoordinate().latitude, phone.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, phone.longitude, 1e-9);
    // The first framing happened once; asked again it leaves the map be.
    // The new-fence square is 400 metres across around the phone.
    EXPECT_FALSE(place->isFirstLoaded());
    const double zoomed = map->zoomLevel();
    // Framing the fence is meant for the opening of the page. Called again it must leave the zoom
    // as the user set it, which the cleared first-load flag sees to.
    place->resetMapWithFence();
    EXPECT_EQ(map->zoomLevel(), zoomed);
    // The constant is the width of the square in metres, 400, and the map must then span that much
    // around the phone.
    place->zoomWithRadius(JVGeofenceLocationController::kNewFenceSpanMetres);
    EXPECT_NEAR(map->spanMetres(), 400, 1);
    EXPECT_NEAR(map->centerCoordinate().latitude, phone.latitude, 1e-9);
    // With its fix the screen stops asking: a later failure says nothing.
    CLLocationSource::deliverError(NSError("kCLErrorDomain", 0, "no fix"));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("can_not_locate")));
    // The zoom measured before the long pinches is brought back and the centre is put on round
    // coordinates. These are the ones the stored fence and the reopened page are compared with.
    map->setZoomLevel(zoom);
    map->setCenterCoordinate({ 31.2400, 121.4900 });
    settle();
    // The radius is read again after the zoom and the centre were changed, since the value taken
    // earlier belongs to another view of the map.
    chosenRadius = place->radius();
    ASSERT_TRUE(tap("geographic_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->conditions.size(), 1u);
    auto fence = session()->conditions[0];
    EXPECT_EQ(fence->entityType, 10);
    // The direction chosen on the page before the map, "leave", has to arrive in the condition
    // made by the map page.
    EXPECT_EQ(JVGeofenceCondition::fenceType(*fence), JVGeofenceCondition::Exit);
    EXPECT_DOUBLE_EQ(JVGeofenceCondition::geoRadius(*fence), chosenRadius) << "not rounded";
    EXPECT_EQ(JVGeofenceCondition::geoTitle(*fence), std::optional<std::string>("The Bund"));
    // The map's GCJ-02 point is stored as the WGS-84 one, half a kilometre off in Shanghai.
    auto wgs = JV_CoordinateGCJ02ToWGS84({ 31.24, 121.49 });
    EXPECT_NEAR(JVGeofenceCondition::geoLati(*fence), wgs.latitude, 1e-6);
    EXPECT_NEAR(JVGeofenceCondition::geoLonti(*fence), wgs.longitude, 1e-6);
    // This guards the two checks above: if the conversion did nothing, they would still agree.
    // 0.003 degrees of longitude are close to 290 metres at this latitude.
    EXPECT_GT(std::abs(wgs.longitude - 121.49), 0.003);

    // The direction changes only on confirm: back from the choice keeps it.
    JVSceneEditManager::sharedInstance()->addCondition(JVSceneTimeText::timerCondition("UTC", "1111111", "20261218", "09:00"), 0);
    JVSceneEditManager::sharedInstance()->addCondition(fence, -1);
    ASSERT_EQ(session()->conditions.size(), 2u);
    settle();
    ASSERT_TRUE(tap("scene_condition_1"));
    ASSERT_TRUE(top<JVGeofenceTypeSelectController>());
    ASSERT_TRUE(tap("geographic_arrive"));
    ASSERT_TRUE(top<JVGeofenceLocationController>());
    // The other direction was tapped, but the map page was left without confirming. The condition
    // in the session must not have been written to on the way.
    back();
    ASSERT_TRUE(top<JVGeofenceTypeSelectController>());
    back();
    EXPECT_EQ(JVGeofenceCondition::fenceType(*session()->conditions[1]), JVGeofenceCondition::Exit);
    // Confirmed, it replaces the condition it was opened from.
    ASSERT_TRUE(tap("scene_condition_1"));
    ASSERT_TRUE(tap("geographic_arrive"));
    // Reopened where it was, on the map's own coordinates, its circle as wide.
    auto reopened = top<JVGeofenceLocationController>();
    ASSERT_TRUE(reopened);
    // The stored point goes from WGS-84 back to GCJ-02, and the round trip is not exact. A
    // tolerance of 0.00001 degrees is about a metre.
    EXPECT_NEAR(reopened->mapView()->centerCoordinate().latitude, 31.24, 1e-5);
    EXPECT_NEAR(reopened->mapView()->centerCoordinate().longitude, 121.49, 1e-5);
    // The radius is turned back into a zoom level and measured again on the map, so it is compared
    // to within two per cent and not exactly.
    EXPECT_NEAR(reopened->radius(), chosenRadius, chosenRadius * 0.02);
    ASSERT_TRUE(tap("geographic_next"));
    ASSERT_EQ(session()->conditions.size(), 2u);
    // The timer in front keeps its place, which shows that the edited fence went back to index 1
    // and not to the front or the end of a longer list.
    EXPECT_EQ(session()->conditions[0]->entityType, 6);
    EXPECT_EQ(JVGeofenceCondition::fenceType(*session()->conditions[1]), JVGeofenceCondition::Enter);
    EXPECT_EQ(JVGeofenceCondition::geoTitle(*session()->conditions[1]), std::optional<std::string>("The Bund"));
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
}

// Without location at all times a new geofence first shows what to allow;
// "Always" granted while the app was away moves on once it is back, and
// going back from the choice skips the guidance.
TEST_F(ConditionPickers, ANewGeofenceWithoutAlwaysPermissionIsGuidedThereFirst)
{
    // Location while the app is in use is not enough for a fence that has to be watched in the
    // background, so the guidance must come first.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    // The explanation is marked as shown, because its alert would otherwise stand between the tap
    // and the guidance.
    JVSLKVOperator::setNumberValue(Value(true), "kHasShowGeofencePrivacyToast");
    auto app = UIApplication::sharedApplication();
    testsupport::RecordedURLOpens opens;
    auto& opened = opens.urls;
    // The object holds its own pointer to the application, as the process keeps that object for
    // later tests. Opener, foreground state and permission are all put back when the test leaves.
    struct Restore {
        std::shared_ptr<UIApplication> app;
        ~Restore()
        {
            app->setURLOpener(nullptr);
            app->becomeActive();
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        }
    } restore { app };
    app->becomeActive();
    openEditor();
    auto editor = top<JVEditSceneViewController>();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Location"));
    auto guide = top<JVGeofencePrivacyController>();
    ASSERT_TRUE(guide) << UITestDriver::viewDump();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Always"));
    auto picture = snapshot();
    EXPECT_TRUE(testsupport::matchesReference(picture, kPictures, "geofence_privacy"));
    // The page's grey runs up under the top bar, which has no colour of its own.
    ASSERT_TRUE(picture);
    // Two points near the left edge are read, just under the screen's top and just above the top
    // bar's lower edge. Both must have the page's grey, so a bar with a colour of its own would
    // show.
    for (int y : { 2, int(JV_NaviBarHeight()) - 2 })
        EXPECT_EQ(picture->pixelAt(4, y), 0xFFF8F8F8u) << y;
    // The white band at the foot holds the button; the picture stands on the
    // band; the explanation sits 35 above the middle, 50 in from each side.
    const CGRect screen = guide->view()->bounds();
    const CGRect band = guide->buttonContentView()->frame();
    EXPECT_DOUBLE_EQ(band.maxY(), screen.maxY());
    // The band may be taller than 76 points, as on a screen that needs space at its foot, so the
    // check sets a lower bound.
    EXPECT_GE(band.size.height, 76);
    EXPECT_EQ(guide->setttingButton()->superview().get(), guide->buttonContentView().get());
    EXPECT_EQ(guide->setttingButton()->frame().size.height, 46);
    EXPECT_DOUBLE_EQ(guide->setttingButton()->frame().origin.x, 15);
    EXPECT_DOUBLE_EQ(guide->backView()->frame().maxY(), band.origin.y);
    EXPECT_DOUBLE_EQ(guide->privacyView()->frame().origin.x, 50);
    EXPECT_NEAR(guide->privacyView()->frame().center().y, screen.center().y - 35, 0.5);
    ASSERT_TRUE(tap("geographic_confirm"));
    EXPECT_EQ(opened, (std::vector<std::string> { "app-settings:" }));

    // Granted in the settings while the app is away: nothing moves until it is back.
    app->enterBackground();
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
    settle();
    EXPECT_EQ(top<JVGeofencePrivacyController>(), guide);
    // The page remembers that it owes a move. Pushing while the app is in the background would
    // change a screen nobody sees, so the flag is kept until the app is active.
    EXPECT_TRUE(guide->shouldPushToNextController());
    app->becomeActive();
    settle();
    ASSERT_TRUE(top<JVGeofenceTypeSelectController>()) << UITestDriver::viewDump();
    // The guidance is taken out of the stack and not just covered. If it stayed, the step back
    // below would land on it and not on the editor.
    for (const auto& c : nav->viewControllers())
        EXPECT_FALSE(std::dynamic_pointer_cast<JVGeofencePrivacyController>(c)) << "the guidance left the stack";
    back();
    EXPECT_EQ(top<JVEditSceneViewController>(), editor);

    // With "Always" held, the choice comes at once.
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Location"));
    EXPECT_TRUE(top<JVGeofenceTypeSelectController>());
}

// With location services off a new geofence says so and opens nothing:
// the app's own settings page could not turn them back on.
TEST_F(ConditionPickers, ANewGeofenceWithLocationServicesOffSaysSoAndOpensNothing)
{
    JVSLKVOperator::setNumberValue(Value(true), "kHasShowGeofencePrivacyToast");
    struct Restore {
        ~Restore()
        {
            CLLocationManager::setLocationServicesEnabled(true);
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        }
    } restore;
    // Both permissions are tried because the services are a separate switch: with either one, the
    // message about the services has to come before the question of which page to open.
    for (auto status : { CLAuthorizationStatus::AuthorizedAlways, CLAuthorizationStatus::AuthorizedWhenInUse }) {
        SCOPED_TRACE(int(status));
        CLLocationManager::setAuthorizationStatus(status);
        CLLocationManager::setLocationServicesEnabled(false);
        // Each round begins with an editor of its own, since the round before ends on one of the
        // two geofence pages.
        openEditor();
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapText("Location"));
        settle();
        EXPECT_TRUE(top<JVEditSceneViewController>());
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_location_tips"))) << UITestDriver::viewDump();
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_location_details_step")));
        // Cancelling must leave the editor as it was. The checks after it make sure that no page
        // was opened underneath the alert.
        ASSERT_TRUE(tapText(jv_localized("cancel_tip")));
        settle();
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_location_tips")));
        EXPECT_FALSE(top<JVGeofencePrivacyController>());
        EXPECT_FALSE(top<JVGeofenceTypeSelectController>());
        // The same taps are repeated with the services on. Now the permission alone decides:
        // "Always" leads to the choice of direction, the lesser one to the guidance.
        CLLocationManager::setLocationServicesEnabled(true);
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapText("Location"));
        settle();
        if (status == CLAuthorizationStatus::AuthorizedAlways)
            EXPECT_TRUE(top<JVGeofenceTypeSelectController>()) << "services back on";
        else
            EXPECT_TRUE(top<JVGeofencePrivacyController>()) << "services back on";
    }
}

// The condition needs three parts to agree: the wheel's seconds, the stored time window and the
// cloud's own counting. It is made with 60 seconds and edited to 120, so the cloud must be seen to
// use the edited value.
TEST_F(ConditionPickers, APlugHeldOnForAMinuteMadeByTapsFiresOnTheCloudsClock)
{
    openEditor();
    ASSERT_NO_FATAL_FAILURE(lampOffFirst());

    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("When a device changes"));
    // The devices, their points and the values of a point each come up after a load, so the test
    // waits for the text of a row before it taps it.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(kPlug) != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText(kPlug));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("switch_led") != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText("switch_led"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("\"On\" Lasts for") != nullptr; })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapText("\"On\" Lasts for"));
    auto held = top<JVSelectDPTimeWindowViewController>();
    ASSERT_TRUE(held) << UITestDriver::viewDump();
    // Hours, minutes, seconds: the minutes wheel turned to one.
    settle();
    // The first argument is the row and the second the component. With hours, minutes and seconds
    // side by side, row 1 of component 1 means one minute.
    held->wheel()->timerPickerView()->selectRow_inComponent_animated(1, 1, false);
    settle();
    EXPECT_EQ(held->selectedSeconds(), 60);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "held_point"));
    ASSERT_TRUE(tap("held_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->conditions.size(), 1u);
    auto c = session()->conditions[0];
    // A point that has to last is a kind of its own, 13, where a plain device point is 1. The
    // comparison with the point's value is wrapped in a calculated term, and the length of time
    // sits beside it in the extra data.
    EXPECT_EQ(c->entityType, 13);
    EXPECT_EQ(c->expr.toJSON(), R"([[[["$dp1","==",true],"condCalculate","$calObj"],"==",true]])");
    EXPECT_EQ(c->extraInfo["timeWindow"].intValue(), 60);
    EXPECT_EQ(c->exprDisplay, "\"On\" Lasts for: 1min") << "the held row's text and the time";

    // Reopened: the held row shows its time and its wheel starts there; two
    // minutes replace the condition in place.
    ASSERT_TRUE(tap("scene_condition_0"));
    auto picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker && until([&] { return picker->loaded(); }));
    settle();
    EXPECT_EQ(picker->model().selectedRow, 2) << "the held row of On";
    EXPECT_TRUE(UITestDriver::findViewWithText("1min")) << UITestDriver::viewDump();
    // The held row opens the wheel page again, which has to start at the stored 60 seconds and not
    // at zero.
    ASSERT_TRUE(tapText("\"On\" Lasts for"));
    held = top<JVSelectDPTimeWindowViewController>();
    ASSERT_TRUE(held);
    settle();
    EXPECT_EQ(held->selectedSeconds(), 60);
    // Row 2 of the same minutes component makes 120 seconds.
    held->wheel()->timerPickerView()->selectRow_inComponent_animated(2, 1, false);
    settle();
    ASSERT_TRUE(tap("held_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>());
    ASSERT_EQ(session()->conditions.size(), 1u);
    EXPECT_EQ(session()->conditions[0]->extraInfo["timeWindow"].intValue(), 120);

    ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
    ASSERT_NO_FATAL_FAILURE(saveEnabled("Plug on a minute"));

    // The plug is turned on by a scene of its own, run by hand in the cloud, so the point changes
    // there as it would for a user and not by writing to the device directly.
    auto plugOn = created(Value::dict({ { "name", "Plug on" }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(plugOn);
    cloud->scenes().run(*cloud->store().document("scene-rule", plugOn->sceneId), "manual", "owner-uid");
    ASSERT_TRUE(until([&] { return cloudDevice(kPlug).dps["1"].boolValue(); }));
    cloud->scenes().conditionTickNow();
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue());
    // The first wait adds 61 seconds, which would satisfy the old setting of one minute but not
    // the new one. Another 60 bring the total to 121, just over the two minutes.
    settle(61);
    cloud->scenes().conditionTickNow();
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue()) << "held a minute of two";
    settle(60);
    cloud->scenes().conditionTickNow();
    EXPECT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

// Each kind of point the plug offers, made by taps from the editor, reopened
// and changed in place, stored by the cloud and fired by the plug's report.
TEST_F(ConditionPickers, EachPointTypeMadeByTapsIsReopenedStoredAndFiredByTheDevicesReport)
{
    // Each row names two rounds of choices: one for making the condition and one for changing it
    // after it is reopened. A null row means that an operator and a value are chosen, an empty one
    // stands for the single row of a raw point, and any other text is the row to tap.
    struct Case {
        const char* point;
        // What the value side does: a list row by its text, or an operator
        // and a shown value; then the same again when the condition is reopened.
        const char* row;
        std::size_t op;
        double shown;
        const char* rowAfter;
        std::size_t opAfter;
        double shownAfter;
        const char* firstExpr;
        const char* storedExpr;
        const char* storedText;
        const char* dp;
        // The plug starts from a value that does not meet the stored condition, and the later
        // report does meet it: for "bright" the limit is 505, the start 100 and the report 600.
        // The raw point has no comparison, so a report alone is enough.
        Value before;
        Value report;
    } cases[] = {
        { "switch_led", "On", 0, 0, "Off", 0, 0, R"([["$dp1","==",true]])", R"([["$dp1","==",false]])", "switch_led : Off", "1",
            Value(true), Value(false) },
        { "mode", "White", 0, 0, "Colour", 0, 0, R"([["$dp3","==","white"]])", R"([["$dp3","==","colour"]])", "mode : Colour", "3",
            Value("white"), Value("colour") },
        // Scale 1: 25.3 shown is 253 raw, not 252.
        { "bright", nullptr, 0, 25.3, nullptr, 2, 50.5, R"([["$dp2","<",253]])", R"([["$dp2",">",505]])", "bright : above 50.5", "2",
            Value(100), Value(600) },
        // A raw point has one row, its name; every report fires.
        { "blob", "", 0, 0, "", 0, 0, R"([["$dp6"]])", R"([["$dp6"]])", "blob", "6", Value("00"), Value("0102") },
    };
    // The first editor is opened here, before the loop. Each round opens the one for the next
    // round at its end.
    openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        ASSERT_NO_FATAL_FAILURE(lampOffFirst());
        // This report goes out before the rule exists, so it sets the starting value without
        // firing anything.
        ASSERT_NO_FATAL_FAILURE(reportThroughCloud(kPlug, c.dp, c.before));
        ASSERT_TRUE(top<JVEditSceneViewController>());
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapText("When a device changes"));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(kPlug) != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(kPlug));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(c.point) != nullptr; })) << UITestDriver::viewDump();
        // Text and bitmap points are no conditions.
        EXPECT_FALSE(UITestDriver::findViewWithText("label"));
        EXPECT_FALSE(UITestDriver::findViewWithText("fault"));
        ASSERT_TRUE(tapText(c.point));
        // The same steps serve the first choice and the change. The lambda waits until the picker
        // has loaded, chooses in the way the case asks for and ends when the editor is back on
        // top.
        auto choose = [&](const char* row, std::size_t op, double shown) {
            auto picker = top<JVConditionSelectDPViewController>();
            ASSERT_TRUE(picker && until([&] { return picker->loaded(); })) << UITestDriver::viewDump();
            settle();
            // The empty text has to be tested before the general case. Looking for a row with no
            // text would not find the raw point's row, so it is tapped by its identifier.
            if (row && !*row) {
                ASSERT_TRUE(tap("autoset_devicedp"));
            } else if (row) {
                ASSERT_TRUE(tapText(row));
            } else {
                ASSERT_TRUE(tap("condition_operator_" + std::to_string(op)));
                ASSERT_TRUE(picker->valueView());
                // The value is given as shown to the user, with its decimal, and the picker turns
                // it into the raw number for the expression: 50.5 becomes 505.
                picker->valueView()->handleUserSelectValue(Value(shown));
                settle();
                ASSERT_TRUE(tap("autoset_next"));
            }
            ASSERT_TRUE(until([&] { return top<JVEditSceneViewController>() != nullptr; })) << UITestDriver::viewDump();
        };
        ASSERT_NO_FATAL_FAILURE(choose(c.row, c.op, c.shown));
        ASSERT_EQ(session()->conditions.size(), 1u);
        EXPECT_EQ(session()->conditions[0]->expr.toJSON(), c.firstExpr);
        EXPECT_EQ(session()->conditions[0]->entityType, 1);
        // The sub id is the point's number as text, the same number that follows "$dp" in the
        // expression.
        EXPECT_EQ(session()->conditions[0]->entitySubIds, c.dp);

        // Reopened, the picker starts from the condition; the change replaces it in place.
        ASSERT_TRUE(tap("scene_condition_0"));
        auto reopened = top<JVConditionSelectDPViewController>();
        ASSERT_TRUE(reopened && until([&] { return reopened->loaded(); }));
        // Only a point with an operator has a value view to read. It must show 25.3 again, worked
        // back from the raw 253.
        if (!c.row) {
            EXPECT_EQ(reopened->valueView()->valueDisplay(), "25.3");
        }
        ASSERT_NO_FATAL_FAILURE(choose(c.rowAfter, c.opAfter, c.shownAfter));
        ASSERT_EQ(session()->conditions.size(), 1u);
        EXPECT_EQ(session()->conditions[0]->expr.toJSON(), c.storedExpr);
        EXPECT_EQ(session()->conditions[0]->exprDisplay, c.storedText);

        ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
        std::string name = std::string("Watch ") + c.point;
        ASSERT_NO_FATAL_FAILURE(saveEnabled(name));
        auto stored = cloudRuleNamed(name);
        ASSERT_TRUE(stored);
        // The cloud's copy of the rule is compared as text, so an expression changed on the way by
        // another order or type of value would be noticed.
        EXPECT_EQ((*stored)["conditions"][0]["expr"].toJSON(), c.storedExpr);
        // The list the cloud answers names the point and its value again.
        ASSERT_TRUE(until([&] {
            // The scene is looked up by name, since the list also holds the rules of the rounds
            // before. The display text is not part of the expression, so it has to be made again
            // from the point's name and value.
            for (const auto& scene : store()->all())
                if (scene && scene->name == name && !scene->conditions.empty())
                    return scene->conditions[0]->exprDisplay == c.storedText;
            return false;
        })) << c.storedText;

        // Saving a rule must not run it by itself. If the lamp were already on, the wait after the
        // report would prove nothing.
        EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue());
        ASSERT_NO_FATAL_FAILURE(reportThroughCloud(kPlug, c.dp, c.report));
        EXPECT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
        // The next case starts from a new automation's editor.
        ASSERT_NO_FATAL_FAILURE(openEditor());
    }
}

// Another account must not see a stale catalogue: sign-out and a closed
// editor forget it, and an answer still on its way then is not kept.
TEST_F(ConditionPickers, TheCatalogueGoesAtSignOutAndWhenTheEditorCloses)
{
    auto catalogue = JVSceneConditionCatalogue::shared();
    // Both the success and the failure callback set the flag, so the wait ends either way. Whether
    // the load succeeded is seen by asking for last() afterwards.
    auto loaded = [&] {
        bool done = false;
        catalogue->load(false, homeId, [&](const auto&) { done = true; }, [&](const NSError&) { done = true; });
        EXPECT_TRUE(until([&] { return done; }));
    };
    loaded();
    ASSERT_TRUE(catalogue->last());
    // The sign-out is announced by a notification alone, so the catalogue must be listening for it
    // without being called.
    NSNotificationCenter::defaultCenter().post(kNotificationLogout);
    settle();
    EXPECT_FALSE(catalogue->last());

    loaded();
    ASSERT_TRUE(catalogue->last());
    // A new scene is begun first, so that there is an open editor's model to clear. Clearing it
    // must take the catalogue with it.
    JVSceneEditManager::sharedInstance()->initialNewSceneModel();
    JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
    EXPECT_FALSE(catalogue->last());

    bool answered = false;
    // The clear comes between the request and its answer. The caller still gets the answer, but
    // the catalogue must not store it, or data from before the clear would come back afterwards.
    catalogue->load(false, homeId, [&](const auto&) { answered = true; }, [&](const NSError&) { answered = true; });
    catalogue->clear();
    ASSERT_TRUE(until([&] { return answered; }));
    EXPECT_FALSE(catalogue->last()) << "begun before the clear";
}

TEST_F(ConditionPickers, AHeldPointOfADeviceNoLongerCachedIsRefused)
{
    openEditor();
    auto held = std::make_shared<JVSelectDPTimeWindowViewController>();
    // The point is put together by hand with a device id that was not added to the cache. All else
    // on it looks usable, so the missing device is what the refusal must rest on.
    JarvoSmartSceneDPModel power;
    power.devId = "gone-device";
    power.dpId = 1;
    power.entitySubId = "1";
    power.entityName = "Power";
    power.dpModel.property.type = "bool";
    // The first row is the plain "On" and the second the held one, which carries a third entry as
    // a mark. The index 1 set below therefore chooses the held row.
    power.valueRangeJson = Value::array({ Value::array({ Value(true), Value("On") }), Value::array({ Value(true), Value("\"On\" Lasts for"), Value("fake") }) });
    power.condCalExtraInfo = Value::dict({ { "calType", "duration" }, { "maxSeconds", 3600 } });
    held->setDpModel(power);
    held->setUserSelectIndex(1);
    nav->pushViewController(held, false);
    settle();
    ASSERT_TRUE(tap("held_next"));
    EXPECT_TRUE(UITestDriver::findViewWithText("This point cannot be watched"));
    EXPECT_TRUE(session()->conditions.empty());
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The page stays open after the refusal and the session stays empty, so the user can still go
    // back without a half-made condition in the rule.
    EXPECT_EQ(top<JVSelectDPTimeWindowViewController>(), held);
}

// The maximum decides which columns exist and how many rows each has. The rows of a finer column
// also depend on what is chosen in the coarser one, so that no choice can go over the maximum.
TEST(JVSelectTimeWindowView, ColumnsRowsAndClampingFollowTheMaximum)
{
    using C = JVSelectTimeWindowView::Column;
    struct Row {
        const char* name;
        std::int64_t max;
        int type;
        std::vector<C> columns;
    };
    const std::vector<Row> rows = {
        { "no maximum: seconds only", 0, 0, { C::Second } },
        { "59 s", 59, 0, { C::Second } },
        { "90 s", 90, 0, { C::Minute, C::Second } },
        { "an hour", 3600, 0, { C::Hour, C::Minute, C::Second } },
        { "two hours without seconds", 7200, 1, { C::Hour, C::Minute } },
        { "a minute without seconds", 90, 1, { C::Minute } },
    };
    for (const auto& r : rows) {
        // The arguments are the maximum in seconds, the starting value in seconds, the frame and
        // the type. Type 0 has a seconds column and type 1 leaves it out.
        auto wheel = std::make_shared<JVSelectTimeWindowView>(r.max, 0, CGRect::make(0, 0, 375, 200), r.type);
        std::vector<C> columns;
        for (long c = 0; c < wheel->numberOfColumns(); ++c)
            columns.push_back(wheel->columnAt(c));
        EXPECT_EQ(columns, r.columns) << r.name;
    }
    // 90 s: at minute 1 the seconds offer 00..30.
    auto ninety = std::make_shared<JVSelectTimeWindowView>(90, 0, CGRect::make(0, 0, 375, 200), 0);
    // 90 seconds allow the minutes 0 and 1. At minute 0 all sixty seconds fit; at minute 1 only 30
    // more do, and with the zero that makes 31 rows.
    EXPECT_EQ(ninety->rowsIn(C::Minute), 2);
    EXPECT_EQ(ninety->rowsIn(C::Second), 60);
    // The row comes first and the column second, so this chooses minute 1, the minutes being the
    // first column of this wheel.
    ninety->select(1, 0);
    EXPECT_EQ(ninety->rowsIn(C::Second), 31);
    // 1 h 30 min, at 0:45:10, hour 1 chosen: the minute clears, 10 s stay.
    auto wheel = std::make_shared<JVSelectTimeWindowView>(5400, 45 * 60 + 10, CGRect::make(0, 0, 375, 200), 0);
    // The held screen hears the wheel as its delegate.
    auto held = std::make_shared<JVSelectDPTimeWindowViewController>();
    // The delegate is set before the choice, because the page learns the number of seconds only
    // from the wheel's report.
    wheel->setDelegate(held);
    wheel->select(1, 0);
    // Keeping 45 minutes would make 1:45:10, or 6,310 seconds, above the 5,400 allowed. With the
    // minutes at zero the sum is 3,600 plus 10.
    EXPECT_EQ(held->selectedSeconds(), 3610);
    // With one hour chosen, 1,800 seconds are left, which gives the minutes 0 to 30.
    EXPECT_EQ(wheel->rowsIn(C::Minute), 31);

    testsupport::ScopedAppResources resources;
    for (const auto& [seconds, text] : std::vector<std::pair<std::int64_t, std::string>> {
             { 3725, "1h2min5s" }, { 3600, "1h" }, { 61, "1min1s" }, { 0, "0s" } }) {
        // The report is made by calling the delegate method directly, so odd lengths can be tested
        // without a wheel that offers them.
        held->selectTimeWindowView_didSelectSeconds(*wheel, seconds);
        // Parts that are zero are left out, so 3,600 seconds read "1h". Zero itself still has to
        // say something and becomes "0s".
        EXPECT_EQ(held->selectTimeDiscription(), text) << seconds;
    }
}

// The text depends on the mask first. Seven zeros mean a timer that runs once and shows its date
// as month and day without leading zeros; any repeating mask shows its days and leaves the date
// aside.
TEST(JVSceneTimeText, AOneOffTimerShowsItsDayAndARepeatedOneItsDays)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* what;
        Value timer;
        const char* detail;
    } cases[] = {
        { "once in December", Value::dict({ { "loops", "0000000" }, { "date", "20271203" }, { "time", "07:30" } }), "12/3" },
        { "once in January", Value::dict({ { "loops", "0000000" }, { "date", "20280105" } }), "1/5" },
        { "once without a date", Value::dict({ { "loops", "0000000" } }), "" },
        { "once on no day", Value::dict({ { "loops", "0000000" }, { "date", "20271340" } }), "" },
        // A repeated timer's date is only its first day.
        { "weekdays", Value::dict({ { "loops", "0111110" }, { "date", "20271203" } }), "Weekdays" },
        { "no week mask", Value::dict({ { "date", "20271203" } }), "Once" },
    };
    // The odd inputs must give a harmless text. A date of month 13 and day 40 gives an empty one,
    // as does a missing date, while a timer with no mask at all reads "Once" even though it has a
    // date.
    for (const auto& c : cases)
        EXPECT_EQ(JVSceneTimeText::timerDetail(c.timer), c.detail) << c.what;
}

TEST(JVSceneTimeText, RepeatTipsNextDatesAndPeriodRecords)
{
    testsupport::ScopedAppResources resources;
    struct Tip {
        const char* loop;
        const char* text;
    };
    // Three masks have names of their own, and a mask with no day reads "Once". "0111111" is none
    // of these, so its days are listed from Monday on. A text that is not a mask falls back to
    // "Once".
    for (const auto& t : std::vector<Tip> { { "0000000", "Once" }, { "1111111", "Every day" }, { "1000001", "Weekends" },
             { "0111110", "Weekdays" }, { "0111111", "Mon,Tue,Wed,Thu,Fri,Sat" }, { "bad", "Once" } })
        EXPECT_EQ(JVSceneTimeText::repeatTip(t.loop), t.text) << t.loop;

    // The zones are looked up by name and may be missing, so the optional is opened here. The
    // tests need both: one without summer time and one that changes its clock during the night
    // used below.
    auto shanghai = *NSTimeZone::timeZoneWithName("Asia/Shanghai");
    auto berlin = *NSTimeZone::timeZoneWithName("Europe/Berlin");
    struct Next {
        const char* name;
        int hour, minute;
        double now;
        NSTimeZone zone;
        const char* date;
    };
    // 1'797'508'680 is 2026-12-17 19:58 in Shanghai; 1'806'186'600 is 2027-03-27 23:30 in
    // Berlin, a night of 23 hours: 24 hours on is already the 29th.
    const std::vector<Next> rows = {
        { "later today", 23, 59, 1'797'508'680.0, shanghai, "20261217" },
        { "the same minute has passed", 19, 58, 1'797'508'680.0, shanghai, "20261218" },
        { "early tomorrow", 0, 10, 1'797'508'680.0, shanghai, "20261218" },
        { "the next calendar day over the summer-time change", 23, 0, 1'806'186'600.0, berlin, "20270328" },
    };
    // The time must lie strictly later than now to count for today. At 19:58 a timer for 19:58
    // goes to the next day, while 23:59 still falls on the same one.
    for (const auto& r : rows)
        EXPECT_EQ(JVSceneTimeText::nearestDate(r.hour, r.minute, NSDate::dateWithTimeIntervalSince1970(r.now), r.zone), r.date)
            << r.name;

    // The start and end given here, 08:00 and 09:00, are deliberately at odds with the kind. A
    // whole-day period ignores them and writes 00:00 to 23:59, and without a city it writes no
    // city entries at all.
    auto allDay = JVSceneTimeText::period(JVSceneTimeText::Period::AllDay, "rule-1", "pre-1", "1111111", std::nullopt, "",
        "Asia/Shanghai", "08:00", "09:00");
    EXPECT_EQ(allDay->expr.toJSON(),
        R"({"end":"23:59","loops":"1111111","start":"00:00","timeInterval":"allDay","timeZoneId":"Asia/Shanghai"})");
    EXPECT_EQ(allDay->conditionId, "pre-1");
    auto night = JVSceneTimeText::period(JVSceneTimeText::Period::Night, "", "", "1000001", 1234, "Berlin", "Europe/Berlin",
        "", "");
    // A city id is given as a number and stored as text. The empty start for the night becomes
    // 00:00, since the kind and the city set the real hours.
    EXPECT_EQ(night->expr["cityId"].stringValue(), "1234");
    EXPECT_EQ(night->expr["start"].stringValue(), "00:00");
    EXPECT_TRUE(JVSceneTimeText::isNextDay("22:00", "06:00"));
    // Equal times count as the same day. Only an end that is earlier than the start is taken for
    // the next day.
    EXPECT_FALSE(JVSceneTimeText::isNextDay("08:00", "08:00"));
    EXPECT_EQ(JVSceneTimeText::periodDescription("22:00", "06:00", true), "22:00-next day 06:00");
    EXPECT_EQ(JVSceneTimeText::periodDescription("08:00", "09:30", true), "08:00-09:30");
}

// The point's value is the number of the member who unlocked the door. The condition stores the
// chosen member's number, so the rule has to fire on a report of 8001 and stay quiet on any other.
TEST_F(ConditionPickers, AMemberComingHomeIsPickedByTapsAndTheLocksReportFiresIt)
{
    // A door lock names who unlocked it in its "unlock_" point 12.
    Value lockSchema = Value::array({ Value::dict({ { "id", 12 }, { "code", "unlock_fingerprint" }, { "name", "Fingerprint" },
        { "type", "obj" }, { "mode", "ro" },
        { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 999999 }, { "scale", 0 }, { "step", 1 } }) } }) });
    // The product with its schema goes into the cloud before the device, because the device's
    // points are known through its product.
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "lock.p" }, { "name", "Lock" },
        { "schemaInfo", Value::dict({ { "schema", lockSchema.toJSON() } }) } })));
    addCloudDevice("lock-1", "lock.p", true);
    // The device is synced to the app, the cache's queued work is finished and the run loop is
    // emptied. Only then can the app tell that this home has a lock when the conditions are
    // opened.
    sync("lock-1");
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    // The members by their names.
    auto owner = *cloud->store().account("owner-uid");
    owner.nickname = "Alex";
    ASSERT_TRUE(cloud->store().updateAccount(owner));
    // The loop works on copies, so each changed member has to be written back to the store. They
    // must be renamed before the picker loads them.
    for (auto [id, member] : cloud->store().documents("member")) {
        member.set("name", "Bo");
        ASSERT_TRUE(cloud->store().putDocument("member", id, member));
    }
    openEditor();
    ASSERT_NO_FATAL_FAILURE(lampOffFirst());

    // Editor, more conditions, the catalogue's member kind, the lock, the member.
    ASSERT_TRUE(tap("setauto_addcondition"));
    // This kind lies lower in the chooser than the others, so the helper for rows further down is
    // used to reach it.
    ASSERT_TRUE(tapKindFurtherDown("More conditions"));
    auto menu = top<JVSelConditionViewController>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(until([&] { return menu->loaded() && UITestDriver::findViewWithText("A member comes home"); }))
        << UITestDriver::viewDump();
    settle();
    ASSERT_TRUE(tapText("A member comes home"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("lock-1") != nullptr; })) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText(kLamp)) << "locks only";
    settle();
    ASSERT_TRUE(tapText("lock-1"));
    auto members = top<JVSelectLockMemberViewController>();
    ASSERT_TRUE(members);
    // The members are fetched after the page opens. The rows and their pictures can be looked for
    // once the list has come and the screen has settled.
    ASSERT_TRUE(until([&] { return members->loaded(); }));
    settle();
    ASSERT_GE(members->members().size(), 2u) << "the owner and the member";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_lock_member_8001_icon")) << "each member's picture";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "lock_member_picker"));
    ASSERT_TRUE(tap("scene_lock_member_8001"));
    ASSERT_TRUE(tap("scene_lock_member_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>()) << UITestDriver::viewDump();
    ASSERT_EQ(session()->conditions.size(), 1u);
    auto c = session()->conditions[0];
    EXPECT_EQ(c->entityType, 11);
    EXPECT_EQ(c->entityId, "lock-1");
    // The sub id is the lock's point number, 12, and the expression holds the member's id as text
    // in an "inRange" test, which also allows several ids.
    EXPECT_EQ(c->entitySubIds, "12");
    EXPECT_EQ(c->expr.toJSON(), R"([[["$devId","lockRecognition","$allData"],"inRange","8001"]])");

    ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
    ASSERT_NO_FATAL_FAILURE(saveEnabled("Welcome home"));

    // Someone else unlocking does nothing; the member does.
    ASSERT_NO_FATAL_FAILURE(reportThroughCloud("lock-1", "12", Value(7)));
    settle(1);
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue());
    ASSERT_NO_FATAL_FAILURE(reportThroughCloud("lock-1", "12", Value(8001)));
    EXPECT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

// The picker edits the lock's first member condition, found by lock: kept
// ticks replace it in place, nothing ticked removes it; a second condition
// of the same lock and another lock's stay as they are.
TEST_F(ConditionPickers, TheLockMemberPickerReplacesOrRemovesOnlyTheLocksFirstMemberCondition)
{
    openEditor();
    auto member = [](std::int64_t id, const char* name) {
        JarvoSmartHomeMemberModel m;
        m.memberId = id;
        m.name = name;
        return m;
    };
    // The first and the third condition have the same content on purpose. Only the pointer tells
    // them apart, so the checks below can say which of the two was taken.
    auto first = JVSelectLockMemberViewController::conditionFor("lock-1", "12", { member(8001, "Bo") });
    auto timer = JVSceneTimeText::timerCondition("UTC", "1111111", "20261218", "09:00");
    auto second = JVSelectLockMemberViewController::conditionFor("lock-1", "12", { member(8001, "Bo") });
    auto otherLock = JVSelectLockMemberViewController::conditionFor("lock-2", "12", { member(8001, "Bo") });
    // All four are appended in order: the edited one at 0, the timer at 1, the same lock's second
    // condition at 2 and the other lock's at 3.
    for (const auto& c : { first, timer, second, otherLock })
        JVSceneEditManager::sharedInstance()->addCondition(c, -1);
    settle();

    struct Case {
        const char* what;
        bool untick;
        std::size_t count;
        std::size_t secondAt;
    };
    // Replacing keeps four conditions and the second at index 2. Removing the first one moves the
    // rest up, which leaves three and puts the second at index 1. The second round edits what the
    // first one put in place.
    for (const Case& c : { Case { "kept ticks replace it in place", false, 4, 2 },
             Case { "nothing ticked removes it", true, 3, 1 } }) {
        SCOPED_TRACE(c.what);
        // The copy of the pointer keeps the old condition alive after it leaves the session. Its
        // address can then not be used again for a new condition, so the search for it below is
        // sound.
        auto edited = session()->conditions[0];
        auto picker = std::make_shared<JVSelectLockMemberViewController>();
        picker->setDevId("lock-1");
        picker->setEntitySubIds("12");
        // The ticks are taken from the condition itself, as they are when its row is opened in the
        // editor. The picker matches them with the members once those have loaded.
        picker->setSelectedIds(JVSelectLockMemberViewController::selectedIdsOf(*edited));
        nav->pushViewController(picker, false);
        ASSERT_TRUE(until([&] { return picker->loaded(); }));
        settle();
        ASSERT_EQ(picker->selectMemberArray().size(), 1u) << "the stored member ticked";
        if (c.untick) {
            ASSERT_TRUE(tap("scene_lock_member_8001"));
        }
        ASSERT_TRUE(tap("scene_lock_member_next"));
        ASSERT_TRUE(top<JVEditSceneViewController>()) << UITestDriver::viewDump();
        const auto& now = session()->conditions;
        ASSERT_EQ(now.size(), c.count);
        EXPECT_EQ(std::find(now.begin(), now.end(), edited), now.end()) << "the first one is gone";
        EXPECT_EQ(now[c.secondAt], second) << "the lock's second condition stays";
        EXPECT_EQ(now.back(), otherLock);
        if (!c.untick) {
            EXPECT_EQ(now[0]->expr.toJSON(), R"([[["$devId","lockRecognition","$allData"],"inRange","8001"]])");
        }
    }
    // After both rounds the timer has moved up to the front, unchanged, since the condition before
    // it was removed.
    EXPECT_EQ(session()->conditions[0], timer);
}

// The ids are joined with commas in the order in which the members were ticked, and the names go
// along in the same order. Reading a condition back splits the ids again, so the order survives a
// reopening.
TEST(LockMemberCondition, MembersKeepTheirTickOrderAndTheIdListReadsBack)
{
    auto member = [](std::int64_t id, const char* name) {
        JarvoSmartHomeMemberModel m;
        m.memberId = id;
        m.name = name;
        return m;
    };
    EXPECT_FALSE(JVSelectLockMemberViewController::conditionFor("lock-1", "12", {})) << "nothing ticked, no condition";
    auto one = JVSelectLockMemberViewController::conditionFor("lock-1", "12,13", { member(9, "Bo") });
    ASSERT_TRUE(one);
    EXPECT_EQ(one->expr[0][2].stringValue(), "9") << "one member, no comma";
    // The lock may have several points for unlocking. They are passed through as one text, and the
    // picker neither splits nor sorts them.
    EXPECT_EQ(one->entitySubIds, "12,13") << "the lock's points, unchanged";
    auto two = JVSelectLockMemberViewController::conditionFor("lock-1", "12", { member(9, "Bo"), member(3, "Al") });
    ASSERT_TRUE(two);
    EXPECT_EQ(two->expr[0][2].stringValue(), "9,3") << "tick order, not list order";
    EXPECT_EQ(two->entityName, "Bo,Al");
    EXPECT_EQ(two->extraInfo.toJSON(), R"({"members":"Bo,Al"})");
    EXPECT_EQ(JVSelectLockMemberViewController::selectedIdsOf(*two), (std::vector<std::string> { "9", "3" }));
    JarvoSmartSceneConditionModel empty;
    // A condition without an expression yields no ids. The reader must not assume that the first
    // entry exists.
    EXPECT_TRUE(JVSelectLockMemberViewController::selectedIdsOf(empty).empty());

    // Reopened, the stored members are ticked in their stored order; one
    // who left the home is dropped.
    auto picker = std::make_shared<JVSelectLockMemberViewController>();
    // The stored ids are set before the members arrive, as the page does when it is opened for a
    // rule. 77 belongs to none of the three members handed over below.
    picker->setSelectedIds({ "3", "77", "9" });
    picker->handleResult({ member(9, "Bo"), member(3, "Al"), member(5, "Cy") });
    std::vector<std::int64_t> ticked;
    for (const auto& m : picker->selectMemberArray())
        ticked.push_back(m.memberId);
    // The ticks follow the stored order, 3 before 9, although the list brings 9 first. Saving
    // without a change therefore writes the same text again.
    EXPECT_EQ(ticked, (std::vector<std::int64_t> { 3, 9 }));
    EXPECT_TRUE(picker->loaded());
    EXPECT_EQ(JVSelectLockMemberViewController::getDevNameWithId(""), "") << "no lock, no name";
}

// Faces of known persons and the stranger cannot share one condition, so ticking both makes two.
// Opening either of them shows both ticks again, and the confirmed choice replaces the pair as a
// whole.
TEST_F(ConditionPickers, ARecognisedPersonIsPickedByTapsAndTheCamerasReportFiresIt)
{
    // A camera reports whom it recognised in its "face_recognition" point.
    Value cameraSchema = Value::array({ Value::dict({ { "id", 134 }, { "code", "face_recognition" }, { "name", "Face" },
        { "type", "obj" }, { "mode", "ro" }, { "property", Value::dict({ { "type", "string" }, { "maxlen", 255 } }) } }) });
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "camera.p" }, { "name", "Camera" },
        { "schemaInfo", Value::dict({ { "schema", cameraSchema.toJSON() } }) } })));
    addCloudDevice("cam-1", "camera.p", true);
    sync("cam-1");
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    // The cloud gets two persons and one group, out of order and with one name empty. That covers
    // the sorting into groups and persons as well as the name the app fills in.
    for (const auto& [id, name, type] : { std::tuple { 7, "Ann", "PERSON" }, { 8, "", "PERSON" }, { 3, "Family", "GROUP" } })
        ASSERT_TRUE(cloud->store().putDocument(CloudConditionCalls::kFacePersonKind, std::to_string(id),
            Value::dict({ { "homeId", homeId }, { "id", id }, { "name", name }, { "path", "" }, { "type", type } })));
    openEditor();
    ASSERT_NO_FATAL_FAILURE(lampOffFirst());

    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapKindFurtherDown("More conditions"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Someone is recognised") != nullptr; }))
        << UITestDriver::viewDump();
    settle();
    ASSERT_TRUE(tapText("Someone is recognised"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("cam-1") != nullptr; })) << UITestDriver::viewDump();
    settle();
    ASSERT_TRUE(tapText("cam-1"));
    auto faces = top<JVSelectFaceViewController>();
    ASSERT_TRUE(faces);
    ASSERT_TRUE(until([&] { return faces->loaded(); }));
    settle();
    std::vector<std::string> listed;
    for (const auto& item : faces->allItems())
        listed.push_back(item.name);
    // The stranger is not among the cloud's documents: the app adds that row itself at the end of
    // the list.
    EXPECT_EQ(listed, (std::vector<std::string> { "Family", "Ann", "Unnamed", "Stranger" })) << "groups, persons, the stranger";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "face_picker"));
    // Every row has its picture: the stranger's own, a face's from its
    // address or the default while it has none.
    struct FaceIcon {
        const char* id;
        const char* picture;
    };
    for (const auto& f : { FaceIcon { "scene_face_3_icon", "JVSmartSceneModule.bundle/scene/jv_scene_face_icon_default" },
             FaceIcon { "scene_face_7_icon", "JVSmartSceneModule.bundle/scene/jv_scene_face_icon_default" },
             FaceIcon { "scene_face_unknown_icon", "JVSmartSceneModule.bundle/scene/jv_scene_face_icon_known" } }) {
        SCOPED_TRACE(f.id);
        auto icon = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier(f.id));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->frame().size, (CGSize { 48, 48 }));
        // Half of the 48-point side as corner radius makes the picture a circle.
        EXPECT_DOUBLE_EQ(icon->layer()->cornerRadius(), 24) << "round";
        ASSERT_TRUE(icon->image()) << "the picture is in the bundle";
        EXPECT_EQ(icon->image(), UIImage::imageNamed(f.picture)) << "no face picture at an address: the default";
    }
    // The stranger is ticked before the person, yet the person's condition comes first below. The
    // conditions follow a fixed order of kinds and not the order of the taps.
    ASSERT_TRUE(tap("scene_face_unknown"));
    ASSERT_TRUE(tap("scene_face_7"));
    ASSERT_TRUE(tap("scene_face_next"));
    ASSERT_TRUE(top<JVEditSceneViewController>()) << UITestDriver::viewDump();
    ASSERT_EQ(session()->conditions.size(), 2u);
    // A known face needs two terms, that the person is known and that the id is in the list. The
    // stranger needs just one, the same flag set to false.
    EXPECT_EQ(session()->conditions[0]->expr.toJSON(), R"([["$bknow","==",true],["$faceId","inRange","7"]])") << "persons first";
    EXPECT_EQ(session()->conditions[0]->entitySubIds, "bknow,faceId");
    EXPECT_EQ(session()->conditions[1]->expr.toJSON(), R"([["$bknow","==",false]])");

    // Opened again from its row, the ticks come from the rule; only the
    // person kept replaces both.
    ASSERT_TRUE(tapRow("scene_condition_1"));
    faces = top<JVSelectFaceViewController>();
    ASSERT_TRUE(faces) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return faces->loaded(); }));
    settle();
    // The positions follow the list read above: index 1 is Ann and index 3 the stranger.
    EXPECT_TRUE(faces->allItems()[1].selected);
    EXPECT_TRUE(faces->allItems()[3].selected);
    ASSERT_TRUE(tap("scene_face_unknown"));
    ASSERT_TRUE(tap("scene_face_next"));
    // Two conditions went in and one comes out, so confirming must remove both old ones before it
    // adds what is still ticked.
    ASSERT_EQ(session()->conditions.size(), 1u);

    ASSERT_NO_FATAL_FAILURE(pickLampOnAction());
    ASSERT_NO_FATAL_FAILURE(saveEnabled("Ann is here"));

    // Two reports that must not fire: a known person with another id, and a stranger. Each of them
    // misses a different term of the condition.
    ASSERT_NO_FATAL_FAILURE(reportThroughCloud("cam-1", "134", Value(R"({"bknow":true,"faceId":"8"})")));
    ASSERT_NO_FATAL_FAILURE(reportThroughCloud("cam-1", "134", Value(R"({"bknow":false})")));
    settle(1);
    EXPECT_FALSE(cloudDevice(kLamp).dps["1"].boolValue()) << "another person, a stranger";
    ASSERT_NO_FATAL_FAILURE(reportThroughCloud("cam-1", "134", Value(R"({"bknow":true,"faceId":"7"})")));
    EXPECT_TRUE(until([&] { return cloudDevice(kLamp).dps["1"].boolValue(); }));
}

// In the add-smart guide a face or member picker goes back to the guide on
// Next with nothing ticked, also when its list failed to load; the rule
// being edited is never touched from there. Nothing ticked on a list that
// came empties a face picker's choice in the guide; a list that failed
// leaves the guide's choice as it was.
TEST_F(ConditionPickers, InTheGuideAnEmptyOrFailedPickerGoesBackToTheGuide)
{
    openEditor();
    // The number of conditions in the rule is taken before the guide opens. It must be the same
    // after each case, since the guide keeps its choice elsewhere.
    std::size_t before = session()->conditions.size();
    auto guide = std::make_shared<JVAddSmartGuidViewController>();
    nav->pushViewController(guide, false);
    settle();
    struct Case {
        const char* what;
        const char* api;
        bool fails;
        std::size_t guideHoldsAfter;
    };
    struct Restore {
        // The guide's choice lives in a shared manager, so it is emptied at the end whatever
        // happens in between.
        ~Restore() { JVAddSceneGuideManager::sharedInstance()->clearData(); }
    } restore;
    // The choice already in the guide belongs to another camera, "cam-2". This shows that an empty
    // confirmed list clears the guide's choice as a whole and not just the entries of the camera
    // shown.
    auto held = std::make_shared<JarvoSmartSceneConditionModel>();
    held->entityType = 9;
    held->entityId = "cam-2";
    for (const Case& c : { Case { "faces, nothing ticked", "jarvo.m.ai.face.person.group.get", false, 0 },
             Case { "faces, list failed", "jarvo.m.ai.face.person.group.get", true, 1 },
             Case { "members, list failed", "jarvo.m.group.member.get", true, 1 } }) {
        SCOPED_TRACE(c.what);
        // Each round starts from the same single choice, because the case before may have emptied
        // it.
        JVAddSceneGuideManager::sharedInstance()->setSelectedConditions(JVAddSceneGuideManager::Conditions { held });
        // The fault has to be in place before the picker is pushed, as the page asks for its list
        // while it opens.
        if (c.fails)
            cloud->injectFault(CloudFault::serverError(c.api, "SYSTEM_BUSY", "Resting"));
        std::shared_ptr<UIViewController> picker;
        if (std::string(c.api) == "jarvo.m.group.member.get") {
            auto members = std::make_shared<JVSelectLockMemberViewController>();
            members->setDevId("lock-1");
            picker = members;
        } else {
            auto faces = std::make_shared<JVSelectFaceViewController>();
            faces->setCameraDevId("cam-1");
            picker = faces;
        }
        nav->pushViewController(picker, false);
        // Waiting for the call to be received works for success and failure alike. Settling
        // afterwards lets the answer reach the page.
        ASSERT_TRUE(until([&] { return cloud->receivedCount(c.api) > 0; }));
        settle();
        // The failure brings up an alert that is closed as a user would. The result of the tap is
        // not used, because the checks below speak about the pages and not about the alert.
        if (c.fails)
            (void)UITestDriver::tapViewWithAccessibilityIdentifier("alert_0");
        settle();
        // The action of the right-hand button is called on the controller itself. The picker is
        // held by its base type, so it is turned back into the one that was made for this case.
        if (auto faces = std::dynamic_pointer_cast<JVSelectFaceViewController>(picker))
            faces->jv_naviRightItemAction();
        else
            std::dynamic_pointer_cast<JVSelectLockMemberViewController>(picker)->jv_naviRightItemAction();
        settle();
        EXPECT_EQ(nav->topViewController(), guide) << UITestDriver::viewDump();
        EXPECT_EQ(session()->conditions.size(), before) << "the rule is not the guide's";
        const auto& chosen = JVAddSceneGuideManager::sharedInstance()->selectedConditions();
        // The manager may hold no list at all, which counts as zero here. In the failed cases the
        // one earlier choice must still be there.
        EXPECT_EQ(chosen ? chosen->size() : 0u, c.guideHoldsAfter);
        // The calls and the faults are cleared so that the next round waits for its own request
        // and answers without the fault of this one.
        cloud->clearReceived();
        cloud->clearFaults();
    }
}

// The ticked items are sorted into persons, groups and the stranger, with one condition for each
// kind that has a tick. Nothing ticked gives no condition at all.
TEST(FaceCondition, TicksMakeUpToThreeConditionsThatReadBack)
{
    testsupport::ScopedAppTexts texts;
    auto face = [](const char* id, const char* name, std::int32_t type, bool selected) {
        JarvoFaceModel f;
        f.faceId = id;
        f.name = name;
        f.type = type;
        f.selected = selected;
        return f;
    };
    std::vector<JarvoFaceModel> items { face("3", "Family", JarvoFaceModel::Group, true), face("9", "Bo", JarvoFaceModel::Person, true),
        face("4", "Al", JarvoFaceModel::Person, false), face("2", "Cy", JarvoFaceModel::Person, true), JarvoFaceModel::stranger() };
    auto made = JVSelectFaceViewController::conditionsFor("cam-1", items);
    ASSERT_EQ(made.size(), 2u) << "persons, groups; the stranger not ticked";
    // The ids follow the list and not their size: 9 stands before 2 there. The unticked 4 between
    // them is left out.
    EXPECT_EQ(made[0]->expr[1][2].stringValue(), "9,2") << "list order";
    EXPECT_EQ(made[0]->entityName, "Bo,Cy");
    EXPECT_EQ(made[1]->entitySubIds, "bknow,groupId");
    // The ids are read from the conditions in turn, first the persons 9 and 2, then the group 3.
    // Conditions of another camera add nothing.
    EXPECT_EQ(JVSelectFaceViewController::selectedIdsIn(made, "cam-1"), (std::vector<std::string> { "9", "2", "3" }));
    EXPECT_TRUE(JVSelectFaceViewController::selectedIdsIn(made, "cam-2").empty()) << "another camera's";
    EXPECT_TRUE(JVSelectFaceViewController::conditionsFor("cam-1", { face("9", "Bo", JarvoFaceModel::Person, false) }).empty());

    // The cloud's answer in any order: groups first, then persons, then the stranger.
    auto picker = std::make_shared<JVSelectFaceViewController>();
    // The answer mixes the kinds and gives ids both as numbers and as text. Both forms have to end
    // up as text, or a stored id would not match its row.
    picker->handleResult(Value::array({ Value::dict({ { "id", 9 }, { "name", "Bo" }, { "type", "PERSON" } }),
        Value::dict({ { "id", 3 }, { "name", "Family" }, { "type", "GROUP" } }), Value::dict({ { "id", "2" }, { "name", "Cy" }, { "type", "PERSON" } }) }));
    std::vector<std::string> order;
    for (const auto& item : picker->allItems())
        order.push_back(item.faceId);
    EXPECT_EQ(order, (std::vector<std::string> { "3", "9", "2", "unknown" }));
    auto idsOf = [](const std::vector<JarvoFaceModel>& items) {
        std::vector<std::string> ids;
        for (const auto& item : items)
            ids.push_back(item.faceId);
        return ids;
    };
    // The three parts are also kept separately. Joined in the order groups, persons, stranger they
    // make up the full list checked above.
    EXPECT_EQ(idsOf(picker->groups()), (std::vector<std::string> { "3" }));
    EXPECT_EQ(idsOf(picker->faces()), (std::vector<std::string> { "9", "2" })) << "in the answer's order";
    ASSERT_EQ(picker->unKnowns().size(), 1u);
    EXPECT_EQ(picker->unKnowns()[0].name, "Stranger");
    EXPECT_EQ(JVSelectFaceViewController::getCameraNameWithId(""), "");
    EXPECT_EQ(JarvoFaceModel::fromJSON(Value::dict({ { "id", 5 }, { "type", "ROBOT" } })).type, JarvoFaceModel::Group)
        << "anything but PERSON is a group";
    EXPECT_EQ(JarvoFaceModel::fromJSON(Value::dict({ { "id", 5 } })).faceId, "5");
}

// In both modes the city picker tells a user whose location services are
// off, the map (every region but the Chinese ones) above all.
TEST_F(ConditionPickers, TheCityPickerSaysWhenLocationServicesAreOffInBothModes)
{
    struct Restore {
        ~Restore() { CLLocationManager::setLocationServicesEnabled(true); }
    } restore;
    for (const char* region : { "EU", "AY" }) {
        SCOPED_TRACE(region);
        signInWithRegion(region);
        // The services are turned off after the sign-in and before the picker is made, so that the
        // page meets them off as it opens.
        CLLocationManager::setLocationServicesEnabled(false);
        auto cities = std::make_shared<JVSelectCityViewController>();
        nav->pushViewController(cities, false);
        settle();
        // The map exists for "EU" and not for "AY". This makes sure that the two rounds really go
        // through the two modes.
        EXPECT_EQ(bool(UITestDriver::findViewWithAccessibilityIdentifier("city_map")), std::string(region) == "EU");
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_location_tips"))) << UITestDriver::viewDump();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        CLLocationManager::setLocationServicesEnabled(true);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Location use not allowed: in either mode the picker says so as it opens;
// its button leads to the app's settings, cancel only closes.
TEST_F(ConditionPickers, TheCityPickerAsksForTheLocationWhereItIsNotAllowed)
{
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    struct Case {
        const char* region;
        const char* button;
        std::vector<std::string> opened;
    };
    // The settings open from the alert in both modes. The row with "cancel" checks that nothing is
    // opened when the user declines, so its list of addresses is empty.
    const Case cases[] = {
        { "EU", "open_permisions", { "app-settings:" } },
        { "AY", "open_permisions", { "app-settings:" } },
        { "AY", "cancel", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.button);
        signInWithRegion(c.region);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
        // A new recorder is made in each round, so the addresses of an earlier round are not
        // counted again.
        testsupport::RecordedURLOpens opens;
        auto cities = std::make_shared<JVSelectCityViewController>();
        nav->pushViewController(cities, false);
        settle();
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_location_tips"))) << "the services are on";
        ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("open_permisions"))) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(jv_localized(c.button)));
        settle();
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("open_permisions")));
        EXPECT_EQ(opens.urls, c.opened);
        EXPECT_EQ(top<JVSelectCityViewController>(), cities) << "the picker stays";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// The row at the head goes through three states: no position yet, a position without a city, and a
// city found. It may be chosen only in the last one, which the delegate's empty or filled city
// tells apart.
TEST_F(ConditionPickers, TheCityListIsHeadedByTheCityOfThePhonesPosition)
{
    signInWithRegion("AY");
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    // The catcher is the picker's delegate and stores what it is given. The test keeps its own
    // pointer to it for as long as the page is used.
    auto catcher = std::make_shared<conditiontest::ChosenCity>();
    auto& chosen = catcher->city;
    auto cities = std::make_shared<JVSelectCityViewController>();
    cities->setDelegate(catcher);
    nav->pushViewController(cities, false);
    ASSERT_TRUE(until([&] { return !cities->allCitys().empty(); }));
    settle();
    EXPECT_EQ(cities->locationedCity().cityId, 0) << "no position yet";
    // The phone's city row: the location mark, the city in bold and its own
    // button to locate again.
    auto mark = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("city_location_icon"));
    ASSERT_TRUE(mark);
    ASSERT_TRUE(mark->image()) << "the mark is in the bundle";
    EXPECT_EQ(mark->image(), UIImage::imageNamed(JVLocationCityViewCell::kLocationIcon));
    EXPECT_EQ(mark->frame().size, (CGSize { 12, 16 }));
    auto again = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("city_relocate"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->titleForState(UIControlStateNormal).value_or(""), "Locate again");
    auto located = UITestDriver::findViewWithAccessibilityIdentifier("autoset_current_location");
    ASSERT_TRUE(located);
    EXPECT_LT(located->frame().maxX(), again->frame().minX()) << "the city stops before the button";
    ASSERT_TRUE(tap("city_located"));
    // The row can be tapped while it has no city, but nothing may be handed over and the page has
    // to stay.
    EXPECT_FALSE(chosen) << "a placeholder is no city";
    EXPECT_EQ(top<JVSelectCityViewController>(), cities);

    // A fix in the sea names no city; the first fix is the one taken, until
    // the user, now in Shanghai, locates again.
    CLLocationSource::deliver(CLLocation(0.0, -160.0));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("No city found for where you are") != nullptr; }))
        << UITestDriver::viewDump();
    CLLocationSource::deliver(CLLocation(31.2, 121.5));
    // Five seconds pass after the second fix, plenty for a lookup to finish. The city must still
    // be missing, since the page took the first fix and stopped there.
    settle(5);
    EXPECT_EQ(cities->locationedCity().cityId, 0);
    ASSERT_TRUE(tap("city_relocate"));
    // Locating again lets the page take a position once more. The one now delivered is Shanghai,
    // whose id in the cloud is 1001.
    ASSERT_TRUE(until([&] { return cities->locationedCity().cityId == 1001; }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Shanghai"));
    ASSERT_TRUE(tap("city_located"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->cityId, 1001);
    EXPECT_NE(top<JVSelectCityViewController>(), cities) << "the picker left";
}

// The cloud's cities by pinyin under their letters, an index down the
// right edge, and a search by name, else by pinyin, whose result is chosen.
TEST_F(ConditionPickers, TheCityListIsGroupedIndexedAndSearched)
{
    signInWithRegion("AY");
    auto catcher = std::make_shared<conditiontest::ChosenCity>();
    auto& chosen = catcher->city;
    auto cities = std::make_shared<JVSelectCityViewController>();
    cities->setDelegate(catcher);
    nav->pushViewController(cities, false);
    // A British phone: the cloud has no cities there, so China's.
    ASSERT_TRUE(until([&] { return cities->allCitys().size() == 4; }));
    settle();
    // beijing, haerbin and hangzhou, shanghai.
    EXPECT_EQ(cities->indexTitles(), (std::vector<std::string> { "B", "H", "S" }));
    auto letterOf = [](const std::string& row) {
        // A row that is not on the screen gives "-", which differs from the blank of a row that
        // shows no letter. A missing cell can therefore not pass for a row inside a group.
        auto cell = std::dynamic_pointer_cast<JVSelectCityViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(row));
        return cell ? cell->headIndex()->text() : std::string("-");
    };
    EXPECT_EQ(cities->cityGroupDic().at("H").size(), 2u);
    EXPECT_EQ(letterOf("city_1008"), "H");
    // Under H the pinyin "haerbin" sorts before "hangzhou", so 1008 heads the group and 1006
    // follows with a blank.
    EXPECT_EQ(letterOf("city_1006"), " ") << "only a group's first row shows its letter";
    if (auto cell = std::dynamic_pointer_cast<JVSelectCityViewCell>(UITestDriver::findViewWithAccessibilityIdentifier("city_1008"))) {
        EXPECT_TRUE(cell->headIndex()->adjustsFontSizeToFitWidth()) << "a wide letter shrinks into its column";
        EXPECT_DOUBLE_EQ(cell->headIndex()->minimumScaleFactor(), 0.8);
    }
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("city_index_S"));
    EXPECT_TRUE(tap("city_index_S"));

    auto bar = cities->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->showsCancelButton()) << "no cancel before editing";
    ASSERT_TRUE(tap("autoset_search"));
    EXPECT_TRUE(bar->showsCancelButton()) << "editing brings the cancel button";
    ASSERT_TRUE(UITestDriver::typeText("haer"));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("autoset_search")->isFirstResponder())
        << "the keyboard stays with the field while the results change";
    // No name holds it; the pinyin does. The index gives way meanwhile.
    ASSERT_EQ(cities->searchResults().size(), 1u);
    EXPECT_EQ(cities->searchResults()[0].cityId, 1008);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("city_index_S")) << "no index over the results";
    EXPECT_TRUE(cities->searchTableView()->superview()) << "the results lie over the list";
    ASSERT_EQ(cities->searchManager()->resultCitys().size(), 1u) << "the results table holds only the match";
    EXPECT_TRUE(UITestDriver::findViewWithText("Harbin"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "city_search"));
    // Cancel takes the results, the keyboard, the text and itself away.
    ASSERT_TRUE(tap("search_cancel"));
    settle();
    EXPECT_FALSE(cities->searchTableView()->superview());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("autoset_search")->isFirstResponder());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->showsCancelButton());
    // With the search over, the results fall back to all the cities, not to an empty list.
    EXPECT_EQ(cities->searchResults().size(), cities->allCitys().size());
    ASSERT_TRUE(tap("autoset_search"));
    ASSERT_TRUE(UITestDriver::typeText("haer"));
    settle();
    ASSERT_EQ(cities->searchResults().size(), 1u);
    // The empty text is passed to the search method directly, without the cancel button, so
    // clearing the text alone has to end the search.
    cities->updateSearchResultsForSearchText("");
    settle();
    EXPECT_EQ(cities->indexTitles().size(), 3u) << "an empty search brings the list back";
    EXPECT_FALSE(cities->searchTableView()->superview()) << "and takes the results away";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("city_index_S"));
    // Capital letters find the city too, so the search does not depend on how the text is typed.
    cities->updateSearchResultsForSearchText("SH");
    settle();
    ASSERT_EQ(cities->searchResults().size(), 1u);
    ASSERT_TRUE(tap("autoset_cityname_search"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->cityId, 1001);
    EXPECT_NE(top<JVSelectCityViewController>(), cities) << "the picker left";
    // The picker hands over the found city without marking it in its own list, so its selected
    // city still has the id 0.
    EXPECT_EQ(cities->selectedCity().cityId, 0) << "a search result is not the list's choice";
}

// The list is the phone's country's (its SIM's, else its locale's); a
// country the cloud has no cities for gets China's, and a failed first
// load says so and lists nothing.
TEST_F(ConditionPickers, TheCityListIsThePhonesCountrysElseChinas)
{
    struct Case {
        const char* name;
        const char* locale;
        const char* sim;
        bool fails;
        std::vector<std::int64_t> cityIds;
        std::size_t requests;
        std::string askedFirst;
    };
    const Case cases[] = {
        { "a German phone", "en_DE", "", false, { 1002 }, 1, "DE" },
        { "the SIM's country before the locale's", "en_DE", "no", false, { 1005 }, 1, "NO" },
        { "a country without cities", "fr_FR", "", false, { 1007, 1008, 1006, 1001 }, 2, "FR" },
        { "a failed load", "en_DE", "", true, {}, 1, "DE" },
    };
    signInWithRegion("AY");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSLocale::setCurrentLocaleIdentifier(c.locale);
        // The SIM's country is part of the network state. It is given in small letters and has to
        // be asked for in capitals, as the case with "no" and "NO" shows.
        NetworkState state = NetworkState::viaWWAN();
        state.carrierISOCountryCode = c.sim;
        network->setState(state);
        cloud->clearReceived();
        if (c.fails)
            cloud->injectFault(CloudFault::serverError("jarvo.p.weather.city.info.list", "SYSTEM_BUSY", "Cities are resting"));
        auto cities = std::make_shared<JVSelectCityViewController>();
        nav->pushViewController(cities, false);
        ASSERT_TRUE(until([&] {
            // The number of requests is part of the wait. For a country without cities the first
            // answer is empty and a second request follows, so stopping at the first would look at
            // a list that is not finished.
            return cloud->receivedCount("jarvo.p.weather.city.info.list") == c.requests
                && (c.fails ? UITestDriver::findViewWithText("Cities are resting") != nullptr : cities->allCitys().size() == c.cityIds.size());
        })) << UITestDriver::viewDump();
        settle();
        std::vector<std::int64_t> ids;
        for (const auto& city : cities->allCitys())
            ids.push_back(city.cityId);
        // The order is checked too. For China it is the order by pinyin: beijing, haerbin,
        // hangzhou, shanghai.
        EXPECT_EQ(ids, c.cityIds);
        auto calls = cloud->receivedCalls("jarvo.p.weather.city.info.list");
        ASSERT_EQ(calls.size(), c.requests);
        EXPECT_EQ(calls.front().params["countryCode"].stringValue(), c.askedFirst);
        // Two requests mean that the phone's own country came first and China's second. After a
        // failure there is only one request, so an error does not lead to another country's list.
        if (c.requests == 2) {
            EXPECT_EQ(calls.back().params["countryCode"].stringValue(), "CN");
        }
        for (std::int64_t id : c.cityIds)
            EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("city_" + std::to_string(id)));
        cloud->clearFaults();
        nav->popViewControllerAnimated(false);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // The last case leaves a network state of its own behind, so a plain one is set for whatever
    // follows.
    network->setState(NetworkState::viaWWAN());
}

// On the map the city is put together from two sources: the shown name comes from the places the
// app knows, the id from the cloud when the choice is confirmed. Until then the place has no id of
// its own.
TEST_F(ConditionPickers, OutsideTheCityListsRegionsTheCityIsChosenOnTheMap)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    signInWithRegion("EU");
    auto catcher = std::make_shared<conditiontest::ChosenCity>();
    auto& chosen = catcher->city;
    auto cities = std::make_shared<JVSelectCityViewController>();
    cities->setDelegate(catcher);
    nav->pushViewController(cities, false);
    settle();
    ASSERT_TRUE(cities->mapMode());
    EXPECT_TRUE(UITestDriver::findViewWithText("Choose on the map"));
    EXPECT_EQ(cities->tipsText(), "Finding the place...");
    EXPECT_TRUE(cities->allCitys().empty()) << "no list asked for";

    // The phone by the Bund: the map centres there, 400 m wide, and names it.
    CLLocationSource::deliver(CLLocation(31.2400, 121.4900));
    // The text joins the city and the place within it. It appears after the position was taken and
    // named, so the test waits for it.
    ASSERT_TRUE(until([&] { return cities->tipsText() == "Shanghai The Bund"; })) << cities->tipsText();
    EXPECT_NEAR(cities->mapView()->spanMetres(), 400, 40);
    // The id -1 marks a place found on the map. It differs from the 0 of the list mode, which
    // means that nothing was found yet.
    EXPECT_EQ(cities->locationedCity().cityId, -1);
    ASSERT_EQ(cities->mapView()->annotations().size(), 1u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "city_map"));

    // A pan names the new centre; a place far from any the app knows names
    // nothing and says so, the last place kept.
    cities->updateCityInfo(31.2304, 121.4737);
    EXPECT_EQ(cities->tipsText(), "Shanghai People's Square");
    cities->updateCityInfo(0, -160);
    EXPECT_TRUE(UITestDriver::findViewWithText("No city found at this place"));
    // A centre without a name keeps the last good text. Confirming afterwards therefore uses
    // People's Square and not the point in the sea, as the coordinates below show.
    EXPECT_EQ(cities->tipsText(), "Shanghai People's Square");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(3);

    // Confirm: the cloud's weather city at that place, the map's name.
    ASSERT_TRUE(tap("city_map_confirm"));
    // Confirming asks the cloud for the city at the position, so the delegate hears of it only
    // after the answer.
    ASSERT_TRUE(until([&] { return chosen.has_value(); }));
    EXPECT_EQ(chosen->cityId, 1001);
    // The name stays the one from the map, while the id 1001 is the cloud's. The same name is also
    // kept in a field of its own, so it can be told from a name the cloud gave.
    EXPECT_EQ(chosen->city, "Shanghai People's Square");
    EXPECT_EQ(chosen->cityNameFromMap, "Shanghai People's Square");
    EXPECT_DOUBLE_EQ(chosen->tempLatitude, 31.2304);
    EXPECT_DOUBLE_EQ(chosen->tempLongitude, 121.4737);
    settle();
    EXPECT_NE(top<JVSelectCityViewController>(), cities) << "the picker left";
}

// On the map, a confirm whose place the cloud cannot make a weather city
// of says so, hides its progress and stays; the next confirm may still go.
TEST_F(ConditionPickers, TheMapsConfirmStaysWhenThePlaceHasNoWeatherCity)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    signInWithRegion("EU");
    auto catcher = std::make_shared<conditiontest::ChosenCity>();
    auto cities = std::make_shared<JVSelectCityViewController>();
    cities->setDelegate(catcher);
    nav->pushViewController(cities, false);
    settle();
    CLLocationSource::deliver(CLLocation(31.2400, 121.4900));
    ASSERT_TRUE(until([&] { return cities->tipsText() == "Shanghai The Bund"; })) << cities->tipsText();
    // Both faults are set on this one request, the lookup of a city by its position. The naming of
    // the place on the map has been done before and stays as it was.
    const char* api = "jarvo.p.weather.city.info.position";
    struct Case {
        const char* what;
        CloudFault fault;
        std::string said;
    };
    // The first case is a failed request and shows the server's own words. In the second the
    // request succeeds but the city has the id 0, which has to be treated as no city and gets the
    // app's own text.
    const Case cases[] = {
        { "the lookup fails", CloudFault::serverError(api, "SYSTEM_BUSY", "Weather is resting"), "Weather is resting" },
        { "no city there", CloudFault::overrideResult(api, Value::dict({ { "cityId", 0 }, { "city", "" } })),
            jv_localized("can_not_locate") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->injectFault(c.fault);
        ASSERT_TRUE(tap("city_map_confirm"));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(c.said) != nullptr; })) << UITestDriver::viewDump();
        settle();
        // The progress has to go in both cases. If it stayed, it would lie over the map and the
        // next confirm could not be tapped.
        EXPECT_FALSE(JVProgressHUD::HUDForView(cities->view())) << "the progress is gone";
        EXPECT_EQ(top<JVSelectCityViewController>(), cities) << "the picker stays";
        EXPECT_FALSE(catcher->city) << "nothing handed back";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        cloud->clearFaults();
        settle();
    }
    // With the faults cleared the same button works on the same page, so a failed try must not
    // leave the page blocked.
    ASSERT_TRUE(tap("city_map_confirm"));
    ASSERT_TRUE(until([&] { return catcher->city.has_value(); }));
    EXPECT_EQ(catcher->city->cityId, 1001);
}

// The card's headings: on a 24-hour clock the times as stored and the end's
// day; on a 12-hour one the day halves beside them. Moving a wheel past
// the start turns the end's day at once.
TEST(TimePeriodCard, TheHeadingsFollowTheClockAndTheWheels)
{
    testsupport::ScopedAppTexts texts;
    struct Restore {
        // The locale decides between the 12-hour and the 24-hour clock for the whole process. It
        // is set back to none, which means the system's own, at the end of the test.
        ~Restore() { NSLocale::setCurrentLocaleIdentifier(std::nullopt); }
    } restore;
    auto card = JVTimePeriodPicker::sharedInstance();
    struct Case {
        const char* locale;
        const char* begin;
        const char* end;
        // The texts are in the order start heading, start time, end heading, end time. The names
        // of the day texts are keys here and are replaced by the localized texts below, so the
        // case does not depend on the wording.
        std::vector<std::string> shown; // start heading, start, end heading, end
        const char* description;
    } cases[] = {
        { "en_GB", "22:00", "06:00", { "", "22:00", "scene_next_day", "06:00" }, "22:00-scene_next_day06:00" },
        { "en_GB", "08:00", "08:00", { "", "08:00", "scene_today", "08:00" }, "08:00-scene_today08:00" },
        { "en_US", "22:00", "06:00", { "PM", "10:00", "scene_next_day AM", "06:00" }, "PM 10:00-AM 06:00 scene_next_day" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.begin + "-" + c.end);
        NSLocale::setCurrentLocaleIdentifier(std::string(c.locale));
        card->setBeginTime_endTime(c.begin, c.end);
        std::vector<std::string> shown { card->leftUpperLabel()->text(), card->leftTimeLabel()->text(),
            card->rightUpperLabel()->text(), card->rightTimeLabel()->text() };
        // The expected texts are copied before the keys are replaced, so the table of cases stays
        // as it was written. The key is swapped for its text wherever it stands, also in front of
        // an "AM".
        std::vector<std::string> expected = c.shown;
        for (auto& text : expected)
            for (const char* key : { "scene_next_day", "scene_today" })
                if (auto at = text.find(key); at != std::string::npos)
                    text.replace(at, std::strlen(key), jv_localized(key));
        EXPECT_EQ(shown, expected);
        std::string description = c.description;
        for (const char* key : { "scene_next_day", "scene_today" })
            if (auto at = description.find(key); at != std::string::npos)
                description.replace(at, std::strlen(key), jv_localized(key));
        // The description is a static function of the two times, so the pages can show a span
        // without the card. It must use the same day texts as the card's headings do.
        EXPECT_EQ(JVTimePeriodPicker::getDescriptionWithBeginTime_endTime(c.begin, c.end), description);
    }

    NSLocale::setCurrentLocaleIdentifier("en_GB");
    card->setBeginTime_endTime("02:00", "23:00");
    // From 02:00 to 23:00 the end is later than the start, so it falls on the same day. This is
    // the state the moved wheel has to change.
    EXPECT_FALSE(card->nextDay());
    auto wheel = card->rightPicker();
    // 3,600 seconds after the start of 1970 is 01:00 in GMT, and the card reads the same 01:00
    // from the wheel. Setting the date in code does not report a change, so the event is sent by
    // hand.
    wheel->setDate(NSDate::dateWithTimeIntervalSince1970(3600));
    wheel->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(card->endTime(), "01:00");
    // 01:00 is earlier than the start at 02:00, so the end moves to the next day without the card
    // being closed or set again.
    EXPECT_TRUE(card->nextDay());
    EXPECT_EQ(card->rightUpperLabel()->text(), "next day ");
}

// The pickers' rows are the scene row cells: a long value beside a title is
// shortened before the arrow while the title keeps its text; a subtitle is
// the small grey line under its title and the ring shows when nothing says
// the choice is made; a switch row posts each change once, and a shown
// switch follows its item.
TEST(ConditionRows, ValuesGiveWaySubtitlesAreSmallAndSwitchesPostTheirChanges)
{
    testsupport::ScopedAppResources resources;
    // The rows need a parent with a real width, since the title, the value and the arrow share it
    // out between them.
    auto host = std::make_shared<UIView>();
    host->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
    JVConditionRowList rows(host);
    // The second argument is a null pointer that is never read. It serves to tell the lambda which
    // class of cell to look for among the row's subviews.
    auto cellOf = []<class Cell>(const UIView& row, Cell*) {
        std::shared_ptr<Cell> cell;
        for (const auto& v : row.subviews())
            if (auto c = std::dynamic_pointer_cast<Cell>(v))
                cell = c;
        return cell;
    };
    const std::string title = "Repeat on these days of every week";
    // Both texts are chosen too long to fit side by side, so one of them has to give way. The
    // checks below make sure that it is the value.
    auto row = rows.arrowRow(title, "Monday,Tuesday,Wednesday,Thursday,Friday,Saturday", "long_value", nullptr);
    auto arrowCell = cellOf(*row, static_cast<JVSceneLeftRightLabelTableViewCell*>(nullptr));
    ASSERT_TRUE(arrowCell);
    auto name = arrowCell->titleLabel(), value = arrowCell->subTitleLabel();
    EXPECT_EQ(name->text(), title);
    // A separate label with the same font and text measures the full width of the title. The space
    // offered is practically unlimited, so the result is the width without any shortening.
    UILabel whole;
    whole.setFont(name->font());
    whole.setText(title);
    EXPECT_GE(name->frame().size.width, std::ceil(whole.sizeThatFits({ 1e6, 22 }).width)) << "the title is never shortened";
    // The value begins 6 points after the title and ends at least 5 points before the arrow. What
    // is left between these two is all it may use.
    EXPECT_NEAR(value->frame().origin.x, name->frame().origin.x + name->frame().size.width + 6, 1e-9);
    EXPECT_LE(value->frame().maxX(), arrowCell->arrowImageView()->frame().origin.x - 5 + 1e-9) << "the value stops short of the arrow";
    EXPECT_EQ(arrowCell->arrowImageView()->frame(), CGRect::make(JV_ScreenWidth() - 16 - 8, 13, 8, 24));
    ASSERT_TRUE(arrowCell->arrowImageView()->image());
    EXPECT_EQ(arrowCell->selectionStyle(), UITableViewCellSelectionStyle::None);
    // A tap anywhere on the row is the row's.
    EXPECT_EQ(row->hitTest(name->center(), nullptr), row);

    for (bool ticked : { false, true }) {
        SCOPED_TRACE(ticked);
        auto tick = rows.tickRow("Daytime", "From sunrise to sunset", ticked, "daytime", nullptr);
        auto tickCell = cellOf(*tick, static_cast<JVSceneSubTitleTableViewCell*>(nullptr));
        ASSERT_TRUE(tickCell);
        EXPECT_EQ(tickCell->subTitleLabel()->font()->pointSize(), 12);
        EXPECT_EQ(tickCell->subTitleLabel()->textColor()->argb() & 0xFFFFFFu, 0xA2A3AAu);
        // Title and subtitle stand 8 points above and below the middle of the row, so the pair as
        // a whole stays centred at 25.
        EXPECT_NEAR(tickCell->titleLabel()->center().y, 25 - 8, 1e-9);
        EXPECT_NEAR(tickCell->subTitleLabel()->center().y, 25 + 8, 1e-9);
        auto check = tickCell->checkImageView();
        ASSERT_TRUE(check->image());
        // The identifier tells the state as well as the picture does. Other tests look for the
        // "_on" and "_off" endings, so they belong to what the row promises.
        EXPECT_EQ(check->accessibilityIdentifier(), ticked ? "daytime_on" : "daytime_off");
        EXPECT_EQ(check->image()->renderingMode() == UIImageRenderingMode::AlwaysTemplate, ticked);
    }
    // An item that says nothing of the choice shows the ring.
    auto bare = std::make_shared<JVSceneSubTitleTableViewCell>();
    auto bareItem = std::make_shared<JVTableViewCellItem>();
    bareItem->setCustomData(Value::dict({ { "title", "Sunset" } }));
    bare->setItem(bareItem);
    // The cell's views have to exist before it appears, because appearing is what writes the
    // item's texts and pictures into them.
    bare->jv_initViewIfNeeded();
    bare->cellWillAppear();
    // The item has neither a subtitle nor a word about the choice. The cell must fill in the empty
    // text and the unticked ring and not keep what an earlier item may have left.
    EXPECT_EQ(bare->checkImageView()->image(), UIImage::imageNamed(JVSceneSubTitleTableViewCell::kUnselected));
    EXPECT_EQ(bare->subTitleLabel()->text(), "");

    std::vector<bool> heard;
    auto listener = std::make_shared<NSObject>();
    // The observer writes into a local list, so it has to be removed before the list goes away.
    // That happens at the end of the test, by the listener's address.
    NSNotificationCenter::defaultCenter().addObserver(listener, kSimpleSwitchValueChanged,
        [&](const NSNotification& note) { heard.push_back(note.userInfo["switchOn"].boolValue()); });
    auto switchRow = rows.switchRow("Notify me", true, "notify");
    auto switchCell = cellOf(*switchRow, static_cast<JVSceneSimpleSwitchTableViewCell*>(nullptr));
    ASSERT_TRUE(switchCell);
    auto sw = switchCell->switchButton();
    EXPECT_EQ(sw->accessibilityIdentifier(), "notify_switch");
    EXPECT_TRUE(sw->isOn());
    // The row lets go of touches on the switch, unlike those on a label. The centre is converted
    // to the row's coordinates first, as the hit test expects.
    EXPECT_EQ(switchRow->hitTest(sw->convertPoint_toView(sw->bounds().center(), switchRow.get()), nullptr), sw) << "the switch takes its own taps";
    // Setting the switch in code is silent, so the event of a user's change is sent as well. It is
    // that event which has to lead to exactly one notice, with the new value in it.
    sw->setOn(false);
    sw->sendActionsForControlEvents(UIControlEventValueChanged);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(heard, std::vector<bool> { false }) << "one change, one notice";
    // Shown again for an item that says on, the switch follows it, silently.
    switchCell->item()->setCustomData(Value::dict({ { "title", "Notify me" }, { "enable", true } }));
    switchCell->cellWillAppear();
    EXPECT_TRUE(sw->isOn());
    switchCell->cellWillAppear();
    EXPECT_TRUE(sw->isOn());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(heard.size(), 1u) << "setting the switch in code tells no one";
    NSNotificationCenter::defaultCenter().removeObserver(listener.get());
}
