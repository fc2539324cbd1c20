// The dark setting pages' base and cells: the bar, the plain table under
// it with its air above and below and both cell kinds registered, the
// dressed setting and select cells (a dequeue of an unregistered kind
// gives nothing), the switch whose off track is its own grey capsule, and
// the cruise sheets, which are such tables: the time sheet's wheels start
// at the camera's window, and its cover and cancel close it unwritten.

#include <gtest/gtest.h>

#include "features/camera/live/cruise/JVCameraCruiseSheets.h"
#include "features/camera/live/dark/JVBlackBaseCameraCellFactory.h"
#include "features/camera/live/dark/JVBlackBaseCameraSettingController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshHeader.h"

namespace {

// A missing colour never matches, not even another missing one, so a colour that was not set fails
// the test instead of passing quietly. The small tolerance absorbs rounding between colours made
// from hex values and from fractions.
bool sameColour(const UIColorPtr& a, const UIColorPtr& b)
{
    return a && b && std::abs(a->red() - b->red()) < 1e-6 && std::abs(a->green() - b->green()) < 1e-6
        && std::abs(a->blue() - b->blue()) < 1e-6 && std::abs(a->alpha() - b->alpha()) < 1e-6;
}

// The channels of a straight 0xAARRGGBB pixel, as 0x RRGGBB.
std::uint32_t rgbOf(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

// The page and sheet are members, not locals, so that releasePage() can let go of them when the
// fixture takes the screen down. A test fills the one it needs and leaves the other null.
class CameraDarkSettingPages : public CameraHeadlessFixture {
protected:
    void releasePage() override
    {
        page.reset();
        sheet.reset();
    }
    std::shared_ptr<JVBlackBaseCameraSettingController> page;
    std::shared_ptr<JVCameraCruiseModeSettingViewController> sheet;
};

// The rows of a cruise sheet whose check mark shows, drawn.
std::vector<long> markedRows(JVCameraCruiseSheet& sheet)
{
    std::vector<long> marked;
    for (long row = 0; row < long(sheet.rows().size()); ++row) {
        auto cell = std::dynamic_pointer_cast<JVCameraSettingSelectCell>(
            sheet.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
        // An unhidden image view with no image draws nothing, so both conditions are needed for a
        // mark to count. A row that has no cell, or a cell of another kind, is passed over.
        if (cell && !cell->checkImageView()->isHidden() && cell->checkImageView()->image())
            marked.push_back(row);
    }
    return marked;
}

} // namespace

TEST_F(CameraDarkSettingPages, TheBasePageIsADarkPlainTableUnderANearBlackBar)
{
    page = std::make_shared<JVBlackBaseCameraSettingController>();
    nav->pushViewController(page, false);
    settle();
    auto table = page->tableView();
    // The table lies directly in the page's view, so its frame below can be compared in screen
    // measures.
    ASSERT_EQ(table->superview(), page->view());
    // The table begins where the bar ends and takes the rest of the screen's height.
    double top = JV_NaviBarHeight();
    EXPECT_EQ(table->frame(), CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    EXPECT_EQ(table->style(), UITableViewStyle::Plain);
    EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::None);
    EXPECT_TRUE(sameColour(table->backgroundColor(), JV_HexColor(0x0F0F0F)));
    EXPECT_TRUE(sameColour(page->view()->backgroundColor(), JV_HexColor(0x0F0F0F)));
    // Checked before the heights are read, as either view may be absent; the 7 and 20 points are
    // the air above and below the rows.
    ASSERT_TRUE(table->tableHeaderView() && table->tableFooterView());
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, 7);
    EXPECT_EQ(table->tableFooterView()->frame().size.height, 20);
    EXPECT_FALSE(jv_refreshHeader(*table)) << "no pull to refresh";
    EXPECT_FALSE(jv_refreshFooter(*table)) << "no load more";
    EXPECT_EQ(page->preferredStatusBarStyle(), UIStatusBarStyle::LightContent);
    EXPECT_TRUE(sameColour(jv_topBarBackgroundColor(*page), JV_HexColor(0x060606)));
    auto back = page->leftBackItemWhenNormal();
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameColour(back->normalTintColor(), UIColor::whiteColor()));
    // Both kinds are registered by their class names.
    EXPECT_TRUE(JVBlackBaseCameraCellFactory::createBlackSettingCell(*table));
    // A dequeue yields a cell only for a registered kind, so getting both here shows that the page
    // registered them itself.
    EXPECT_TRUE(JVBlackBaseCameraCellFactory::createBlackSelectCell(*table));
}

TEST_F(CameraDarkSettingPages, TheFactoryDressesItsCellsForTheDarkAndNeedsThemRegistered)
{
    // A table no page has prepared, which lets the factory be seen before and after registration.
    UITableView bare(CGRect::make(0, 0, 375, 400), UITableViewStyle::Plain);
    // The factory does not register on demand: callers get a null pointer until they have
    // registered the kind, and must do that first.
    EXPECT_FALSE(JVBlackBaseCameraCellFactory::createBlackSettingCell(bare)) << "not registered: nothing";
    EXPECT_FALSE(JVBlackBaseCameraCellFactory::createBlackSelectCell(bare));
    JVBlackBaseCameraCellFactory::registerBlackSettingCell(bare);
    JVBlackBaseCameraCellFactory::registerBlackSelectCell(bare);

    auto setting = JVBlackBaseCameraCellFactory::createBlackSettingCell(bare);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->reuseIdentifier(), "JVCameraSettingCell");
    EXPECT_TRUE(sameColour(setting->titleColor(), UIColor::whiteColor()));
    // Half-transparent white, so the subtitle takes its grey from whatever lies behind it.
    EXPECT_TRUE(sameColour(setting->subTitleColor(), UIColor::colorWithWhite(1, 0.5)));
    // At three percent white the row is just a shade lighter than the page, and it depends on the
    // dark colour beneath it.
    EXPECT_TRUE(sameColour(setting->backgroundColor(), UIColor::colorWithWhite(1, 0.03)));
    EXPECT_EQ(setting->selectionStyle(), UITableViewCellSelectionStyle::None);
    EXPECT_EQ(setting->titleLabel()->font()->pointSize(), 16);
    EXPECT_EQ(setting->subTitleLabel()->font()->pointSize(), 16);
    // The switch has no colour of its own for the off track, so the grey is its background,
    // clipped to round corners. Without the clipping that background would show as a rectangle
    // behind the knob.
    auto toggle = setting->switchButton();
    EXPECT_TRUE(sameColour(toggle->onTintColor(), JV_HexColor(0x5169EE)));
    EXPECT_TRUE(sameColour(toggle->tintColor(), JV_HexColor(0x6E7078)));
    EXPECT_TRUE(sameColour(toggle->backgroundColor(), JV_HexColor(0x5E6068)));
    EXPECT_TRUE(toggle->clipsToBounds());
    // The radius follows from a switch 31 points high; at another height the ends would no longer
    // be half circles.
    EXPECT_EQ(toggle->layer()->cornerRadius(), 15.5) << "half the switch's height: a capsule";

    auto select = JVBlackBaseCameraCellFactory::createBlackSelectCell(bare);
    ASSERT_TRUE(select);
    EXPECT_EQ(select->reuseIdentifier(), "JVCameraSettingSelectCell");
    EXPECT_TRUE(sameColour(select->titleColor(), UIColor::whiteColor()));
    EXPECT_TRUE(sameColour(select->backgroundColor(), UIColor::colorWithWhite(1, 0.03)));
    EXPECT_EQ(select->selectionStyle(), UITableViewCellSelectionStyle::None);
    EXPECT_EQ(select->titleFont()->pointSize(), 16);
}

TEST_F(CameraDarkSettingPages, ADarkSwitchOffIsAGreyCapsuleAndOnItsBlue)
{
    auto cell = std::make_shared<JVCameraSettingCell>();
    cell->setFrame(CGRect::make(0, 0, 375, 56));
    JVBlackBaseCameraCellFactory::styleBlackSettingCell(*cell);
    // Set after the styling, which would otherwise replace it: an opaque colour in place of the
    // translucent one gives the corner pixel a known value.
    cell->setBackgroundColor(JV_HexColor(0x0F0F0F));
    // The handler does nothing; the call is there to give the row its switch, starting off.
    cell->setSwitchChanged([](UISwitch&) { }, false);
    cell->layoutIfNeeded();
    auto toggle = cell->switchButton();
    // Converted to the cell's coordinates, and with a snapshot at scale 1 a point is a pixel, so
    // the frame can be used to pick pixels.
    CGRect f = toggle->convertRect_toView(toggle->bounds(), cell.get());
    // The sample points below rely on this width: 40 points in lies right of the knob when off,
    // and 10 points in lies left of it when on.
    ASSERT_EQ(f.size.width, 51);
    auto off = ViewRenderer::snapshot(*cell, 1);
    ASSERT_TRUE(off);
    // Right of the knob, inside the track.
    int x = int(f.origin.x), y = int(f.origin.y);
    EXPECT_EQ(rgbOf(off->pixelAt(x + 40, y + 15)), 0x5E6068u) << std::hex << off->pixelAt(x + 40, y + 15);
    // The rectangle's own corner falls outside a 15.5 radius, so the switch's grey here would mean
    // the clipping is gone.
    EXPECT_EQ(rgbOf(off->pixelAt(x, y)), 0x0F0F0Fu) << "the corner outside the capsule is the row's";
    // The knob now sits at the right end, which is why the next sample is taken near the left.
    toggle->setOn(true);
    auto on = ViewRenderer::snapshot(*cell, 1);
    EXPECT_EQ(rgbOf(on->pixelAt(x + 10, y + 15)), 0x5169EEu) << std::hex << on->pixelAt(x + 10, y + 15);
}

TEST_F(CameraDarkSettingPages, ACruiseSheetIsADarkTableWhoseRowsAreTheDarkSelectCells)
{
    sheet = std::make_shared<JVCameraCruiseModeSettingViewController>();
    // Given before the sheet is presented, so it knows its camera by the time its rows are built.
    sheet->devId = "live-cam";
    nav->topViewController()->presentViewController(sheet, false);
    settle();
    ASSERT_EQ(sheet->rows().size(), 2u);
    auto table = sheet->tableView();
    EXPECT_EQ(table->superview(), sheet->view());
    EXPECT_FALSE(table->tableHeaderView()) << "the sheet drops the air above";
    // The status bar, a 44 point bar, a video 9/16 as high as the screen is wide and a 46 point
    // strip all stay clear above the table.
    EXPECT_EQ(table->frame().origin.y, JV_StatusBarHeight() + 44 + JV_ScreenWidth() * 9 / 16 + 46) << "under the video";
    EXPECT_TRUE(jv_topBarHidden(*sheet));
    auto first = std::dynamic_pointer_cast<JVCameraSettingSelectCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "Panoramic");
    EXPECT_TRUE(sameColour(first->backgroundColor(), UIColor::colorWithWhite(1, 0.03)));
    // The visible flag and the image are checked apart, because a cell can have one without the
    // other.
    EXPECT_FALSE(first->checkImageView()->isHidden()) << "panoramic is the camera's mode";
    EXPECT_TRUE(first->checkImageView()->image()) << "and its mark is drawn";
    // Memory points want two at least: the camera has none yet, so the choice stays.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Memory points"));
    settle();
    // The refused tap must leave the choice on row 0 and also tell the user why, so both the state
    // and the message are checked.
    EXPECT_EQ(sheet->selectRow(), 0);
    EXPECT_TRUE(UITestDriver::findViewWithText("A memory-point cruise needs two memory points at least"));
}

TEST_F(CameraDarkSettingPages, TheTimeSheetShowsTheCamerasWindowOnItsWheelsAndItsCoverAndCancelClose)
{
    const struct {
        const char* name;
        Value window; // data point 177 as the camera reports it
        const char* begin;
        const char* end;
        // Alternates between the rows so that both ways out are tried once with a usable window
        // and once without.
        bool byCover; // else by the footer's cancel
    } cases[] = {
        { "a window over midnight", Value("{\"t_start\":\"22:15\",\"t_end\":\"06:30\"}"), "22:15", "06:30", true },
        { "a window within the day", Value("{\"t_end\":\"18:00\",\"t_start\":\"08:45\"}"), "08:45", "18:00", false },
        { "no window yet", Value(""), "00:00", "23:59", true },
        { "a window missing its end", Value("{\"t_start\":\"08:00\"}"), "00:00", "23:59", false },
    };
    for (const auto& c : cases) {
        // Each pass builds the device afresh, so nothing from the previous case's window is left
        // in the cache.
        Value json = devicekit::deviceJSON("live-cam");
        json.set("isOnline", true);
        json.set("schema", cameralive::ptzSchema().toJSON());
        Value dps = cameralive::ptzPoints();
        // Mode "1" is the schedule, so the sheet has to open on its second row in all the cases,
        // including those where the window can't be read.
        dps.set("176", "1");
        dps.set("177", c.window);
        json.set("dps", dps);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 4);
        // The update has to be through before the sheet is made, since the sheet takes its mode
        // and window from the camera's points.
        cache->drain();

        auto time = std::make_shared<JVCameraCruiseTimeModeSettingViewController>();
        time->devId = "live-cam";
        int closed = 0;
        // Counts closings; the counter belongs to this pass, so a sheet that closed twice would
        // show as 2 below.
        time->closeBlock = [&] { ++closed; };
        nav->topViewController()->presentViewController(time, false);
        settle();
        EXPECT_EQ(time->selectedMode(), 1) << c.name;
        // With an empty point or one lacking its end the wheels start at 00:00 and 23:59. The
        // start that did arrive, 08:00, is dropped along with the missing end.
        EXPECT_EQ(time->timePicker()->beginTime(), c.begin) << c.name;
        EXPECT_EQ(time->timePicker()->endTime(), c.end) << c.name;
        EXPECT_EQ(markedRows(*time), std::vector<long>({ 1 })) << c.name << ": the camera's schedule is the marked row";
        // A tap on the rows leaves the sheet where it is and moves the mark.
        ASSERT_TRUE(UITestDriver::tapViewWithText("All day")) << c.name;
        settle();
        // Fatal, because the closing steps below mean something only while this sheet is still up.
        ASSERT_EQ(nav->topViewController()->presentedViewController(), time) << c.name;
        // The mark moves instead of being added: row 1 must lose its own when row 0 gains one.
        EXPECT_EQ(markedRows(*time), std::vector<long>({ 0 })) << c.name << ": the whole day is marked once tapped";
        // The cover is touched midway across the screen and halfway between its top and the table,
        // well above the rows. The other way out is the footer's button.
        if (c.byCover)
            ASSERT_TRUE(UITestDriver::tapAtPoint({ JV_ScreenWidth() / 2, time->tableView()->frame().origin.y / 2 })) << c.name;
        else
            ASSERT_TRUE(UITestDriver::tapView(*time->cancelButton())) << c.name;
        settle();
        ASSERT_EQ(nav->topViewController()->presentedViewController(), nullptr) << c.name;
        EXPECT_EQ(closed, 1) << c.name;
        // The user had switched the mark to the whole day, so a write on closing would have turned
        // this point to "0"; the old "1" shows the choice was dropped.
        EXPECT_EQ(time->dpManager()->valueForDP("176"), Value("1")) << c.name << ": closing writes nothing";
    }
}
