// The no-home screen against the local cloud: the default home created at
// once, a failure offering reload, one creation at a time, and invitations
// offered instead of a home nobody asked for.
#include <gtest/gtest.h>

#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/nohome/JVHomeIndexEmptyController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/support/AppResources.h"

namespace {

constexpr const char* kReferences = "tests/features/home/nohome/reference";
constexpr const char* kAdd = "jarvo.m.location.add";

// Signs in "newbie", who owns no home. Tests set up faults and invitations first, then call
// loadHomes() and then show(), because the screen acts on the loaded homes as soon as it appears.
struct NoHomeTest : HomeScreenCloudTest {
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        signIn("newbie");
        // Empties the cache after the change of user, so no home cached before it can pass for one
        // of newbie's; drained so that this is done before the test begins.
        JVHomeCacheService::sharedInstance()->reset();
        JVHomeCacheService::sharedInstance()->drain();
    }
    void show()
    {
        screen = std::make_shared<JVHomeIndexEmptyController>();
        auto nav = std::make_shared<UINavigationController>();
        nav->pushViewController(screen, false);
        window->setRootViewController(nav);
        NSRunLoop::runUntilIdle();
    }
    // Counts homes that carry the default name and belong to newbie. A home the user was merely
    // invited to, such as "Flat", is left out, so the result is the number of homes the screen
    // created.
    std::size_t homesOfNewbie()
    {
        std::size_t n = 0;
        CloudHomeStore homes(cloud->store());
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& home : homes.homesOf("newbie"))
            n += home.name == jv_localized("jv_home_default_home_name") && home.ownerUid == "newbie";
        return n;
    }
    // Waits for the state and for the end of the creation together. The state alone is not enough:
    // during a retry it remains Failed while a request is still running.
    bool reached(unsigned state)
    {
        return until([&] { return screen->state() == state && !screen->isCreating(); });
    }
    std::shared_ptr<JVHomeIndexEmptyController> screen;
};

TEST_F(NoHomeTest, AUserWithoutHomesGetsTheDefaultHome)
{
    // The cloud keeps the request until releaseHeld(), which leaves the screen in its loading
    // state for as long as the checks need. Set before show(), since the creation starts without a
    // tap.
    cloud->injectFault(CloudFault::make(kAdd, CloudFault::Kind::Hold));
    loadHomes();
    show();
    // The clock stands still while the request travels, so the picture
    // catches the loading animation at the same point every run.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30.0));
    EXPECT_EQ(screen->state(), JVHomeIndexEmptyController::Loading);
    EXPECT_TRUE(screen->isAnimating());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "no_home_loading"));

    cloud->releaseHeld();
    // Released only after the picture was taken; from here the creation can finish.
    ASSERT_TRUE(reached(JVHomeIndexEmptyController::Created));
    EXPECT_FALSE(screen->isAnimating()) << "the animation ends after its running cycle";
    EXPECT_EQ(homesOfNewbie(), 1u);
}

TEST_F(NoHomeTest, AFailedCreationOffersReloadWhichIsOffWhileItRuns)
{
    cloud->injectFault(CloudFault::serverError(kAdd, "SYSTEM_ERROR"));
    loadHomes();
    show();
    ASSERT_TRUE(reached(JVHomeIndexEmptyController::Failed));
    // The cloud made nothing, so the retry below starts from zero homes.
    EXPECT_EQ(homesOfNewbie(), 0u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "no_home_failed"));

    // The retry is held as well, so the button can be seen while its request is under way.
    cloud->injectFault(CloudFault::make(kAdd, CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("home_empty_reload"));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    // The button is off only while the creation runs; it is checked again once the home exists.
    EXPECT_FALSE(screen->refreshBtn()->isEnabled());
    EXPECT_EQ(screen->state(), JVHomeIndexEmptyController::Failed) << "the error view waits for the answer";
    // A second tap while the first creation runs makes no second home.
    screen->onClickRefresh();
    cloud->releaseHeld();
    ASSERT_TRUE(reached(JVHomeIndexEmptyController::Created));
    EXPECT_TRUE(screen->refreshBtn()->isEnabled());
    EXPECT_EQ(homesOfNewbie(), 1u);
    // The failed first request and the held retry make two. The extra onClickRefresh() added none.
    EXPECT_EQ(cloud->receivedCount(kAdd), 2u);
}

TEST_F(NoHomeTest, AnInvitedUserIsOfferedTheInvitationAndACreateButton)
{
    CloudHomeStore homes(cloud->store());
    // Stored before loadHomes(), so the invitation is part of the first answer and the screen
    // never sees a user with nothing at all.
    ASSERT_TRUE(homes.putMember(homeId, "newbie", CloudHomeStore::Role::Member, 1));
    loadHomes();
    show();
    settle();
    EXPECT_EQ(screen->state(), JVHomeIndexEmptyController::Invited);
    ASSERT_EQ(screen->invitations().size(), 1u);
    EXPECT_EQ(screen->invitations()[0]->name(), "Flat");
    EXPECT_EQ(cloud->receivedCount(kAdd), 0u) << "no home is made unasked";
    // Cast to a button because the title is read from it; the cast also fails if the row becomes
    // another kind of view.
    auto row = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("home_empty_invitation"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleForState(UIControlStateNormal).value_or(""), "Flat") << "the name alone, no glyph after it";
    // The arrow has no identifier of its own, so any visible image view with a picture inside the
    // row counts.
    bool arrowShown = false;
    for (const auto& sub : row->subviews())
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(sub))
            arrowShown = arrowShown || (picture->image() && !picture->isHidden());
    EXPECT_TRUE(arrowShown) << "an arrow picture leads on";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "no_home_invited"));

    int accepted = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartHomeUtil::kNotificationHomeAcceptAdd,
        [&](const NSNotification&) { accepted++; });
    // Tapping the row only opens the question; the invitation is accepted by the button tapped
    // next.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("home_empty_invitation"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_agree"));
    ASSERT_TRUE(until([&] { return accepted == 1; }));
    // Read from the cloud's member record: after accepting, its dealStatus is 2.
    EXPECT_EQ((*homes.memberRecord(homeId, "newbie"))["dealStatus"].intValue(), 2);
}

TEST_F(NoHomeTest, TheInvitedUserMayStillCreateAHome)
{
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.putMember(homeId, "newbie", CloudHomeStore::Role::Member, 1));
    loadHomes();
    show();
    settle();
    // Held, so the button is seen while the creation runs, not after it.
    cloud->injectFault(CloudFault::make(kAdd, CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("home_empty_create"));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    // The create button is switched off during the creation just like the reload button, so it
    // cannot be tapped twice.
    EXPECT_FALSE(screen->createBtn()->isEnabled());
    cloud->releaseHeld();
    ASSERT_TRUE(reached(JVHomeIndexEmptyController::Created));
    // The new home is newbie's own; the invitation to "Flat" does not add to this count.
    EXPECT_EQ(homesOfNewbie(), 1u);
}

TEST_F(NoHomeTest, ADeclinedInvitationGoesAndNoHomeIsMadeForIt)
{
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.putMember(homeId, "newbie", CloudHomeStore::Role::Member, 1));
    loadHomes();
    show();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("home_empty_invitation"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_disagree"));
    // The list empties only after the decline has been dealt with, so wait for it before looking
    // at the screen.
    ASSERT_TRUE(until([&] { return screen->invitations().empty(); }));
    settle();
    // The screen stays in the invited state even with no invitation left. Going back to the start
    // would create the default home, which this user did not ask for.
    EXPECT_EQ(screen->state(), JVHomeIndexEmptyController::Invited);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("home_empty_invitation"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("home_empty_create"));
    // The settle above gave a late request time to arrive, so 0 means none was sent.
    EXPECT_EQ(cloud->receivedCount(kAdd), 0u);
}

TEST(JVHomeEmptyEntity, OnlyAdministratorsGetTheAddButton)
{
    // The button title is a localized text, so the app's texts have to be loaded while this test
    // runs.
    testsupport::ScopedAppTexts texts;
    EXPECT_EQ(JVHomeEmptyEntity::forRole(2)->type, 0u);
    EXPECT_EQ(JVHomeEmptyEntity::forRole(1)->buttonTitle, "Add device");
    // Not only the member's 0 but also a negative role goes without the button.
    for (std::int64_t role : { 0, -1 })
        EXPECT_EQ(JVHomeEmptyEntity::forRole(role)->type, JVHomeEmptyEntity::kNoButton) << role;
}

} // namespace
