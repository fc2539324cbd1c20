// The scene tab's screens in a headless window against the local cloud,
// compared with their reference pictures: both pages filled and empty, the
// run card, the menu, the ordering page and the execution log (the
// device-related page has its own file).

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/foundation/NSBundle.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "features/scene/list/JVSmartSceneDataSource.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "tools/cloud/CloudPictures.h"
#include "uikit/controls/JVButton.h"
#include "features/scene/log/JVLogDetailTableViewCell.h"
#include "features/scene/log/JVSceneLogDetailView.h"
#include "features/scene/log/JVSceneLogErrorDetailCell.h"
#include "features/scene/log/JVSceneLogErrorDetailViewController.h"
#include "features/scene/tab/JVSceneDeviceRelatedViewController.h"
#include "features/scene/tab/JVSceneSiriShortcutCell.h"
#include "features/scene/tab/JVSceneSiriShortcutManageViewController.h"
#include "features/scene/tab/JVSiriShortcutProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "features/scene/log/JVSceneLogListCell.h"
#include "features/scene/log/JVSceneLogListViewController.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"
#include "features/scene/tab/JVRecomSceneDetailViewController.h"
#include "features/scene/tab/JVSceneRecomDetailTableViewCell.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "tools/cloud/CloudFault.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "platform/foundation/CLLocationManager.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "features/scene/tab/JVSceneSortViewController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/empty/JVEmptyView.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "tests/support/AppResources.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/features/scene/SceneTabFixture.h"

namespace {

// The analytics service, as the list of events recorded.
class SceneTabEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(SceneTabEvents, NSObject)
public:
    // Static because registService takes a class name and not an object: the test holds no
    // instance to ask, so what was recorded has to be reachable through the class. The list
    // therefore outlives a test, and RecordEvents clears it on both sides of its use.
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
// RecordEvents hands the module service no more than this class's name, so the class has to be
// known by name before the first test registers it.
JV_REGISTER_CLASS(SceneTabEvents);

// The steps shared by the tests below: showTab brings the tab up with its first load done,
// openSort and shownSort reach the ordering page, rowNames and dragRow read and change its rows,
// and closePresented leaves it. The helpers that return a value answer null or false when a step
// fails, so callers wrap them in ASSERT_TRUE and stop there instead of reading through a null
// page.
class SceneTabScreens : public SceneTabFixture {
protected:
    // Records the events until the test ends.
    struct RecordEvents {
        // The list is emptied before the service is registered, so the first id in it comes from
        // this test. Where a test declares the recorder after showTab, the events of opening the
        // tab stay out of the count as well.
        RecordEvents()
        {
            SceneTabEvents::ids.clear();
            JVModule::registService(SceneTabEvents::kClassName, "JarvoSmartAPMEventProtocol");
        }
        // The service goes first and the list after it: in the other order an event sent between
        // the two steps would stay in the static list. As a destructor this also runs when a
        // failed ASSERT leaves the test early.
        ~RecordEvents()
        {
            JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
            SceneTabEvents::ids.clear();
        }
    };

    // The ordering page on screen, once its rules have loaded.
    std::shared_ptr<JVSceneSortViewController> shownSort(const std::shared_ptr<JVSmartSceneIndexViewController>& tab)
    {
        // For a page that a tap has already asked for: the settle lets the presentation finish
        // before the stack is looked at. openSort is the variant that opens the route itself.
        settle();
        auto sortNav = std::dynamic_pointer_cast<UINavigationController>(presented(tab));
        auto sort = sortNav ? std::dynamic_pointer_cast<JVSceneSortViewController>(sortNav->topViewController()) : nullptr;
        // Two states count as loaded: there are ids in order(), or the table is hidden. Waiting
        // for ids alone would run out on a page that has nothing to list. A wrong page and a wait
        // that runs out both give null.
        if (!sort || !until([&] { return !sort->order().empty() || sort->tableView()->isHidden(); }))
            return nullptr;
        settle();
        return sort;
    }

    void closePresented(const std::shared_ptr<JVSmartSceneIndexViewController>& tab)
    {
        // With nothing presented this is just a settle, so a test can call it after a page that
        // may have been pushed instead. The dismissal has no animation, and the settle after it
        // lets the screen underneath come back before the next tap.
        if (auto shown = presented(tab))
            shown->dismissViewControllerAnimated(false);
        settle();
    }

    std::shared_ptr<UIViewController> presented(const std::shared_ptr<JVSmartSceneIndexViewController>& tab)
    {
        // The presenter may be the tab or the navigation controller that holds it. Asking the tab
        // first and then the controller frees the tests from knowing which one a route used; null
        // means that neither presents anything.
        return tab->presentedViewController() ? tab->presentedViewController() : nav->presentedViewController();
    }

    // The ordering page a route presents, its rules loaded.
    std::shared_ptr<JVSceneSortViewController> openSort(const std::shared_ptr<JVSmartSceneIndexViewController>& tab, const char* route)
    {
        // A refused route and a page that did not arrive both come back as null. A test that has
        // to tell them apart opens the route itself, as the failed load in
        // OrderingWithoutDoneOffersCancelThatClosesIt does.
        if (!JVModule::routeService()->openRoute(route, Value()))
            return nullptr;
        settle();
        auto sortNav = std::dynamic_pointer_cast<UINavigationController>(presented(tab));
        auto sort = sortNav ? std::dynamic_pointer_cast<JVSceneSortViewController>(sortNav->topViewController()) : nullptr;
        if (!sort || !until([&] { return !sort->order().empty() || sort->tableView()->isHidden(); }))
            return nullptr;
        settle();
        return sort;
    }

    // The page keeps ids, so the names are looked up in the store, in the page's order and not in
    // the store's: with the ids of C, A and B in order() the result is C, A, B even while the
    // store still lists A first. An id without a rule in the store is left out, which makes the
    // result shorter and fails the comparison.
    static std::vector<std::string> rowNames(JVSceneSortViewController& sort)
    {
        std::vector<std::string> names;
        for (const auto& id : sort.order())
            for (const auto& rule : store()->all())
                if (rule->sceneId == id)
                    names.push_back(rule->name);
        return names;
    }

    // A finger on the handle of the row showing `from`, moved a little at a
    // time onto the row showing `to`, and lifted.
    bool dragRow(const std::string& from, const std::string& to)
    {
        // Text search gives the label inside the row, so the loop below climbs its parents until
        // it meets a table cell. It ends with null at the top of the tree, which covers text that
        // is on screen but not in a row. The raw pointer is used only while the view tree holds
        // the cell.
        auto label = UITestDriver::findViewWithText(from);
        auto target = UITestDriver::findViewWithText(to);
        UIView* cell = label ? label->superviewPointer() : nullptr;
        while (cell && !dynamic_cast<UITableViewCell*>(cell))
            cell = cell->superviewPointer();
        if (!cell || !target)
            return false;
        std::shared_ptr<UIView> handle;
        // The handle is looked for among the cell's direct subviews, and a hidden one is skipped.
        // A row that cannot be reordered at the moment therefore makes the drag answer false
        // before a finger is put down.
        for (const auto& sub : cell->subviews())
            if (sub->accessibilityIdentifier() == "reorder_control" && !sub->isHidden())
                handle = sub;
        if (!handle)
            return false;
        // The two views have different parents, so their centres can be compared only in one
        // common space. The window's is used, the space in which the touches are then given.
        auto centre = [&](const UIView& v) { return v.convertPoint_toView(v.bounds().center(), window.get()); };
        // The goal keeps the handle's x, which makes the drag purely vertical, and it is measured
        // once before the first move, because the rows may make way while the finger travels.
        CGPoint start = centre(*handle), end { start.x, centre(*target).y };
        auto touch = UITestDriver::touchDown(start);
        if (!touch)
            return false;
        // Ten steps of 0.03 s make a drag of 0.3 s. From y 300 to y 100 the finger passes 280, 260
        // and so on, and the tenth step lands exactly on 100, since 10 / 10.0 is 1. The run loop
        // turns after each step, so the table can answer a move before the next one comes.
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.03);
            UITestDriver::touchMove(*touch, { start.x, start.y + (end.y - start.y) * i / 10.0 });
            NSRunLoop::runUntilIdle();
        }
        UITestDriver::touchUp(*touch);
        // The order is read right after this helper returns, so the drop has to be finished here.
        settle();
        return true;
    }

    // Puts a new tab page alone on the navigation stack and returns it after its first load. Rules
    // that a test wants in that load have to be made before the call.
    std::shared_ptr<JVSmartSceneIndexViewController> showTab()
    {
        auto page = std::make_shared<JVSmartSceneIndexViewController>();
        nav->setViewControllers({ page }, false);
        settle();
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void. Tests that make no rule of their own come through here too, so the wait is
        // met by what the cloud offers by itself: such a home has two templates in
        // ARecommendationIsAddedFromItsPageAndAnotherSetAside.
        EXPECT_TRUE(until([&] { return !store()->all().empty(); }));
        // The first pull has to be over before the test goes on. Many tests note how many list
        // queries the cloud has received and then expect an exact difference, and a pull still
        // under way would add to it.
        EXPECT_TRUE(firstPullClosed(page));
        return page;
    }
};

} // namespace

// Asks the module for its tab items directly, without building a tab bar, once in the fixture's
// language and once in Chinese, and checks the titles and both pictures afterwards.
TEST_F(SceneTabScreens, TheTabShowsItsTitleAndBothPictures)
{
    // The brand's bundle turns the tab on; its pictures come from there too.
    auto previous = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    // The shared config is reset after the bundle is swapped, here and again on the way back, so
    // that a config built under one bundle does not go on answering under the other.
    JVCustomConfig::resetSharedInstance();
    auto items = tabModule->registModuleTabItems();
    std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> chineseItems;
    {
        // The scope ends right after the items are made, so the language is back before anything
        // is compared. The Chinese title has to be fixed when the items are built, as it is read
        // only later, when English is in force again.
        testsupport::ScopedLanguage chinese("zh-Hans-CN");
        chineseItems = tabModule->registModuleTabItems();
    }
    // Restored before the first ASSERT: the main bundle is shared by the whole process, and a
    // failed assertion would return from the test and leave the brand's bundle to the tests that
    // follow.
    NSBundle::setMainBundle(previous);
    JVCustomConfig::resetSharedInstance();
    // The module answers with an optional, so its presence is tested before its size; front()
    // below relies on both.
    ASSERT_TRUE(items && items->size() == 1);
    const auto& item = items->front();
    EXPECT_EQ(item->itemTitle(), "Smart");
    ASSERT_TRUE(chineseItems && chineseItems->size() == 1);
    EXPECT_EQ(chineseItems->front()->itemTitle(), "智能");
    EXPECT_TRUE(item->normalImage()) << "a tab with only a title stands apart from its neighbours";
    EXPECT_TRUE(item->selectedImage());
}

// The tab module's routes are its own whatever it finds: an unknown host
// answers YES too, so no other module is asked.
TEST_F(SceneTabScreens, TheTabModulesRoutesAreAlwaysTaken)
{
    struct Case {
        const char* host;
        Value params;
        bool pushesRelated;
    } cases[] = {
        { "elsewhere", Value::dict(), false },
        { JV_URL_SMARTSCENE_SMARTSCENE, Value::dict(), false },
        { JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES, Value::dict({ { "devId", kLamp } }), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // Each case starts from the root page alone. A related-scenes page left by one case would
        // otherwise count as pushed by the next.
        nav->setViewControllers({ root }, false);
        settle();
        // Compared with a filled optional, so that an empty answer, which is not the same as no,
        // fails as clearly as false does.
        EXPECT_EQ(tabModule->handleRouteWithScheme(std::nullopt, c.host, "", c.params), std::optional<bool>(true));
        settle();
        // The cast gives null for any other page, so this line checks both ways: that the third
        // case pushes the page and that the first two leave it out.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<JVSceneDeviceRelatedViewController>(nav->topViewController())), c.pushesRelated);
    }
}

// Opening the tab pulls its first page down a moment later, and that pull
// makes the first load; it closes once the lists came.
TEST_F(SceneTabScreens, OpeningTheTabPullsTheFirstPageDownForItsFirstLoad)
{
    scene("Before");
    // Counted after the scene is made, so whatever its making asked of the cloud is outside the
    // difference checked at the end.
    std::size_t queries = cloud->receivedCount("jarvo.m.linkage.rule.query");
    auto page = std::make_shared<JVSmartSceneIndexViewController>();
    nav->setViewControllers({ page }, false);
    // Runs what is ready without moving the clock. The page is up, but a delayed pull cannot have
    // begun yet, which is the moment the next checks are about.
    NSRunLoop::runUntilIdle();
    auto header = page->sceneVC()->refreshHeader();
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isRefreshing()) << "not at once";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.query"), queries) << "the pull makes the first load";
    // The test's clock stands still unless it is moved, so this step alone brings the delayed pull
    // about: the header is idle before it and spinning after it.
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Before") != nullptr; }));
    ASSERT_TRUE(firstPullClosed(page));
    // Exactly one more query: were the page to load by itself as well as through the pull, this
    // would be two.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.query"), queries + 1);
}

// Makes no rules, so each page has nothing of the home's own to show. The settle before each
// picture matters: a page change still moving would be caught halfway.
TEST_F(SceneTabScreens, EmptyPagesShowTheirTips)
{
    auto page = showTab();
    EXPECT_TRUE(UITestDriver::findViewWithText("No tap-to-run scenes yet"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scenes_empty"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_tab_autos"));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("No automations yet"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "automations_empty"));
}

// The rule is put into the cloud's store by hand after the tab has loaded, so nothing but the pull
// can bring it to the screen. The check before it shows that the text was absent, without which
// finding it later would prove nothing.
TEST_F(SceneTabScreens, APullDownLoadsTheListsAgainAndCloses)
{
    scene("Before");
    auto page = showTab();
    EXPECT_FALSE(UITestDriver::findViewWithText("Made elsewhere"));
    // Saved in the cloud by another way, with no notice to this tab.
    Value rule = Value::dict({ { "name", "Made elsewhere" }, { "homeId", homeId }, { "enabled", true }, { "order", 9 },
        { "conditions", Value::array() }, { "preConditions", Value::array() },
        { "actions", Value::array({ switchAction(kLamp, true) }) }, { "id", "rule-elsewhere" } });
    // The id is given twice, as the document's key and as a field of the rule, and the two have to
    // agree: the app knows a rule by the field, the cloud's store by the key.
    ASSERT_TRUE(cloud->store().putDocument("scene-rule", "rule-elsewhere", rule));
    std::size_t queries = cloud->receivedCount("jarvo.m.linkage.rule.query");
    ASSERT_TRUE(page->refreshHeader());
    page->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Made elsewhere") != nullptr; }));
    // A second for the header to close after the lists came; the text may be on screen while the
    // spinner is still up.
    settle(1);
    EXPECT_GT(cloud->receivedCount("jarvo.m.linkage.rule.query"), queries);
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
}

// A frozen cloud takes the tab's three list calls in and never answers:
// the pull's spinner stops within the pull's wait all the same, and the
// answers that come after it still reach the list.
TEST_F(SceneTabScreens, APullAFrozenCloudNeverAnswersStopsSpinningWithinTheWait)
{
    scene("Before");
    auto page = showTab();
    ASSERT_TRUE(page->refreshHeader());
    Value rule = Value::dict({ { "name", "Made while frozen" }, { "homeId", homeId }, { "enabled", true }, { "order", 9 },
        { "conditions", Value::array() }, { "preConditions", Value::array() },
        { "actions", Value::array({ switchAction(kLamp, true) }) }, { "id", "rule-frozen" } });
    ASSERT_TRUE(cloud->store().putDocument("scene-rule", "rule-frozen", rule));
    auto fault = CloudFault::make("jarvo.m.linkage.rule.query", CloudFault::Kind::Hold);
    // The fault holds for up to a hundred matching calls, so a query that is sent again is held
    // like the first and cannot end the pull with an answer.
    fault.times = 100;
    cloud->injectFault(fault);
    page->refreshHeader()->beginRefreshing();
    double waited = 0;
    // The clock moves with the answers outstanding, as a phone's does.
    for (; waited < 90 && page->refreshHeader()->isRefreshing(); waited += 1) {
        // One second of the test's clock for each turn. The loop ends as soon as the header stops,
        // and at 90 at the latest, so a header that never stops fails the check below instead of
        // hanging the test.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
    }
    // The header is looked at once a second, so its end can be noticed up to a second late; that
    // is what the added 1 allows for.
    EXPECT_LE(waited, JVSmartRefreshHeader::kRefreshingTimeLimit + 1) << "the header spun " << waited << " s";
    EXPECT_FALSE(UITestDriver::findViewWithText("Made while frozen"));

    // The fault goes before the held answers are let out, so that a query sent in response to them
    // is answered instead of being held in its turn.
    cloud->clearFaults();
    cloud->releaseHeld();
    EXPECT_TRUE(until([&] { return UITestDriver::findViewWithText("Made while frozen") != nullptr; }))
        << "the answer that came late reaches the list";
    // The test does not end with calls outstanding: an answer arriving later would land in the
    // next test. The alerts the long wait may have raised are removed for the same reason.
    NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 30.0);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// One pass through the tab's main states, each compared with its picture. The steps build on one
// another: the run card has to be put away before the page tabs and the menu are tapped, and the
// automations page is the one behind the menu in the last picture.
TEST_F(SceneTabScreens, FilledPagesTheRunCardAndTheMenu)
{
    scene("Lights on");
    scene("Movie night");
    scene("Leave home");
    automation("Follow the plug");
    auto page = showTab();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scenes_filled"));

    // A tap past the page's end does nothing.
    page->sceneVC()->tapCard(0, 7);
    settle();
    // The page has three own scenes, so card 7 does not exist. No run card means that no scene was
    // run by mistake.
    EXPECT_FALSE(JVSceneActionView::current());

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_card_0"));
    // The clock stands still while the cloud runs the scene: the card's
    // spinners then turn by the settle alone, so the picture is always the same.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return JVSceneActionView::current() && cloud->scenes().activeRuns() == 0; }, 30));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "run_card_running"));
    // The lamp reports its new state as a real device would, and ten seconds pass. Only then does
    // the card leave the state of the first picture for that of the second.
    JVDeviceUtils::deviceDpsUpdate(kLamp, kLamp, Value::dict({ { "1", true } }));
    clock->advance(10);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "run_card_settled"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("smart_known"));
    settle();

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_tab_autos"));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "automations_filled"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "menu"));
}

// Follows one ordering from the drags to the store: A, B, C becomes C, A, B with the first drag
// and C, B, A with the second, and that order has to be the one sent, once, and the one found in
// the store after the page has closed.
TEST_F(SceneTabScreens, OrderingByADragSavesOnceAndClosesWithTheNewOrder)
{
    RecordEvents events;
    scene("A");
    scene("B");
    scene("C");
    automation("Follow the plug");
    auto tab = showTab();
    auto sort = openSort(tab, JV_URL_SMARTSCENE_JVSH_SCENE_EDIT);
    ASSERT_TRUE(sort);
    EXPECT_EQ(rowNames(*sort), (std::vector<std::string> { "A", "B", "C" })) << "tap-to-run scenes only";
    EXPECT_TRUE(sort->showsDone());
    // C's handle carried onto A, then A's below B.
    ASSERT_TRUE(dragRow("C", "A"));
    EXPECT_EQ(rowNames(*sort), (std::vector<std::string> { "C", "A", "B" }));
    ASSERT_TRUE(dragRow("A", "B"));
    EXPECT_EQ(rowNames(*sort), (std::vector<std::string> { "C", "B", "A" }));
    // Counts one id instead of the length of the list, because the recorder was set before the tab
    // opened and other events may stand beside the moves.
    auto moves = [] {
        return std::count(SceneTabEvents::ids.begin(), SceneTabEvents::ids.end(), JVSceneSortViewController::kEventRowMoved);
    };
    EXPECT_EQ(moves(), 2) << "each drag counted";
    // Past the end: nothing.
    sort->move(5, 0);
    // The picture is taken after the call with row 5 of a three-row table, so it also shows that
    // the call left C, B, A as it was.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "ordering"));
    std::size_t before = cloud->receivedCount("jarvo.m.linkage.rule.sort");
    // Held, so the second save surely comes while the first is under way.
    cloud->injectFault(CloudFault::make("jarvo.m.linkage.rule.sort", CloudFault::Kind::Hold));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenesort_save"));
    // The second save is made only after the cloud holds the first request. Called earlier, it
    // might come before the first had been sent, and the test would not show what it is for.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    // A second save while the first is under way sends nothing.
    sort->save();
    cloud->releaseHeld();
    // The page closes by itself when the answer arrives; its going is the sign that the save
    // succeeded. The count that follows is then final: one request for two calls of save.
    ASSERT_TRUE(until([&] { return !presented(tab); }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.sort"), before + 1);
    // Read from the store without another load, so the new order has to have been applied to the
    // rules the tab shows and not just sent to the cloud.
    auto own = JVSceneLists::sections(store()->pages().scenes, true).own;
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0]->name, "C");
    EXPECT_EQ(own[2]->name, "A");
}

// A refused save or delete says so and changes nothing shown: the screen
// stays with the user's order, whose "done" goes again; the row the cloud
// did not delete stays.
TEST_F(SceneTabScreens, ARefusedOrderingOrDeleteKeepsWhatTheUserSees)
{
    scene("A");
    scene("B");
    auto tab = showTab();
    auto sort = openSort(tab, JV_URL_SMARTSCENE_JVSH_SCENE_EDIT);
    ASSERT_TRUE(sort);
    ASSERT_TRUE(dragRow("B", "A"));
    ASSERT_EQ(rowNames(*sort), (std::vector<std::string> { "B", "A" }));
    // A copy of the ids, as auto drops a reference. Held by reference it would change together
    // with the page, and the comparison after the failed save could not fail.
    const auto ordered = sort->order();

    auto fault = CloudFault::make("jarvo.m.linkage.rule.sort", CloudFault::Kind::DropConnection);
    fault.times = 100;
    cloud->injectFault(fault);
    // An earlier test's alert may still be the last one.
    auto earlier = JXProgressUtils::lastErrorAlert();
    // Compares the alert objects, not their texts, since two failures may read the same. The
    // caller holds the older alert by a shared pointer, so a new one cannot turn up at its address
    // and be taken for it.
    auto newAlert = [](const std::shared_ptr<JVAlertView>& than) {
        return JXProgressUtils::lastErrorAlert() && JXProgressUtils::lastErrorAlert() != than;
    };
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenesort_save"));
    ASSERT_TRUE(until([&] { return newAlert(earlier); })) << "the failure is told";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    EXPECT_TRUE(presented(tab)) << "the screen stays";
    EXPECT_EQ(sort->order(), ordered) << "with the user's order";
    EXPECT_TRUE(sort->showsDone());
    auto own = JVSceneLists::sections(store()->pages().scenes, true).own;
    ASSERT_EQ(own.size(), 2u);
    // The screen shows B, A while the store still has A first: the user's order lives on the page
    // alone until the cloud has taken it.
    EXPECT_EQ(own[0]->name, "A") << "nothing reordered";

    // A delete the cloud refuses keeps its row.
    auto removes = CloudFault::make("jarvo.m.linkage.rule.remove", CloudFault::Kind::DropConnection);
    removes.times = 100;
    cloud->injectFault(removes);
    // The alert of the failed save is now the last one known, so it becomes the mark for the
    // delete. With the first mark the wait below would be met at once by the save's own alert.
    auto saveError = JXProgressUtils::lastErrorAlert();
    // Row 1 is A, as the page shows B, A by now. Indexes given to the page follow its own order
    // and not the store's.
    sort->deleteScene(1);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK")) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return newAlert(saveError); }));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    EXPECT_EQ(rowNames(*sort), (std::vector<std::string> { "B", "A" }));
    // The order and the table are checked apart: a row taken out of the table before the cloud's
    // answer would leave two ids and one row.
    EXPECT_EQ(sort->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(cloud->store().documents("scene-rule").size(), 2u);
    // Clears the faults of both calls. They were set for a hundred calls each, so without this the
    // save below would be refused again.
    cloud->clearFaults();

    // "done" again, once the cloud takes it.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenesort_save"));
    ASSERT_TRUE(until([&] { return !presented(tab); }));
    own = JVSceneLists::sections(store()->pages().scenes, true).own;
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->name, "B");
}

// The ordering screen is never a trap: without "done" (a failed load,
// nothing left after a delete) "cancel" closes it; with "done" it is gone.
TEST_F(SceneTabScreens, OrderingWithoutDoneOffersCancelThatClosesIt)
{
    auto only = scene("Only");
    ASSERT_TRUE(only);
    auto tab = showTab();
    auto sort = openSort(tab, JV_URL_SMARTSCENE_JVSH_SCENE_EDIT);
    ASSERT_TRUE(sort);
    EXPECT_TRUE(sort->showsDone());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("scenesort_cancel")) << "it leaves through done";
    // Deletes the one tap-to-run scene, which leaves the page with nothing to order. Done has to
    // go and cancel has to come at that moment, with the page still open.
    sort->deleteScene(0);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK")) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return sort->order().empty(); }));
    settle();
    EXPECT_FALSE(sort->showsDone());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenesort_cancel")) << UITestDriver::viewDump();
    settle();
    EXPECT_FALSE(presented(tab)) << "closed";

    // A load the cloud refuses.
    auto fault = CloudFault::make("jarvo.m.linkage.rule.query", CloudFault::Kind::DropConnection);
    fault.times = 100;
    cloud->injectFault(fault);
    // Without this the rules of the first part could be served from the cache and the page would
    // open filled, although the cloud refuses the query.
    JarvoSmartSceneCacheService::sharedInstance()->clear();
    // Opened directly, because openSort waits for rows or a hidden table, while here the error
    // alert is the sign that the load is over.
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JVSH_SCENE_EDIT, Value()));
    ASSERT_TRUE(until([&] { return JXProgressUtils::lastErrorAlert() != nullptr; }));
    settle();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The failed load must not close the page by itself; otherwise the tap on cancel would have
    // nothing to prove.
    ASSERT_TRUE(presented(tab));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenesort_cancel")) << UITestDriver::viewDump();
    settle();
    EXPECT_FALSE(presented(tab));
    cloud->clearFaults();
}

// The home has an automation besides the scene, yet the page has to end up empty: it orders one
// kind of rule, and what is left of the other kind does not count as a row.
TEST_F(SceneTabScreens, OrderingDeletesAtOnceAndShowsTheEmptyViewWhenNoneIsLeft)
{
    auto only = scene("Only");
    ASSERT_TRUE(only);
    automation("Follow the plug");
    auto tab = showTab();
    auto sort = openSort(tab, JV_URL_SMARTSCENE_JVSH_SCENE_EDIT);
    ASSERT_TRUE(sort);
    ASSERT_EQ(rowNames(*sort), (std::vector<std::string> { "Only" }));
    std::size_t removes = cloud->receivedCount("jarvo.m.linkage.rule.remove");
    sort->deleteScene(0);
    settle();
    // The confirmation's Delete sends it.
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK")) << UITestDriver::viewDump();
    // The row goes once the cloud has confirmed, so waiting for an empty order also waits for the
    // request counted two lines below.
    ASSERT_TRUE(until([&] { return sort->order().empty(); }));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.remove"), removes + 1);
    EXPECT_FALSE(sort->showsDone());
    EXPECT_TRUE(UITestDriver::findViewWithText("No tap-to-run scenes yet"));
    // Looked up by id in the cloud's own store, so the delete is proved where it matters and not
    // just by the missing row. Save was not tapped at any point.
    EXPECT_FALSE(cloud->store().document("scene-rule", only->sceneId)) << "deleted before any done";
    EXPECT_EQ(cloud->store().documents("scene-rule").size(), 1u) << "the automation stays";
}

// Goes through the log from end to end: two runs listed under one day, the next page, one run's
// pop-up, and a refresh after a third run. The steps share one log page, so the counts grow: two
// runs until the pull near the end, then three.
TEST_F(SceneTabScreens, TheLogListsRunsByDayAndItsPopUpShowsWhatEachActionDid)
{
    auto rule = scene("Evening");
    // The runs below take their scene from the store by position, and only a load puts it there.
    ASSERT_EQ(load().successes, 1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->entry(true, 0, 0), d, f); }).successes, 1);
        // Waits until the cloud has no run going before the clock moves on, so each run is
        // finished and written to the log; the minute after it keeps the two runs apart in time.
        ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
        clock->advance(60);
    }
    // A run may leave its card on screen, and the card would cover the log and take its taps.
    // There may be none, hence the test before hide.
    if (auto card = JVSceneActionView::current())
        card->hide();
    settle();
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG, Value()));
    settle();
    auto log = std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController());
    ASSERT_TRUE(log);
    ASSERT_TRUE(until([&] { return log->days().size() == 1; }));
    settle();
    ASSERT_EQ(log->days()[0].logs.size(), 2u);
    // The type tells a row its place within the day: with two runs the first gets 0 and the last
    // gets 2. It has to be worked out anew when runs are added to a day.
    EXPECT_EQ(log->days()[0].logs[0].indexType, 0);
    EXPECT_EQ(log->days()[0].logs[1].indexType, 2);
    EXPECT_FALSE(log->ended()) << "a first page never ends the list";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "log"));
    // The day is a section of the table, its header on top of its runs.
    auto table = log->tableView();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    auto header = std::dynamic_pointer_cast<JVSceneLogListSectionHeader>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dayLabel()->text(), log->days()[0].day);
    // A drag past the last run asks for the next page; a short one ends the list.
    auto footer = log->loadMoreFooter();
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->isHidden());
    // The driver takes window points, so the table's visible area is converted first; the null
    // view stands for the window.
    CGRect shown = table->convertRect_toView(table->bounds(), nullptr);
    // Starts 40 above the table's lower edge and ends 40 below its upper one. For a table from y
    // 100 to y 600 that is a drag from 560 to 140, long enough to pull past the last run.
    ASSERT_TRUE(UITestDriver::drag({ shown.midX(), shown.maxY() - 40 }, { shown.midX(), shown.minY() + 40 }));
    ASSERT_TRUE(until([&] { return log->ended(); }));
    // The day still has two runs, so the short next page added nothing and did not repeat the ones
    // already shown.
    EXPECT_EQ(log->days()[0].logs.size(), 2u);
    EXPECT_EQ(footer->state(), JVRefreshState::NoMoreData);

    std::vector<JarvoSmartSceneLogDetailModel> details;
    ASSERT_EQ(wait([&](auto d, auto f) {
        // The answer is copied out before d is called, because d ends the wait. Capturing details
        // by reference is sound here as wait returns only after the answer or the failure.
        log->loader()->getSceneLogDetailEventId_returnType_success_failure(log->days()[0].logs[0].eventId,
            JVSceneLogManager::kDetailReturnType, [&details, d](const auto& got) { details = got, d(); }, f);
    }).successes,
        1);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(JVLogDetailTableViewCell::messageOf(details[0]), "") << "no words of the app's own when the cloud gave none";
    log->showDetail(log->days()[0].logs[0].eventId, "Evening");
    ASSERT_TRUE(until([&] { return log->detailView()->isShowing(); }));
    settle();
    EXPECT_EQ(log->detailView()->dataSource().size(), 2u);
    EXPECT_TRUE(UITestDriver::findViewWithText("lamp-1"));
    // A past run's pop-up, as any run view, hears a device change and keeps what it shows.
    std::shared_ptr<JVSceneExecuteViewProtocol> runView = log->detailView();
    // Called through the run view's interface, as the sender of a device change knows it. The
    // pop-up shows what happened in the past, so a live change must neither close it nor alter its
    // two rows.
    runView->updateCellStateWithDevId_dps(kLamp, Value::dict({ { "1", true } }));
    settle();
    EXPECT_TRUE(log->detailView()->isShowing());
    EXPECT_EQ(log->detailView()->dataSource().size(), 2u);
    (void)UITestDriver::tapViewWithAccessibilityIdentifier("scene_log_action_0");
    // The result of the tap is dropped on purpose: a done action need not take taps at all. What
    // counts is what follows, that the pop-up is still up and no page was presented.
    settle();
    EXPECT_TRUE(log->detailView()->isShowing()) << "a done action leads nowhere";
    EXPECT_FALSE(nav->presentedViewController());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("smart_known"));
    settle();
    EXPECT_FALSE(log->detailView()->isShowing());

    // A run made meanwhile shows after a pull down, which then closes.
    ASSERT_EQ(wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->entry(true, 0, 0), d, f); }).successes, 1);
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    if (auto card = JVSceneActionView::current())
        card->hide();
    settle();
    // The third run is in the cloud but not yet on the page, so the increase seen below can come
    // only from the pull.
    ASSERT_EQ(log->days()[0].logs.size(), 2u);
    ASSERT_TRUE(log->refreshHeader());
    log->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(until([&] { return !log->days().empty() && log->days()[0].logs.size() == 3; }));
    settle(1);
    EXPECT_FALSE(log->refreshHeader()->isRefreshing());
    EXPECT_FALSE(log->ended()) << "a refresh starts the pages again";
    // The footer had reached its end state. Left there, it would not ask for further pages after
    // the refresh, even if the log had grown by more than one.
    EXPECT_EQ(footer->state(), JVRefreshState::Idle);
}

// The first page loads under the page's HUD, which goes when it comes; a
// pull that fails ends its animation and keeps the runs shown, with no HUD.
TEST_F(SceneTabScreens, TheFirstPageLoadsUnderAHUDAndAFailedPullKeepsTheRuns)
{
    scene("Evening");
    ASSERT_EQ(load().successes, 1);
    ASSERT_EQ(wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->entry(true, 0, 0), d, f); }).successes, 1);
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    if (auto card = JVSceneActionView::current())
        card->hide();
    settle();
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG, Value()));
    // No settle stands between the route and this line, unlike in the other log tests: the page
    // has to be caught while its first load is still under way, or the HUD would already be gone.
    auto log = std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController());
    ASSERT_TRUE(log);
    auto page = log->view();
    EXPECT_TRUE(JVProgressHUD::HUDForView(page)) << "the first page is on its way";
    ASSERT_TRUE(until([&] { return log->days().size() == 1; }));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(page));

    // With home id 0 the loader has no home to ask about, which makes the next load fail without a
    // fault in the cloud. The page keeps this loader, so the change reaches the pull below.
    log->loader()->setHomeIdSource([] { return std::int64_t(0); });
    ASSERT_TRUE(log->refreshHeader());
    log->refreshHeader()->beginRefreshing();
    EXPECT_FALSE(JVProgressHUD::HUDForView(page)) << "the pull shows its own animation";
    // The pull ending is the thing waited for, as the failure brings no new rows that could be
    // looked for.
    ASSERT_TRUE(until([&] { return !log->refreshHeader()->isRefreshing(); }));
    settle();
    // Both the model and the table keep their one run: a refresh that cleared the list before the
    // answer came would show here.
    EXPECT_EQ(log->days().size(), 1u);
    EXPECT_EQ(log->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(JVProgressHUD::HUDForView(page));
}

// A next page the cloud fails ends the footer's spin and says so; the runs
// shown stay, and the same drag asks for that page again.
TEST_F(SceneTabScreens, AFailedNextPageKeepsTheRunsAndTheFooterAsksAgain)
{
    scene("Evening");
    ASSERT_EQ(load().successes, 1);
    ASSERT_EQ(wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->entry(true, 0, 0), d, f); }).successes, 1);
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    if (auto card = JVSceneActionView::current())
        card->hide();
    settle();
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG, Value()));
    settle();
    auto log = std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController());
    ASSERT_TRUE(log);
    ASSERT_TRUE(until([&] { return log->days().size() == 1; }));
    settle();
    auto footer = log->loadMoreFooter();
    ASSERT_TRUE(footer);
    auto table = log->tableView();
    auto dragToTheEnd = [&] {
        // Measured anew for each drag, as the lambda is used twice and the alert in between may
        // have moved things.
        CGRect shown = table->convertRect_toView(table->bounds(), nullptr);
        return UITestDriver::drag({ shown.midX(), shown.maxY() - 40 }, { shown.midX(), shown.minY() + 40 });
    };
    // Counted after the first page has come, so the two figures checked later, one more and two
    // more, stand for the failed request and the repeated one.
    const std::size_t asked = cloud->receivedCount("jarvo.m.linkage.log.info.query");
    cloud->injectFault(CloudFault::make("jarvo.m.linkage.log.info.query", CloudFault::Kind::DropConnection));
    // An earlier test's alert may still be the last one.
    auto earlier = JXProgressUtils::lastErrorAlert();
    ASSERT_TRUE(dragToTheEnd());
    ASSERT_TRUE(until([&] { return JXProgressUtils::lastErrorAlert() && JXProgressUtils::lastErrorAlert() != earlier; }))
        << "the failure is told";
    settle();
    // One request for one drag: the failed page is not asked for again by itself but waits for the
    // user's next drag.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.log.info.query"), asked + 1);
    EXPECT_EQ(footer->state(), JVRefreshState::Idle) << "no spin left, no end of the list";
    EXPECT_FALSE(log->ended());
    ASSERT_EQ(log->days().size(), 1u);
    EXPECT_EQ(log->tableView()->numberOfRowsInSection(0), 1);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    cloud->clearFaults();

    ASSERT_TRUE(dragToTheEnd());
    ASSERT_TRUE(until([&] { return log->ended(); })) << "the same page asked again";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.log.info.query"), asked + 2);
    EXPECT_EQ(footer->state(), JVRefreshState::NoMoreData);
    // The repeated page was asked for as if nothing had happened, and it did not double the run
    // already shown.
    EXPECT_EQ(log->tableView()->numberOfRowsInSection(0), 1);
}

// A tapped run opens its rule's editor; once the rule is gone from the
// home's caches the same tap warns and opens nothing.
TEST_F(SceneTabScreens, ATappedRunOpensItsRuleOrWarnsWhenTheRuleIsGone)
{
    auto rule = scene("Evening");
    ASSERT_EQ(load().successes, 1);
    ASSERT_EQ(wait([&](auto d, auto f) { JVSceneRunner::shared()->run(store()->entry(true, 0, 0), d, f); }).successes, 1);
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    if (auto card = JVSceneActionView::current())
        card->hide();
    settle();
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG, Value()));
    settle();
    auto log = std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController());
    ASSERT_TRUE(log);
    ASSERT_TRUE(until([&] { return log->days().size() == 1; }));
    settle();
    // Kept as a string of its own before the caches are dropped, so both taps go to the same row
    // by the same name, whatever the page does with its list in between.
    const std::string row = "scene_log_row_" + log->days()[0].logs[0].eventId;

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(row)) << UITestDriver::viewDump();
    ASSERT_TRUE(editorArrived());
    auto editor = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
    ASSERT_TRUE(editor);
    // The editor may have been presented or pushed. Both ways are undone here, so that the second
    // half starts from the log page whichever one the app uses.
    if (nav->presentedViewController())
        nav->dismissViewControllerAnimated(false);
    else
        nav->popToViewController(log, false);
    settle();
    ASSERT_EQ(nav->topViewController(), log);

    // Three places keep the rule: the store, the data source and the cache service. One left
    // filled would still find it, and the tap would open the editor instead of warning.
    store()->reset();
    JVSmartSceneDataSource::sharedInstance()->clear();
    JarvoSmartSceneCacheService::sharedInstance()->clear();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(row));
    settle(0.1);
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_scene_not_exist"))) << UITestDriver::viewDump();
    EXPECT_EQ(nav->topViewController(), log);
    EXPECT_FALSE(nav->presentedViewController());
}

// Works on a home with two templates and no rule of its own: the second template is added and
// becomes the home's rule, the first is set aside. Both start from the same list, read once at the
// top, so the indexes in the table below stay valid after the first case has changed the home.
TEST_F(SceneTabScreens, ARecommendationIsAddedFromItsPageAndAnotherSetAside)
{
    showTab();
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_EQ(recommended.size(), 2u);
    // The tab lists the templates under their title; a tap opens one.
    EXPECT_TRUE(UITestDriver::findViewWithText("Suggested"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("template_card_1_1"));
    settle();
    auto opened = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->sceneModel()->name, "All on");
    EXPECT_FALSE(JVSceneActionView::current()) << "a template is opened, never run";
    nav->popViewControllerAnimated(false);
    settle();
    struct Case {
        std::size_t index;
        const char* button;
    } cases[] = { { 1, "recom_add" }, { 0, "recom_not_interested" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The template travels as JSON, so the page builds its own model from it and what happens
        // there leaves the list in recommended as it was.
        ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL,
            Value::dict({ { "sceneModel", recommended[c.index]->toJSON() } })));
        settle();
        auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->rowTexts().size(), recommended[c.index]->actions.size());
        if (c.index == 1) {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "recommended_detail"));
        }
        std::size_t handled = cloud->receivedCount("jarvo.m.linkage.recom.rule.handle");
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.button));
        if (c.index == 1) {
            // Add opens the editor with the template; nothing is saved before its Save.
            auto editorUp = [&] {
                auto shown = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
                return shown && std::dynamic_pointer_cast<JVEditSceneViewController>(shown->topViewController()) != nullptr;
            };
            ASSERT_TRUE(until(editorUp)) << UITestDriver::viewDump();
            settle();
            // The count is unchanged with the editor open, so the tap on Add told the cloud
            // nothing; the request is made by the editor's save and is then counted once.
            EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.recom.rule.handle"), handled);
            auto editing = JVSceneEditManager::sharedInstance()->currentSceneModel();
            ASSERT_TRUE(editing);
            // The editor works on the template's own tasks: an empty new rule would open just as
            // well and would be caught here alone.
            EXPECT_EQ(editing->actions.size(), recommended[c.index]->actions.size());
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(editorSaveId()));
            // The save closes the editor and the template's page with it.
            ASSERT_TRUE(until([&] { return nav->topViewController() != page && !editorUp(); })) << UITestDriver::viewDump();
            EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.recom.rule.handle"), handled + 1);
            settle(1);
        } else {
            // Told first; the page goes once the message has gone.
            ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("We will not suggest it again") != nullptr; }));
            ASSERT_TRUE(until([&] { return nav->topViewController() != page; }));
        }
    }
    // A new load, so that the lists checked below are what the cloud has kept and not what the
    // pages left in the store.
    ASSERT_EQ(load().successes, 1);
    auto scenes = JVSceneLists::sections(store()->pages().scenes, true);
    ASSERT_EQ(scenes.own.size(), 1u);
    EXPECT_EQ(scenes.own[0]->name, "All on");
    ASSERT_EQ(scenes.recommended.size(), 1u);
    // Adding does not use a template up: All on is now the home's rule and still suggested, while
    // the one set aside is gone. Two templates minus the one set aside leaves one.
    EXPECT_EQ(scenes.recommended[0]->name, "All on");
}

// The template page is a table of its two cards: the head as high as its
// texts need, then, 20 below, the entries at 76 each and 36 besides.
TEST_F(SceneTabScreens, ATemplatesPageListsItsHeadAndItsEntriesAsTwoCards)
{
    showTab();
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_FALSE(recommended.empty());
    // A copy of the record, so the tasks and conditions added below lengthen this one's lists and
    // leave the store's template as it came.
    auto shown = std::make_shared<JarvoSmartSceneModel>(*recommended[0]);
    ASSERT_FALSE(shown->actions.empty());
    // Filled up to three tasks with repeats of the first; with the two conditions set next that
    // gives five entries, the number the heights below are worked out from.
    while (shown->actions.size() < 3)
        shown->actions.push_back(shown->actions.front());
    shown->conditions = { std::make_shared<JarvoSmartSceneConditionModel>(), std::make_shared<JarvoSmartSceneConditionModel>() };
    for (const auto& c : shown->conditions) {
        c->entityType = 1;
        c->entityName = "Plug";
        c->exprDisplay = "Switch : On";
    }
    // Five entries, two conditions and three tasks, at 76 each are 380, and the 36 besides make
    // 416.
    EXPECT_EQ(JVSceneRecomDetailTableViewCell::calculateCellHeightWithScene(*shown), 416);
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL,
        Value::dict({ { "sceneModel", shown->toJSON() } })));
    settle();
    auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    auto table = std::dynamic_pointer_cast<UITableView>(page->scrollView());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfSections(), 2);
    auto head = page->descCell();
    auto entries = page->detailCell();
    ASSERT_TRUE(head && entries);
    const double headHeight = JVSceneRecomDescTableViewCell::calculateHeightWithScene(*shown);
    EXPECT_GE(headHeight, 200);
    EXPECT_EQ(head->frame(), CGRect::make(0, 0, JV_ScreenWidth(), headHeight));
    // The second card begins 20 below the end of the first, so its place depends on the texts of
    // the head while its height depends on the number of entries alone.
    EXPECT_EQ(entries->frame(), CGRect::make(0, headHeight + 20, JV_ScreenWidth(), 416));
    EXPECT_EQ(page->headView()->nameLabel()->text(), shown->name);
    EXPECT_EQ(page->rows().size(), 5u);
    // A condition's text is joined from its entity name and its expression with a colon and a
    // space. It comes first in the list, so conditions stand before tasks.
    EXPECT_EQ(page->rowTexts().front(), "Plug: Switch : On");
}

// A template without conditions still names both groups with the line
// between them; its tasks start below the 36-point header, the task label
// level with the first; the line keeps its ends as it grows, and the shop
// button takes touches 10 points around it.
TEST_F(SceneTabScreens, ATemplateWithoutConditionsKeepsItsGroupHeads)
{
    showTab();
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_FALSE(recommended.empty());
    auto shown = std::make_shared<JarvoSmartSceneModel>(*recommended[0]);
    shown->conditions.clear();
    ASSERT_FALSE(shown->actions.empty());
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL,
        Value::dict({ { "sceneModel", shown->toJSON() } })));
    settle();
    auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page && page->detailCell());
    auto entries = page->detailCell();
    ASSERT_FALSE(page->rows().empty());
    EXPECT_DOUBLE_EQ(page->rows()[0]->frame().origin.y, 36) << "below the tasks' header";
    // The entries start where the left column ends and fill the rest.
    EXPECT_DOUBLE_EQ(page->rows()[0]->frame().origin.x, JVSceneRecomDetailTableViewCell::kLeftColumn);
    EXPECT_DOUBLE_EQ(page->rows()[0]->frame().maxX(), JV_ScreenWidth());
    std::shared_ptr<UILabel> conditions, tasks;
    std::shared_ptr<UIImageView> line;
    // A std::function because the walk calls itself for the subviews, which a plain lambda held by
    // auto cannot name. The results go to the three variables above, and a later match replaces an
    // earlier one.
    std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& v) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(v)) {
            if (label->text() == jv_localized("scene_condition"))
                conditions = label;
            if (label->text() == jv_localized("scene_task"))
                tasks = label;
        }
        // The line is known by its stretchable picture, as it has no text and no identifier to
        // look for. A second stretchable picture in the card would be mistaken for it.
        if (auto image = std::dynamic_pointer_cast<UIImageView>(v); image && image->image() && image->image()->isResizable())
            line = image;
        for (const auto& sub : v->subviews())
            walk(sub);
    };
    walk(entries);
    ASSERT_TRUE(conditions && tasks && line);
    // Half an entry's height, 76 / 2 = 38. The task label sits at 74 for the same reason: its
    // first entry starts at 36, and 36 + 38 = 74.
    EXPECT_DOUBLE_EQ(conditions->frame().midY(), 38);
    EXPECT_DOUBLE_EQ(tasks->frame().midY(), 74);
    // The top and bottom 20 points keep their shape and the part between them stretches, which is
    // how the line can fill whatever space lies between the two labels without its ends being
    // drawn out.
    EXPECT_EQ(line->image()->capInsets(), (UIEdgeInsets { 20, 0, 20, 0 }));
    EXPECT_DOUBLE_EQ(line->frame().origin.y, conditions->frame().maxY() + 8);
    EXPECT_DOUBLE_EQ(line->frame().maxY(), tasks->frame().origin.y - 8);
    auto shop = page->rows()[0]->shopButton();
    EXPECT_EQ(jv_hitExtend(*shop), (UIEdgeInsets { 10, 10, 10, 10 }));
}

// Checks the page at both ends of its scroll: at the top, with the last task hidden behind the bar
// and the top bar clear, and at the end, with that task in full view and the top bar coloured.
TEST_F(SceneTabScreens, ALongTemplateScrollsAboveTheBarAndColoursTheTopBar)
{
    showTab();
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_EQ(recommended.size(), 2u);
    // Ten tasks: more than the screen holds.
    auto longOne = std::make_shared<JarvoSmartSceneModel>(*recommended[1]);
    ASSERT_FALSE(longOne->actions.empty());
    // At 76 for each entry and 36 besides, ten tasks alone make a card of 796 points, with the
    // head above it still to be added.
    while (longOne->actions.size() < 10)
        longOne->actions.push_back(longOne->actions.front());
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL,
        Value::dict({ { "sceneModel", longOne->toJSON() } })));
    settle();
    auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page && page->scrollView());
    auto scroll = page->scrollView();
    auto last = page->rows().back();
    auto bar = UITestDriver::findViewWithText("Not interested");
    ASSERT_TRUE(bar);
    // In window points, like lastBottom below, since the bar and the list have different parents.
    // Half a point is allowed in the comparisons for rounding.
    double barTop = bar->convertRect_toView(bar->bounds(), nullptr).origin.y;
    EXPECT_LE(scroll->frame().maxY(), barTop + 0.5) << "the list ends at the bar";
    // A function and not a number: the last row moves with each drag and has to be measured again.
    auto lastBottom = [&] { return last->convertRect_toView(last->bounds(), nullptr).maxY(); };
    EXPECT_GT(lastBottom(), barTop) << "the last task starts below the bar";
    EXPECT_EQ(page->topBarAlpha(), 0.0);
    // Up, as a finger would, until the last task shows above the bar.
    for (int i = 0; i < 6 && lastBottom() > barTop; ++i) {
        // A drag of 350 points up, made at most six times. The loop stops once the last task is
        // above the bar, so a list that cannot scroll that far fails the check after it instead of
        // looping on.
        ASSERT_TRUE(UITestDriver::drag({ 187, 500 }, { 187, 150 }, 12, 0.3));
        settle(1);
    }
    EXPECT_LE(lastBottom(), barTop + 0.5) << "the whole template can be read";
    EXPECT_EQ(page->topBarAlpha(), 1.0) << "the top bar took the template's colour";
}

// A collected template is set aside as a recommended one is: the bar, with
// its picture and the thin line along its top, is a manager's whatever the
// template's kind.
TEST_F(SceneTabScreens, ACollectedTemplateIsSetAsideFromItsPageToo)
{
    showTab();
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_FALSE(recommended.empty());
    auto collected = std::make_shared<JarvoSmartSceneModel>(*recommended[0]);
    // The two fields are turned round on a copy of a suggested template, which makes it a
    // collected one without needing one in the cloud.
    collected->recommendType = 0;
    collected->collectionType = 1;
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL,
        Value::dict({ { "sceneModel", collected->toJSON() } })));
    settle();
    auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    auto bar = std::dynamic_pointer_cast<JVButton>(UITestDriver::findViewWithAccessibilityIdentifier("recom_not_interested"));
    ASSERT_TRUE(bar) << UITestDriver::viewDump();
    EXPECT_EQ(bar->titleForState(UIControlStateNormal).value_or(""), "Not interested");
    EXPECT_EQ(bar->jv_imageTitleSpace(), 6);
    auto line = UITestDriver::findViewWithAccessibilityIdentifier("recom_not_interested_line");
    ASSERT_TRUE(line);
    // The line is set in by 20 on each side: on a screen 375 wide it runs from 20 to 355 and is
    // 335 long.
    EXPECT_EQ(line->frame(), CGRect::make(20, 0, JV_ScreenWidth() - 40, 1));
    std::size_t handled = cloud->receivedCount("jarvo.m.linkage.recom.rule.handle");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("recom_not_interested"));
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.linkage.recom.rule.handle") == handled + 1; }));
    // The count alone could not tell an add from a removal, as both go through the same call; the
    // action sent with it does.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.linkage.recom.rule.handle").back().params["action"].stringValue(), "remove");
    ASSERT_TRUE(until([&] { return nav->topViewController() != page; }));
}

// Under a member's name the error page shows what a person can read: the
// device's name now when it was renamed since the run, else nothing; the
// member's id never shows.
TEST_F(SceneTabScreens, TheErrorPageNamesAMemberNeverByItsId)
{
    auto lamp = JarvoSmartDevice::deviceWithDeviceId(kLamp);
    ASSERT_TRUE(lamp && lamp->deviceModel());
    // Taken from the device as the app knows it now, so the first case has the same name at the
    // run and today, and the second gets this name as its second line.
    const std::string lampName = lamp->deviceModel()->name();
    ASSERT_FALSE(lampName.empty());
    struct Case {
        const char* what;
        std::string detailId, detailName, subtitle;
    } cases[] = {
        { "named as the device is now", kLamp, lampName, "" },
        { "renamed since the run", kLamp, "Old hall lamp", lampName },
        { "a device the home no longer has", "gone-device-77", "Porch lamp", "" },
        { "no id at all", "", "Porch lamp", "" },
    };
    std::vector<JarvoSmartSceneLogDetailData> members;
    for (const auto& c : cases) {
        JarvoSmartSceneLogDetailData member;
        member.detailId = c.detailId;
        member.detailName = c.detailName;
        member.status = 2;
        member.msg = "the device is offline";
        // Only the second case has a second line: its device is known and its name differs from
        // the one in the log. The third has an id that no device answers to, the fourth has none,
        // and both stay without.
        EXPECT_EQ(JVSceneLogErrorDetailCell::subtitleOf(member), c.subtitle) << c.what;
        members.push_back(member);
    }
    auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
    page->setDataSource(members);
    nav->pushViewController(page, false);
    settle();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto card = UITestDriver::findViewWithAccessibilityIdentifier("scene_error_detail_" + std::to_string(i));
        ASSERT_TRUE(card) << cases[i].what;
        // Collects the visible labels of the card in the order they were added: name, second line
        // if there is one, message. An id shown anywhere among them would make the list longer and
        // fail the comparison.
        std::vector<std::string> texts;
        for (const auto& v : card->subviews())
            if (auto l = std::dynamic_pointer_cast<UILabel>(v); l && !l->isHidden())
                texts.push_back(l->text());
        // For the renamed lamp the expected texts are Old hall lamp, the name it has now and the
        // message; the other three cases have two texts.
        std::vector<std::string> shown { cases[i].detailName };
        if (!cases[i].subtitle.empty())
            shown.push_back(cases[i].subtitle);
        shown.push_back("the device is offline");
        EXPECT_EQ(texts, shown) << cases[i].what;
    }
    nav->popViewControllerAnimated(false);
    settle();
}

// A member's card: the message right under the name, or under the name
// the device has now; grey when done, red otherwise; the placeholder
// picture without an address; the row ends 20 below the message or the
// picture, whichever is lower.
TEST_F(SceneTabScreens, AnErrorCardPlacesAndColoursWhatItShows)
{
    auto lamp = JarvoSmartDevice::deviceWithDeviceId(kLamp);
    ASSERT_TRUE(lamp && lamp->deviceModel());
    struct Case {
        const char* what;
        std::string detailId;
        std::int64_t status;
        bool subtitle;
        std::uint32_t colour;
    } cases[] = {
        { "done, named as at the run", "", 1, false, 0xFFA2A3AA },
        { "failed, renamed since", kLamp, 2, true, 0xFFFF584F },
        { "not sent", "", 0, false, 0xFFFF584F },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartSceneLogDetailData member;
        member.detailId = c.detailId;
        member.detailName = "Old hall lamp";
        member.status = c.status;
        member.msg = "the device is offline";
        // The cell stands alone, outside a table, so the test does the table's part: it asks for
        // the height at a width of 375 with practically no limit below, sets the frame and has the
        // cell laid out. Before layoutIfNeeded the frames below would not be set.
        JVSceneLogErrorDetailCell cell;
        cell.render(member);
        const double height = cell.sizeThatFits({ 375, 1e6 }).height;
        cell.setFrame(CGRect::make(0, 0, 375, height));
        cell.layoutIfNeeded();
        // Set in by 11 on both sides, 375 - 22 = 353, and 10 down from the top. The frames inside
        // the card are measured from here, which is why 10 is added again when the row's height is
        // worked out.
        EXPECT_EQ(cell.bgView()->frame(), CGRect::make(11, 10, 353, height - 10));
        EXPECT_EQ(cell.iconImageView()->frame(), CGRect::make(16, 22, 36, 36));
        EXPECT_EQ(cell.iconImageView()->image(), UIImage::imageNamed(JVSceneLogErrorDetailCell::kPlaceholder));
        // The text starts 16 to the right of the picture: 16 + 36 + 16 = 68.
        EXPECT_EQ(cell.titleLable()->frame().origin, (CGPoint { 68, 20 }));
        EXPECT_EQ(!cell.subTitleLabel()->isHidden(), c.subtitle);
        // The message hangs below whichever label is the last one shown, so a hidden second line
        // leaves no gap.
        const CGRect above = c.subtitle ? cell.subTitleLabel()->frame() : cell.titleLable()->frame();
        EXPECT_EQ(cell.errorLabel()->frame().origin.y, above.maxY() + 2);
        // Two lines under the name reach below the picture; one does not.
        EXPECT_EQ(height, c.subtitle ? cell.errorLabel()->frame().maxY() + 10 + 20 : 32 + 36 + 20);
        EXPECT_EQ(cell.errorLabel()->textColor()->argb(), c.colour);
    }
}

// A long message on the error page takes the lines it needs, and its card
// grows with it instead of cutting it to one line.
TEST_F(SceneTabScreens, TheErrorPageShowsALongMessageWhole)
{
    JarvoSmartSceneLogDetailData shortOne, longOne;
    shortOne.detailName = longOne.detailName = "Hall lamp";
    shortOne.status = longOne.status = 2;
    shortOne.msg = "the device is offline";
    longOne.msg = "the device did not answer in time because its gateway lost its link to the cloud and has not come "
                  "back since, so the command was never delivered to it";
    auto page = std::make_shared<JVSceneLogErrorDetailViewController>();
    page->setDataSource({ shortOne, longOne });
    nav->pushViewController(page, false);
    settle();
    auto card = [](int i) { return UITestDriver::findViewWithAccessibilityIdentifier("scene_error_detail_" + std::to_string(i)); };
    ASSERT_TRUE(card(0) && card(1));
    // The two rows differ in their message alone, so the extra height can come only from its
    // additional lines; more than 20 points shows that it has at least wrapped.
    EXPECT_GT(card(1)->frame().size.height, card(0)->frame().size.height + 20);
    std::shared_ptr<UILabel> message;
    for (const auto& v : card(1)->subviews())
        if (auto l = std::dynamic_pointer_cast<UILabel>(v); l && l->text() == longOne.msg)
            message = l;
    ASSERT_TRUE(message);
    // The label is asked how high its text would be at the width it was given, and it has to be at
    // least that high. A label cut to one line would fall short.
    EXPECT_GE(message->frame().size.height, message->sizeThatFits({ message->frame().size.width, 1e6 }).height - 0.5);
    nav->popViewControllerAnimated(false);
    settle();
}

// The home's rules and the two template lists come from separate calls. Each template list fails
// in its own turn: the load has to count as a success and still tell the user what the cloud said.
TEST_F(SceneTabScreens, FailedTemplateListsAreToldAndTheOwnRulesStillLoad)
{
    scene("Lights on");
    struct Case {
        const char* api;
        const char* message;
    } cases[] = { { "jarvo.m.linkage.recom.rule.list", "Suggestions are resting" },
        { "jarvo.m.linkage.recom.query.collection", "Collections are resting" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.api);
        cloud->injectFault(CloudFault::serverError(c.api, "SYSTEM_BUSY", c.message));
        Answer a = load();
        EXPECT_EQ(a.successes, 1) << "the home's own rules came";
        EXPECT_TRUE(until([&] { return UITestDriver::findViewWithText(c.message) != nullptr; })) << UITestDriver::viewDump();
        EXPECT_EQ(JVSceneLists::sections(store()->pages().scenes, true).own.size(), 1u);
        // Removed before the next case, so that one list fails at a time. The longer settle gives
        // the first message time to leave before the second is looked for.
        cloud->clearFaults();
        settle(3);
    }
}

TEST(JVSceneLogDetailIcons, EachActionKindHasItsPicture)
{
    // Builds an action with nothing but what the choice of picture depends on. The entity nobody
    // belongs to no device, so the device actions cannot find a picture of their own and have to
    // use the address or the placeholder.
    auto of = [](const char* executor, const char* url = "") {
        JarvoSmartSceneLogDetailModel action;
        action.actionExecutor = executor;
        action.actionEntityId = "nobody";
        action.actionEntityUrl = url;
        return JVLogDetailTableViewCell::fetchIcon(action);
    };
    // Each case expects either an address or a picture from the bundle, with the other one empty.
    // The two rows for dpIssue show the order of choice: an address given by the log wins, and the
    // placeholder is for the case without one.
    struct Case {
        const char* executor;
        const char* url;
        std::string wantUrl, wantImage;
    } cases[] = {
        { "ruleTrigger", "", "", "JVSmartSceneModule.bundle/images/jv_scene_default_scene_icon" },
        { "ruleDisable", "", "", "JVSmartSceneModule.bundle/images/jv_scene_smart_action" },
        { "appPushTrigger", "", "", "JVSmartSceneModule.bundle/images/jv_scene_notify_msg" },
        { "mobileVoiceSend", "", "", "JVSmartSceneModule.bundle/images/jv_scene_notify_call" },
        { "smsSend", "", "", "JVSmartSceneModule.bundle/images/jv_scene_notify_sms" },
        { "dpIssue", "", "", JVLogDetailTableViewCell::kDeviceEmpty },
        { "deviceGroupDpIssue", "", "", JVLogDetailTableViewCell::kDeviceEmpty },
        { "dpIssue", "https://pictures.test/lamp.png", "https://pictures.test/lamp.png", "" },
        { "delay", "", "", "JVSmartSceneModule.bundle/scene/jv_scene_action_view_default" },
        { "securityModeSet", "", "", "JVSmartSceneModule.bundle/scene/jv_scene_action_view_default" },
    };
    // This test does not use the scene fixture, so it brings the app's resources itself;
    // imageNamed below needs them to find the pictures.
    testsupport::ScopedAppResources resources;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.executor) + " " + c.url);
        auto icon = of(c.executor, c.url);
        EXPECT_EQ(icon.url, c.wantUrl);
        EXPECT_EQ(icon.bundleImage, c.wantImage);
        if (!icon.bundleImage.empty()) {
            EXPECT_TRUE(UIImage::imageNamed(icon.bundleImage)) << "the picture is in the bundle";
        }
    }
}

// An action's row in the pop-up: grey when done; red when not; underlined
// and tappable only with sub-results; as high as its texts, the picture
// centred beside them.
TEST(JVLogDetailTableViewCell, AMessageIsColouredUnderlinedAndTappableByWhatTheActionDid)
{
    testsupport::ScopedAppResources resources;
    JarvoSmartSceneLogDetailData member;
    member.detailName = "Hall lamp";
    // The second and third cases differ in having members, the third and fourth in the status.
    // Together they show that the line under the text needs both, members to show and an action
    // that was not done.
    struct Case {
        const char* what;
        std::int64_t status;
        bool subResults;
        std::uint32_t colour;
        bool underlined;
    } cases[] = {
        { "done", 1, false, 0xFFA2A3AA, false },
        { "failed alone", 2, false, 0xFFFF584F, false },
        { "not sent, with members", 3, true, 0xFFFF584F, true },
        { "done, members listed anyway", 1, true, 0xFFA2A3AA, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartSceneLogDetailModel action;
        action.actionExecutor = "smsSend";
        action.actionEntityName = "Text the family that the door was opened while nobody was home";
        action.execStatus = c.status;
        action.errorMsg = "the text could not be sent";
        if (c.subResults)
            action.detail = { member };
        JVLogDetailTableViewCell cell;
        cell.render(action);
        int opened = 0;
        cell.setShowDetail([&] { ++opened; });
        // As in the error card's test, the cell is measured and laid out by hand. At a width of
        // 315 the long name needs more than one line, so the places below are checked against
        // measured labels and not against fixed numbers.
        const double height = cell.sizeThatFits({ 315, 1e6 }).height;
        cell.setFrame(CGRect::make(0, 0, 315, height));
        cell.layoutIfNeeded();
        EXPECT_EQ(cell.titleLable()->frame().origin, (CGPoint { 72, 17 }));
        EXPECT_GT(cell.titleLable()->frame().size.height, 20) << "a long name wraps";
        EXPECT_EQ(cell.subTitleLabel()->frame().origin.y, cell.titleLable()->frame().maxY() + 2);
        EXPECT_EQ(height, cell.subTitleLabel()->frame().maxY() + 16);
        // The picture is centred on the row's height: in a row 100 high it would start at (100 -
        // 44) / 2 = 28. The text beside it begins at 16 + 44 + 12 = 72.
        EXPECT_EQ(cell.iconImageView()->frame(), CGRect::make(16, (height - 44) / 2, 44, 44));
        EXPECT_EQ(cell.iconImageView()->image(), UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_notify_sms"));
        EXPECT_EQ(cell.subTitleLabel()->visibleText(), action.errorMsg);
        EXPECT_EQ(cell.subTitleLabel()->textColor()->argb(), c.colour);
        const auto runs = cell.subTitleLabel()->attributedText().runs();
        // An empty text has no runs, so that is tested before the first run is read. A style that
        // was not set counts as 0, which is no underline.
        const bool underlined = !runs.empty() && runs.front().attributes.underlineStyle.value_or(0) == 1;
        EXPECT_EQ(underlined, c.underlined);
        EXPECT_EQ(cell.subTitleLabel()->isUserInteractionEnabled(), c.underlined);
        cell.showDetailAction();
        // The method is called directly, past the label's own switch for touches, and the block
        // runs in all four cases. The cell does not check again whether there is anything to show,
        // so the owner that sets the block has to.
        EXPECT_EQ(opened, 1) << "the block is the owner's to refuse";
    }
}

TEST_F(SceneTabScreens, ABurstOfCloudUpdatesReloadsTheListsOnceHalfASecondLater)
{
    auto rule = scene("Lights on");
    ASSERT_TRUE(rule);
    showTab();
    // Two seconds for whatever opening the tab set going, so the count taken next starts from a
    // quiet tab.
    settle(2);
    const char* kList = "jarvo.m.linkage.rule.query";
    std::size_t before = cloud->receivedCount(kList);
    // Updates at 0, 0.2 and 0.4 s, with the clock at 0.6 when the loop ends. More than half a
    // second has passed since the first update and still nothing was sent, so each update has to
    // start the wait again.
    for (int i = 0; i < 3; ++i) {
        store()->sceneManager_state_sceneId("update", rule->sceneId);
        clock->advance(0.2);
        NSRunLoop::runUntilIdle();
    }
    // Another kind of report asks nothing.
    store()->sceneManager_state_sceneId("remove", rule->sceneId);
    EXPECT_EQ(cloud->receivedCount(kList), before) << "nothing within the half second";
    // The last update is then 0.2 + 0.35 = 0.55 s old, just over the half second, and the reload
    // goes out.
    clock->advance(0.35);
    ASSERT_TRUE(until([&] { return cloud->receivedCount(kList) > before; }));
    settle(2);
    // Checked after two more seconds, so a second reload set going by one of the earlier updates
    // would have had time to arrive and be counted.
    EXPECT_EQ(cloud->receivedCount(kList), before + 1) << "one reload for the burst";
}

TEST_F(SceneTabScreens, AGeofenceRuleIsEditedOnlyWithLocationAlwaysAllowed)
{
    JarvoSmartSceneModel fenced;
    auto fence = std::make_shared<JarvoSmartSceneConditionModel>();
    // The type is what makes the rule a geofence one for the check. The plain rule has a condition
    // as well, so the difference lies in the kind of condition and not in having one.
    fence->entityType = 10;
    fenced.conditions = { fence };
    JarvoSmartSceneModel plain;
    plain.conditions = { std::make_shared<JarvoSmartSceneConditionModel>() };
    // Both settings are static and so shared with the other tests. They are put back after the
    // loop, which has EXPECT checks only and therefore runs to its end even when one of them
    // fails.
    bool wasOn = CLLocationManager::locationServicesEnabled();
    auto wasStatus = CLLocationManager::authorizationStatus();
    struct Case {
        const char* what;
        // A reference to one of the two rules above, which live until the test ends. In the first
        // case the permission is there and the service is off, so the two have to be looked at
        // separately.
        const JarvoSmartSceneModel& scene;
        bool servicesOn;
        CLAuthorizationStatus status;
        bool allowed;
        const char* told;
    } cases[] = {
        { "services off", fenced, false, CLAuthorizationStatus::AuthorizedAlways, false, "Location services are off" },
        { "only while in use", fenced, true, CLAuthorizationStatus::AuthorizedWhenInUse, false, "Allow always" },
        { "always", fenced, true, CLAuthorizationStatus::AuthorizedAlways, true, nullptr },
        { "no fence", plain, false, CLAuthorizationStatus::Denied, true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLLocationManager::setLocationServicesEnabled(c.servicesOn);
        CLLocationManager::setAuthorizationStatus(c.status);
        EXPECT_EQ(JVSmartSceneProtocolImpl::checkLocationAuthorAvailiableWithSceneModel(c.scene), c.allowed);
        settle();
        if (c.told)
            EXPECT_TRUE(UITestDriver::findViewWithText(c.told));
        else
            EXPECT_FALSE(UITestDriver::findViewWithText("Allow always") || UITestDriver::findViewWithText("Location services are off"));
        // The alert has to go before the next case: its text would otherwise be found there and
        // make a missing message look told, or an allowed rule look refused.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    CLLocationManager::setLocationServicesEnabled(wasOn);
    CLLocationManager::setAuthorizationStatus(wasStatus);
}

// The page is opened by a route that an ordinary member may take as well; the right to change the
// home is asked for at the tap on Add. Both halves are checked, as a check made at opening would
// refuse the same user too early.
TEST_F(SceneTabScreens, AMemberReadsATemplateUnhinderedAndIsRefusedOnlyOnAdd)
{
    showTab();
    auto recommended = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_EQ(recommended.size(), 2u);
    // An ordinary member of the home.
    JVSmartSceneModuleImpl::setAdminCheck([] { return false; });
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_RECOMMEND_SMART_DETAIL,
        Value::dict({ { "sceneModel", recommended[1]->toJSON() } })));
    settle();
    auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    const char* refusal = "Only administrators can do this";
    EXPECT_FALSE(UITestDriver::findViewWithText(refusal)) << "reading a template needs no right";
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("recom_not_interested")) << "only a manager sets one aside";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Add"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(refusal) != nullptr; }));
    settle();
    EXPECT_FALSE(nav->presentedViewController()) << "no editor for a member";
    EXPECT_EQ(nav->topViewController(), page);
}

// Runs a rule for a group with one lamp online and one offline, then follows the failure through
// three views: the run in the log, the group's one row in the pop-up, and the error page with a
// row for each lamp.
TEST_F(SceneTabScreens, AGroupsFailedMemberIsShownInThePopUpAndItsErrorPage)
{
    // A group of the lamp and a lamp that is offline; the lamps' product has its picture.
    auto product = CloudHomeStore(cloud->store()).product("lamp.p");
    ASSERT_TRUE(product);
    // The product is read, changed and written back before the log is opened, since the pictures
    // checked on the error page are its product's.
    product->set("iconUrl", CloudPictures::url(*cloud, "device_lamp.png"));
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(*product));
    addCloudDevice("lamp-2", "lamp.p", false);
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putGroup(Value::dict({ { "id", "7101" }, { "homeId", homeId }, { "name", "Lamps" },
        { "productId", "lamp.p" }, { "devIds", Value::array({ kLamp, "lamp-2" }) } })));
    auto rule = created(Value::dict({ { "name", "Both lamps" },
        { "actions", Value::array({ Value::dict({ { "actionExecutor", "deviceGroupDpIssue" }, { "entityId", "7101" },
                         { "executorProperty", Value::dict({ { "1", true } }) } }) }) } }));
    ASSERT_TRUE(rule);
    // Run by the cloud itself and not through the app's runner, so no run card comes up that would
    // have to be hidden first.
    cloud->scenes().run(*cloud->store().document("scene-rule", rule->sceneId), "manual", "owner-uid");
    ASSERT_TRUE(until([&] { return cloud->scenes().activeRuns() == 0; }));
    clock->advance(60);
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_LOG, Value()));
    settle();
    auto log = std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController());
    ASSERT_TRUE(log);
    ASSERT_TRUE(until([&] { return log->days().size() == 1; })) << cloud->store().documents("scene-log").begin()->second.toJSON();
    settle();
    // A reference into the page's own list. It holds as long as the log is not loaded again, which
    // nothing here does.
    const auto& run = log->days()[0].logs[0];
    ASSERT_FALSE(run.succeeded());
    // The status part of the row opens the pop-up; the row itself leads to the rule's editor, as
    // ATappedRunOpensItsRuleOrWarnsWhenTheRuleIsGone shows.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_log_status_" + run.eventId)) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return log->detailView()->isShowing(); }));
    // The group's row shows a picture: its own, a member's, or the placeholder.
    ASSERT_TRUE(log->detailView()->tableView());
    ASSERT_EQ(log->detailView()->tableView()->numberOfRowsInSection(0), 1);
    auto row = std::dynamic_pointer_cast<JVLogDetailTableViewCell>(
        log->detailView()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(row);
    // The picture may arrive after the row is shown, so it is waited for. Which one it is stays
    // open; the row must not be left blank.
    EXPECT_TRUE(until([&] { return row->iconImageView()->image() != nullptr; }));
    settle();
    ASSERT_EQ(log->detailView()->dataSource().size(), 1u);
    EXPECT_TRUE(JVSceneLogDetailView::isActionable(log->detailView()->dataSource()[0]));
    EXPECT_TRUE(UITestDriver::findViewWithText("some devices of the group failed"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "log_popup"));
    // A tap outside the card does nothing.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 40 }));
    settle();
    EXPECT_TRUE(log->detailView()->isShowing());

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_log_action_0"));
    settle();
    // The pop-up has to be gone when the error page is up, or it would cover the page or come back
    // once that is closed.
    EXPECT_FALSE(log->detailView()->isShowing());
    auto presented = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto page = std::dynamic_pointer_cast<JVSceneLogErrorDetailViewController>(presented->topViewController());
    ASSERT_TRUE(page);
    // Both members are listed, also the lamp that did its part with status 1: the page shows how
    // the whole group fared. They come in the order in which the group names them.
    ASSERT_EQ(page->dataSource().size(), 2u);
    EXPECT_EQ(page->dataSource()[0].detailName, kLamp);
    EXPECT_EQ(page->dataSource()[0].status, 1);
    EXPECT_EQ(page->dataSource()[1].detailName, "lamp-2");
    EXPECT_EQ(page->dataSource()[1].code, "GW_OFFLINE");
    // Each member shows its picture, and its message whole however long.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto icon = std::dynamic_pointer_cast<UIImageView>(
            UITestDriver::findViewWithAccessibilityIdentifier("scene_error_detail_icon_" + std::to_string(i)));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->frame(), CGRect::make(16, 22, 36, 36));
        EXPECT_EQ(page->dataSource()[i].icon, CloudPictures::url(*cloud, "device_lamp.png")) << "the member's product's picture";
    }
    settle();
    // The bar: no separator, "done" in semibold 16 and its grey, the title dark.
    EXPECT_EQ(jv_topBarSeparatorAlpha(*page), 0);
    auto done = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("scene_error_detail_done"));
    ASSERT_TRUE(done) << UITestDriver::viewDump();
    ASSERT_TRUE(done->titleLabel()->font());
    EXPECT_TRUE(done->titleLabel()->font()->isEqual(*UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold)))
        << done->titleLabel()->font()->description();
    ASSERT_TRUE(done->titleColorForState(UIControlStateNormal));
    EXPECT_EQ(done->titleColorForState(UIControlStateNormal)->argb(), 0xFF495054u);
    auto shownTitle = UITestDriver::findViewWithText(jv_localized("jv_scene_error_detail"));
    ASSERT_TRUE(shownTitle);
    auto titleLabel = std::dynamic_pointer_cast<UILabel>(shownTitle);
    // The text search may find the title as a label or as a button carrying it. The colour is read
    // from the label in both cases, so the check does not depend on how the bar builds its title.
    if (auto button = std::dynamic_pointer_cast<UIButton>(shownTitle))
        titleLabel = button->titleLabel();
    ASSERT_TRUE(titleLabel && titleLabel->textColor());
    EXPECT_EQ(titleLabel->textColor()->argb(), 0xFF22242Cu);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "log_error_page"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_error_detail_done"));
    settle();
    EXPECT_FALSE(nav->presentedViewController());
}

namespace {

// A voice-shortcut provider, which the app itself never registers.
class TableVoice : public NSObject, public JVSiriShortcutProtocol {
    JV_CLASS(TableVoice, NSObject)
public:
    // Static for the same reason as the list of events: the provider is registered by its class
    // name, and the test has no object to ask. The test clears it before use.
    static inline std::vector<std::string> handled;
    bool shortcutAvailable() override { return true; }
    std::shared_ptr<UIButton> getDefaultAddToSiriButton() override
    {
        auto b = std::make_shared<UIButton>();
        b->setAccessibilityIdentifier("add_to_voice");
        return b;
    }
    // Answers with the same phrase whatever scene it is asked about, which is enough for a list of
    // one. OnePhraseVoice below tells scenes apart.
    std::optional<std::string> getSiriPhraseWithSceneId(const std::string&) override { return "good evening"; }
    void handleSiriShortcutWithScene_cantainerController(const std::shared_ptr<JarvoSmartSceneModel>& scene,
        const std::shared_ptr<UIViewController>&) override
    {
        handled.push_back(scene->name);
    }
};
JV_REGISTER_CLASS(TableVoice);

// The domain list as the voice screen asks it: a help page known, and the
// pages opened.
class HelpDomains : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(HelpDomains, NSObject)
public:
    static inline std::vector<std::string> opened;
    // This call and the others with an empty body call neither block, so whoever used them would
    // go on waiting. The voice screen needs the two calls at the end of the class, the address for
    // a key and the opening of a page.
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure) override {}
    void getDomainWithBizCode(const std::string&, const std::optional<std::string>&, JVDomainQuery::EntrySuccess,
        JVDomainQuery::Failure) override
    {
    }
    void getURLWithKey(const std::string& key, JVDomainQuery::URLSuccess success, JVDomainQuery::Failure failure) override
    {
        // Knowing one key and failing for others shows which one the screen asks for: with a
        // different key there would be no help item to tap. The failure block may be empty and is
        // tested first.
        if (key == "siri_help_url")
            success(std::string("https://help.example.com/voice"));
        else if (failure)
            failure(NSError("test", 1, "unknown key"));
    }
    void gotoWebViewWithBizCode(const std::string&, const std::optional<std::string>&, const std::string&, const Value&,
        const std::optional<std::string>&, Done, JVDomainQuery::Failure) override
    {
    }
    void gotoWebViewWithKey(const std::string& key, const std::optional<std::string>& title, Done, JVDomainQuery::Failure) override
    {
        // Key and title are joined into one entry, so a single comparison covers both. A missing
        // title would leave the key followed by a space.
        opened.push_back(key + " " + title.value_or(""));
    }
};
JV_REGISTER_CLASS(HelpDomains);

} // namespace

// Goes through three states of one screen: no provider, a provider that has a phrase, and a domain
// list with a help page. Each service is registered for its own part and removed after it, since
// the service list outlives the test.
TEST_F(SceneTabScreens, TheVoiceShortcutScreenListsTapToRunScenesAndStaysInertWithoutAProvider)
{
    scene("Evening");
    automation("Follow the plug");
    ASSERT_EQ(load().successes, 1);
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT, Value()));
    settle();
    auto page = std::dynamic_pointer_cast<JVSceneSiriShortcutManageViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->sceneList().size(), 1u) << "tap-to-run scenes only";
    EXPECT_TRUE(UITestDriver::findViewWithText("Evening"));
    EXPECT_FALSE(UITestDriver::findViewWithText("Follow the plug"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("add_to_voice"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_shortcut_0"));
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "nothing happens";

    // A provider's phrase shows once it says the data changed, and a tap is its.
    TableVoice::handled.clear();
    JVModuleManager::sharedInstance()->registService(TableVoice::kClassName, JVSiriShortcutProtocol::kProtocolName);
    // The screen was opened without a provider, and registering one tells it nothing. This notice
    // makes it ask again.
    NSNotificationCenter::defaultCenter().post(kNotificationSceneShortcutDidUpdateData);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("\"good evening\"")) << "the phrase in quotation marks";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("scene_shortcut_arrow_0")) << "an arrow for a phrase";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_shortcut_0"));
    EXPECT_EQ(TableVoice::handled, std::vector<std::string> { "Evening" });
    // The card read below was drawn while the provider was there and keeps that look. Removing the
    // service here also means that a failed check further down does not leave it to other tests.
    JVModule::moduleService()->unregistServiceOfProtocol(JVSiriShortcutProtocol::kProtocolName);

    // A scene without a colour is drawn in the default green, flat without a picture.
    auto card = std::dynamic_pointer_cast<JVSceneSiriShortcutCell>(UITestDriver::findViewWithAccessibilityIdentifier("scene_shortcut_0"));
    ASSERT_TRUE(card);
    auto gradient = card->changeColorLayer();
    ASSERT_TRUE(gradient);
    // The colour layer has to lie inside the picture view's own layer, which puts it over the
    // picture but under what the card draws in front of that view.
    ASSERT_TRUE(std::find(card->backImageView()->layer()->sublayers().begin(), card->backImageView()->layer()->sublayers().end(),
                    gradient) != card->backImageView()->layer()->sublayers().end())
        << "over the picture";
    ASSERT_EQ(gradient->colors().size(), 2u);
    // Both ends of the gradient have the same colour, and that is what makes it flat.
    for (const auto& colour : gradient->colors())
        EXPECT_EQ(colour->argb(), 0xFF63A993u);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("ipc_qrpair_help")) << "no help without a domain list";

    // With a help page in the domain list, the help item opens it.
    HelpDomains::opened.clear();
    JVModuleManager::sharedInstance()->registService(HelpDomains::kClassName, JVDomainQueryProtocol::kProtocolName);
    // The page is closed and opened again, as the help item was absent when it was first opened
    // without a domain list; a new page asks the list that has been registered meanwhile.
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT, Value()));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("ipc_qrpair_help")) << UITestDriver::viewDump();
    EXPECT_EQ(HelpDomains::opened, std::vector<std::string> { "siri_help_url Voice shortcuts help" });
    JVModule::moduleService()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
}

namespace {

// A voice-shortcut provider with a phrase for one scene only.
class OnePhraseVoice : public NSObject, public JVSiriShortcutProtocol {
    JV_CLASS(OnePhraseVoice, NSObject)
public:
    // Set by the test once the cloud has given the scene its id, which is not known before. Until
    // then it matches no real scene.
    static inline std::string phraseFor;
    static inline std::vector<std::string> handled;
    bool shortcutAvailable() override { return true; }
    std::shared_ptr<UIButton> getDefaultAddToSiriButton() override
    {
        auto b = std::make_shared<UIButton>();
        // Given a title and a background, unlike the button of TableVoice, because this one is
        // seen in the picture the screen is compared with.
        b->setTitle("Add to voice", UIControlStateNormal);
        b->setBackgroundColor(UIColor::blackColor());
        b->setAccessibilityIdentifier("add_to_voice");
        return b;
    }
    std::optional<std::string> getSiriPhraseWithSceneId(const std::string& sceneId) override
    {
        // An empty optional says that there is no phrase, which is what makes the card offer the
        // button instead. An empty string would be a phrase without words.
        return sceneId == phraseFor ? std::optional<std::string>("Movie time") : std::nullopt;
    }
    void handleSiriShortcutWithScene_cantainerController(const std::shared_ptr<JarvoSmartSceneModel>& scene,
        const std::shared_ptr<UIViewController>&) override
    {
        handled.push_back(scene->name);
    }
};
JV_REGISTER_CLASS(OnePhraseVoice);

} // namespace

// A home without tap-to-run scenes gets the empty picture and no cards.
TEST_F(SceneTabScreens, TheVoiceShortcutScreenOfAHomeWithoutTapToRunScenesShowsTheEmptyPicture)
{
    // An automation is made so that the home is not empty as such: the screen has to show the
    // empty picture because the kind of rule it lists is missing.
    automation("Follow the plug");
    ASSERT_EQ(load().successes, 1);
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT, Value()));
    settle();
    auto page = std::dynamic_pointer_cast<JVSceneSiriShortcutManageViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->sceneList().empty());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    auto empty = std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*page->view()));
    ASSERT_TRUE(empty);
    // An empty view can exist without being on screen, so three things are asked: that it has a
    // parent, that it is not hidden and that its picture was really found.
    EXPECT_TRUE(empty->superview()) << "shown";
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->image(), UIImage::imageNamed("jv_list_empty"));
    EXPECT_TRUE(empty->image());
}

// Each card draws its scene's colour over its picture, with the phrase and
// an arrow or the provider's button; a tap on the picture or the button is
// the provider's.
TEST_F(SceneTabScreens, AVoiceShortcutCardShowsItsSceneThePhraseOrTheButton)
{
    // The cloud's pictures load here only: the other screens' references are
    // drawn without them.
    struct LoadedPictures {
        // Installs the app's session and then empties the caches, so the cover is fetched through
        // the local cloud in this test and not taken from an earlier one.
        LoadedPictures()
        {
            JVWebImageAppSession::install();
            clear();
        }
        // Runs however the test ends, a failed ASSERT included. The session is taken away before
        // the caches are emptied, so nothing loaded through it remains for the tests whose
        // references have no pictures.
        ~LoadedPictures()
        {
            JVWebImageManager::sharedManager()->setSessionConfigurationProvider(nullptr);
            clear();
        }
        static void clear()
        {
            JVWebImageManager::sharedManager()->memoryCache()->removeAll();
            JVWebImageManager::sharedManager()->diskCache()->removeAll();
        }
    } pictures;
    // The two scenes differ in all that the card draws: Cinema has a cover and, from the provider,
    // a phrase, while Morning has a colour alone and gets the button.
    auto cinema = created(Value::dict({ { "name", "Cinema" }, { "displayColor", "3D7BE0" },
        { "background", CloudPictures::url(*cloud, "scene_cover_night.png") },
        { "actions", Value::array({ switchAction(kLamp, false) }) } }));
    auto morning = created(Value::dict({ { "name", "Morning" }, { "displayColor", "FF8A1F" },
        { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(cinema && morning);
    ASSERT_EQ(load().successes, 1);
    OnePhraseVoice::phraseFor = cinema->sceneId;
    OnePhraseVoice::handled.clear();
    JVModuleManager::sharedInstance()->registService(OnePhraseVoice::kClassName, JVSiriShortcutProtocol::kProtocolName);
    // Declared after pictures and therefore destroyed before it: the provider goes first, then the
    // picture session.
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol(JVSiriShortcutProtocol::kProtocolName); }
    } unregister;
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_GOTO_SIRI_SHORTCUT, Value()));
    settle();
    auto page = std::dynamic_pointer_cast<JVSceneSiriShortcutManageViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->sceneList().size(), 2u);
    EXPECT_EQ(page->tableView()->style(), UITableViewStyle::Grouped);

    struct Case {
        const char* name;
        bool phrase;
        bool picture;
        std::uint32_t colour;
    } cases[] = { { "Cinema", true, true, 0x3D7BE0 }, { "Morning", false, false, 0xFF8A1F } };
    std::vector<std::shared_ptr<JVSceneSiriShortcutCell>> cards;
    for (std::size_t i = 0; i < page->sceneList().size(); ++i)
        cards.push_back(std::dynamic_pointer_cast<JVSceneSiriShortcutCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("scene_shortcut_" + std::to_string(i))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Found by name and not by place, so the test does not depend on the order in which the
        // screen lists the two. A card that was not found on screen is null in the list and is
        // passed over.
        auto card = std::find_if(cards.begin(), cards.end(), [&](const auto& cell) { return cell && cell->sceneModel()->name == c.name; });
        ASSERT_NE(card, cards.end());
        const auto& cell = *card;
        // The card proper is 76 high with 8 above and 8 below, which makes the row 92. Its middle,
        // used below for the labels, is at 76 / 2 = 38.
        EXPECT_EQ(cell->bounds().size.height, 92);
        EXPECT_EQ(cell->shadowView()->frame(), CGRect::make(16, 8, JV_ScreenWidth() - 32, 76));
        EXPECT_EQ(cell->shadowView()->layer()->shadowOffset(), (CGSize { 0, 4 }));
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        // The name rises 11 above the middle when the phrase shows under it.
        EXPECT_EQ(cell->nameLabel()->frame().center().y, c.phrase ? 27 : 38);
        EXPECT_EQ(!cell->subLabel()->isHidden(), c.phrase);
        EXPECT_EQ(!cell->arrowImageView()->isHidden(), c.phrase);
        ASSERT_TRUE(cell->addSiriButton());
        EXPECT_EQ(cell->addSiriButton()->isHidden(), c.phrase);
        if (c.phrase) {
            EXPECT_EQ(cell->subLabel()->text(), "\"Movie time\"");
            EXPECT_EQ(cell->subLabel()->frame().center().y, 49);
        }
        ASSERT_EQ(cell->changeColorLayer()->colors().size(), 2u);
        // The first colour has an alpha of 0xE6, 230 of 255 or about nine tenths, over a picture,
        // and full alpha without one. The parentheses are needed: without them the | would bind to
        // the second branch only, and the picture's case would lose its colour.
        EXPECT_EQ(cell->changeColorLayer()->colors()[0]->argb(), (c.picture ? 0xE6000000u : 0xFF000000u) | c.colour)
            << "lighter on the right over a picture only";
        EXPECT_EQ(cell->changeColorLayer()->colors()[1]->argb(), 0xFF000000u | c.colour);
        EXPECT_EQ(!jv_imageURL(*cell->backImageView()).empty(), c.picture);
    }
    // The cover arrives after the cards are laid out. The reference is drawn with it, so the
    // picture must not be taken before it is there.
    ASSERT_TRUE(until([&] {
        for (const auto& cell : cards)
            if (cell->sceneModel()->name == std::string("Cinema"))
                return cell->backImageView()->image() != nullptr;
        return false;
    }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "voice_shortcuts"));

    ASSERT_TRUE(UITestDriver::tapViewWithText("\"Movie time\""));
    // Cinema's button is hidden behind its phrase, so the one that can be tapped is Morning's. The
    // order of the names recorded below confirms it.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("add_to_voice"));
    EXPECT_EQ(OnePhraseVoice::handled, (std::vector<std::string> { "Cinema", "Morning" }));
    EXPECT_EQ(nav->topViewController(), page);
}

// A load with a current home records nothing; one without still asks the
// cloud and tells the analytics.
TEST_F(SceneTabScreens, ALoadWithoutACurrentHomeIsRecorded)
{
    auto tab = showTab();
    RecordEvents events;
    tab->loadData();
    settle();
    EXPECT_TRUE(SceneTabEvents::ids.empty());
    // The difference between the two halves: the same call of loadData, first with a current home
    // and then without one. The events are read after each, so the first half shows that an
    // ordinary load adds nothing.
    JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
    tab->loadData();
    settle();
    EXPECT_EQ(SceneTabEvents::ids, std::vector<std::string> { "3f7119a377c03a09b7fd4b5a65feaaf5" });
}

// The same menu row is used from both pages, and the page on show decides what is ordered and
// which event is sent. The recorder starts after the tab has opened, so the list can be compared
// whole, and it grows by one entry for each ordering.
TEST_F(SceneTabScreens, TheMenusManageRowOrdersTheShownPageAndCountsTheTap)
{
    scene("Lights on");
    automation("Follow the plug");
    auto tab = showTab();
    RecordEvents events;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_scenemanage"));
    auto sort = shownSort(tab);
    ASSERT_TRUE(sort) << UITestDriver::viewDump();
    EXPECT_EQ(rowNames(*sort), std::vector<std::string> { "Lights on" });
    EXPECT_EQ(SceneTabEvents::ids, std::vector<std::string> { JVSmartSceneHomeBiz::kEventReorderScenes });
    closePresented(tab);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_tab_autos"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_scenemanage"));
    sort = shownSort(tab);
    ASSERT_TRUE(sort) << UITestDriver::viewDump();
    EXPECT_EQ(rowNames(*sort), std::vector<std::string> { "Follow the plug" });
    EXPECT_EQ(SceneTabEvents::ids,
        (std::vector<std::string> { JVSmartSceneHomeBiz::kEventReorderScenes, JVSmartSceneHomeBiz::kEventReorderAutomations }));
    closePresented(tab);

    // The log counts nothing.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_menu"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_scenelog"));
    settle();
    auto log = std::dynamic_pointer_cast<JVSceneLogListViewController>(nav->topViewController());
    ASSERT_TRUE(log);
    // Still the two orderings from above: the way to the log sent nothing.
    EXPECT_EQ(SceneTabEvents::ids.size(), 2u);
    // Nothing ran: the empty log shows its picture above its text.
    auto text = UITestDriver::findViewWithText(jv_localized("jv_scene_log_empty"));
    ASSERT_TRUE(text);
    ASSERT_TRUE(log->emptyImageView());
    EXPECT_FALSE(log->emptyImageView()->isHidden());
    EXPECT_TRUE(log->emptyImageView()->image());
    // Both frames are taken as they stand, so the comparison says that the picture ends above the
    // beginning of the text, with no overlap.
    EXPECT_LT(log->emptyImageView()->frame().maxY(), text->frame().minY());
    ASSERT_TRUE(log->loadMoreFooter());
    EXPECT_TRUE(log->loadMoreFooter()->isHidden()) << "nothing to load more of";
}

// Takes the sheet's row for automations while the tab shows its first page, so the sheet's own
// choice has to win over the page on show. The opening and the choice are counted separately, in
// that order.
TEST_F(SceneTabScreens, TheEditSheetOffersBothOrderingsAndCountsItsOpening)
{
    scene("Lights on");
    automation("Follow the plug");
    auto tab = showTab();
    RecordEvents events;
    ASSERT_TRUE(JVSmartSceneHomeBiz::gotoEditScene());
    settle();
    EXPECT_EQ(SceneTabEvents::ids, std::vector<std::string> { JVSmartSceneHomeBiz::kEventEditMenu });
    EXPECT_TRUE(UITestDriver::findViewWithText("Edit tap-to-run scenes")) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Cancel"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dialog_modify"));
    auto sort = shownSort(tab);
    ASSERT_TRUE(sort) << UITestDriver::viewDump();
    EXPECT_EQ(rowNames(*sort), std::vector<std::string> { "Follow the plug" });
    EXPECT_EQ(SceneTabEvents::ids,
        (std::vector<std::string> { JVSmartSceneHomeBiz::kEventEditMenu, JVSmartSceneHomeBiz::kEventReorderAutomations }));
    closePresented(tab);

    // Cancel opens nothing and counts only the sheet.
    SceneTabEvents::ids.clear();
    ASSERT_TRUE(JVSmartSceneHomeBiz::gotoEditScene());
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dialog_cancel"));
    settle();
    EXPECT_FALSE(presented(tab));
    EXPECT_FALSE(UITestDriver::findViewWithText("Edit automations"));
    EXPECT_EQ(SceneTabEvents::ids, std::vector<std::string> { JVSmartSceneHomeBiz::kEventEditMenu });
}

// A copy from before the last load opens the record the app keeps for its
// id, as the list shows it now.
TEST_F(SceneTabScreens, EditingAnOlderCopyOpensTheKeptRecord)
{
    auto rule = scene("Lights on");
    ASSERT_TRUE(rule);
    showTab();
    auto kept = JVSmartSceneDataSource::sharedInstance()->modelWithSceneId(rule->sceneId);
    ASSERT_TRUE(kept);
    // The copy keeps the id and gets another name, which makes the two tellable apart on screen.
    // The kept record itself is not touched by the change.
    auto older = kept->copyRecord();
    older->name = "Lights of yesterday";
    // Succeeds although the record handed over is outdated: it serves as a reference by its id,
    // and the editor is filled from the record kept under that id.
    ASSERT_TRUE(store()->editScene(older));
    ASSERT_TRUE(editorArrived());
    EXPECT_TRUE(UITestDriver::findViewWithText("Lights on")) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText("Lights of yesterday"));
}

// The business object's own way to the add guide counts its opening once.
TEST_F(SceneTabScreens, TheAddSmartRouteOpensTheGuideAndCountsIt)
{
    auto tab = showTab();
    RecordEvents events;
    ASSERT_TRUE(JVSmartSceneHomeBiz::gotoAddScene());
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVAddSmartGuidViewController>(JV_TopViewController()) != nullptr; }));
    EXPECT_EQ(SceneTabEvents::ids, std::vector<std::string> { JVSmartSceneHomeBiz::kEventAddSmart });
    // The guide may have been pushed or presented. Going back to the root undoes the first, and
    // closePresented undoes the second or does nothing.
    nav->popToRootViewControllerAnimated(false);
    closePresented(tab);
}

// Both ways in answer false to a user without the right. The count belongs to a route that was
// taken, so a refusal has to leave no page and no event behind.
TEST_F(SceneTabScreens, ARefusedRouteCountsNothing)
{
    scene("Lights on");
    auto tab = showTab();
    RecordEvents events;
    // Nobody may change this home's rules.
    JVSmartSceneModuleImpl::setAdminCheck([] { return false; });
    EXPECT_FALSE(JVSmartSceneHomeBiz::gotoReorderScenes());
    EXPECT_FALSE(JVSmartSceneHomeBiz::gotoAddScene());
    settle();
    EXPECT_FALSE(presented(tab));
    EXPECT_TRUE(SceneTabEvents::ids.empty());
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// Follows the switch to the cloud and back for both directions: the answer, the state the cloud
// keeps and the event have to agree. The tap-to-run scene at the end goes through the same call
// and must fail without changing the count.
TEST_F(SceneTabScreens, EachAutomationSwitchSentCountsOnceAndARefusedOneNothing)
{
    auto tapToRun = scene("Lights on");
    auto rule = automation("Follow the plug");
    ASSERT_TRUE(rule && tapToRun);
    showTab();
    RecordEvents events;
    for (bool enable : { false, true }) {
        SCOPED_TRACE(enable);
        // wait returns after the answer, so the cloud's copy of the rule can be read on the next
        // line without a further pause.
        Answer a = wait([&](auto done, auto failed) { store()->setAuto_enable_success_failure(rule, enable, done, failed); });
        EXPECT_EQ(a.successes, 1);
        EXPECT_EQ(cloudRuleEnabled(rule->sceneId), enable);
    }
    EXPECT_EQ(SceneTabEvents::ids,
        (std::vector<std::string> { JVSmartSceneHomeBiz::kEventAutomationOff, JVSmartSceneHomeBiz::kEventAutomationOn }));
    // A tap-to-run scene has no switch: nothing is sent, nothing counted.
    Answer refused = wait([&](auto done, auto failed) { store()->setAuto_enable_success_failure(tapToRun, false, done, failed); });
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(SceneTabEvents::ids.size(), 2u);
}

// The corner of an own rule's card opens its editor and counts it; a
// template's opens one too and counts nothing.
TEST_F(SceneTabScreens, AnOwnRulesEditorFromItsCardIsCountedATemplatesIsNot)
{
    scene("Lights on");
    automation("Follow the plug");
    auto tab = showTab();
    struct Case {
        std::int64_t page;
        const char* corner;
        bool counted;
    } cases[] = { { 0, "scene_edit_0", true }, { 0, "template_add_1_0", false }, { 1, "auto_edit_0", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        // A recorder of its own for each case, which ends with the turn of the loop; counts from
        // one corner cannot reach the next.
        RecordEvents events;
        tab->selectPage(c.page);
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.corner));
        ASSERT_TRUE(editorArrived());
        // The editor counts its own opening beside.
        auto counted = std::ranges::count(SceneTabEvents::ids, std::string(JVSceneListViewContrller::kEventEditRule));
        EXPECT_EQ(counted, c.counted ? 1 : 0);
        closePresented(tab);
    }
}

// A page shows nothing before its first list, and the empty tip for an
// empty one; its pull starts and ends a little after it is asked, and
// asks the tab once however often it is started.
TEST_F(SceneTabScreens, APageShowsWhatItIsHandedAndItsPullAsksTheTabOnce)
{
    // One object plays the tab for both pages and adds the requests of both to one count, which is
    // why the count is set back to zero for each page. The pages themselves are built without a
    // tab around them.
    struct Tab : JVSceneListDataDelegate, JVAutoListDataDelegate {
        int asked { 0 };
        void refreshSceneListData(JVSceneListViewContrller&) override { ++asked; }
        void refreshAutoListData(JVAutoListViewController&) override { ++asked; }
    };
    auto tab = std::make_shared<Tab>();
    auto scenes = std::make_shared<JVSceneListViewContrller>(52);
    scenes->setDelegate(tab);
    auto automations = std::make_shared<JVAutoListViewController>(52);
    automations->setDelegate(tab);
    const std::pair<std::shared_ptr<JVSceneCardListPage>, const char*> pages[] = { { scenes, "No tap-to-run scenes yet" },
        { automations, "No automations yet" } };
    for (const auto& [page, tip] : pages) {
        SCOPED_TRACE(tip);
        tab->asked = 0;
        // Put straight into the root view with a frame of its own, so the sizes checked next come
        // from these 600 points and not from a navigation controller.
        root->view()->addSubview(page->view());
        page->view()->setFrame(CGRect::make(0, 0, 375, 600));
        settle();
        // The list starts 52 down, the number given to the page when it was made, and ends a tab
        // bar's height above the bottom: 600 - 52 leaves 548 for the two.
        EXPECT_EQ(page->contentCollectionView()->frame(), CGRect::make(0, 52, 375, 600 - 52 - JV_TabBarHeight()));
        EXPECT_FALSE(UITestDriver::findViewWithText(tip)) << "no tip before the first list";
        // The two pages share a base class, but each takes its list through a method of its own,
        // hence the branch. The empty list counts as the first list and brings the tip at once,
        // with no settle.
        if (page == scenes)
            scenes->refreshWithSceneArr_needScrollTopTop({}, false);
        else
            automations->refreshWithAutoArr_needScrollTopTop({}, false);
        EXPECT_TRUE(UITestDriver::findViewWithText(tip));

        page->starRefreshing();
        page->starRefreshing();
        // Stops 0.05 s short of the delay, when two starts are waiting and none has begun. The 0.1
        // s after it ends 0.05 s past the delay, and the two starts together have asked once.
        clock->advance(JVSceneCardListPage::kRefreshDelay - 0.05);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(page->refreshHeader()->isRefreshing());
        EXPECT_EQ(tab->asked, 0);
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(page->refreshHeader()->isRefreshing());
        EXPECT_EQ(tab->asked, 1);
        page->starRefreshing();
        settle();
        EXPECT_EQ(tab->asked, 1) << "a pull under way is not started again";
        page->endRefreshing(true);
        // Still spinning right after the end was asked for: the close is delayed like the start,
        // so code that asks must not expect the header to be idle on the next line.
        EXPECT_TRUE(page->refreshHeader()->isRefreshing());
        settle();
        EXPECT_FALSE(page->refreshHeader()->isRefreshing());
        // Taken out before the next page comes, because the tips are searched for on the whole
        // screen.
        page->view()->removeFromSuperview();
    }
}

// Another phone's switch reaches the tab: the kept record takes the new
// state and the automation's card redraws its switch.
TEST_F(SceneTabScreens, AnAutomationSwitchedElsewhereRedrawsItsCard)
{
    auto rule = automation("Follow the plug");
    ASSERT_TRUE(rule);
    auto tab = showTab();
    tab->selectPage(1);
    settle();
    for (bool enable : { true, false }) {
        SCOPED_TRACE(enable);
        // Called on the tab as the notice from the cloud would do it, and checked with no settle
        // after it: the record and the card both have to be up to date when the call returns.
        tab->automationStateUpdateWithSceneId_enable(rule->sceneId, enable);
        ASSERT_EQ(store()->cachedAutos().size(), 1u);
        EXPECT_EQ(store()->cachedAutos()[0]->enabled, enable);
        auto button = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("auto_switch_0"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isSelected(), enable);
    }
}

// After the user picks a home the tab is back on the tap-to-run page, and
// the lists that load next start at their tops; a pull later keeps where
// the user scrolled.
TEST_F(SceneTabScreens, AnotherHomeBringsBackTheFirstPageAndItsNextListsStartAtTheTop)
{
    scene("Lights on");
    automation("Follow the plug");
    auto tab = showTab();
    tab->selectPage(1);
    settle();
    // Both lists are held from the start, so what is checked later are these very views; a page
    // that replaced its list on a change of home would fail below.
    auto lists = { tab->sceneVC()->contentCollectionView(), tab->autoVC()->contentCollectionView() };
    for (const auto& list : lists)
        list->setContentOffset({ 0, 40 });
    auto home = JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(homeId);
    ASSERT_TRUE(home);
    // The home handed over is the one already in use. The choice itself is what resets the page
    // and the scrolling, not a difference between the two homes.
    tab->homeManager_changeCurrentHome(*JVHomeDataManager::sharedInstance(), home);
    settle();
    EXPECT_EQ(tab->selectedPage(), 0);
    EXPECT_EQ(tab->pagingView()->scrollView()->contentOffset().x, 0);
    std::size_t queries = cloud->receivedCount("jarvo.m.linkage.rule.query");
    tab->loadData();
    // A load makes more than one call, so the first query being sent is not enough: the lists are
    // complete when no call is left in flight.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.linkage.rule.query") > queries && JarvoApi::callsInFlight() == 0; }));
    settle();
    for (const auto& list : lists)
        EXPECT_EQ(list->contentOffset().y, 0) << list->accessibilityIdentifier();

    // The reset to the top was used up by the load above. This second load of the same home has to
    // leave the 40 points alone, which shows that the wish to start at the top lasts for one load
    // only.
    tab->sceneVC()->contentCollectionView()->setContentOffset({ 0, 40 });
    tab->loadData();
    settle(2);
    EXPECT_EQ(tab->sceneVC()->contentCollectionView()->contentOffset().y, 40) << "a reload of the same home stays put";
}

// The add button takes the add route of the page on show: the guide opens
// for a tap-to-run scene on the first page and an automation on the second.
TEST_F(SceneTabScreens, TheAddButtonTakesTheAddRouteOfThePageOnShow)
{
    // The guide looks the same for both kinds of rule, so the event is what tells the two routes
    // apart. Each case has a new recorder and leaves the guide behind before the next page is
    // chosen.
    auto tab = showTab();
    struct Case {
        std::int64_t page;
        const char* event;
    } cases[] = { { 0, JVSceneRoutes::kEventAddScene }, { 1, JVSceneRoutes::kEventAddAuto } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        RecordEvents events;
        tab->selectPage(c.page);
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("setscene_adddevice"));
        ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVAddSmartGuidViewController>(JV_TopViewController()) != nullptr; }));
        EXPECT_EQ(SceneTabEvents::ids, std::vector<std::string> { c.event });
        nav->popToRootViewControllerAnimated(false);
        closePresented(tab);
    }
}
