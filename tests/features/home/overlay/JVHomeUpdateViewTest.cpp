// The update overlay: its three states, the delayed retry, and signing out
// that removes the overlay only once the sign-out happened.
#include <gtest/gtest.h>

#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginProtocol.h"
#include "features/home/overlay/JVHomeUpdateView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Signs out or fails, as told.
class RecordingLogin : public NSObject, public JVLoginProtocol {
    JV_CLASS(RecordingLogin, NSObject)
public:
    // On success the notification is posted before this returns, so a test can check the overlay
    // right after the tap. On failure only the call is counted and nobody is told.
    void signOut() override
    {
        calls++;
        if (succeed)
            NSNotificationCenter::defaultCenter().post(JVUserDidLogOutNotification);
    }
    void resetLoginViewController() override { }
    void gotoMobileBindingViewController(std::function<void()>, const std::string&) override { }
    void gotoSwitchRegionViewController() override { }
    void localizedRegionOfCurrentUser(std::function<void(const std::string&)> s, std::function<void(const NSError&)>) override
    {
        // Answers at once with an empty region, so a caller waiting for it is not left hanging.
        s("");
    }
    int calls { 0 };
    // Set to false by a test to play a sign-out that does not happen.
    bool succeed { true };
};
JV_REGISTER_CLASS(RecordingLogin);

// Puts the overlay on a window, so that taps reach its buttons, with RecordingLogin answering for
// the login service.
struct UpdateViewTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        // Registered before it is looked up, so the lookup finds this class.
        JVModule::registService(RecordingLogin::kClassName, JVLoginProtocol::kProtocolName);
        // Asks the module for the service instead of making one, because the overlay's calls must
        // land on the object the test steers and reads.
        login = std::dynamic_pointer_cast<RecordingLogin>(JVModule::serviceOfProtocol(JVLoginProtocol::kProtocolName));
        ASSERT_TRUE(login);
        // The service may outlive a single test, so the count starts again from 0.
        login->calls = 0;
        overlay = std::make_shared<JVHomeUpdateView>(UIScreen::mainScreen()->bounds());
        window->addSubview(overlay);
    }
    // Collects the overlay's direct subviews in their order: a label gives its text, a button its
    // title, or "" when it has none. Pictures are skipped.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& view : overlay->subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view))
                out.push_back(label->text());
            else if (auto button = std::dynamic_pointer_cast<UIButton>(view))
                out.push_back(button->currentTitle().value_or(""));
        }
        return out;
    }
    std::shared_ptr<RecordingLogin> login;
    std::shared_ptr<JVHomeUpdateView> overlay;
};

TEST_F(UpdateViewTest, EachStateShowsItsTextsAndWaysOut)
{
    // A new overlay shows the updating state without any call to showUpdatedView.
    EXPECT_EQ(texts(), (std::vector<std::string> { "Updating your data", "This takes a moment, please wait." }));
    overlay->showUpdatedView(JVHomeUpdateView::Finished);
    // The lists are compared as a whole, so a label left over from the previous state would fail
    // the test.
    EXPECT_EQ(texts(), (std::vector<std::string> { "Done", "Your account data has been updated.",
                           "Close" }));
    overlay->showUpdatedView(JVHomeUpdateView::Failed);
    EXPECT_EQ(texts(), (std::vector<std::string> { "The update failed", "Reload", "Log out" }));
    // 3 lies past the known states: the old views are removed and nothing takes their place.
    overlay->showUpdatedView(3);
    EXPECT_TRUE(overlay->subviews().empty());
}

// The updating state's spinner is the bundle's GIF, shown still, 30 points
// wide; the failed state's picture is the error mark.
TEST_F(UpdateViewTest, EachStateShowsItsPicture)
{
    // Returns the first image view's picture, or null when the state has none.
    auto picture = [&]() -> UIImagePtr {
        for (const auto& view : overlay->subviews())
            if (auto image = std::dynamic_pointer_cast<UIImageView>(view))
                return image->image();
        return nullptr;
    };
    auto spinner = picture();
    ASSERT_TRUE(spinner) << "updating";
    // 90 pixels for 30 points, so the picture has 3 pixels to the point.
    EXPECT_EQ(spinner->pixelWidth(), 90);
    // The top byte of a pixel is its alpha. Column 45 is the middle of 90, and 0xFF means the dot
    // is fully opaque there.
    EXPECT_EQ(spinner->pixelAt(45, 12) >> 24, 0xFFu) << "the lead dot at the top";
    overlay->showUpdatedView(JVHomeUpdateView::Failed);
    auto failed = picture();
    ASSERT_TRUE(failed) << "failed";
    EXPECT_NE(failed, spinner);
}

TEST_F(UpdateViewTest, ReloadShowsUpdatingAtOnceAndRetriesTwoSecondsLater)
{
    int retries = 0;
    overlay->setReUpdateBlock([&] { retries++; });
    overlay->showUpdatedView(JVHomeUpdateView::Failed);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Reload"));
    // The state changes with the tap itself, before the retry has run.
    EXPECT_EQ(overlay->type(), JVHomeUpdateView::Updating);
    // Just short of the two seconds; together with the 0.2 below it makes 2.1, just past them.
    // Running the loop after each step lets a due retry happen before it is counted.
    clock->advance(1.9);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(retries, 0);
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(retries, 1);
}

TEST_F(UpdateViewTest, TheOverlayGoesOnlyOnceTheSignOutHappened)
{
    overlay->showUpdatedView(JVHomeUpdateView::Failed);
    settle();
    // The first tap meets a login that refuses, the second one that agrees; the overlay must tell
    // the two apart.
    login->succeed = false;
    ASSERT_TRUE(UITestDriver::tapViewWithText("Log out"));
    EXPECT_EQ(login->calls, 1);
    EXPECT_TRUE(overlay->superview()) << "a failed sign-out keeps the overlay and its ways out";

    login->succeed = true;
    // The same button works again, because the failed attempt left the overlay as it was.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Log out"));
    EXPECT_EQ(login->calls, 2);
    EXPECT_FALSE(overlay->superview());
}

TEST_F(UpdateViewTest, TheLogoutButtonKeepsClearOfTheBottomInset)
{
    // Top, left, bottom, right. Set before the failed state is shown, since that is when its
    // button is laid out.
    UIScreen::mainScreen()->setSafeAreaInsets({ 44, 0, 34, 0 });
    overlay->showUpdatedView(JVHomeUpdateView::Failed);
    auto logout = UITestDriver::findViewWithText("Log out");
    ASSERT_TRUE(logout);
    // From the button's top edge to the bottom of the overlay: 34 points of inset plus 55 of its
    // own.
    EXPECT_DOUBLE_EQ(overlay->bounds().size.height - logout->frame().origin.y, 89);
}

TEST_F(UpdateViewTest, FailedStateMatchesItsReference)
{
    overlay->showUpdatedView(JVHomeUpdateView::Failed);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/home/overlay/reference", "update_failed"));
}

} // namespace
