/*
 * Drives a crop zone and a split line with simulated touches on a manual clock, then checks the
 * events they tell, the places they end at and the record the zone keeps. The fixture puts one
 * zone in a 400 by 400 window, and its delegate writes event names into a log owned by the
 * fixture. Tests read that log through steps(), which also empties it, or read and clear it
 * directly, so leftover events must be cleared before the action under test. The split line's
 * setup is checked without a window, and the map test asks the gesture delegates directly instead
 * of sending touches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "features/sweeper/laser/JVRCTLaserSplitLineView.h"
#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Each event of the edit views it hears, by name; long presses only when it answers them.
struct HeardEdits : JVRCTSweeperEditViewDelegate {
    // Kept by reference, so two delegates can write into one log; the vector must outlive them
    // both.
    std::vector<std::string>& heard;
    bool answersHold { false };
    explicit HeardEdits(std::vector<std::string>& log, bool hold = false) : heard(log), answersHold(hold) { }
    bool respondsTo_sweeperEditViewDidLongPress() const override { return answersHold; }
    bool respondsTo_sweeperEditViewDidBeginEditing() const override { return true; }
    void sweeperEditViewDidBeginEditing(UIView&) override { heard.push_back("begin"); }
    bool respondsTo_sweeperEditViewDidChangeEditing() const override { return true; }
    void sweeperEditViewDidChangeEditing(UIView&) override { heard.push_back("change"); }
    bool respondsTo_sweeperEditViewDidEndEditing() const override { return true; }
    void sweeperEditViewDidEndEditing(UIView&) override { heard.push_back("end"); }
    bool respondsTo_sweeperEditViewDidShowEditingHandles() const override { return true; }
    void sweeperEditViewDidShowEditingHandles(UIView&) override { heard.push_back("show"); }
    bool respondsTo_sweeperEditViewDidHideEditingHandles() const override { return true; }
    void sweeperEditViewDidHideEditingHandles(UIView&) override { heard.push_back("hide"); }
    void sweeperEditViewDidLongPress(UIView&) override { heard.push_back("held"); }
};

// GoogleTest builds a new fixture for each test, so one test's edits never reach the next. Members
// are initialised in the order they stand: the manual clock is in place before the zone exists,
// and the log before the delegate that refers to it.
struct CropViewFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    // The frame runs from (100, 100) to (220, 180), so the centre is (160, 140), the point where
    // the tests touch to move the zone.
    std::shared_ptr<JVRCTSweeperCropView> zone = std::make_shared<JVRCTSweeperCropView>(CGRect { 100, 100, 120, 80 }, 3);
    std::vector<std::string> heard;
    std::shared_ptr<HeardEdits> delegate = std::make_shared<HeardEdits>(heard);

    void SetUp() override
    {
        // The main screen is shared by the whole process, so what an earlier test left on it is
        // reset before this window is shown.
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        // With its origin at (0, 0), the window's coordinates are also the ones used for touches.
        window->setFrame({ 0, 0, 400, 400 });
        window->makeKeyAndVisible();
        window->addSubview(zone);
        zone->setDelegate(delegate);
    }
    CGPoint onScreen(const std::shared_ptr<UIView>& handle)
    {
        // Converts the middle of the handle's bounds, not its frame, so the point stays right when
        // the zone is turned. A null target view means window coordinates.
        return handle->convertPoint_toView({ handle->bounds().size.width / 2, handle->bounds().size.height / 2 }, nullptr);
    }
    // What an edit told, with the changes counted once.
    std::vector<std::string> steps()
    {
        // Drops a name equal to the one before it: begin, change, change, end becomes begin,
        // change, end. The number of changes depends on how many moves a drag sends, so tests
        // compare the order only. Equal names that are not neighbours are both kept.
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (out.empty() || out.back() != h)
                out.push_back(h);
        // Emptied here so that the next call returns only later events; a second call in a row
        // returns nothing.
        heard.clear();
        return out;
    }
};

TEST_F(CropViewFixture, EveryEditTellsItsBeginningChangesAndEnd)
{
    zone->setRotateEnabled(true);
    zone->showEditingHandles();
    // Takes the "show" out of the log, or it would stand before the "begin" of the first edit.
    EXPECT_EQ(steps(), (std::vector<std::string> { "show" }));
    const std::vector<std::string> edit { "begin", "change", "end" };

    ASSERT_TRUE(UITestDriver::drag({ 160, 140 }, { 190, 150 }, 10, 0.3));
    EXPECT_EQ(steps(), edit) << "a move";
    // The centre moves as far as the finger: (160, 140) plus (30, 10).
    EXPECT_EQ(zone->center(), (CGPoint { 190, 150 }));

    // The handle went along with the move above, so its place is read again. The arguments are all
    // worked out before the drag starts and give one and the same point.
    ASSERT_TRUE(UITestDriver::drag(onScreen(zone->resizeHandle()), { onScreen(zone->resizeHandle()).x + 40, onScreen(zone->resizeHandle()).y }, 10, 0.3));
    EXPECT_EQ(steps(), edit) << "a resize";
    // From 120 wide, a 40 point pull must add more than 20; the exact gain is left open.
    EXPECT_GT(zone->bounds().size.width, 140);

    CGPoint turn = onScreen(zone->rotateHandle());
    ASSERT_TRUE(UITestDriver::drag(turn, { turn.x + 60, turn.y - 60 }, 10, 0.3));
    EXPECT_EQ(steps(), edit) << "a turn";
    EXPECT_NE(zone->angle(), 0);

    zone->hideEditingHandles();
    EXPECT_EQ(steps(), (std::vector<std::string> { "hide" }));
    EXPECT_TRUE(zone->resizeHandle()->isHidden());
}

// A drag taken away midway (a call, a second finger) tells no end and
// leaves the record as it was.
TEST_F(CropViewFixture, ACancelledEditEndsUntoldAndStoresNothing)
{
    zone->setRotateEnabled(true);
    zone->showEditingHandles();
    // The start point and the view are functions, not values, because an earlier case may have
    // shifted the zone and its handles by the time a later one runs. The second function names the
    // view that carries the pan: the zone itself for a move, the handle for a resize or a turn.
    struct Case {
        const char* what;
        std::function<CGPoint()> from;
        std::function<std::shared_ptr<UIView>()> recognising;
    };
    const Case cases[] = {
        { "a move", [&] { return CGPoint { 160, 140 }; }, [&] { return std::static_pointer_cast<UIView>(zone); } },
        { "a resize", [&] { return onScreen(zone->resizeHandle()); }, [&] { return zone->resizeHandle(); } },
        { "a turn", [&] { return onScreen(zone->rotateHandle()); }, [&] { return zone->rotateHandle(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stores the zone's present place first, so the comparison starts from a record that
        // matches this case. The copy taken next does not follow later changes.
        zone->storageAreaInfo();
        auto before = zone->areaInfo();
        // Drops what the previous case told, so only this drag is compared.
        heard.clear();
        CGPoint from = c.from();
        auto touch = UITestDriver::touchDown(from);
        ASSERT_TRUE(touch);
        // Six steps carry the finger 48 to the right and 36 up, and it stays down, so the pan is
        // still under way.
        for (int step = 1; step <= 6; ++step)
            UITestDriver::touchMove(*touch, { from.x + 8 * step, from.y - 6 * step });
        std::shared_ptr<UIGestureRecognizer> pan;
        // A view may carry several recognisers; the one wanted is the pan that is in its Changed
        // state now.
        for (const auto& g : c.recognising()->gestureRecognizers())
            if (std::dynamic_pointer_cast<UIPanGestureRecognizer>(g) && g->state() == UIGestureRecognizerState::Changed)
                pan = g;
        ASSERT_TRUE(pan) << "under way";
        // Disabling a recogniser in the middle of its gesture cancels it. This must come before
        // the finger lifts, or the pan would end in the normal way and tell "end". It is enabled
        // again only once the touch is over.
        pan->setEnabled(false);
        UITestDriver::touchUp(*touch);
        pan->setEnabled(true);
        auto told = steps();
        EXPECT_EQ(told, (std::vector<std::string> { "begin", "change" }));
        EXPECT_EQ(zone->areaInfo().center, before.center);
        EXPECT_EQ(zone->areaInfo().size, before.size);
        EXPECT_EQ(zone->areaInfo().angle, before.angle);
    }
}

TEST_F(CropViewFixture, ItTellsOnlyWhatItsDelegateAnswersAndHoldsItWeakly)
{
    // A second's hold: told only to a delegate that answers long presses,
    // which the zone asks as the delegate is set.
    auto hold = [&] {
        auto touch = UITestDriver::touchDown({ 160, 140 });
        // A fatal assertion leaves only the function it stands in, so a failure here ends the
        // lambda and not the test.
        ASSERT_TRUE(touch);
        clock->advance(1.2);
        UITestDriver::touchUp(*touch);
        clock->advance(0.5);
    };
    hold();
    // Only "held" is counted, so other events the touch may cause do not matter. The log is not
    // cleared before the second hold, and the count of 1 below covers both holds.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "held"), 0);
    EXPECT_EQ(zone->delegate(), delegate);
    auto holding = std::make_shared<HeardEdits>(heard, true);
    zone->setDelegate(holding);
    hold();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "held"), 1);
    zone->setDelegate(delegate);
    // Gone, it is told nothing and the zone still edits.
    heard.clear();
    // The fixture held the only lasting strong reference, so the zone's delegate reads as null
    // from here on.
    delegate.reset();
    EXPECT_FALSE(zone->delegate());
    ASSERT_TRUE(UITestDriver::drag({ 160, 140 }, { 180, 140 }, 10, 0.3));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(zone->center(), (CGPoint { 180, 140 }));
    // The edit's end wrote the zone's place into its record.
    EXPECT_EQ(zone->areaInfo().center, (CGPoint { 180, 140 }));
    // A move changes the centre alone; the stored size is still that of the starting frame.
    EXPECT_EQ(zone->areaInfo().size, (CGSize { 120, 80 }));
}

TEST_F(CropViewFixture, ASplitLineTellsItsDelegateOfADragAndATap)
{
    auto line = std::make_shared<JVRCTLaserSplitLineView>(CGPoint { 50, 300 });
    // From x 50, a width of 200 reaches x 250, so the touches at x 150 land halfway along the
    // line. At y 300 and 340 they are well below the zone's frame, which ends at y 180 and shares
    // this delegate.
    line->setWidth(200);
    window->addSubview(line);
    line->setDelegate(delegate);
    heard.clear();
    ASSERT_TRUE(UITestDriver::drag({ 150, 300 }, { 150, 340 }, 10, 0.3));
    // Must stop the test when it fails: front(), back() and the range between them need these
    // entries, and all_of would pass on an empty range.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "begin");
    EXPECT_EQ(heard.back(), "end");
    EXPECT_TRUE(std::all_of(heard.begin() + 1, heard.end() - 1, [](const auto& h) { return h == "change"; }));
    EXPECT_NEAR(line->startPoint().y, 340, 1) << "the line went with the finger";
    heard.clear();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 150, 340 }));
    clock->advance(0.5);
    // A tap tells a beginning and no end, unlike a drag.
    EXPECT_EQ(heard, (std::vector<std::string> { "begin" }));
    // Held weakly: a delegate gone hears nothing and breaks nothing.
    delegate.reset();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 150, 340 }));
    clock->advance(0.5);
    // The one entry is the "begin" of the first tap; the log was not cleared between the two.
    EXPECT_EQ(heard.size(), 1u);
    line->removeFromSuperview();
}

TEST(SplitLineConfig, ItsColourAndWidthReachTheLayerAtSetup)
{
    struct Case {
        const char* what;
        Value color;
        double width;
        std::uint32_t stroke;
        // A negative number stands for the width the layer had before setup, since a real width is
        // not negative.
        double layerWidth;
    } cases[] = {
        { "no colour: red", Value(), 2, 0xFFFF0000u, 2 },
        { "its own colour and width", Value("#FF00FF00"), 4, 0xFF00FF00u, 4 },
        // A width of 0 leaves the layer's own.
        { "no width", Value("#FF0000FF"), 0, 0xFF0000FFu, -1 },
    };
    for (const auto& c : cases) {
        JVRCTLaserSplitLineView line;
        double before = line.frameLayer()->lineWidth();
        line.setLineColor(c.color);
        line.setLineWidth(c.width);
        // The setters alone do not reach the layer; this call hands over the colour, as both
        // stroke and fill, and the width.
        line.setupConfig();
        EXPECT_EQ(line.frameLayer()->strokeColor()->argb(), c.stroke) << c.what;
        EXPECT_EQ(line.frameLayer()->fillColor()->argb(), c.stroke) << c.what;
        EXPECT_DOUBLE_EQ(line.frameLayer()->lineWidth(), c.layerWidth < 0 ? before : c.layerWidth) << c.what;
    }
    // Told a new colour, the layer keeps its own until the next setup.
    JVRCTLaserSplitLineView line;
    line.setLineColor(Value("#FF00FF00"));
    // A new line's stroke is already red, before any setup.
    EXPECT_EQ(line.frameLayer()->strokeColor()->argb(), 0xFFFF0000u);
    line.setupConfig();
    EXPECT_EQ(line.frameLayer()->strokeColor()->argb(), 0xFF00FF00u);
}

TEST_F(CropViewFixture, ItsRecordGivesItsLabelsHandlesBadgeAndColours)
{
    auto record = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(R"({"id":"rug","type":3,
        "content":{"text":"Rug","textSize":14,"textColor":"#FF1B2430"},
        "box":{"bgColor":"#80FF0000","borderColor":"#FF00FF00"},
        "cropSettings":{"enableRotateHandle":true,"enableCloseHandle":false},"viewType":"active","minSize":30})").value());
    ASSERT_TRUE(record);
    zone->setAreaInfo(*record);
    EXPECT_EQ(zone->areaInfo().areaId, "rug");
    EXPECT_EQ(zone->areaId(), "rug");
    EXPECT_EQ(zone->type(), 3u);
    ASSERT_TRUE(zone->contentLabel());
    EXPECT_EQ(zone->contentLabel()->text(), "Rug");
    EXPECT_DOUBLE_EQ(zone->minimumSide(), 30);
    EXPECT_TRUE(zone->selectView());
    zone->showEditingHandles();
    EXPECT_FALSE(zone->rotateHandle()->isHidden()) << "a no-go zone whose record allows the turn";
    EXPECT_TRUE(zone->closeHandle()->isHidden()) << "the record takes the close handle away";
    // The record does not mention the resize handle, and a handle left out still shows.
    EXPECT_FALSE(zone->resizeHandle()->isHidden());
    auto fill = zone->backgroundColor();
    ASSERT_TRUE(fill);
    // The colour text has its alpha first: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(fill->alpha(), 128.0 / 255, 1e-3) << "the record's fill at its own alpha";
    // Off, it takes no touches and hides its handles.
    zone->setViewUserEnabled(false);
    EXPECT_FALSE(zone->isUserInteractionEnabled());
    EXPECT_FALSE(zone->handlesShown());
}

// An idle zone is a tinted shape only: no size read-out, no handles, no
// drag or tap; on again, its read-out and the handles its record allows
// come back and take touches.
TEST_F(CropViewFixture, AnIdleZoneHidesItsSizeAndHandlesAndTakesThemBackWhenOn)
{
    auto record = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(R"({"id":"hall","type":2,
        "factor":{"factor":0.05,"fontSize":10,"factorColor":"#FF1B2430"},
        "cropSettings":{"enableCloseHandle":false}})").value());
    ASSERT_TRUE(record);
    zone->setAreaInfo(*record);
    ASSERT_TRUE(zone->factorLabel());
    // Counts the enabled recognisers on the zone's own body. Those on the handles belong to other
    // views and are not counted, and the long press is left out, so 0 and 2 speak of the drag and
    // the tap only.
    auto bodyGestures = [&] {
        int on = 0;
        for (const auto& g : zone->gestureRecognizers())
            if (g->isEnabled() && !std::dynamic_pointer_cast<UILongPressGestureRecognizer>(g))
                ++on;
        return on;
    };

    zone->setViewUserEnabled(false);
    EXPECT_TRUE(zone->factorLabel()->isHidden()) << "the size of an idle zone";
    EXPECT_TRUE(zone->resizeHandle()->isHidden());
    EXPECT_EQ(bodyGestures(), 0) << "neither the drag nor the tap";
    zone->refresh();
    EXPECT_TRUE(zone->factorLabel()->isHidden()) << "a new layout keeps it hidden";
    heard.clear();
    // The result is not asserted, because what matters is that the log stays empty and the centre
    // stays put.
    UITestDriver::drag({ 160, 140 }, { 190, 150 }, 10, 0.3);
    EXPECT_TRUE(heard.empty()) << "a drag edits nothing";
    EXPECT_EQ(zone->center(), (CGPoint { 160, 140 }));

    zone->setViewUserEnabled(true);
    EXPECT_FALSE(zone->factorLabel()->isHidden());
    // The factor turns points into metres: 120 x 0.05 is 6.0 and 80 x 0.05 is 4.0, each with one
    // decimal.
    EXPECT_EQ(zone->factorLabel()->text(), "6.0m x 4.0m");
    EXPECT_FALSE(zone->resizeHandle()->isHidden()) << "the record allows the resize handle";
    EXPECT_TRUE(zone->resizeHandle()->isUserInteractionEnabled());
    EXPECT_TRUE(zone->closeHandle()->isHidden()) << "the record takes the close handle away";
    EXPECT_EQ(bodyGestures(), 2);
    ASSERT_TRUE(UITestDriver::drag({ 160, 140 }, { 190, 150 }, 10, 0.3));
    EXPECT_EQ(zone->center(), (CGPoint { 190, 150 }));

    // A record that arrives while the zone is idle brings a hidden read-out.
    zone->setViewUserEnabled(false);
    zone->setAreaInfo(*record);
    // Taking the factor away first makes the zone drop its label. The label that the next record
    // brings is then a new one, so its being hidden cannot be left over from the old one.
    record->factor.reset();
    zone->setAreaInfo(*record);
    EXPECT_FALSE(zone->factorLabel()) << "a record without a factor has no read-out";
    record = JVRCTSweeperAreaInfo::fromJSON(Value::fromJSON(R"({"id":"hall","type":2,"factor":{"factor":0.05,"fontSize":10}})").value());
    zone->setAreaInfo(*record);
    ASSERT_TRUE(zone->factorLabel());
    EXPECT_TRUE(zone->factorLabel()->isHidden());
}

} // namespace

namespace {

// On a map that scrolls, the map's pan waits for the zone's move and turn.
TEST_F(CropViewFixture, TheMapsPanWaitsForTheZonesMoveAndTurn)
{
    // The scroll view is not in the window; only its pan recogniser is needed, as an argument to
    // the delegate's question.
    auto map = std::make_shared<UIScrollView>(CGRect { 0, 0, 400, 400 });
    auto pans = [](UIView& view) {
        std::vector<std::shared_ptr<UIGestureRecognizer>> out;
        for (const auto& g : view.gestureRecognizers())
            if (std::dynamic_pointer_cast<UIPanGestureRecognizer>(g))
                out.push_back(g);
        return out;
    };
    auto bodyPans = pans(*zone);
    auto turnPans = pans(*zone->rotateHandle());
    // Exactly one pan each, or taking the first below could pick the wrong one.
    ASSERT_EQ(bodyPans.size(), 1u);
    ASSERT_EQ(turnPans.size(), 1u);
    for (const auto& pan : { bodyPans[0], turnPans[0] }) {
        auto delegate = pan->delegate();
        ASSERT_TRUE(delegate);
        // True makes the map's pan wait until the zone's pan has failed, so a drag that starts on
        // the zone edits it instead of scrolling. The answer is optional, so no answer at all
        // would fail here too.
        EXPECT_EQ(delegate->gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(*pan, *map->panGestureRecognizer()),
            std::optional<bool>(true));
        auto other = std::make_shared<UIPanGestureRecognizer>();
        zone->addGestureRecognizer(other);
        EXPECT_EQ(delegate->gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(*pan, *other), std::optional<bool>(false))
            << "only a scroll view waits";
        // Removed so that the next round does not find an extra pan on the zone.
        zone->removeGestureRecognizer(other.get());
    }
}

} // namespace
