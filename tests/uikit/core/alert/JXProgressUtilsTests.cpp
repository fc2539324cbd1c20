// Errors as alerts with their de-duplication, the network alert and its
// Help page, HUDs and the icon toast.

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"

using namespace alert_test;

namespace {

struct ProgressUtilsTest : AlertTest {
    void TearDown() override
    {
        JXProgressUtils::setNetworkErrorPresenter(nullptr);
        JXProgressUtils::setHelpPagePresenter(nullptr);
        NSBundle::setMainBundle(nullptr);
        AlertTest::TearDown();
    }
    std::size_t alertsUp() const { return visibleAlertWindows().size(); }
    static void closeNewest()
    {
        if (auto alert = JXProgressUtils::lastErrorAlert())
            alert->dismiss();
    }
};

} // namespace

TEST_F(ProgressUtilsTest, TheSameErrorTextShowsOnceWhileUp)
{
    // The last error alert is kept for the process; an earlier test's may be it.
    const auto before = JXProgressUtils::lastErrorAlert();
    const std::size_t upBefore = alertsUp();
    JXProgressUtils::showError("");
    JXProgressUtils::showError(Value());
    JXProgressUtils::showError(Value(42));
    JXProgressUtils::showError(Value::dict({ { "k", "v" } }));
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), before) << "nothing for no text, nil, a number or a dictionary";
    EXPECT_EQ(alertsUp(), upBefore);

    JXProgressUtils::showError("Device offline");
    settle();
    auto first = JXProgressUtils::lastErrorAlert();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "Device offline");
    ASSERT_EQ(first->actions().size(), 1u);
    EXPECT_EQ(first->actions()[0]->title(), "OK");
    JXProgressUtils::showError("Device offline");
    JXProgressUtils::showError(NSError("JarvoSmartErrorDomain", 1502, "Device offline"));
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), first);
    EXPECT_EQ(alertsUp(), 1u);

    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
    JXProgressUtils::showError(NSError("JarvoSmartErrorDomain", 1502, "Device offline"));
    settle();
    EXPECT_NE(JXProgressUtils::lastErrorAlert(), first) << "shown again once the first is closed";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Device offline");
}

TEST_F(ProgressUtilsTest, OnlyTheNewestErrorAlertBlocksARepeat)
{
    JXProgressUtils::showError("A");
    settle();
    JXProgressUtils::showError("B");
    settle();
    JXProgressUtils::showError("A");
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert()->title(), "A") << "A is compared with B only";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "A");
    closeNewest();
    settle();
    closeNewest();
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "the newest is closed; the older ones stay until closed";
}

TEST_F(ProgressUtilsTest, TheNetworkAlertOffersHelpFromTheBundle)
{
    auto bundle = testsupport::sourceDir() / "app" / "bundle";
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));
    std::vector<std::optional<std::string>> opened;
    JXProgressUtils::setHelpPagePresenter([&](const std::optional<std::string>& path) { opened.push_back(path); });

    NSError offline("JarvoSmartErrorDomain", kJXProgressNetworkErrorCode, "The network is unavailable");
    JXProgressUtils::showError(offline);
    settle();
    auto alert = JXProgressUtils::lastErrorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "The network is unavailable");
    EXPECT_EQ(buttonTitles(*alert), (std::vector<std::string> { "OK", "Help" }));
    EXPECT_EQ(alert->actions()[0]->index(), 0);
    EXPECT_EQ(alert->actions()[1]->index(), 1);
    JXProgressUtils::showError(offline);
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), alert) << "not twice while up";

    ASSERT_TRUE(UITestDriver::tapViewWithText("Help"));
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].has_value());
    EXPECT_EQ(std::filesystem::path(*opened[0]).filename(), "check_network_en.html");
    EXPECT_TRUE(std::filesystem::exists(*opened[0]));
    settle();

    JXProgressUtils::showError(offline);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    EXPECT_EQ(opened.size(), 1u) << "confirm only closes";

    std::vector<long> replaced;
    JXProgressUtils::setNetworkErrorPresenter([&](const NSError& e) { replaced.push_back(e.code()); });
    settle();
    JXProgressUtils::showError(offline);
    EXPECT_EQ(replaced, (std::vector<long> { 1500 })) << "the diagnostics version runs instead";
}

TEST_F(ProgressUtilsTest, HUDsGoToThePlainWindowAndHideAtOnce)
{
    JXProgressUtils::showError("Up");
    settle();
    ASSERT_TRUE(UIWindow::keyWindow()->isKindOfClass("JVAlertViewWindow"));
    EXPECT_EQ(JXProgressUtils::getKeyWindow(), window) << "alert windows never take HUDs";
    auto first = JXProgressUtils::showMessag("Loading", nullptr);
    auto second = JXProgressUtils::showMessag("Loading", nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(JVProgressHUD::allHUDForView(window), (std::vector<std::shared_ptr<JVProgressHUD>> { second }));
    JXProgressUtils::hideHUDForView(nullptr, true);
    EXPECT_EQ(second->superview(), nullptr) << "animated or not, hiding is at once";
}

TEST_F(ProgressUtilsTest, AnIconToastLeavesThePageAroundItsBoxTouchable)
{
    auto page = std::make_shared<UIView>(window->bounds());
    window->addSubview(page);
    JXProgressUtils::show("Saved", "no_such_icon", nullptr, 2, nullptr);
    auto toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    window->layoutIfNeeded();
    CGRect box = toasts[0]->label()->superview()->frame();
    ASSERT_GT(box.width(), 0);
    struct Case {
        CGPoint point;
        bool onToast;
    };
    for (const auto& [point, onToast] : { Case { { 2, 2 }, false }, Case { { box.midX(), box.minY() - 1 }, false },
             Case { { box.midX(), box.midY() }, true } }) {
        auto hit = window->hitTest(point, nullptr);
        ASSERT_TRUE(hit) << point.x << "," << point.y;
        EXPECT_EQ(hit.get() == page.get(), !onToast) << point.x << "," << point.y;
        EXPECT_EQ(hit->isDescendantOfView(toasts[0].get()), onToast) << point.x << "," << point.y;
    }
    JXProgressUtils::hideHUDForView(nullptr, false);
    page->removeFromSuperview();
}

TEST_F(ProgressUtilsTest, IconToastsPickTheirLabelByWidthAndRunTheBlockOnce)
{
    int done = 0;
    JXProgressUtils::show("Saved", "no_such_icon", nullptr, 1.5f, [&] { ++done; });
    auto toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->label()->text(), "Saved");
    EXPECT_EQ(toasts[0]->detailsLabel()->text(), "");
    EXPECT_EQ(window->subviews().back(), toasts[0]) << "above everything on the view";
    clock->advance(1.4);
    EXPECT_EQ(done, 0);
    settle(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty());

    std::string wide = "The device has been added to the living room and is ready to use";
    ASSERT_GT(JXIconToastView::measuredWidth(wide), JXIconToastView::kMainLabelMaxWidth);
    JXProgressUtils::show(wide, "no_such_icon", nullptr, 1, nullptr);
    toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->detailsLabel()->text(), wide);
    EXPECT_EQ(toasts[0]->label()->text(), "");
    JXProgressUtils::hideHUDForView(nullptr, false);
    EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty());
}
