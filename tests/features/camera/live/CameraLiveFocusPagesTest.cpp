// The live page's memory points against camsim and the local cloud when
// something fails: the strip's list, add, go-to and rename and the pad's
// move, each toasted with the strip left as it was; the edit sheet's
// delete the camera refuses or does not hear, a point without its camera
// number that cannot be deleted, and the sheet's height from four rows to
// six. And a connect that ends while the page is going starts no picture.

#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLivePageWorld.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"
#include "platform/uikit/app/UIApplication.h"

namespace {

class CameraLiveFocusPages : public CameraLivePageWorld {
protected:
    void TearDown() override
    {
        if (camsim)
            camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
        CameraLivePageWorld::TearDown();
    }
    void pushPage()
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera2");
        page = std::dynamic_pointer_cast<JVCameraViewController>(made);
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
    }
    // Adds a point through the page and waits until the strip and the HUD are done with it.
    void addPoint(const std::string& name, std::size_t count)
    {
        page->didAddFocusPointWithName(name);
        ASSERT_TRUE(until([&] { return page->focusPoints().size() == count; })) << name;
        ASSERT_TRUE(until([&] { return !JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()); })) << "the add's HUD";
        settle();
    }
    std::shared_ptr<JVCameraPTZFocusPointEditViewController> openSheet(std::size_t rows)
    {
        std::shared_ptr<JVCameraPTZFocusPointEditViewController> sheet;
        page->PTZFocusViewEditBtnAction();
        EXPECT_TRUE(waitFor([&] {
            sheet = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditViewController>(page->presentedViewController());
            return sheet && sheet->cells().size() == rows;
        })) << rows << " rows";
        settleScreens();
        return sheet;
    }
    void closeSheet()
    {
        if (auto sheet = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditViewController>(page->presentedViewController()))
            sheet->dismissVC();
        ASSERT_TRUE(waitFor([&] { return page->presentedViewController() == nullptr; }));
        settleScreens();
    }
    long requests(const char* op)
    {
        long n = 0;
        for (const auto& r : camsim->reports("request"))
            n += r["op"].stringValue() == op;
        return n;
    }
};

} // namespace

// Every failure of the strip and the pad ends as a toast of its error;
// the HUD an add or a rename showed goes first, and the strip keeps its
// points and their names.
TEST_F(CameraLiveFocusPages, EachFailureOfTheStripAndThePadIsToastedAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_NO_FATAL_FAILURE(addPoint("Gate", 1));
    const JVCameraFocusPointModel gate = page->focusPoints()[0];
    const std::string unheard = jv_localized("ipc_dp_save_fail");
    const struct {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> act;
        std::string said;
        bool overThePicture; // or the page's middle
        const char* deaf; // the point whose write times out, if any
    } cases[] = {
        { "the list",
            [&] { cloud.injectFault(CloudFault::serverError("jarvo.m.ipc.memory.point.list", "SYSTEM_ERROR", "the list is not there")); },
            [&] { page->reloadFocusPoint(); }, "the list is not there", false, nullptr },
        { "an add the camera does not hear",
            [&] { camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "178" }) } })); },
            [&] { page->didAddFocusPointWithName("Shed"); }, unheard, true, "178" },
        { "a go-to the camera does not hear",
            [&] { camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "178" }) } })); },
            [&] { page->focusOnPointAt(0); }, unheard, false, "178" },
        { "a rename the cloud refuses",
            [&] { cloud.injectFault(CloudFault::serverError("jarvo.m.ipc.memory.point.rename", "SYSTEM_ERROR", "the cloud is busy")); },
            [&] { page->didChangeFocusPoint(gate, "Barn"); }, "the cloud is busy", false, nullptr },
        { "a move the camera does not hear",
            [&] { camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "119" }) } })); },
            [&] { page->startPTZWithDirection(1); }, unheard, true, "119" },
    };
    ASSERT_NO_FATAL_FAILURE(holdClock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto toast = JVCameraToastView::sharedToastView();
        toast->removeFromSuperview();
        c.spoil();
        c.act();
        // A write the camera does not hear fails after the points' time-out.
        if (c.deaf) {
            ASSERT_NO_FATAL_FAILURE(timeOut(c.deaf));
        }
        ASSERT_TRUE(held([&] { return toast->superview() != nullptr; })) << "the failure is said";
        EXPECT_EQ(toast->superview(), page->view());
        EXPECT_EQ(toast->textLabel()->text(), c.said);
        if (c.overThePicture) {
            CGPoint shown = toast->convertRect_toView(toast->bounds(), nullptr).center();
            EXPECT_NEAR(shown.x, pictureToastPoint().x, 1);
            EXPECT_NEAR(shown.y, pictureToastPoint().y, 1);
        }
        // A HUD fades as it goes.
        EXPECT_TRUE(held([&] { return !JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()); })) << "no HUD is left up";
        camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
        page->stopPTZ();
        settle();
        ASSERT_EQ(page->focusPoints().size(), 1u) << "the strip keeps its points";
        EXPECT_EQ(page->focusPoints()[0].name, "Gate");
        EXPECT_EQ(page->focusView()->focusPoints().size(), 1u);
    }
    EXPECT_EQ(ptz()["points"].count(), 1u) << "the unheard add stored nothing";
}

// A delete the camera refuses (a point the cloud lists but the camera
// does not hold) or does not hear is toasted in the sheet; its rows stay
// and it stays open.
TEST_F(CameraLiveFocusPages, TheSheetSaysAFailedDeleteAndKeepsItsRows)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_NO_FATAL_FAILURE(addPoint("Gate", 1));
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, "10", "Shed"));
    page->reloadFocusPoint();
    ASSERT_TRUE(until([&] { return page->focusPoints().size() == 2; }));
    const struct {
        const char* name;
        std::size_t row;
        const char* deaf;
        std::string said;
    } cases[] = {
        { "refused by the camera", 1, nullptr, jv_localized("fail") },
        { "not heard", 0, "178", jv_localized("ipc_dp_save_fail") },
    };
    ASSERT_NO_FATAL_FAILURE(holdClock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = openSheet(2);
        ASSERT_TRUE(sheet);
        auto toast = JVCameraToastView::sharedToastView();
        toast->removeFromSuperview();
        if (c.deaf)
            camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ c.deaf }) } }));
        ASSERT_TRUE(UITestDriver::tapView(*sheet->cells()[c.row]->deleteButton()));
        EXPECT_TRUE(JVProgressHUD::HUDForView(sheet->view())) << "busy while the camera answers";
        if (c.deaf) {
            ASSERT_NO_FATAL_FAILURE(timeOut(c.deaf));
        }
        ASSERT_TRUE(held([&] { return toast->superview() != nullptr; }));
        EXPECT_EQ(toast->superview(), sheet->view());
        EXPECT_EQ(toast->textLabel()->text(), c.said);
        EXPECT_TRUE(held([&] { return !JVProgressHUD::HUDForView(sheet->view()); })) << "the HUD goes";
        camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array() } }));
        settle();
        EXPECT_EQ(page->presentedViewController(), sheet) << "the sheet stays";
        EXPECT_EQ(sheet->cells().size(), 2u);
        EXPECT_EQ(sheet->focusPoints().size(), 2u);
        EXPECT_EQ(ptz()["points"].count(), 1u);
        ASSERT_NO_FATAL_FAILURE(closeSheet());
    }
}

// A point the camera never numbered cannot be deleted: its button sends nothing.
TEST_F(CameraLiveFocusPages, APointWithoutItsCameraNumberCannotBeDeleted)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, "", "Nameless spot"));
    auto sheet = openSheet(1);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->focusPoints()[0].mpId.empty());
    const Value before = page->presenter()->dpManager()->valueForDP("178");
    ASSERT_TRUE(UITestDriver::tapView(*sheet->cells()[0]->deleteButton()));
    EXPECT_FALSE(JVProgressHUD::HUDForView(sheet->view())) << "no HUD: nothing was sent";
    EXPECT_EQ(page->presenter()->dpManager()->pendingCount(), 0u);
    settle();
    EXPECT_EQ(page->presenter()->dpManager()->valueForDP("178"), before);
    EXPECT_EQ(page->presentedViewController(), sheet);
    EXPECT_EQ(sheet->cells().size(), 1u);
    EXPECT_EQ(cloud.store().documents(CloudMemoryPointCalls::kPoints).size(), 1u);
}

// The list stands at the screen's bottom, four rows high at least and one
// row more for each point past four.
TEST_F(CameraLiveFocusPages, TheSheetIsFourRowsHighAndGrowsToSix)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    const struct {
        std::size_t points, rows;
    } cases[] = { { 1, 4 }, { 4, 4 }, { 5, 5 }, { 6, 6 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        for (const auto& [id, point] : cloud.store().documents(CloudMemoryPointCalls::kPoints))
            ASSERT_TRUE(cloud.store().removeDocument(CloudMemoryPointCalls::kPoints, id));
        for (std::size_t i = 0; i < c.points; ++i)
            ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, std::to_string(i + 1),
                "Spot " + std::to_string(i + 1)));
        auto sheet = openSheet(c.points);
        ASSERT_TRUE(sheet);
        const double height = double(c.rows) * JVCameraPTZFocusPointEditCell::kHeight;
        const double bottom = JV_ScreenHeight() - (JV_IsNotchScreen() ? 34 : 0);
        EXPECT_EQ(sheet->tableView()->frame().size.height, height);
        EXPECT_EQ(sheet->tableView()->frame().maxY(), bottom);
        EXPECT_EQ(sheet->converBtn()->frame().size.height, bottom - height) << "the cover fills the rest";
        ASSERT_NO_FATAL_FAILURE(closeSheet());
    }
}

// The sheet is a plain table of 74 pt rows without separators, one a
// point in the order of the camera's numbers read as text ("10" before
// "2"); a tap on a row beside its buttons leaves nothing selected and
// sends nothing.
TEST_F(CameraLiveFocusPages, TheSheetListsItsPointsAsTableRowsInTheCamerasOrder)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, "2", "Shed"));
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, "10", "Gate"));
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, "3", "Lane"));
    auto sheet = openSheet(3);
    ASSERT_TRUE(sheet);
    auto table = sheet->tableView();
    EXPECT_EQ(table->style(), UITableViewStyle::Plain);
    EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::None);
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    const char* names[] = { "Gate", "Shed", "Lane" };
    auto cells = sheet->cells();
    ASSERT_EQ(cells.size(), 3u);
    for (long row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto indexPath = NSIndexPath::indexPathForRow_inSection(row, 0);
        EXPECT_EQ(table->rectForRowAtIndexPath(indexPath).size.height, JVCameraPTZFocusPointEditCell::kHeight);
        auto cell = cells[std::size_t(row)];
        EXPECT_EQ(table->indexPathForCell(*cell), indexPath);
        EXPECT_EQ(cell->reuseIdentifier(), "JVCameraPTZFocusPointEditCellID");
        EXPECT_EQ(cell->titleLabel()->text(), names[row]);
        EXPECT_EQ(cell->titleLabel()->superview(), cell->contentView());
    }

    auto title = cells[1]->titleLabel();
    ASSERT_TRUE(UITestDriver::tapAtPoint(title->convertPoint_toView(title->bounds().center(), nullptr)));
    settle();
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "the row does not stay selected";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_memory_point_name_update"))) << "no rename asked";
    EXPECT_EQ(page->presenter()->dpManager()->pendingCount(), 0u) << "nothing sent";
    EXPECT_EQ(page->presentedViewController(), sheet);
    EXPECT_EQ(cloud.store().documents(CloudMemoryPointCalls::kPoints).size(), 3u);
    ASSERT_NO_FATAL_FAILURE(closeSheet());
}

// A connect that ends while the page is going (another page pushed over
// it) starts no picture; the page starts it once it is back.
TEST_F(CameraLiveFocusPages, AConnectThatEndsWhileThePageIsGoneStartsNoPicture)
{
    camsim->control(kCamera, Value::dict({ { "holdAnswers", "connect" } }));
    ASSERT_NO_FATAL_FAILURE(pushPage());
    ASSERT_TRUE(camsim->pump([&] { return !camsim->reports("held").empty(); })) << "the connect waits at the camera";
    settle();
    EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateConnecting);
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    ASSERT_TRUE(page->hasDisappeared());
    const long previews = requests("preview.start");

    camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(until([&] { return page->presenter()->connectState() == JVCameraConnectStateConnected; }));
    // The link keeps its requests in order: once a later one is answered, a
    // preview asked for on the connect would have been heard.
    bool answered = false;
    page->presenter()->getPlaybackDaysWithYear(2026, 12, [&](const std::optional<NSError>&) { answered = true; });
    ASSERT_TRUE(until([&] { return answered; }));
    ASSERT_TRUE(camsim->pump([&] { return requests("sd.days") > 0; }));
    settle();
    EXPECT_EQ(requests("preview.start"), previews) << "no picture for a page that is gone";
    EXPECT_FALSE(page->statusView()->isHidden());
    EXPECT_FALSE(page->soundButton()->isEnabled());

    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return page->statusView()->isHidden() && page->soundButton()->isEnabled();
    })) << "back on screen, the connected camera's picture starts";
    EXPECT_EQ(requests("preview.start"), previews + 1);
}

// The strip learns of a rename made on the sheet only once the sheet has
// closed, however it closes: its close block reloads the strip.
TEST_F(CameraLiveFocusPages, ARenameOnTheSheetReachesTheStripWhenTheSheetCloses)
{
    ASSERT_NO_FATAL_FAILURE(openLive());
    ASSERT_NO_FATAL_FAILURE(addPoint("Gate", 1));
    const struct {
        const char* name;
        std::string newName;
        std::function<void(JVCameraPTZFocusPointEditViewController&)> close;
    } ways[] = {
        { "the sheet's own close", "Barn", [](JVCameraPTZFocusPointEditViewController& sheet) { sheet.dismissVC(); } },
        { "the app going to the background", "Shed",
            [](JVCameraPTZFocusPointEditViewController&) {
                auto& center = NSNotificationCenter::defaultCenter();
                center.post(UIApplicationDidEnterBackgroundNotification);
                center.post(UIApplicationWillEnterForegroundNotification);
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string oldName = page->focusPoints().at(0).name;
        auto sheet = openSheet(1);
        ASSERT_TRUE(sheet);
        sheet->cells()[0]->editBtnClicked();
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Rename the memory point").has_value(); }));
        auto field = std::dynamic_pointer_cast<JVAlertViewTextField>(UITestDriver::findViewWithText(oldName));
        ASSERT_TRUE(field);
        ASSERT_TRUE(UITestDriver::tapView(*field));
        for (std::size_t i = 0, n = field->text().size(); i < n; ++i)
            ASSERT_TRUE(UITestDriver::deleteBackward());
        ASSERT_TRUE(UITestDriver::typeText(way.newName));
        ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
        ASSERT_TRUE(until([&] {
            auto cells = sheet->cells();
            return !cells.empty() && cells[0]->focusPointModel().name == way.newName;
        })) << "the sheet's row takes the name";
        ASSERT_TRUE(until([&] { return !JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()); }));
        settle();
        EXPECT_EQ(page->focusPoints().at(0).name, oldName) << "the strip waits for the sheet";
        way.close(*sheet);
        ASSERT_TRUE(until([&] { return page->presentedViewController() == nullptr; }));
        EXPECT_TRUE(until([&] {
            settle();
            return page->focusPoints().size() == 1 && page->focusPoints()[0].name == way.newName;
        })) << "the strip reloads once the sheet has gone";
        EXPECT_EQ(page->focusView()->focusPoints().at(0).name, page->focusPoints().at(0).name);
        EXPECT_FALSE(sheet->closeBlock) << "the close block runs once and goes";
    }
}
