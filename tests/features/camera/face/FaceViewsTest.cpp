// The face pages' views on their own: the cards' progress, the banner's
// count, taps and close, the settings row's switch, the record row's
// marks and times, the grid cell's states, the sizes both grids take and
// the service rows, the sighting thumbnail and the home's record row.
#include <gtest/gtest.h>

#include "features/camera/face/screens/JVAIFaceConfrimViewController.h"
#include "features/camera/face/views/JVAIFaceDetailCollectionViewCell.h"
#include "features/camera/face/views/JVAIFaceRecognitionTableViewCell.h"
#include "features/camera/face/views/JVAIIdentificationRecordTableViewCell.h"
#include "features/camera/face/views/JVAIServiceRows.h"
#include "features/camera/face/views/JVFaceCardCell.h"
#include "features/camera/face/views/JVFaceCollectionView.h"
#include "features/camera/face/views/JVFaceConfirmView.h"
#include "features/camera/face/views/JVFaceSettingCell.h"
#include "features/camera/face/views/JVFaceStrangerTipView.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

// Each test builds views directly on a 375 x 667 screen, with a hand-driven clock, the UTC zone
// and the app's pictures and strings. Views that need hit testing or layout passes go into
// `window`; the others are laid out by hand.
class FaceViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        // Fades and closing slides run on this clock, so a test that waits for one has to advance
        // it and then let the run loop go idle, as the banner test does.
        clock = ManualClock::install(1'700'000'000.0);
        // The expected texts are wall-clock times: 1767000000 reads 09:20 in UTC but another hour
        // elsewhere, so the zone must not come from the machine.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    // The order counts: pending work runs while the window still lives, the window goes before the
    // pictures and strings its views use, and the zone and the screen are put back last because
    // they are shared by the whole process.
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        window->setHidden(true);
        window.reset();
        resources.reset();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        UIScreen::mainScreen()->reset();
    }
    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(FaceViews, TheCardsPanelShowsCurrentOfTotal)
{
    // The bar is current divided by total, so 3 of 4 gives 0.75. A total of 0 must give an empty
    // bar instead of a division by zero, while the text still shows both numbers as they were set.
    struct Case {
        std::int64_t total, current;
        float bar;
        const char* text;
    } cases[] = { { 4, 3, 0.75f, "3 / 4" }, { 0, 1, 0.f, "1 / 0" }, { 3, 1, 1.f / 3, "1 / 3" } };
    JVFaceConfirmView panel(CGRect::make(0, 0, 375, 300));
    // One panel goes through every case, so each setter has to replace what the case before left.
    // On the way into the second case the panel briefly holds a total of 0 with a current of 3.
    // The last case leaves 1 of 3, which the check after the loop relies on.
    for (const auto& c : cases) {
        panel.setTotalCount(c.total);
        panel.setCurrentIndex(c.current);
        EXPECT_FLOAT_EQ(panel.progressView()->progress(), c.bar) << c.text;
        EXPECT_EQ(panel.progressLabel()->text(), c.text);
    }
    panel.setConfirmedCount(7);
    EXPECT_EQ(panel.progressLabel()->text(), "1 / 3") << "the confirmed count is kept, not shown";
    panel.layoutSubviews();
    // Measured from the reject button's left edge to the accept button's right edge, so it covers
    // both buttons and the gap between them.
    EXPECT_EQ(panel.acceptButton()->frame().maxX() - panel.rejectButton()->frame().minX(), 231);
}

TEST_F(FaceViews, TheBannerCountsTellsEveryObserverAndSlidesAwayWhenClosed)
{
    // The frame leaves 16 points at the left, right and bottom of the screen: 16 + 343 = 359 and
    // 551 + 100 = 651. The tap at (100, 620) further down lands inside it.
    auto tip = std::make_shared<JVFaceStrangerTipView>(CGRect::make(16, 551, 343, 100));
    window->addSubview(tip);
    auto other = std::make_shared<UIView>();
    // `other` is passed as the view to show in, yet it must stay without subviews: the banner
    // remains where the test put it and takes the new count. Going 3, 1, 3 crosses between the
    // plural and singular texts in both directions.
    tip->showWithCount_inView(3, other);
    EXPECT_EQ(tip->tipLabel()->text(), "3 faces wait for you to say who they are");
    tip->showWithCount_inView(1, other);
    EXPECT_EQ(tip->tipLabel()->text(), "1 face waits for you to say who it is");
    tip->showWithCount_inView(3, other);
    EXPECT_TRUE(other->subviews().empty());
    int first = 0, second = 0;
    tip->addTapOberver([&] { ++first; });
    tip->addTapOberver([&] { ++second; });
    EXPECT_EQ(tip->gestureRecognizers().size(), 1u) << "one recogniser for both";
    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 620 }));
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Closing is not immediate. The banner keeps its superview until the slide has run for
    // `kCloseDuration`; the extra 0.05 s takes the clock clearly past the end.
    tip->closeBtnClicked();
    EXPECT_TRUE(tip->superview());
    clock->advance(JVFaceStrangerTipView::kCloseDuration + 0.05);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(tip->superview());
}

namespace {

// Stands in for the owner of a settings row that listens by target and selector; it keeps every
// reported state, so both the values and the number of reports can be checked.
struct SwitchListener {
    void heard(bool on) { states.push_back(on); }
    std::vector<bool> states;
};

} // namespace

TEST_F(FaceViews, TheSettingRowReportsItsSwitchUntilReusedOrUntargeted)
{
    auto row = std::make_shared<JVFaceSettingCell>();
    std::vector<bool> changes;
    row->showSwitchWithOn_onValueChanged(true, [&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(row->switchButton()->isHidden());
    EXPECT_TRUE(row->arrowView()->isHidden());
    // Setting the switch from code makes no report; the event sent next does. That is why exactly
    // one `false` is expected. The braces matter too: they make a vector with one element, where
    // parentheses would give a size.
    row->switchButton()->setOn(false);
    row->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(changes, std::vector<bool> { false });
    // A recycled row must forget its block, or it would go on reporting to the setting it showed
    // before.
    row->prepareForReuse();
    EXPECT_FALSE(row->hasChangeBlock());
    row->showSwitchWithOn_onValueChanged(false, [&](bool on) { changes.push_back(on); });
    // The listener type is spelled out because it cannot be deduced from a null pointer. A null
    // target hides the switch and also drops the block set one line earlier, so the event sent
    // below reaches nobody and `changes` keeps its single entry.
    row->setSwitchChangedTarget_selector_isOn<SwitchListener>(nullptr, &SwitchListener::heard, true);
    EXPECT_TRUE(row->switchButton()->isHidden());
    row->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(changes.size(), 1u) << "no target, no report";

    // A target with its selector hears each state; one without a selector is none.
    auto listener = std::make_shared<SwitchListener>();
    row->setSwitchChangedTarget_selector_isOn(listener, &SwitchListener::heard, true);
    EXPECT_FALSE(row->switchButton()->isHidden());
    EXPECT_TRUE(row->switchButton()->isOn());
    row->switchButton()->setOn(false);
    row->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(listener->states, std::vector<bool> { false });
    // A target without a selector counts as no target. The call also removes the listener
    // registered above, so its list stays at one state after another event.
    row->setSwitchChangedTarget_selector_isOn<SwitchListener>(listener, nullptr, true);
    EXPECT_TRUE(row->switchButton()->isHidden());
    row->switchButton()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(listener->states.size(), 1u) << "every target went";

    auto plain = std::make_shared<JVFaceSettingCell>();
    plain->setTitle_subTitle_showArrow("Strangers", "2", true);
    plain->setFrame(CGRect::make(0, 0, 375, 50));
    plain->layoutSubviews();
    EXPECT_FALSE(plain->arrowView()->isHidden());
    // The subtitle ends 10 points before the arrow. The row is in no window, so its layout is
    // called by hand after the frame is set.
    EXPECT_EQ(plain->subTitleLabel()->frame().maxX(), plain->arrowView()->frame().minX() - 10);
}

TEST_F(FaceViews, TheRecordRowShowsTimePlaceAndMark)
{
    auto row = std::make_shared<JVAIFaceRecognitionTableViewCell>();
    auto marked = std::make_shared<JVAIFaceRecognitionModel>();
    // Times arrive as text holding seconds since 1970. This one is 20451 whole days plus 33600
    // seconds, which is 09:20 in the morning.
    marked->timeStr = "1767000000";
    marked->positionStr = "Porch";
    marked->rightIconType = 2;
    row->setFaceRecognitionModel(marked);
    EXPECT_EQ(row->timeLabel()->text(), "2025-12-29 09:20");
    EXPECT_EQ(row->positionLabel()->text(), "Porch");
    EXPECT_TRUE(row->iconView()->image());
    // A model left as it was built has no mark and its time reads as second 0. Showing it in the
    // same row proves that the earlier picture and time are replaced.
    auto plain = std::make_shared<JVAIFaceRecognitionModel>();
    row->setFaceRecognitionModel(plain);
    EXPECT_FALSE(row->iconView()->image()) << "a reused row drops the mark";
    EXPECT_EQ(row->timeLabel()->text(), "1970-01-01 00:00");
    // This is 59.75 seconds after the first time, still inside the same minute. Rounding up to the
    // next second would show 09:21, so the fraction has to be cut.
    plain->timeStr = "1767000059.75";
    row->setFaceRecognitionModel(plain);
    EXPECT_EQ(row->timeLabel()->text(), "2025-12-29 09:20") << "a fractional time is read too";
}

TEST_F(FaceViews, AGridCellFadesWhenDisabledAndSelectsOnlyWhileEditing)
{
    JVFaceCollectionViewCell cell(CGRect::make(0, 0, 73.75, 96));
    auto person = std::make_shared<JVFaceAquaintanceModel>();
    cell.setModel(person);
    EXPECT_EQ(cell.titleLabel()->text(), "Unnamed");
    // Selection is refused outside editing, so `setEditing(true)` has to come before
    // `setFaceSelected(true)` for the selection to hold.
    cell.setFaceSelected(true);
    EXPECT_FALSE(cell.isFaceSelected()) << "not editing";
    cell.setEditing(true);
    cell.setFaceSelected(true);
    EXPECT_TRUE(cell.isFaceSelected());
    EXPECT_FALSE(cell.selectTag()->isHidden());
    // Disabling wins over a selection made earlier: the cell fades, takes no touches and hides its
    // tag, although it is still in editing mode.
    cell.setEnable(false);
    EXPECT_NEAR(cell.alpha(), 0.2, 1e-6);
    EXPECT_FALSE(cell.isUserInteractionEnabled());
    EXPECT_TRUE(cell.selectTag()->isHidden());
    cell.layoutSubviews();
    EXPECT_EQ(cell.selectTag()->frame().maxX(), 73.75);
}

TEST_F(FaceViews, GridItemsAndCardsFollowTheScreenWidth)
{
    // Four items of 73.75 take 295 of the 375 points, which leaves 80 for the margins and the
    // gaps.
    CGSize item = JVFaceCollectionView::itemSizeForScreenWidth(375);
    EXPECT_DOUBLE_EQ(item.width, 73.75);
    EXPECT_DOUBLE_EQ(item.height, 96);
    // Both card sides scale with the screen width from 290 x 300 at 375 points: 414 * 290 / 375 =
    // 320.16 and 414 * 300 / 375 = 331.2.
    CGSize card = JVAIFaceConfrimViewController::cardSizeForScreenWidth(414);
    EXPECT_NEAR(card.width, 320.16, 1e-9);
    EXPECT_NEAR(card.height, 331.2, 1e-9);
}

TEST_F(FaceViews, TheServiceRowsNameEachValueAndTheStateRowKeepsItsArrowUntilTold)
{
    auto detail = std::make_shared<JVAIServiceDetailTableViewCell>(UITableViewCellStyle::Default, "JVAIServiceDetailTableViewCell");
    detail->setFrame({ 0, 0, 375, 150 });
    auto model = std::make_shared<JVAIServiceDetailModel>();
    // Eighty wide letters cannot fit beside the title, which forces the row to choose which of its
    // two labels shrinks.
    model->commodityName = std::string(80, 'W');
    model->servedStatus = "running";
    detail->setModel(model);
    detail->layoutIfNeeded();
    // The table pairs each title label with its value label, so the same spacing rules are checked
    // on every line. The labels are shared pointers into the laid-out cell, and their frames are
    // read in the loop.
    struct Row {
        std::shared_ptr<UILabel> name, value;
        std::string title, shown;
    } rows[] = {
        { detail->serviceNameLabel(), detail->serviceNameValueLabel(), "Service", model->commodityName },
        { detail->serviceStateLabel(), detail->serviceStateValueLabel(), "Service status", "Ends soon" },
        // No end time: the first moment of 1970 (the test's zone is UTC).
        { detail->serviceExpireLabel(), detail->serviceExpireValueLabel(), "Ends on", "1970/01/01" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        ASSERT_TRUE(r.name && r.value);
        EXPECT_EQ(r.name->text(), r.title);
        EXPECT_EQ(r.value->text(), r.shown);
        EXPECT_GE(r.name->frame().size.width, r.name->sizeThatFits({ 375, 50 }).width) << "the name keeps its whole text";
        // At least 15 points stay between title and value, and the value ends 15 points from the
        // right edge, at 360. The half point allows for frames rounded to pixels.
        EXPECT_LE(r.name->frame().origin.x + r.name->frame().size.width + 15, r.value->frame().origin.x + 0.5);
        EXPECT_NEAR(r.value->frame().origin.x + r.value->frame().size.width, 375 - 15, 0.5);
    }
    EXPECT_LT(detail->serviceNameValueLabel()->frame().size.width, detail->serviceNameValueLabel()->sizeThatFits({ 999, 50 }).width)
        << "a long service name gives way";

    auto state = std::make_shared<JVAIServiceStateTableViewCell>(UITableViewCellStyle::Default, "JVAIServiceStateTableViewCell");
    // In a new row the flag already says false while the arrow is visible. So
    // `setShowRightArrow(false)` must hide the arrow even though the value does not change; a
    // shortcut for equal values would leave it showing.
    EXPECT_FALSE(state->showRightArrow());
    EXPECT_FALSE(state->arrowImageView()->isHidden()) << "a new row shows its arrow until told otherwise";
    EXPECT_EQ(state->nameLabel()->text(), "Service status");
    // A null model is valid input and stands for a service that has not been bought.
    state->setModel(nullptr);
    EXPECT_EQ(state->stateLabel()->text(), "Not bought");
    state->setShowRightArrow(false);
    EXPECT_TRUE(state->arrowImageView()->isHidden());
    state->setShowRightArrow(true);
    EXPECT_FALSE(state->arrowImageView()->isHidden());
}

TEST_F(FaceViews, TheSightingThumbnailAndTheHomesRecordRowShowTimeNameAndMark)
{
    // An hour east of UTC: the first second of 1970 is 01:00:00 there.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(3600));
    JVAIFaceDetailCollectionViewCell thumb(CGRect::make(0, 0, 73.75, 73.75));
    auto row = std::make_shared<JVAIIdentificationRecordTableViewCell>(UITableViewCellStyle::Default, "cellID");
    auto sighting = std::make_shared<JVAIFaceRecognitionModel>();
    sighting->timeStr = "0";
    thumb.setModel(sighting);
    EXPECT_EQ(thumb.timeLabel()->text(), "01:00:00");
    EXPECT_EQ(thumb.faceImageView()->image(), thumb.placeholderImage()) << "a plain picture shows the grey placeholder first";
    EXPECT_EQ(thumb.backgroundImageView()->image(), UIImage::imageNamed("jv_aiface_face_bg"));
    auto record = std::make_shared<JVAIIdentificationRecordModel>();
    record->devName = "Porch";
    // One day and 45 seconds after 1970 began is 00:00:45 in UTC, hence 01:00:45 in this test's
    // zone. The whole day must not show in the text.
    record->createTime = 86400 + 45;
    row->setIdentificationRecordModel(record);
    EXPECT_EQ(row->nameLabel()->text(), "Unnamed");
    EXPECT_EQ(row->subTitleLabel()->text(), "01:00:45 seen by Porch")
        << "the time of day only, then the camera";
    EXPECT_EQ(row->leftImageView()->image(), row->placeholderImage());
    record->name = "Ada";
    row->setIdentificationRecordModel(record);
    EXPECT_EQ(row->nameLabel()->text(), "Ada");

    auto unmarked = UIImage::imageNamed("jv_aiface_record_unselected");
    auto marked = UIImage::imageNamed("jv_aiface_select_delete");
    // If either picture failed to load, the comparisons below would be made against null and could
    // pass with no icon shown, so the test stops here.
    ASSERT_TRUE(unmarked && marked);
    // The steps run in order on one thumbnail and one row, so each starts from the icon the step
    // before left. A mark of 0 must clear it, 7 shows the same picture as 1, and -1 follows
    // directly on 2 and expects the same picture as 2.
    struct Step {
        int mark;
        UIImagePtr icon;
    } steps[] = { { 2, marked }, { 0, nullptr }, { 1, unmarked }, { 7, unmarked }, { 2, marked }, { -1, marked }, { 0, nullptr } };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mark);
        sighting->rightIconType = s.mark;
        thumb.setModel(sighting);
        EXPECT_EQ(thumb.iconView()->image(), s.icon);
        record->rightIconType = s.mark;
        row->setIdentificationRecordModel(record);
        EXPECT_EQ(row->iconView()->image(), s.icon);
    }
}

namespace {

// Three people in one section; counts how often a cell is filled.
struct ThreeFaces : JVFaceCollectionViewDataSource {
    long numberOfSectionsInFaceView(JVFaceCollectionView&) override { return 1; }
    long faceView_numberOfItemsInSection(JVFaceCollectionView&, long) override { return 3; }
    void faceView_presentCell_atIndexPath(JVFaceCollectionView&, JVFaceCollectionViewCell&, const NSIndexPath& ip) override
    {
        // The item number is enough to tell the cells apart, because there is a single section.
        filled.push_back(ip.item());
    }
    std::vector<long> filled;
};
// The title is a plain field that is read at each request, so a test can change it after the grid
// has shown it.
struct TitledFaces : ThreeFaces {
    std::optional<std::string> titleOfFaceView(JVFaceCollectionView&) override { return title; }
    std::string title { "People" };
};
// Records each tapped item and gives the answer fixed at construction: true asks the grid to draw
// the item again, false asks it not to.
struct Answering : JVFaceCollectionViewDelegate {
    explicit Answering(bool redraw)
        : redraw(redraw)
    {
    }
    std::optional<bool> faceView_didSelectedItemAtIndexPath(JVFaceCollectionView&, const NSIndexPath& ip) override
    {
        tapped.push_back(ip.item());
        return redraw;
    }
    bool redraw;
    std::vector<long> tapped;
};

} // namespace

TEST_F(FaceViews, TheFaceGridTitlesItselfShowsItsEmptyTextAndRedrawsOnlyWhatTheDelegateAsks)
{
    auto grid = JVFaceCollectionView::create(CGRect::make(0, 0, 375, 400));
    window->addSubview(grid);
    auto untitled = std::make_shared<ThreeFaces>();
    grid->setDataSource(untitled);
    EXPECT_EQ(grid->title(), "") << "a source without a title";
    auto titled = std::make_shared<TitledFaces>();
    grid->setDataSource(titled);
    grid->reloadData(false);
    window->layoutIfNeeded();
    EXPECT_EQ(grid->titleLabel()->text(), "People");
    EXPECT_FALSE(grid->collectionView()->isHidden());
    EXPECT_TRUE(grid->emptyView()->isHidden());
    EXPECT_EQ(grid->titleView()->frame().size.height, 48);
    // Three fills mean that each person's cell was filled once by the reload and the layout pass
    // after it.
    EXPECT_EQ(titled->filled.size(), 3u);

    // The argument alone switches to the empty text: the source still reports three people.
    grid->reloadData(true);
    EXPECT_TRUE(grid->collectionView()->isHidden());
    EXPECT_FALSE(grid->emptyView()->isHidden());
    EXPECT_EQ(grid->emptyLabel()->text(), "No people yet");

    // Without its bar the title is left as it was, and the grid moves up.
    grid->setShowTitle(false);
    titled->title = "Others";
    grid->reloadTitle();
    grid->reloadData(false);
    window->layoutIfNeeded();
    EXPECT_EQ(grid->titleLabel()->text(), "People");
    EXPECT_EQ(grid->titleView()->frame().size.height, 0);
    EXPECT_EQ(grid->collectionView()->frame().origin.y, 0);

    // Calls the grid's selection handler directly instead of sending a touch, so these checks
    // depend on the delegate's answer and not on hit testing.
    auto tapAt = [&](long item) {
        grid->collectionView_didSelectItemAtIndexPath(*grid->collectionView(), NSIndexPath::indexPathForItem_inSection(item, 0));
        // A redrawn item is filled again at the next layout pass.
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    };
    // The fills from the reloads above are dropped, so whatever is recorded from here on was
    // caused by a tap.
    titled->filled.clear();
    tapAt(0);
    EXPECT_TRUE(titled->filled.empty()) << "no delegate, nothing happens";
    // The base delegate is used as it is. Its missing answer must be treated like false, so
    // nothing is redrawn.
    auto keep = std::make_shared<JVFaceCollectionViewDelegate>();
    grid->setDelegate(keep);
    tapAt(0);
    EXPECT_TRUE(titled->filled.empty()) << "a delegate that does not answer taps";
    auto no = std::make_shared<Answering>(false);
    grid->setDelegate(no);
    tapAt(1);
    EXPECT_EQ(no->tapped, std::vector<long> { 1 });
    EXPECT_TRUE(titled->filled.empty()) << "false: the item is not redrawn";
    auto yes = std::make_shared<Answering>(true);
    grid->setDelegate(yes);
    tapAt(2);
    EXPECT_EQ(yes->tapped, std::vector<long> { 2 });
    // Looks for item 2 among the fills instead of comparing the whole list, so the check still
    // passes if the grid fills other cells as well.
    EXPECT_NE(std::find(titled->filled.begin(), titled->filled.end(), 2), titled->filled.end()) << "true: the item is drawn again";
    grid->removeFromSuperview();
}

TEST_F(FaceViews, ACardShowsTheTimeOfDayAndTheCameraWithTheFaceAcrossTheScenesEdge)
{
    JVFaceCardCell card(CGRect::make(0, 0, 290, 300));
    auto face = std::make_shared<JVFaceStrangerModel>();
    // Three days and an hour, a minute and a second after 1970 began (UTC here).
    face->createTime = 3 * 86400 + 3661;
    face->devName = "Porch";
    card.setModel(face);
    EXPECT_EQ(card.timeLabel()->text(), "01:01:01") << "the time of day only";
    EXPECT_EQ(card.deviceNameLabel()->text(), "Porch");
    card.layoutSubviews();
    CGRect scene = card.photoImageView()->frame();
    // The scene is 190 points high here. The 80-point face is centred on that edge and spans 150
    // to 230, which puts the time at 240 and the camera's name at 261.
    EXPECT_NEAR(scene.size.height, 300 * 0.6333333333333333, 1e-9);
    CGRect round = card.faceImageView()->frame();
    EXPECT_EQ(round.size.width, 80);
    EXPECT_NEAR(round.origin.x + 40, 145, 1e-9);
    EXPECT_NEAR(round.origin.y + 40, scene.size.height, 1e-9) << "the face sits across the scene's lower edge";
    EXPECT_NEAR(card.timeLabel()->frame().origin.y, round.origin.y + 80 + 10, 1e-9);
    EXPECT_NEAR(card.deviceNameLabel()->frame().origin.y, card.timeLabel()->frame().origin.y + 21, 1e-9);
}

TEST_F(FaceViews, TheHomesRecordRowWrapsALongCameraNameInsideTheRow)
{
    auto row = std::make_shared<JVAIIdentificationRecordTableViewCell>(UITableViewCellStyle::Default, "cellID");
    row->setFrame({ 0, 0, 375, 110 });
    auto record = std::make_shared<JVAIIdentificationRecordModel>();
    record->devName = "Front door bell";
    // 43163 seconds is 11:59:23, so the line reads as that time followed by the long camera name,
    // too much for one line.
    record->createTime = 43163;
    row->setIdentificationRecordModel(record);
    row->layoutIfNeeded();
    auto shown = row->subTitleLabel();
    // The whole text, laid out without a line limit, in the label's width.
    UILabel whole;
    // The measuring label must have the same font and text as the shown one, or its height would
    // say nothing about whether the row cuts the text. The width is 375 - 49 - 132 = 194 points,
    // and 1000 is simply more height than the text needs.
    whole.setFont(shown->font());
    whole.setNumberOfLines(0);
    whole.setText(shown->text());
    CGRect f = shown->frame();
    EXPECT_LE(whole.sizeThatFits({ 375 - 49 - 132, 1000 }).height, f.size.height + 0.5) << "the camera's name is not cut off";
    EXPECT_GT(f.size.height, row->nameLabel()->frame().size.height) << "it takes a second line";
    // The wrapped text has to end at 94 or above, keeping 16 points free at the bottom of the
    // 110-point row.
    EXPECT_LE(f.origin.y + f.size.height, 110 - 16);
}

TEST_F(FaceViews, AThumbnailShowsItsWholeTimeOnTheBarEvenWhereFifteenPointsInWouldCutIt)
{
    auto sighting = std::make_shared<JVAIFaceRecognitionModel>();
    // 43745 is 12 hours, 9 minutes and 5 seconds, so the zeros before the 9 and the 5 are checked
    // along with the width.
    sighting->timeStr = "43745";
    // A small thumbnail (a narrow screen, or a larger text), the four-a-row
    // side on a 375-point screen, and a roomy one.
    for (double side : { 50.0, 73.75, 120.0 }) {
        SCOPED_TRACE(side);
        JVAIFaceDetailCollectionViewCell thumb(CGRect::make(0, 0, side, side));
        thumb.setModel(sighting);
        thumb.layoutIfNeeded();
        EXPECT_EQ(thumb.timeLabel()->text(), "12:09:05");
        CGRect f = thumb.timeLabel()->frame();
        EXPECT_GE(f.size.width, thumb.timeLabel()->sizeThatFits({ 999, 18 }).width) << "the whole time";
        EXPECT_LE(f.origin.x + f.size.width, side + 1e-9) << "inside the thumbnail";
        EXPECT_LE(f.origin.x, 15);
        // The usual left inset is 15, and it gives way before the text does. At a side of 50 it
        // would leave 35 points; a time wider than that must start further left, which the checks
        // above allow.
        if (side - 15 >= f.size.width) {
            EXPECT_EQ(f.origin.x, 15) << "15 in where the time fits";
        }
    }
}
