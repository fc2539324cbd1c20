// The tile actions against a simulated lamp: the quick switch round trip,
// quick items of every kind, single and paged results publishing the same
// numbers to their own data points, the countdown following only its own
// device, failures shown, and panel opening through the panel service.
#include <gtest/gtest.h>

#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/actions/JVHomeColourValue.h"
#include "features/home/actions/JVHomeTileActions.h"
#include "features/home/actions/JVQuickOpEnumView.h"
#include "features/home/actions/JVQuickOpValueSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/actions/HomeActionsFixture.h"

JV_REGISTER_CLASS(home_actions_test::RecordingPanels);

namespace home_actions_test {
namespace {

using Util = JVJXHomeDeviceActionUtil;

// Sets the device id alone and leaves the other fields at their defaults, so what a test sees
// comes from the device behind the id and not from state carried by the tile.
JVJXHomeDataEntity tileOf(const std::string& devId)
{
    JVJXHomeDataEntity tile;
    tile.devId = devId;
    return tile;
}

struct TileActionsTest : HomeActionsTest {
    // The shared instance, so an open dialog and its state outlive a single event. A test that
    // opens several dialogs closes each one before the next.
    std::shared_ptr<Util> util = Util::sharedInstance();

    // Takes the path of a tap: find the target for the tile, hand it the event, then let the
    // interface settle so that a dialog can be inspected on return. A tile without a device id is
    // replaced by a bare one for devId. The ASSERT leaves only this helper when no target is
    // found; the calling test goes on.
    void tileEvent(const std::string& devId, const JVHomeTileEvent& event, JVJXHomeDataEntity tile = {})
    {
        if (tile.devId.empty())
            tile = tileOf(devId);
        auto target = JVHomeTileActions::targetForTile(tile);
        ASSERT_TRUE(target) << devId;
        JVHomeTileActions::handle(*target, tile, event, nullptr);
        settle();
    }
    bool errorShown(const std::string& text)
    {
        // A failure may be shown by work still waiting in the run loop, so each poll runs that
        // work before it reads the text.
        return eventually([&] {
            NSRunLoop::runUntilIdle();
            return JXProgressUtils::shownErrorText() == text;
        });
    }
};

TEST_F(TileActionsTest, TheQuickSwitchTurnsTheLampOnAndOffFromItsReportedState)
{
    tileEvent("lamp1", JVHomeTileEvent::quickSwitch());
    // Waiting here matters: the next switch inverts the reported state, and sent before the lamp
    // has reported "on" it would ask for "on" again.
    ASSERT_TRUE(lampHolds("1", Value(true)));
    // The second switch reads the state the lamp reported, not the tile's.
    tileEvent("lamp1", JVHomeTileEvent::quickSwitch());
    ASSERT_TRUE(lampHolds("1", Value(false)));
    EXPECT_TRUE(panels->opened.empty());
    // Each switch logs the same two ids in the same order, whether it turns the lamp on or off.
    EXPECT_EQ(events->ids, (std::vector<std::string> { "4YxsLvpijz4jH03KzlWfg", "edffd7f343789da1ff93a0e4277aacd8",
                               "4YxsLvpijz4jH03KzlWfg", "edffd7f343789da1ff93a0e4277aacd8" }));
}

TEST_F(TileActionsTest, AnOfflineDevicesQuickSwitchOpensItsPanelInstead)
{
    // Starts as true so that the false below can only come from the callback. It is read straight
    // after the call, so the callback has to run before switchDevice returns.
    bool published = true;
    util->switchDevice(cache->getDeviceInfoWithDevId("gone1"), nullptr, [&](bool p) { published = p; });
    EXPECT_FALSE(published);
    ASSERT_EQ(panels->opened.size(), 1u);
    EXPECT_EQ(panels->opened[0].device->devId(), "gone1");
    // The panel is asked for a single device, not for a group.
    EXPECT_FALSE(panels->opened[0].group);
    EXPECT_TRUE(panels->opened[0].pushUntilLoaded);
    EXPECT_DOUBLE_EQ(panels->opened[0].waitAtLeast, 0.2);
    EXPECT_DOUBLE_EQ(panels->opened[0].maxLoading, 0.5);
    EXPECT_EQ(events->ids, std::vector<std::string> { "4f3nbUVR1c9H3ofCcpRen" });
}

TEST_F(TileActionsTest, AFailedQuickSwitchIsShown)
{
    // A product whose switch point is a number: the schema refuses a bool.
    cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(lampJSON("odd1", true, 2)), kHome);
    // Lets the cache finish its queued work, so that the tile's id leads to the new device when
    // tileEvent looks for its target.
    cache->drain();
    tileEvent("odd1", JVHomeTileEvent::quickSwitch());
    EXPECT_TRUE(errorShown(jv_localized("jv_illegal_dp_data")));
}

// The broker takes a quick switch whether or not the device is there: a
// lamp that went away (its tile still online) never reports, and after a
// while the user is told it did not answer; one that reports is not.
TEST_F(TileActionsTest, AQuickSwitchTheDeviceNeverAnswersIsSaidToHaveGoneUnanswered)
{
    std::string unanswered = jv_localized("jv_device_no_answer");
    // The localized text carries a "%@" for the device name; its two characters give way to
    // "Lamp", the name the message is expected to show. A text without the placeholder would make
    // replace throw, since find would return npos.
    unanswered.replace(unanswered.find("%@"), 2, "Lamp");
    struct Case {
        const char* name;
        bool lampThere;
    };
    for (const Case& c : { Case { "the lamp reports", true }, Case { "the lamp is gone", false } }) {
        SCOPED_TRACE(c.name);
        // Both cases run inside one test, so the fixture is taken down and set up again by hand to
        // give each a fresh lamp. The pair must stay in this order: gtest calls TearDown once more
        // at the end and needs a fixture that is set up. The util member is not made anew, because
        // it belongs to the test object.
        TearDown();
        SetUp();
        // Installed after SetUp and before the event, so the wait for an answer that the switch
        // starts is measured on this clock and the test need not sit through it.
        auto clock = ManualClock::install();
        if (!c.lampThere)
            lamp->stop();
        // Kept before the event because the expected state is its inverse; read afterwards, the
        // model might already hold the new one.
        Value before = lampModel()->dps()["1"];
        tileEvent("lamp1", JVHomeTileEvent::quickSwitch());
        // The broker took it (its acknowledgement is real time).
        ASSERT_TRUE(eventually([&] { return channel->unansweredPublishCount() == 0; }));
        if (c.lampThere) {
            ASSERT_TRUE(lampHolds("1", Value(!before.boolValue())));
        }
        // Stops one second short of the limit, then adds that second below, which pins the message
        // to kAnswerSeconds itself and not merely to some later moment.
        clock->advance(Util::kAnswerSeconds - 1);
        NSRunLoop::runUntilIdle();
        EXPECT_NE(JXProgressUtils::shownErrorText(), unanswered) << "not before its time";
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        // One comparison covers both cases: the text must be there when the lamp is gone and must
        // be absent when it reported.
        EXPECT_EQ(JXProgressUtils::shownErrorText() == unanswered, !c.lampThere);
        // The dialog's animation ends on this clock, before it goes.
        clock->advance(3);
        settle();
    }
}

TEST_F(TileActionsTest, QuickItemsOpenThePageOfTheirKind)
{
    struct Case {
        int dp;
        std::function<void(const JVSmartActionDialogModelPtr&)> check;
    };
    // Makes a check for a slider page. The returned lambda captures by value because it runs long
    // after the parameters of this call are gone. Limits and start are in page units, while scale
    // is passed on for the page to place the decimal point.
    auto number = [](double min, double max, double start, const char* unit, std::int64_t scale) {
        return [=](const JVSmartActionDialogModelPtr& m) {
            auto n = std::dynamic_pointer_cast<JVSmartActionDialogSliderNumberDefaultModel>(m);
            ASSERT_TRUE(n);
            EXPECT_DOUBLE_EQ(n->dialogMin(), min);
            EXPECT_DOUBLE_EQ(n->dialogMax(), max);
            EXPECT_DOUBLE_EQ(n->dialogStartValue(), start);
            EXPECT_EQ(n->unit(), unit);
            EXPECT_EQ(n->scale(), scale);
            EXPECT_EQ(n->modelType(), 1u);
        };
    };
    // The sliders start where the lamp stands: point 2 holds 505 of 10..1000 and shows 50 per
    // cent, point 8 holds 0 of 0..10 and shows 1, the lowest figure of its 1..100 display. Point 9
    // keeps its raw numbers, 200 of 0..500, and leaves the decimal to scale 1.
    const Case cases[] {
        { 2, number(0, 100, 50, "%", 0) },
        { 8, number(1, 100, 1, "%", 0) },
        { 9, number(0, 500, 200, "", 1) },
        { 3, [](const JVSmartActionDialogModelPtr& m) {
             auto s = std::dynamic_pointer_cast<JVSmartActionDialogSingleSectionDefaultModel>(m);
             ASSERT_TRUE(s);
             EXPECT_EQ(s->dialogOptions().size(), 3u);
             EXPECT_EQ(s->originalSelectIndex(), 1);
         } },
        { 7, [](const JVSmartActionDialogModelPtr& m) {
             auto t = std::dynamic_pointer_cast<JVSmartActionDialogTimerDefaultModel>(m);
             ASSERT_TRUE(t);
             // The lamp's countdown is 0, which counts as no timer set. The page then carries
             // 86400 seconds, 24 * 3600, instead of the 0.
             EXPECT_FALSE(t->hasSetTimer());
             EXPECT_DOUBLE_EQ(t->dialogTimer(), 86400);
             EXPECT_EQ(t->timerSetType(), 1u);
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dp);
        tileEvent("lamp1", JVHomeTileEvent::quickItem(item(c.dp, "Item")));
        ASSERT_TRUE(util->manager());
        ASSERT_TRUE(util->simpleModel());
        // The tag is the data point's id as text, "2" for point 2, which ties a page to the point
        // it publishes to.
        EXPECT_EQ(util->simpleModel()->tag(), std::to_string(c.dp));
        EXPECT_EQ(util->simpleModel()->dialogTitle(), "Item");
        c.check(util->simpleModel());
        // The dialog state lives in the shared util, so each page is closed before the next opens;
        // the checks below would otherwise see the state of the page before.
        util->manager()->dismiss();
        settle();
        EXPECT_FALSE(util->simpleModel()) << "closing clears the dialog's state";
        EXPECT_FALSE(util->home());
    }
}

TEST_F(TileActionsTest, AHeldQuickItemOpensTheCompactControlOfItsKind)
{
    enum class Opens { Options, Slider, Dialog, Nothing };
    struct Case {
        int dp;
        Opens opens;
        const char* bubble; // the slider's text for the lamp's value
    };
    // The three sliders cover the three displays: per cent from 0, per cent from 1, and the number
    // itself with its decimals.
    const Case cases[] {
        { 3, Opens::Options, "" },
        { 2, Opens::Slider, "50%" },   // 505 of 10..1000, shown 0..100 %
        { 8, Opens::Slider, "1%" },    // 0 of 0..10, shown 1..100 %
        { 9, Opens::Slider, "20.0" },  // 200 with one decimal
        { 7, Opens::Dialog, "" },      // a countdown keeps its timer page
        { 4, Opens::Nothing, "" },     // a string has no control
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dp);
        tileEvent("lamp1", JVHomeTileEvent::quickOp(item(c.dp, "Item")));
        // Null whenever no compact control was opened, which holds both for the countdown, served
        // by the dialog manager, and for the string, served by nothing.
        auto view = util->contentView();
        switch (c.opens) {
        case Opens::Options:
            ASSERT_TRUE(std::dynamic_pointer_cast<JVQuickOpEnumView>(view));
            // Three options at 55 points each make 165.
            EXPECT_EQ(view->bounds().size.height, 165) << "one row per option";
            break;
        case Opens::Slider: {
            auto slider = std::dynamic_pointer_cast<JVQuickOpValueSliderView>(view);
            ASSERT_TRUE(slider);
            EXPECT_EQ(slider->valueText(), c.bubble);
            break;
        }
        case Opens::Dialog:
            // A countdown takes the other way out: no content view, only the manager, so it is
            // closed through the manager and skips the Cancel step below.
            EXPECT_FALSE(view);
            ASSERT_TRUE(util->manager());
            util->manager()->dismiss();
            settle();
            break;
        case Opens::Nothing:
            EXPECT_FALSE(view);
            EXPECT_FALSE(util->manager());
            break;
        }
        // A compact control sits in an alert of its own and never beside a value dialog. Cancel
        // must also clear the device it stood for, or a later result could be taken for that
        // device.
        if (view) {
            EXPECT_TRUE(view->window()) << "shown in an alert";
            EXPECT_FALSE(util->manager()) << "no value dialog besides";
            ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("cancel")));
            settle();
            EXPECT_FALSE(util->contentView());
            EXPECT_FALSE(util->currentDeviceModel()) << "closing clears what the view stood for";
        }
    }

    // The chosen option reaches the lamp; a held item of an offline device
    // opens nothing.
    tileEvent("lamp1", JVHomeTileEvent::quickOp(item(3, "Mode")));
    auto options = std::dynamic_pointer_cast<JVQuickOpEnumView>(util->contentView());
    ASSERT_TRUE(options);
    // Picks the third option, counted from 0. The view reports it to its delegate, and "scene"
    // arriving at the lamp shows that the whole way from view to device is connected.
    options->checkAtIndex(2);
    ASSERT_TRUE(lampHolds("3", Value("scene")));
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("cancel")));
    settle();
    tileEvent("gone1", JVHomeTileEvent::quickOp(item(3, "Mode")));
    EXPECT_FALSE(util->contentView());
    EXPECT_FALSE(util->manager());
}

TEST_F(TileActionsTest, ABoolItemTogglesAtOnceAndAStringItemOpensNothing)
{
    // The lamp starts switched off, so a single tap on the bool item has to end in true, with no
    // dialog in between.
    tileEvent("lamp1", JVHomeTileEvent::quickItem(item(1)));
    EXPECT_FALSE(util->manager());
    ASSERT_TRUE(lampHolds("1", Value(true)));

    tileEvent("lamp1", JVHomeTileEvent::quickItem(item(4)));
    EXPECT_FALSE(util->manager());
    // An item without a data point id names nothing to open, so it has to be passed over quietly,
    // like the string item before it.
    JVJXHomeQuickDataEntity noId;
    tileEvent("lamp1", JVHomeTileEvent::quickItem(noId));
    EXPECT_FALSE(util->manager());
}

TEST_F(TileActionsTest, NothingIsPublishedWithoutADataPointOrAsAnEmptyDictionary)
{
    // Three ways of saying nothing: an empty dictionary, one whose only key is empty, and a null
    // value. All must take the failure callback, and before publishDps returns, since the error is
    // read on the next line.
    for (const Value& dps : { Value::dict(), Value::dict({ { "", true } }), Value() }) {
        std::optional<NSError> error;
        util->publishDps(dps, lampModel(), nullptr, false, [] { FAIL() << "published"; },
            [&](const NSError& e) { error = e; });
        ASSERT_TRUE(error) << dps.toJSON();
        EXPECT_EQ(error->code(), 1507);
    }
    // The lamp heard nothing of it: its first command is the next real one.
    tileEvent("lamp1", JVHomeTileEvent::quickSwitch());
    ASSERT_TRUE(lampHolds("1", Value(true)));
    // The commands add up over the whole test, so a count of one after a real switch has arrived
    // shows that none of the three refused calls reached the lamp.
    EXPECT_EQ(lamp->commands().size(), 1u);
}

TEST_F(TileActionsTest, SingleAndPagedPerCentPagesPublishTheSameNumber)
{
    tileEvent("lamp1", JVHomeTileEvent::quickItem(item(8)));
    // 50 on a 1..100 display over 0..10 is 49 / 99 * 10 = 4.95, published as 5. A plain per cent
    // page would reach 5 as well, but from 50 / 100.
    util->dialogSliderWithValue(50);
    ASSERT_TRUE(lampHolds("8", Value(5)));
    // The single dialog is closed first, since both kinds of dialog keep their state in the same
    // util.
    util->manager()->dismiss();
    settle();

    // Item 4 is a string and gets no page, so page 0 belongs to point 8 and page 1 to point 3.
    util->showCompleteDialogBy(lampModel(), nullptr, { item(8), item(4), item(3) });
    settle();
    util->dialogSliderWithValue_inPageIndex(50, 0);
    ASSERT_TRUE(lampHolds("8", Value(5)));
    // The top of the display lands exactly on the schema's maximum: 99 / 99 * 10 = 10, a number
    // the lamp did not hold before.
    util->dialogSliderWithValue_inPageIndex(100, 0);
    ASSERT_TRUE(lampHolds("8", Value(10)));
}

TEST_F(TileActionsTest, PagesStayPairedWithTheirDataPoints)
{
    // The lambda is called on the spot to build the tile. isMultipleRow makes the difference here:
    // with it unfolding opens the paged dialog, while a tile that leaves it at its default only
    // has its fold state stored.
    tileEvent("lamp1", JVHomeTileEvent::quickFold(false), [] {
        auto tile = tileOf("lamp1");
        tile.isMultipleRow = true;
        tile.quickDatas = std::vector<JVJXHomeQuickDataEntity> { item(8), item(4), item(3) };
        return tile;
    }());
    ASSERT_TRUE(util->manager());
    // The string point has no page: two pages, each with its own item.
    ASSERT_EQ(util->completeModels().size(), 2u);
    ASSERT_EQ(util->pageEntities().size(), 2u);
    // Point 3 was third in the tile's list but has the second page. Models and entities must skip
    // the string together, or index 1 would publish the mode to point 4.
    EXPECT_EQ(util->completeModels()[1]->tag(), "3");
    EXPECT_EQ(util->pageEntities()[1].dpId, Value(3));

    // The second tab's result goes to the mode, whichever tab was last tapped.
    util->dialogDidClickTopPageIndex(0);
    util->dialogSelectIndex_inPageIndex(2, 1);
    ASSERT_TRUE(lampHolds("3", Value("scene")));
    auto selector = std::dynamic_pointer_cast<JVSmartActionDialogSingleSectionDefaultModel>(util->completeModels()[1]);
    // The page model takes over the choice, so it shows "scene" when the user comes back to its
    // tab.
    EXPECT_EQ(selector->originalSelectIndex(), 2);
    // The event carries the state the tile had, and the store receives its opposite:
    // quickFold(false) leaves the flag true.
    EXPECT_TRUE(JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(lampModel(), nullptr));
}

TEST_F(TileActionsTest, UnfoldingAListTileOnlyStoresTheFoldState)
{
    // No isMultipleRow here, although the tile has two quick items; the number of items alone must
    // not open a dialog.
    auto tile = tileOf("lamp1");
    tile.quickDatas = std::vector<JVJXHomeQuickDataEntity> { item(8), item(3) };
    tileEvent("lamp1", JVHomeTileEvent::quickFold(false), tile);
    EXPECT_FALSE(util->manager());
    EXPECT_TRUE(JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(lampModel(), nullptr));
    // The second event undoes the first, so the flag is seen to change in both directions and does
    // not just stay at true.
    tileEvent("lamp1", JVHomeTileEvent::quickFold(true), tile);
    EXPECT_FALSE(JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(lampModel(), nullptr));
}

TEST_F(TileActionsTest, AnOfflineDevicesPagedDialogOpensNothing)
{
    auto gone = cache->getDeviceInfoWithDevId("gone1");
    util->showCompleteDialogBy(gone, nullptr, { item(8), item(3), item(9) });
    settle();
    // Besides showing no dialog, the refused call must leave no device or group behind, since
    // later results are published to whatever is current.
    EXPECT_FALSE(util->manager());
    EXPECT_FALSE(util->currentDeviceModel());
    EXPECT_FALSE(util->currentGroupModel());
}

TEST_F(TileActionsTest, ARunningCountdownFollowsOnlyItsOwnDevice)
{
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "7", 3600 } })));
    // The page takes its starting time from the device model, so the report must have arrived
    // there before the item is tapped.
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return lampModel()->dps()["7"] == Value(3600);
    }));
    tileEvent("lamp1", JVHomeTileEvent::quickItem(item(7)));
    auto timer = std::dynamic_pointer_cast<JVSmartActionDialogTimerDefaultModel>(util->simpleModel());
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->hasSetTimer());
    EXPECT_DOUBLE_EQ(timer->dialogTimer(), 3600);
    ASSERT_TRUE(util->home()) << "a running countdown listens to the home";

    // Another device of the home reports the same data-point id.
    auto other = JarvoSmartDeviceModel::fromJSON(lampJSON("plug9", true));
    // Calls the home listener directly, so its effect can be checked on the next line without
    // waiting. Point ids repeat from device to device: comparing the id "7" alone would set this
    // timer to 10.
    util->home_device_dpsUpdate(*util->home(), other, Value::dict({ { "7", 10 } }));
    EXPECT_DOUBLE_EQ(timer->dialogTimer(), 3600);

    // The counterpart to the call above: a report from the lamp itself, by the real route, has to
    // move the same timer model from 3600 to 1800.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "7", 1800 } })));
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return timer->dialogTimer() == 1800;
    }));
    util->manager()->dismiss();
    settle();
    // Closing the dialog also ends the listening, so later reports find no timer to change.
    EXPECT_FALSE(util->home());
}

TEST_F(TileActionsTest, ACountdownOutsideTheSchemaIsRefusedAndShown)
{
    tileEvent("lamp1", JVHomeTileEvent::quickItem(item(7)));
    ASSERT_TRUE(util->manager());
    // 90000 seconds are 25 hours, more than the point's schema allows. The value is refused with a
    // message and not cut down to the limit.
    util->dialogDidClickWithTimer(90000);
    EXPECT_TRUE(errorShown(jv_localized("jv_illegal_dp_data")));
    // The lamp still has its old 0, so the refused number was not sent.
    EXPECT_EQ(lamp->dps()["7"], Value(0));
}

TEST_F(TileActionsTest, AnOpenDialogFollowsItsDevicesReports)
{
    tileEvent("lamp1", JVHomeTileEvent::quickItem(item(3)));
    // The pointer is kept across the report, so the test sees that the model of the open dialog is
    // changed in place and not replaced by another.
    auto selector = std::dynamic_pointer_cast<JVSmartActionDialogSingleSectionDefaultModel>(util->simpleModel());
    ASSERT_TRUE(selector);
    // "white" is the first option, while the lamp's own mode put the selection at index 1, so
    // reaching 0 needs the report.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "3", "white" } })));
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return selector->originalSelectIndex() == 0;
    }));
}

// A colour point pages its hue, saturation and intensity on one page; a
// light of one hue pages saturation and intensity and keeps its hue. The
// pages start at the device's colour and publish the colour they show.
TEST_F(TileActionsTest, ColourPointsPageTheirPartsAndPublishTheColourTheyShow)
{
    // The third item is a plain string. It shows that text points are told apart by what they
    // hold: a colour gets a page, other text does not.
    util->showCompleteDialogBy(lampModel(), nullptr, { item(5, "Colour"), item(6, "Night light"), item(4) });
    settle();
    ASSERT_TRUE(util->manager());
    ASSERT_EQ(util->completeModels().size(), 2u) << "the plain text point has no page";
    auto colour = std::dynamic_pointer_cast<JVSmartActionDialogThreeSliderDefaultModel>(util->completeModels()[0]);
    auto night = std::dynamic_pointer_cast<JVSmartActionDialogTwoSliderDefaultModel>(util->completeModels()[1]);
    ASSERT_TRUE(colour && night);
    auto hue = std::dynamic_pointer_cast<JVSmartActionDialogColoursModelProtocol>(colour->coloursModel());
    ASSERT_TRUE(hue);
    // 120 degrees, 1000, 800; 30 degrees, 500, 1000.
    EXPECT_NEAR(hue->originalColorProgress(), 33.33, 0.01);
    EXPECT_DOUBLE_EQ(colour->saturabilityModel()->dialogStartValue(), 100);
    EXPECT_DOUBLE_EQ(colour->intensityModel()->dialogStartValue(), 80);
    EXPECT_DOUBLE_EQ(night->saturabilityModel()->dialogStartValue(), 50);
    EXPECT_DOUBLE_EQ(night->intensityModel()->dialogStartValue(), 100);
    EXPECT_EQ(colour->dialogTitle(), "Colour");

    struct Case {
        const char* name;
        std::function<void()> move;
        const char* dp;
        const char* published;
    };
    // A colour is written as three groups of four hex digits. Progress 50, 40, 60 becomes 180,
    // 400, 600, that is 00b4 0190 0258. The two-slider page passes no hue, so 30 degrees, 001e,
    // come from the colour it already has, followed by 200 and 700. The last argument of each call
    // is the page index.
    const Case cases[] = {
        { "colour page: half-way round is 180 degrees",
            [&] { util->dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(nullptr, 50, 40, 60, 0); },
            "5", "00b401900258" },
        { "colour page: the ends of every slider",
            [&] { util->dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(nullptr, 100, 0, 100, 0); },
            "5", "0168000003e8" },
        { "one-hue page keeps 30 degrees",
            [&] { util->dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(20, 70, 1); },
            "6", "001e00c802bc" },
    };
    // The moves share one open dialog and run in order, so the checks after the loop describe the
    // last move made on each page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        EXPECT_TRUE(lampHolds(c.dp, Value(c.published)));
    }
    // The pages show what they published.
    EXPECT_DOUBLE_EQ(hue->originalColorProgress(), 100);
    EXPECT_DOUBLE_EQ(colour->saturabilityModel()->dialogStartValue(), 0);
    EXPECT_DOUBLE_EQ(night->saturabilityModel()->dialogStartValue(), 20);
    EXPECT_DOUBLE_EQ(night->intensityModel()->dialogStartValue(), 70);

    // A report of the device moves the open page to its colour.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "6", "001e03e80064" } })));
    EXPECT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return night->saturabilityModel()->dialogStartValue() == 100;
    }));
    EXPECT_DOUBLE_EQ(night->intensityModel()->dialogStartValue(), 10);
}

// A tile whose only function is a colour point: its quick item and its
// "Functions" both open the paged dialog with that one page.
TEST_F(TileActionsTest, AColourPointAloneOpensItsPageInThePagedDialog)
{
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // A colour needs several sliders, so even the call for a simple dialog has to end in the paged
    // one. Both ways in are held to the same checks.
    const Case cases[] = {
        { "the quick item", [&] { util->showSimpleDialogBy(lampModel(), nullptr, item(6, "Night light")); } },
        { "the functions of a one-function tile", [&] { util->showCompleteDialogBy(lampModel(), nullptr, { item(6, "Night light") }); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        auto manager = util->manager();
        ASSERT_TRUE(manager);
        ASSERT_EQ(util->completeModels().size(), 1u);
        auto night = std::dynamic_pointer_cast<JVSmartActionDialogTwoSliderDefaultModel>(util->completeModels()[0]);
        ASSERT_TRUE(night);
        EXPECT_EQ(night->dialogTitle(), "Night light");
        // The only page has index 0. Progress 40 and 90 become 400 and 900, hex 0190 and 0384,
        // behind the kept hue of 30 degrees.
        util->dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(40, 90, 0);
        EXPECT_TRUE(lampHolds("6", Value("001e01900384")));
        manager->dismiss();
        settle();
        EXPECT_FALSE(util->manager());
    }
}

TEST(HomeColourValue, ReadsAndWritesTwelveHexDigits)
{
    struct Case {
        const char* text;
        std::optional<JVHomeColourValue> colour;
    };
    // 0078 03e8 0320 reads as 120, 1000, 800, in capital or small letters. Eleven digits, thirteen
    // digits, a blank among twelve characters and an empty text all give no colour, never a partly
    // read one.
    const Case cases[] = {
        { "007803e80320", JVHomeColourValue { 120, 1000, 800 } },
        { "016800000000", JVHomeColourValue { 360, 0, 0 } },
        { "007803E80320", JVHomeColourValue { 120, 1000, 800 } },
        { "007803e8032", std::nullopt },
        { "007803e803200", std::nullopt },
        { "00780 e80320", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = JVHomeColourValue::parse(c.text);
        // An ASSERT, because the expected colour is dereferenced below and must exist whenever one
        // was read.
        ASSERT_EQ(read.has_value(), c.colour.has_value());
        if (read) {
            EXPECT_EQ(read->hue, c.colour->hue);
            EXPECT_EQ(read->saturation, c.colour->saturation);
            EXPECT_EQ(read->value, c.colour->value);
        }
    }
    // Parts beyond their ranges are held to them.
    EXPECT_EQ(JVHomeColourValue::format({ 400, -5, 1200 }), "0168000003e8");
    // Progress beyond 0..100 is held as well: 150 ends at 360 degrees, 50 is 500, hex 01f4, and -1
    // becomes 0.
    EXPECT_EQ(JVHomeColourValue::format(JVHomeColourValue::fromProgress(150, 50, -1)), "016801f40000");
}

} // namespace
} // namespace home_actions_test
