// The face page of a camera against the local cloud: the home's people as
// the cloud grouped camsim's visitors, the banner of unconfirmed faces and
// the confirmation cards that answer the cloud, edit mode's merge and
// delete, and the paid service's state, buy dialog, purchase page and the
// service page for a service running, expired or never bought.
#include <gtest/gtest.h>

#include "features/camera/face/screens/JVAIFaceConfrimViewController.h"
#include "features/camera/face/screens/JVAIFacePurchaseLink.h"
#include "features/camera/face/screens/JVAIIdentificationRecordViewController.h"
#include "features/camera/face/screens/JVAIFaceViewController.h"
#include "features/camera/face/screens/JVAIValueAddedServiceViewController.h"
#include "features/camera/face/views/JVAIServiceRows.h"
#include "features/camera/face/views/JVFaceCardCell.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/features/camera/face/FaceScreensFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

// Attribute masks for the cached camera, joined with |: the first alone gives the face page
// without a paid service, and both together give the page that sells one.
constexpr std::uint64_t kFaceBit = 1ull << 28;
constexpr std::uint64_t kPaidBit = 1ull << 15;

// Opens the face page the way the app does and reads its grid as the user sees it. The tests set
// up visitors, people or a bought service in the local cloud, call open(), act through taps, and
// then compare the page with what the cloud received and now holds. Cloud data has to be in place
// before open(), because the page loads it on the way in.
class FaceHomePage : public FaceScreensFixture {
protected:
    // Caches the camera first, since the page takes the attribute and the switch from there, then
    // pushes the page and lets its requests finish. The default is a free camera with no stored
    // switch value. Callers must check the result: it is null when the registry's class is not the
    // expected page.
    std::shared_ptr<JVAIFaceViewController> open(std::uint64_t attribute = kFaceBit, std::optional<bool> switchOn = std::nullopt)
    {
        cacheCamera(attribute, switchOn);
        // As the camera settings open it: by class name, then the device id.
        auto page = ClassRegistry::shared().createAs<UIViewController>("JVAIFaceViewController");
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(page);
        if (auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(page))
            setters->setDevId(kCamera);
        nav->pushViewController(page, false);
        settle();
        return std::dynamic_pointer_cast<JVAIFaceViewController>(page);
    }

    // Returns the cells on screen from left to right, because visibleCells promises no order. The
    // sort looks at x alone, so indexes are dependable for a single row of people; with more rows,
    // cells of one column would compare equal. People scrolled out of sight are not counted.
    std::vector<std::shared_ptr<JVFaceCollectionViewCell>> cells(JVAIFaceViewController& page)
    {
        std::vector<std::shared_ptr<JVFaceCollectionViewCell>> out;
        for (const auto& cell : page.faceCollectionView()->collectionView()->visibleCells())
            if (auto face = std::dynamic_pointer_cast<JVFaceCollectionViewCell>(cell))
                out.push_back(face);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->frame().origin.x < b->frame().origin.x; });
        return out;
    }

    // Pictures load after the cells appear, so the cells are fetched again on each turn in case a
    // reload has replaced them. An empty grid counts as not ready, because all_of would be true
    // for it.
    bool picturesShown(JVAIFaceViewController& page)
    {
        return NSRunLoop::runUntil([&] {
            auto shown = cells(page);
            return !shown.empty() && std::all_of(shown.begin(), shown.end(), [](const auto& c) { return c->faceImageView()->image() != nullptr; });
        }, 20);
    }
};

} // namespace

TEST_F(FaceHomePage, ShowsTheHomesPeopleByNameAndABannerForTheUnconfirmedFace)
{
    acquaintance(0, "Ada", 2);
    acquaintance(1, "", 1);
    visit(2, 0, kVisit + 600);
    // A page whose view has not been loaded has no model array at all, while the opened page below
    // has one that is present but empty. The two checks keep null and empty apart.
    auto unloaded = std::make_shared<JVAIFaceViewController>();
    EXPECT_FALSE(unloaded->modelArr()) << "made with the view";
    auto page = open();
    ASSERT_TRUE(page);
    auto shown = cells(*page);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(page->modelArr());
    EXPECT_TRUE(page->modelArr()->empty()) << "the people shown are the presenter's alone";
    EXPECT_EQ(page->presenter()->faceCount(), 2);
    std::vector<std::string> names;
    for (const auto& c : shown)
        names.push_back(c->titleLabel()->text());
    // Sorted because the test is about the names and not their order in the grid. The person
    // stored with an empty name appears as "Unnamed".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "Ada", "Unnamed" }));
    ASSERT_TRUE(page->tipView()) << "one face waits";
    EXPECT_EQ(page->tipView()->tipLabel()->text(), "1 face waits for you to say who it is");
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ipc.serve.status.get"), 0u) << "a camera without the paid service asks nothing";
    EXPECT_FALSE(page->isFrSwitchOn());
    // The snapshot is compared with a stored picture, so the loaded faces and a finished layout
    // have to come first, or placeholders would be compared.
    ASSERT_TRUE(picturesShown(*page));
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/face/reference", "face_home",
        testsupport::kVideoPictureLevels));
}

TEST_F(FaceHomePage, AnEmptyHomeShowsTheEmptyGridAndNoBanner)
{
    auto page = open();
    ASSERT_TRUE(page);
    // The grid and its empty view take turns: one is hidden whenever the other shows, so both
    // flags are checked.
    EXPECT_FALSE(page->faceCollectionView()->emptyView()->isHidden());
    EXPECT_TRUE(page->faceCollectionView()->collectionView()->isHidden());
    EXPECT_FALSE(page->tipView());
    auto right = jv_topBarRightItem(*page);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status(), 2u) << "nobody to edit";
}

TEST_F(FaceHomePage, EditModeMergesTwoPeopleAndDeletesOneAfterAsking)
{
    acquaintance(0, "Ada", 1);
    acquaintance(1, "Bram", 1);
    acquaintance(2, "Cleo", 1);
    auto page = open();
    ASSERT_TRUE(page);
    ASSERT_EQ(cells(*page).size(), 3u);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Edit"));
    settle();
    ASSERT_TRUE(page->isEditMode());
    EXPECT_FALSE(page->buttonContainerView()->isHidden());
    EXPECT_TRUE(page->bottomTitleView()->isHidden());
    EXPECT_FALSE(page->mergeBtn()->isEnabled());
    EXPECT_FALSE(page->deleteBtn()->isEnabled());
    advance(0.4);
    ASSERT_TRUE(tap(*cells(*page)[0]));
    settle();
    // One selected person enables deleting but not merging, which needs at least two. The second
    // tap below enables merging.
    EXPECT_FALSE(page->mergeBtn()->isEnabled()) << "one person cannot merge";
    EXPECT_TRUE(page->deleteBtn()->isEnabled());
    ASSERT_TRUE(tap(*cells(*page)[1]));
    settle();
    EXPECT_TRUE(page->mergeBtn()->isEnabled());
    EXPECT_TRUE(cells(*page)[1]->isFaceSelected());
    ASSERT_TRUE(tap(*page->mergeBtn()));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.aquaintance.merge"), 1u);
    EXPECT_EQ(cloud->faces().acquaintances(homeId).count(), 2u);
    // Three people less one merged away leaves two, in the cloud and in the grid. Edit mode stays
    // on but the selection is emptied, so the merged person's old entry cannot be part of the next
    // action.
    EXPECT_EQ(cells(*page).size(), 2u) << "the page loads the people again";
    EXPECT_TRUE(page->isEditMode());
    EXPECT_TRUE(page->presenter()->selectedModels().empty());

    // Select all, cancel, edit again: the right item starts over.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Select all"));
    settle();
    EXPECT_EQ(page->presenter()->selectedModels().size(), 2u);
    EXPECT_TRUE(page->modelArr()->empty()) << "the selection is the presenter's";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_FALSE(page->isEditMode());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Edit"));
    settle();
    // Cancelling happened with everybody selected. Finding "Select all" again shows that a new
    // round of editing does not inherit the old selection or its button text.
    EXPECT_TRUE(UITestDriver::findViewWithText("Select all"));
    advance(0.4);

    ASSERT_TRUE(tap(*cells(*page)[0]));
    settle();
    ASSERT_TRUE(tap(*page->deleteBtn()));
    // The delete button only asks. The request counted below goes out after this confirmation.
    ASSERT_TRUE(tapText("Confirm"));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.aquaintance.delete"), 1u);
    EXPECT_EQ(cloud->faces().acquaintances(homeId).count(), 1u);
    EXPECT_EQ(cells(*page).size(), 1u);
}

TEST_F(FaceHomePage, TheBannerOpensTheCardsAndEachAnswerReachesTheCloud)
{
    // Visitor 0 comes twice and visitor 1 once, which makes three visits but two cards, because
    // the cloud groups the visits by face. Visitor 1 is the latest and so comes first.
    visit(0, 0, kVisit);
    visit(0, 3, kVisit + 60);
    visit(1, 0, kVisit + 120);
    auto page = open();
    ASSERT_TRUE(page && page->tipView());
    ASSERT_TRUE(tap(*page->tipView()));
    settle();
    auto cards = std::dynamic_pointer_cast<JVAIFaceConfrimViewController>(page->presentedViewController());
    ASSERT_TRUE(cards);
    EXPECT_FALSE(page->tipView()) << "the banner goes";
    advance(0.5);
    EXPECT_EQ(cards->markView()->totalCount(), 2);
    EXPECT_EQ(cards->markView()->progressLabel()->text(), "1 / 2");
    EXPECT_FALSE(cards->strangerCollectionView()->isScrollEnabled()) << "only answers move the cards";
    // Finds the card of the first page, whose left edge is below 375, the width of the screen; a
    // neighbouring cell begins at 375 or later. It gives null while no such cell is there, so the
    // wait below checks for that before using it.
    auto card = [&]() -> std::shared_ptr<JVFaceCardCell> {
        for (const auto& c : cards->strangerCollectionView()->visibleCells())
            if (auto one = std::dynamic_pointer_cast<JVFaceCardCell>(c); one && one->frame().origin.x < 375)
                return one;
        return nullptr;
    };
    ASSERT_TRUE(NSRunLoop::runUntil([&] { auto c = card(); return c && c->photoImageView()->image() && c->faceImageView()->image(); }, 20));
    EXPECT_EQ(card()->deviceNameLabel()->text(), "Porch");
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/face/reference", "face_cards",
        testsupport::kVideoPictureLevels));

    ASSERT_TRUE(tap(*cards->markView()->acceptButton()));
    settle();
    advance(0.5);
    // The index counts from 1, as the "1 / 2" label does, so 2 means that the second and last card
    // is showing.
    EXPECT_EQ(cards->markView()->currentIndex(), 2);
    EXPECT_EQ(cards->markView()->confirmedCount(), 1);
    EXPECT_EQ(cloud->faces().acquaintances(homeId).count(), 1u) << "Bram, the newest, was the first card";
    ASSERT_TRUE(tap(*cards->markView()->rejectButton()));
    settle();
    advance(0.6);
    EXPECT_FALSE(page->presentedViewController()) << "after the last card the cards go";
    // Accepting and rejecting both take a face off the unconfirmed list, but into different ones:
    // one acquaintance, one unacquaintance and nothing left to confirm.
    EXPECT_EQ(cloud->faces().unacquaintances(homeId).count(), 1u);
    EXPECT_EQ(cloud->faces().unconfirmed(homeId).count(), 0u);
    EXPECT_EQ(cells(*page).size(), 1u) << "the page shows the accepted person";
}

TEST_F(FaceHomePage, CardsWithNothingLoadedAnswerNothing)
{
    cacheCamera(kFaceBit);
    auto presenter = JVAIFacePresenter::create(homeId);
    auto cards = std::make_shared<JVAIFaceConfrimViewController>();
    // The presenter is created but has loaded nothing, so there is no current card for either
    // answer to refer to.
    cards->setPresenter(presenter);
    nav->presentViewController(cards, false);
    settle();
    // Called directly instead of through the buttons, so the actions' own handling of an empty
    // list is tested whatever state the buttons are in.
    cards->acceptAction();
    cards->rejectAction();
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.confirm"), 0u);
    EXPECT_EQ(cards->markView()->totalCount(), 0);
    // With no cards the share done would be 0 / 0. Comparing with 0 also rules out NaN, which
    // equals nothing.
    EXPECT_EQ(cards->markView()->progressView()->progress(), 0.f);
}

TEST_F(FaceHomePage, TheSwitchShowsTheCamerasPointAndAFailedWriteTurnsItBack)
{
    // No channel to the camera here: the write fails as an unreachable camera's does.
    auto page = open(kFaceBit, true);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isFrSwitchOn());
    EXPECT_TRUE(page->frSwitch()->isOn());
    EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel("Face recognition"), page->frSwitch())
        << "a screen reader names the switch by its row";
    ASSERT_TRUE(tap(*page->frSwitch()));
    // Nothing answers the write, so the clock is moved one second past the write's own timeout.
    // The page then reports the error and sets the switch back to the camera's last known value.
    advance(JarvoSmartCameraDPManager::timeOutFor("186") + 1);
    EXPECT_TRUE(page->isFrSwitchOn()) << "back to what the camera has";
    EXPECT_TRUE(page->frSwitch()->isOn());
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_ai_fr_value_add_dig_title"))) << "a free camera never asks to buy";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ipc.serve.status.get"), 0u) << "nor asks for the service's state";
}

TEST_F(FaceHomePage, ThePaidServiceNotBoughtAsksToBuyAndOpensThePurchasePage)
{
    auto page = open(kFaceBit | kPaidBit);
    ASSERT_TRUE(page);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ipc.serve.status.get"), 1u);
    EXPECT_EQ(page->serviceState(), -1);
    EXPECT_EQ(page->stateLabel()->text(), "Not bought");
    // Built from the fixture's store address, camera and home, so the comparison covers the whole
    // link, including the port and the order of the parameters.
    const std::string purchase = std::string(kStore) + ":443?deviceId=" + kCamera + "&serveType=ai_vision&homeId=" + std::to_string(homeId);
    EXPECT_EQ(page->purchaseUrl(), purchase);
    // The record row starts 148 below the navigation bar on such a camera and is 50 high, which
    // puts the top of the grid at 198.
    EXPECT_EQ(page->faceCollectionView()->frame().origin.y, JV_NaviBarHeight() + 198) << "the grid leaves the service and record rows";

    ASSERT_TRUE(tap(*page->frSwitch()));
    // Without a bought service the tap ends in the buy dialog, so both the page's state and the
    // control itself have to return to off. The control has already moved under the finger by
    // then.
    settle();
    EXPECT_FALSE(page->isFrSwitchOn());
    EXPECT_FALSE(page->frSwitch()->isOn()) << "the switch snaps back";
    ASSERT_TRUE(UITestDriver::findViewWithText("Face recognition service"));
    ASSERT_TRUE(tapText("Subscribe now"));
    settle();
    EXPECT_EQ(webPages, std::vector<std::string> { purchase });

    // The service page: nothing bought yet.
    ASSERT_TRUE(tap(*page->serviceRow()));
    settle();
    auto service = std::dynamic_pointer_cast<JVAIValueAddedServiceViewController>(nav->topViewController());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->serviceState(), -1);
    // For a camera without a purchase the cloud still answers with a record, only an empty one.
    // Taking it for an instance would show a blank service row in place of the "Not bought" one.
    EXPECT_TRUE(service->modelArr().empty()) << "the cloud's empty record is no instance";
    EXPECT_EQ(service->btn()->titleForState(UIControlStateNormal).value_or(""), "Subscribe now");
    auto row = std::dynamic_pointer_cast<JVAIServiceStateTableViewCell>(
        service->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->stateLabel()->text(), "Not bought");
    EXPECT_TRUE(row->arrowImageView()->isHidden());
    Value asked = cloud->receivedCalls("jarvo.customer.serve.type.instance.served.get").back().params;
    EXPECT_EQ(asked["instanceId"], Value(kCamera));
    EXPECT_EQ(asked["clientId"], Value("camsim.face"));
    ASSERT_TRUE(tap(*service->btn()));
    // The first entry came from the buy dialog, so two entries mean that this button opened the
    // store once more.
    EXPECT_EQ(webPages.size(), 2u);
}

TEST_F(FaceHomePage, ABoughtServiceShowsItsInstanceAndEndsSoonInsideThreeDays)
{
    double now = clock->wallNow();
    // Stores a purchase that began a day ago and ends the given number of seconds from now. Times
    // are kept as text in milliseconds, hence the * 1000. A second call replaces the first,
    // because both use the camera's id as the key.
    auto bought = [&](double endsIn) {
        ASSERT_TRUE(cloud->store().putDocument(CloudFaceService::kServedKind, kCamera,
            Value::dict({ { "commodityName", "Face recognition, 1 year" }, { "commodityCode", "ai_vision_y" },
                { "gmtServedBegin", std::to_string(std::int64_t(now - 86400) * 1000) },
                { "gmtServedEnd", std::to_string(std::int64_t(now + endsIn) * 1000) } })));
    };
    // 259200 seconds are exactly three days, the last moment that still counts as ending soon.
    bought(259200);
    auto page = open(kFaceBit | kPaidBit);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->serviceState(), 1);
    // The row on the face page says "Active" where the service page says "Ends soon" for the same
    // purchase: the state number is 1 in both, and the three-day warning belongs to the service
    // page.
    EXPECT_EQ(page->stateLabel()->text(), "Active");
    ASSERT_TRUE(tap(*page->serviceRow()));
    settle();
    auto service = std::dynamic_pointer_cast<JVAIValueAddedServiceViewController>(nav->topViewController());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->serviceState(), 1);
    ASSERT_EQ(service->modelArr().size(), 1u);
    EXPECT_EQ(service->btn()->titleForState(UIControlStateNormal).value_or(""), "Renew");
    EXPECT_TRUE(UITestDriver::findViewWithText("Face recognition, 1 year"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Ends soon")) << "three days left is ending soon";

    // One second over three days moves the label back to "Active". Little time may pass between
    // storing and showing it, because a clock moved on by a second would bring the end inside the
    // window again.
    bought(259201);
    // Called by hand to stand for coming back to the page, which makes it ask the cloud again.
    service->viewWillAppear(false);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Active"));
}

TEST(FaceServiceState, FollowsStatusAndTheThreeDayWindow)
{
    // A fixed time, passed in as an argument, keeps the table free of the clock and makes the
    // one-second boundary exact.
    const double now = 1'700'000'000;
    // The status decides first, and the end time matters for "running" alone: 259201 seconds ahead
    // is active, 259200 is expiring, and so is an end already past or missing. "expire" stays
    // expired even with an end far ahead, and other statuses count as not bought.
    struct Case {
        const char* status;
        std::string endMs;
        // The localization key, not the text shown. It is compared letter by letter, so its
        // spelling here has to match the key in the code.
        const char* key;
    } cases[] = {
        { "running", std::to_string(std::int64_t(now + 259201) * 1000), "ipc_ai_fr_service_activated" },
        { "running", std::to_string(std::int64_t(now + 259200) * 1000), "ipc_ai_fr_service_expiring" },
        { "running", std::to_string(std::int64_t(now - 10) * 1000), "ipc_ai_fr_service_expiring" },
        { "running", "", "ipc_ai_fr_service_expiring" },
        { "expire", std::to_string(std::int64_t(now + 999999) * 1000), "ipc_ai_fr_service_expried" },
        { "", "", "ipc_ai_fr_service_inactive" },
        { "stopped", "1", "ipc_ai_fr_service_inactive" },
        // Only the exact spellings count.
        { "Running", std::to_string(std::int64_t(now + 999999) * 1000), "ipc_ai_fr_service_inactive" },
        { "expired", "", "ipc_ai_fr_service_inactive" },
    };
    for (const auto& c : cases) {
        JVAIServiceDetailModel model;
        model.servedStatus = c.status;
        model.gmtServedEnd = c.endMs;
        EXPECT_EQ(jvAIServiceStateKey(&model, now), c.key) << c.status << " " << c.endMs;
    }
    // No model at all is treated like a service that was never bought.
    EXPECT_EQ(jvAIServiceStateKey(nullptr, now), "ipc_ai_fr_service_inactive");
    JVAIServiceDetailModel milliseconds;
    milliseconds.gmtServedEnd = "1700000000999";
    // 1700000000999 milliseconds are 1700000000.999 seconds. The result is cut down and not
    // rounded up to the next second.
    EXPECT_EQ(jvAIServiceEndSeconds(milliseconds), 1'700'000'000) << "the fraction of a second is dropped";
}

TEST(FacePurchaseLink, ADevicesIdCannotAddParametersOfItsOwn)
{
    EXPECT_EQ(JVAIFacePurchaseLink::urlFor("https://store.example.com:443", "cam-1", 12),
        "https://store.example.com:443?deviceId=cam-1&serveType=ai_vision&homeId=12");
    // In the id, & becomes %26, = becomes %3D and # becomes %23. Unescaped, the id would place a
    // homeId of 99 before the real one, and the # would turn the rest of the link into a fragment.
    EXPECT_EQ(JVAIFacePurchaseLink::urlFor("https://store.example.com:443", "x&homeId=99#", 12),
        "https://store.example.com:443?deviceId=x%26homeId%3D99%23&serveType=ai_vision&homeId=12");
}

TEST_F(FaceHomePage, TheRecordRowOpensTheHomesSightings)
{
    struct Case {
        const char* name;
        std::uint64_t attribute;
        // The two tops differ by 50, the height of the service row that stands above the record
        // row on a camera that sells the service.
        double rowTop; // under the navigation bar
    } cases[] = {
        { "a camera without the paid service", kFaceBit, 98 },
        { "a camera that sells it", kFaceBit | kPaidBit, 148 },
    };
    // Gives visitors 0, 1 and 0 at one-minute steps: three sightings of two people, so a list that
    // counted people instead of sightings would show 2.
    for (std::size_t i = 0; i < 3; ++i)
        visit(i % 2, std::uint64_t(i), kVisit + std::int64_t(i) * 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open(c.attribute);
        ASSERT_TRUE(page);
        page->view()->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(page->recordRow()->frame().origin.y, JV_NaviBarHeight() + c.rowTop);
        EXPECT_GE(page->faceCollectionView()->frame().origin.y, page->recordRow()->frame().origin.y + 50) << "the grid starts below it";
        ASSERT_TRUE(tapText("Recognition records"));
        settle();
        auto list = std::dynamic_pointer_cast<JVAIIdentificationRecordViewController>(nav->viewControllers().back());
        ASSERT_TRUE(list) << "the row opens the record list";
        EXPECT_EQ(list->arr().recordCount(), 3u) << "every sighting of the home";
        // Both cases share one navigation stack. Going back to the root removes the record list
        // and the page, so the next lookup by text cannot find a row of the previous case.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FaceHomePage, AnExpiredServiceShowsItsInstanceAndOffersRenewalOnceTheStoreIsKnown)
{
    // The service page is pushed directly and not through open(), so the camera has to be cached
    // here.
    cacheCamera(kFaceBit | kPaidBit);
    double now = clock->wallNow();
    ASSERT_TRUE(cloud->store().putDocument(CloudFaceService::kServedKind, kCamera,
        Value::dict({ { "commodityName", "Face recognition, 1 month" }, { "commodityCode", "ai_vision_m" },
            { "gmtServedBegin", std::to_string(std::int64_t(now - 40 * 86400) * 1000) },
            { "gmtServedEnd", std::to_string(std::int64_t(now - 86400) * 1000) } })));
    auto service = std::make_shared<JVAIValueAddedServiceViewController>();
    service->setDevId(kCamera);
    nav->pushViewController(service, false);
    // Before the store's address is known the button does nothing.
    ASSERT_TRUE(service->btn());
    // Runs before settle(), while the answer that carries the store's address is still
    // outstanding. The same page opens the store further down, once the answer is in.
    service->jumpToBuyVC();
    EXPECT_TRUE(webPages.empty());
    settle();
    // State 2 is an expired service, next to 1 for a running one and -1 for none. An expired one
    // keeps its instance row and offers "Renew", not "Subscribe now".
    EXPECT_EQ(service->serviceState(), 2);
    ASSERT_EQ(service->modelArr().size(), 1u);
    EXPECT_EQ(service->btn()->titleForState(UIControlStateNormal).value_or(""), "Renew");
    auto first = NSIndexPath::indexPathForRow_inSection(0, 0);
    EXPECT_EQ(service->tableView_heightForRowAtIndexPath(*service->tableView(), first), 150);
    auto row = std::dynamic_pointer_cast<JVAIServiceDetailTableViewCell>(service->tableView()->cellForRowAtIndexPath(first));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->serviceNameValueLabel()->text(), "Face recognition, 1 month");
    EXPECT_EQ(row->serviceStateValueLabel()->text(), "Expired");
    EXPECT_EQ(row->serviceExpireValueLabel()->text(), jvFaceTime(std::int64_t(now - 86400), "yyyy/MM/dd"));
    ASSERT_TRUE(tap(*service->btn()));
    EXPECT_EQ(webPages,
        std::vector<std::string> { std::string(kStore) + ":443?deviceId=" + kCamera + "&serveType=ai_vision&homeId=" + std::to_string(homeId) });

    // A later failed query keeps the instance shown.
    cloud->injectFault(CloudFault::serverError("jarvo.customer.serve.type.instance.served.get", "SERVER_ERROR", "Resting"));
    service->viewWillAppear(false);
    settle();
    // The failed query sets the state back to -1 but leaves the list alone, so the state and the
    // rows can disagree. Code that needs to know whether an instance is shown should look at
    // modelArr().
    EXPECT_EQ(service->serviceState(), -1);
    EXPECT_EQ(service->modelArr().size(), 1u);
}

TEST_F(FaceHomePage, AFailedAnswerKeepsTheCardAndClosingMidwayStillReloadsThePeople)
{
    visit(0, 0, kVisit);
    visit(1, 0, kVisit + 60);
    visit(2, 0, kVisit + 120);
    auto page = open();
    ASSERT_TRUE(page && page->tipView());
    ASSERT_TRUE(tap(*page->tipView()));
    settle();
    auto cards = std::dynamic_pointer_cast<JVAIFaceConfrimViewController>(page->presentedViewController());
    ASSERT_TRUE(cards);
    advance(0.5);
    ASSERT_EQ(cards->markView()->totalCount(), 3);
    ASSERT_TRUE(tap(*cards->markView()->acceptButton()));
    settle();
    advance(0.5);
    ASSERT_EQ(cards->markView()->currentIndex(), 2);
    // One accepted out of three is the starting point for the failure below. The fault is added
    // after it, so that the first answer still reaches the cloud.
    ASSERT_EQ(cards->markView()->confirmedCount(), 1);

    cloud->injectFault(CloudFault::serverError("jarvo.m.ai.face.confirm", "SERVER_ERROR", "The faces are resting"));
    ASSERT_TRUE(tap(*cards->markView()->acceptButton()));
    settle();
    advance(0.5);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "The faces are resting");
    // A failed answer moves neither the index nor the confirmed count, and the cloud still has two
    // unconfirmed faces, so the screen and the cloud agree and the same card can be answered
    // again.
    EXPECT_EQ(cards->markView()->currentIndex(), 2) << "the card stays to be answered again";
    EXPECT_EQ(cards->markView()->confirmedCount(), 1);
    EXPECT_EQ(page->presenter()->confirmedCount(), 1);
    EXPECT_EQ(cloud->faces().unconfirmed(homeId).count(), 2u);

    // The error's alert goes, as the user's tap on it does.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    // The alert has to be gone before the close button is tapped, since it lies over the cards.
    advance(0.5);
    // Taken just before closing, so that the loads made by opening the page are left out and
    // exactly one more is expected.
    std::size_t reloads = cloud->receivedCount("jarvo.m.ai.face.aquaintance.get");
    ASSERT_TRUE(tap(*cards->closeButton()));
    settle();
    advance(0.6);
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.aquaintance.get"), reloads + 1) << "the people are loaded again";
    // Closing midway keeps what was already answered: the one accepted person is in the grid, and
    // the two open faces are not.
    EXPECT_EQ(cells(*page).size(), 1u);
}
