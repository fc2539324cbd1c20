// The add-smart road from the tab's add button: the add-smart page, the
// two-step guide with its head and pages, the pickers handing their records
// to the guide instead of an editor, the editor opened with the chosen
// condition and task, and the whole presented stack closed by the save; the
// recommendation sheet of the home's templates. Against the local cloud in
// a headless window, on the manual clock. Tables: the guide selection, the
// sheet's drag and tap rules, the add-smart page's layout per screen, the
// head's condition titles.

#include <gtest/gtest.h>

#include "features/scene/action/JVSelectDelayViewController.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/scene/guide/JVAddSceneGuidContentViewController.h"
#include "features/scene/guide/JVAddSceneGuidHeadView.h"
#include "features/scene/guide/JVAddSceneGuidTableViewCell.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "features/scene/guide/JVAddSmartViewController.h"
#include "features/scene/guide/JVAddSceneGuidRecommendView.h"
#include "features/scene/guide/JVAddSmartRecommendAutoCell.h"
#include "features/scene/guide/JVAddSmartRecommendSceneCell.h"
#include "features/scene/guide/JVSceneAutoRecommendTitleResuableView.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "features/scene/tab/JVSceneIndexAutoCell.h"
#include "features/scene/module/JVSceneScreens.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "features/scene/tab/JVRecomSceneDetailViewController.h"
#include "features/scene/tab/JVSceneDeviceRelatedViewController.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "features/scene/action/JVSelectAutoViewController.h"
#include "features/scene/action/JVSelectSceneTypeViewController.h"
#include "features/scene/action/JVSelectSceneViewController.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

class SceneGuide : public SceneActionFixture {
protected:
    void TearDown() override
    {
        if (nav && nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        SceneActionFixture::TearDown();
    }

    // The tab, its lists loaded (the home's templates among them).
    void showLoadedTab()
    {
        showTab();
        ASSERT_TRUE(until([&] { return !store()->all().empty(); }));
        settle();
    }

    // The tab's add button on the page of tap-to-run scenes or of automations.
    std::shared_ptr<JVAddSmartGuidViewController> openGuide(bool automation = false)
    {
        if (automation && !tap("scenepage_tab_autos"))
            return nullptr;
        if (!tap("setscene_adddevice"))
            return nullptr;
        auto guide = top<JVAddSmartGuidViewController>();
        EXPECT_TRUE(guide) << UITestDriver::viewDump();
        return guide;
    }

    static std::shared_ptr<UIControl> row(JVAddSmartGuidViewController& guide, std::size_t page, std::int64_t type)
    {
        for (const auto& r : guide.page(page)->rows())
            if (r->accessibilityIdentifier() == "guide_item_" + std::to_string(type))
                return r;
        return nullptr;
    }

    static unsigned rgb(const std::shared_ptr<UILabel>& label)
    {
        auto c = label->textColor();
        return (unsigned(c->red() * 255 + 0.5) << 16) | (unsigned(c->green() * 255 + 0.5) << 8) | unsigned(c->blue() * 255 + 0.5);
    }

    // The first element's alpha stands for the row's content.
    static double contentAlpha(const UIControl& r) { return r.subviews().empty() ? 1.0 : r.subviews().front()->alpha(); }
};

struct GuideListener : JVAddSceneGuideManagerDataChangeDelegate {
    int conditionCalls { 0 }, actionCalls { 0 };
    bool lastActionsNil { false };
    void JVAddSceneGuideManager_didChangeConditions(JVAddSceneGuideManager&, const std::optional<Conditions>&) override
    {
        ++conditionCalls;
    }
    void JVAddSceneGuideManager_didChangeActions(JVAddSceneGuideManager&, const std::optional<Actions>& a) override
    {
        ++actionCalls;
        lastActionsNil = !a.has_value();
    }
};

std::shared_ptr<JarvoSmartSceneConditionModel> conditionOf(std::int64_t entityType)
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = entityType;
    return c;
}

} // namespace

TEST(JVAddSceneGuideManager, SelectionTellsItsDelegateAndKnowsATapToRunCondition)
{
    auto guide = JVAddSceneGuideManager::sharedInstance();
    auto listener = std::make_shared<GuideListener>();
    guide->setDelegate(listener);
    struct Case {
        const char* name;
        std::optional<JVAddSceneGuideManager::Conditions> conditions;
        bool manual;
    } cases[] = {
        { "nil", std::nullopt, false },
        { "empty", JVAddSceneGuideManager::Conditions {}, false },
        { "one tap-to-run", JVAddSceneGuideManager::Conditions { conditionOf(99) }, true },
        { "tap-to-run among others", JVAddSceneGuideManager::Conditions { conditionOf(6), conditionOf(99) }, true },
        { "a timer", JVAddSceneGuideManager::Conditions { conditionOf(6) }, false },
    };
    int calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guide->setSelectedConditions(c.conditions);
        EXPECT_EQ(listener->conditionCalls, ++calls);
        EXPECT_EQ(guide->isManualCondition(), c.manual);
    }
    guide->setSelectedActions(std::nullopt);
    EXPECT_EQ(listener->actionCalls, 1) << "nil is told too";
    EXPECT_TRUE(listener->lastActionsNil);
    guide->clearData();
    EXPECT_EQ(listener->conditionCalls, calls + 1);
    EXPECT_EQ(listener->actionCalls, 2);
    EXPECT_FALSE(guide->selectedConditions());
    // Without a guide on screen the pickers keep their records for the editor.
    EXPECT_FALSE(JVAddSceneGuideManager::isInGuide());
    EXPECT_FALSE(guide->takeConditions({ conditionOf(6) }));
    EXPECT_FALSE(guide->selectedConditions()) << "nothing taken";
    JVAddSceneGuideManager::backToGuideVC();
    guide->setDelegate({});
    EXPECT_EQ(JVAddSceneGuideManager::headViewHeight(), 109);
}

TEST(JVAddSmartViewTableViewCell, LayoutPerScreen)
{
    struct Case {
        double width, height;
        bool notch;
        double row, closeGap, fontSize;
    } cases[] = {
        { 375, 667, false, 647, 36, 13 },
        { 320, 480, false, 460, 0, 10 },
        { 375, 812, true, 734, 70, 13 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, c.width, c.height));
        UIScreen::mainScreen()->setSafeAreaInsets(c.notch ? UIEdgeInsets { 44, 0, 34, 0 } : UIEdgeInsets {});
        jv_forgetNotchScreen();
        auto window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        EXPECT_EQ(JV_IsNotchScreen(), c.notch);
        EXPECT_EQ(JVAddSmartViewController::viewHeight(), c.row);
        EXPECT_EQ(JVAddSmartViewTableViewCell::closeButtonBottomGap(c.notch, c.height), c.closeGap);
        EXPECT_EQ(JVAddSmartViewTableViewCell::subTitleFontSize(), c.fontSize);
        JVAddSmartViewTableViewCell cell(CGRect::make(0, 0, c.width, c.row));
        CGRect close = cell.closeButton()->frame();
        EXPECT_DOUBLE_EQ(c.row - (close.origin.y + close.size.height), c.closeGap);
        EXPECT_DOUBLE_EQ(close.size.width, 48);
        EXPECT_EQ(JVAddSceneGuideManager::recommendViewHeight(), c.notch ? 81 : 61);
    }
    UIScreen::mainScreen()->reset();
    jv_forgetNotchScreen();
    // A 17 pt description puts the title 12 pt above the card's centre,
    // each further point half a point higher.
    EXPECT_DOUBLE_EQ(JVAddSmartViewTableViewCell::titleCenterYOffset(17), -12);
    EXPECT_DOUBLE_EQ(JVAddSmartViewTableViewCell::titleCenterYOffset(18), -12.5);
}

TEST_F(SceneGuide, TheAddSmartPagesCardsAndThePagesAddButtonOpenTheGuideWithItsSheet)
{
    showLoadedTab();
    // The add-smart page: its close button dismisses it and its cards open
    // the guide.
    JVSceneScreens::present(std::make_shared<JVAddSmartViewController>());
    settle();
    auto addSmart = top<JVAddSmartViewController>();
    ASSERT_TRUE(addSmart) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Add a smart"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "add_smart_page"));
    ASSERT_TRUE(tap("add_cancel"));
    EXPECT_FALSE(nav->presentedViewController());
    JVSceneScreens::present(std::make_shared<JVAddSmartViewController>());
    settle();
    ASSERT_TRUE(tap("add_scene"));
    ASSERT_TRUE(top<JVAddSmartGuidViewController>()) << UITestDriver::viewDump();
    nav->dismissViewControllerAnimated(false);
    settle();

    // The tab's add button opens the guide at once, from either page.
    ASSERT_TRUE(openGuide());
    EXPECT_FALSE(nav->presentedViewController()) << "no chooser on the way";
    nav->popToRootViewControllerAnimated(false);
    settle();
    auto guide = openGuide(true);
    ASSERT_TRUE(guide);
    // Step one at once: the reload reported page 0.
    EXPECT_EQ(guide->currentPage(), 0);
    EXPECT_EQ(guide->headView()->step(), 0);
    EXPECT_EQ(rgb(guide->headView()->leftTitleLabel()), 0x22242Cu);
    EXPECT_EQ(rgb(guide->headView()->rightTitleLabel()), 0xC7C7C9u);
    EXPECT_EQ(guide->headView()->conditionLabel()->text(), JVAddSceneGuidHeadView::kBlankCondition);
    // Tap-to-run alone, the other kinds in one card below it.
    const auto& sections = guide->page(0)->categorySections();
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[0].size(), 1u);
    EXPECT_EQ(sections[0][0].itemType, 0);
    std::vector<std::int64_t> others;
    for (const auto& i : sections[1])
        others.push_back(i.itemType);
    EXPECT_EQ((std::vector<std::int64_t>(others.begin(), others.begin() + 3)), (std::vector<std::int64_t> { 1, 3, 4 }));
    EXPECT_EQ(guide->page(1)->categorySections().size(), 4u) << "each task its own card";

    // The demo home's templates: the sheet sits folded under the pages.
    auto sheet = guide->recommendView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->frame().origin.y, sheet->movMaxY());
    // Its handle casts its shadow upwards only, its top corners rounded.
    auto handle = sheet->dragView();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->shadowSide(), JVShadowView::kSideTop);
    EXPECT_DOUBLE_EQ(handle->shadowRadius(), 16);
    EXPECT_NEAR(JVShadowView::rgbaComponents(handle->shadowColor())[3], 0.2, 1.0 / 255);
    EXPECT_EQ(handle->rectCorner(), unsigned(UIRectCornerTopLeft | UIRectCornerTopRight));
    EXPECT_DOUBLE_EQ(handle->cornerRadius(), 16);
    EXPECT_EQ(handle->backContentView()->backgroundColor()->alpha(), 1);
    EXPECT_EQ(handle->subviews().size(), 1u) << "its bar, title and line sit in its content";
    EXPECT_DOUBLE_EQ(guide->pagingView()->frame().size.height,
        JV_ScreenHeight() - JV_NaviBarHeight() - 109 - JVAddSceneGuideManager::recommendViewHeight());
    // Folded, the first cards fade into white; opened, at once not.
    EXPECT_TRUE(sheet->showsWhiteFade());
    EXPECT_EQ(sheet->whiteGradientLayer()->frame(),
        CGRect::make(0, JVAddSceneGuideManager::recommendViewHeight() - 44, JV_ScreenWidth(), 44));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "guide_sheet_folded"));
    ASSERT_TRUE(tap("guide_recommend_handle"));
    EXPECT_EQ(sheet->frame().origin.y, sheet->movMinY());
    EXPECT_FALSE(sheet->showsWhiteFade());
    EXPECT_TRUE(sheet->didAddFakeBack());
    EXPECT_TRUE(guide->dimView()->superview());
    EXPECT_EQ(sheet->numberOfSections(), 2u) << "the library's tap-to-run templates and its automation";
    EXPECT_TRUE(std::dynamic_pointer_cast<JVSceneIndexAutoCell>(UITestDriver::findViewWithAccessibilityIdentifier("guide_recom_1_0")))
        << "an automation's card, with its strip";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "guide_sheet_open"));
    // Each section under its title; tap-to-run cards two abreast, automations across.
    auto cards = sheet->contentCollectionView();
    ASSERT_TRUE(cards);
    struct SectionCase {
        long section;
        const char* title;
        bool halfWidth;
    } sectionCases[] = { { 0, "Tap-to-run", true }, { 1, "Automation", false } };
    for (const auto& c : sectionCases) {
        SCOPED_TRACE(c.title);
        auto header = std::dynamic_pointer_cast<JVSceneAutoRecommendTitleResuableView>(
            cards->supplementaryViewForElementKind_atIndexPath(UICollectionElementKindSectionHeader,
                NSIndexPath::indexPathForItem_inSection(0, c.section)));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->recommendTitleLabel()->text(), c.title);
        // A vertical layout stretches a header across; its title keeps 16 from each side.
        EXPECT_EQ(header->frame().size.height, 56);
        EXPECT_EQ(header->recommendTitleLabel()->frame(), CGRect::make(16, 26, header->frame().size.width - 32, 20));
        auto cell = cards->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, c.section));
        ASSERT_TRUE(cell);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<JVAddSmartRecommendSceneCell>(cell)), c.halfWidth);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<JVAddSmartRecommendAutoCell>(cell)), !c.halfWidth);
        EXPECT_EQ(cell->frame().size, c.halfWidth ? JVAddSmartRecommendSceneCell::sceneCellSize() : JVAddSmartRecommendAutoCell::autoCellSize());
    }
    // A card's body opens the template's detail page.
    ASSERT_TRUE(tap("guide_recom_0_1"));
    auto detail = top<JVRecomSceneDetailViewController>();
    ASSERT_TRUE(detail) << UITestDriver::viewDump();
    EXPECT_EQ(detail->sceneModel()->name, JVAddSceneGuidRecommendView::recommendSceneArr()[1]->name);
    guide->navigationController()->popViewControllerAnimated(false);
    settle();
    // A tap on the dim view (above the open sheet) folds the sheet.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, sheet->movMinY() - 5 }));
    settle();
    EXPECT_EQ(sheet->frame().origin.y, sheet->movMaxY());
    EXPECT_FALSE(guide->dimView()->superview());
    EXPECT_TRUE(sheet->showsWhiteFade()) << "folded again, the fade is back";
}

TEST_F(SceneGuide, ATapToRunGuideHandsTheEditorItsConditionAndTaskAndTheSaveClosesEverything)
{
    showLoadedTab();
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(tap("guide_item_0"));
    // No picker: step two 0.1 s later.
    EXPECT_EQ(guide->currentPage(), 1);
    EXPECT_EQ(guide->headView()->step(), 1);
    EXPECT_EQ(guide->headView()->conditionLabel()->text(), "Tap to run");
    EXPECT_EQ(rgb(guide->headView()->rightTitleLabel()), 0x22242Cu);
    // A tap-to-run scene sends no notice: dimmed, and a tap says why.
    auto notice = row(*guide, 1, 9);
    ASSERT_TRUE(notice);
    EXPECT_NEAR(contentAlpha(*notice), 0.4, 1e-6);
    EXPECT_NEAR(contentAlpha(*row(*guide, 1, 7)), 1.0, 1e-6);
    ASSERT_TRUE(UITestDriver::tapView(*notice));
    EXPECT_TRUE(UITestDriver::findViewWithText("A tap-to-run scene cannot send notices")) << UITestDriver::viewDump();
    settle(3);
    EXPECT_EQ(top<JVAddSmartGuidViewController>(), guide) << "nothing opened";

    // The lamp on, through the device picker, into the guide.
    ASSERT_TRUE(UITestDriver::tapView(*row(*guide, 1, 7)));
    settle();
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("switch_led"));
    ASSERT_TRUE(tapOption("On"));
    saveDialog();
    ASSERT_TRUE(tap("choose_function_next"));
    guide.reset();
    auto page = editor();
    ASSERT_TRUE(page) << UITestDriver::viewDump();
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->sceneId.empty());
    ASSERT_EQ(scene->conditions.size(), 1u);
    EXPECT_EQ(scene->conditions[0]->entityType, 99);
    ASSERT_EQ(scene->actions.size(), 1u);
    EXPECT_EQ(scene->actions[0]->entityId, kLamp);
    EXPECT_TRUE(scene->actions[0]->executorProperty["1"].boolValue());
    EXPECT_FALSE(JVAddSceneGuideManager::isInGuide()) << "the guide's stack went back to its root";
    // Named after what it does, on the page too.
    EXPECT_EQ(scene->name, "\"lamp-1\" Switch led:On");
    EXPECT_TRUE(UITestDriver::findViewWithText(scene->name)) << UITestDriver::viewDump();

    saveAs("Guided lamp");
    // The save closes the editor and the add-smart page below it.
    EXPECT_FALSE(nav->presentedViewController()) << UITestDriver::viewDump();
    auto rule = *cloudRuleNamed("Guided lamp");
    EXPECT_EQ(rule["actions"][0]["entityId"].stringValue(), kLamp);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Guided lamp") != nullptr; }));
}

// A device's page with no rule of its own offers the add-smart page; the
// rule made through it is saved, the presented stack goes as one and the
// device's page lists the new rule. One who may not change the home's
// rules is offered nothing.
TEST_F(SceneGuide, ADevicesPageWithoutRulesOffersTheAddSmartPageAndListsWhatItMade)
{
    showLoadedTab();
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES,
        Value::dict({ { "devId", kLamp } })));
    settle();
    auto related = top<JVSceneDeviceRelatedViewController>();
    ASSERT_TRUE(related) << UITestDriver::viewDump();
    ASSERT_TRUE(related->rules().empty());
    auto offer = UITestDriver::findViewWithAccessibilityIdentifier("related_add_smart");
    ASSERT_TRUE(offer) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Add a smart"));
    EXPECT_TRUE(UITestDriver::findViewWithText("No scenes or automations use it yet")) << "under the empty view's words";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "related_add_smart"));

    ASSERT_TRUE(tap("related_add_smart"));
    auto chooser = top<JVAddSmartViewController>();
    ASSERT_TRUE(chooser) << UITestDriver::viewDump();
    auto chooserStack = chooser->navigationController();
    ASSERT_TRUE(chooserStack);
    EXPECT_TRUE(chooserStack->presentingViewController()) << "presented in a stack of its own";
    ASSERT_TRUE(tap("add_scene"));
    auto guide = top<JVAddSmartGuidViewController>();
    ASSERT_TRUE(guide) << UITestDriver::viewDump();
    EXPECT_EQ(guide->navigationController(), chooserStack);
    ASSERT_TRUE(tap("guide_item_0"));
    ASSERT_TRUE(UITestDriver::tapView(*row(*guide, 1, 7)));
    settle();
    openFunctions(kLamp);
    ASSERT_TRUE(tapText("switch_led"));
    ASSERT_TRUE(tapOption("On"));
    saveDialog();
    ASSERT_TRUE(tap("choose_function_next"));
    guide.reset();
    chooser.reset();
    chooserStack.reset();
    ASSERT_TRUE(editor()) << UITestDriver::viewDump();
    saveAs("From the lamp's page");
    // The editor and the add-smart page close together, back to the lamp.
    EXPECT_FALSE(nav->presentedViewController()) << UITestDriver::viewDump();
    EXPECT_EQ(top<JVSceneDeviceRelatedViewController>(), related);
    ASSERT_TRUE(until([&] { return related->rules().size() == 1; })) << UITestDriver::viewDump();
    EXPECT_EQ(related->rules()[0]->name, "From the lamp's page");
    EXPECT_FALSE(related->collectionView()->isHidden());
    nav->popToRootViewControllerAnimated(false);
    settle();

    // A member sees the plug's empty page without the offer.
    JVSmartSceneModuleImpl::setAdminCheck([] { return false; });
    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_SMARTSCENE_JV_SCENE_DEVICE_RELATED_SCENES,
        Value::dict({ { "devId", kPlug } })));
    settle();
    auto plugs = top<JVSceneDeviceRelatedViewController>();
    ASSERT_TRUE(plugs);
    ASSERT_TRUE(plugs->rules().empty());
    EXPECT_TRUE(UITestDriver::findViewWithText("No scenes or automations use it yet")) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("related_add_smart"));
}

// A tap-to-run guide cannot run another scene: the scene-or-automation
// picker dims running one and only says why; switching an automation opens.
TEST_F(SceneGuide, ATapToRunGuidesTaskPickerRefusesRunningAScene)
{
    showLoadedTab();
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(tap("guide_item_0"));
    ASSERT_EQ(guide->currentPage(), 1);
    ASSERT_TRUE(UITestDriver::tapView(*row(*guide, 1, 8)));
    settle();
    auto kinds = top<JVSelectSceneTypeViewController>();
    ASSERT_TRUE(kinds) << UITestDriver::viewDump();
    ASSERT_TRUE(tap("setaction_scene"));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_manual_not_support_one_click_execute"))) << UITestDriver::viewDump();
    EXPECT_EQ(top<JVSelectSceneTypeViewController>(), kinds) << "nothing opens";
    settle(3);
    ASSERT_TRUE(tap("setaction_auto"));
    EXPECT_TRUE(top<JVSelectAutoViewController>());
    EXPECT_TRUE(JVAddSceneGuideManager::isInGuide());
}

TEST_F(SceneGuide, EveryCategorysNameFitsItsOneLineRow)
{
    showLoadedTab();
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    auto checkPage = [&](std::size_t page) {
        std::size_t labels = 0;
        for (const auto& r : guide->page(page)->rows())
            for (const auto& sub : r->subviews())
                if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) {
                    SCOPED_TRACE(label->text());
                    ++labels;
                    EXPECT_LE(label->intrinsicContentSize().width, label->frame().size.width + 0.01);
                }
        return labels;
    };
    EXPECT_GE(checkPage(0), 4u);
    ASSERT_TRUE(tap("guide_item_0"));
    EXPECT_EQ(checkPage(1), 4u) << "the four kinds of task";
}

// A touched category row darkens to black at a tenth over 0.2 s and turns
// white again once released; the rows are the guide's own cells.
TEST_F(SceneGuide, ATouchedCategoryRowDarkensUntilReleased)
{
    showLoadedTab();
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    auto cell = std::dynamic_pointer_cast<JVAddSceneGuidTableViewCell>(row(*guide, 0, 3));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->categoryModel().itemType, 3);
    EXPECT_TRUE(cell->available());
    auto shade = [&] {
        auto c = cell->layer()->presentationState().backgroundColor;
        return c ? std::pair { c->red(), c->alpha() } : std::pair { -1.0, -1.0 };
    };
    EXPECT_EQ(shade(), (std::pair { 1.0, 1.0 }));
    CGRect frame = cell->convertRect_toView(cell->bounds(), nullptr);
    auto touch = UITestDriver::touchDown(frame.center());
    ASSERT_TRUE(touch);
    clock->advance(JVAddSceneGuidTableViewCell::kHighlightSeconds / 2);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(shade().second, JVAddSceneGuidTableViewCell::kHighlightAlpha + 0.05) << "on its way";
    clock->advance(JVAddSceneGuidTableViewCell::kHighlightSeconds);
    NSRunLoop::runUntilIdle();
    EXPECT_NEAR(shade().first, 0, 1e-6);
    EXPECT_NEAR(shade().second, JVAddSceneGuidTableViewCell::kHighlightAlpha, 1e-6);
    UITestDriver::touchUp(*touch);
    clock->advance(JVAddSceneGuidTableViewCell::kHighlightSeconds + 0.05);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(shade(), (std::pair { 1.0, 1.0 }));
    settle();
}

TEST_F(SceneGuide, APanelsComposedActionInsideTheGuideBecomesItsTaskAndOpensTheEditor)
{
    JVModuleManager::sharedInstance()->registService("JVSmartSceneProtocolImpl", JVSmartSceneProtocol::kProtocolName);
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    ASSERT_TRUE(scenes);
    showLoadedTab();
    // A task left chosen from before is not kept beside the panel's.
    auto earlier = std::make_shared<JarvoSmartSceneActionModel>();
    earlier->actionExecutor = "dpIssue";
    earlier->entityId = kPlug;
    earlier->executorProperty = Value::dict({ { "1", true } });
    JVAddSceneGuideManager::sharedInstance()->setSelectedActions(JVAddSceneGuideManager::Actions { earlier });
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(tap("guide_item_0"));
    ASSERT_EQ(guide->currentPage(), 1);
    // The device's panel, pushed over the guide, composes the action.
    auto guideNav = guide->navigationController();
    ASSERT_TRUE(guideNav);
    guideNav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    ASSERT_TRUE(JVAddSceneGuideManager::isInGuide());
    auto refused = scenes->addSceneDeviceAction(kLamp, std::nullopt, "dpIssue", Value::dict({ { "2", 500 } }), Value::dict(),
        Value::dict({ { "2", Value::array({ "bright", "50%" }) } }));
    EXPECT_FALSE(refused) << refused->message();
    settle();
    guide.reset();
    auto page = editor();
    ASSERT_TRUE(page) << UITestDriver::viewDump();
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->conditions.size(), 1u);
    EXPECT_EQ(scene->conditions[0]->entityType, 99);
    ASSERT_EQ(scene->actions.size(), 1u);
    EXPECT_EQ(scene->actions[0]->entityId, kLamp);
    EXPECT_EQ(scene->actions[0]->executorProperty, Value::dict({ { "2", 500 } }));
    // Refusals still hold in the guide: a device not of the home, another kind.
    EXPECT_TRUE(scenes->addSceneDeviceAction("no-such-device", std::nullopt, "dpIssue", Value::dict({ { "1", true } }),
        Value::dict(), Value::dict()));
}

TEST_F(SceneGuide, ATimersTitleHeadsStepTwoAndSwipingBackClearsIt)
{
    // A 12-hour phone.
    struct Restore {
        ~Restore() { NSLocale::setCurrentLocaleIdentifier(std::nullopt); }
    } restore;
    NSLocale::setCurrentLocaleIdentifier("en_US");
    showLoadedTab();
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(tap("guide_item_3"));
    auto timer = JVSceneTimeText::timerCondition("Europe/Berlin", "1111111", "", "07:30");
    // The timer picker's hand-back, as its confirm does.
    ASSERT_TRUE(JVAddSceneGuideManager::isInGuide());
    ASSERT_TRUE(JVAddSceneGuideManager::sharedInstance()->takeConditions({ timer }));
    // 0.5 s after a picker's condition, then the page's scroll.
    settle(0.3);
    EXPECT_EQ(guide->currentPage(), 0);
    settle(1);
    EXPECT_EQ(top<JVAddSmartGuidViewController>(), guide) << "the picker went back to the guide";
    EXPECT_EQ(guide->currentPage(), 1);
    EXPECT_EQ(guide->headView()->conditionLabel()->text(), "Timer:7:30 AM");
    EXPECT_TRUE(guide->pagingView()->scrollView()->isScrollEnabled()) << "the user may swipe back";
    EXPECT_NEAR(contentAlpha(*row(*guide, 1, 9)), 1.0, 1e-6) << "an automation may send notices";

    // As a swipe back ends.
    guide->pagingView()->jumpToItemWithIndex_animated(0, true);
    settle();
    EXPECT_EQ(guide->currentPage(), 0);
    EXPECT_FALSE(JVAddSceneGuideManager::sharedInstance()->selectedConditions());
    EXPECT_FALSE(guide->pagingView()->scrollView()->isScrollEnabled());
    EXPECT_EQ(guide->headView()->conditionLabel()->text(), JVAddSceneGuidHeadView::kBlankCondition);
}

TEST_F(SceneGuide, AMemberOfTheHomeCannotOpenTheGuide)
{
    showLoadedTab();
    JVSmartSceneModuleImpl::setAdminCheck([] { return false; });
    ASSERT_TRUE(tap("setscene_adddevice"));
    EXPECT_FALSE(top<JVAddSmartGuidViewController>()) << "the route refused";
    EXPECT_FALSE(JVAddSceneGuideManager::isInGuide());
}

TEST_F(SceneGuide, TheSheetFoldsAndOpensByFlickTapAndRelease)
{
    showLoadedTab();
    auto guide = openGuide();
    ASSERT_TRUE(guide);
    auto sheet = guide->recommendView();
    ASSERT_TRUE(sheet);
    double maxY = sheet->movMaxY(), minY = sheet->movMinY(), mid = sheet->criticalY();
    using S = UIGestureRecognizerState;
    auto placeAt = [&](double y) {
        CGRect f = sheet->frame();
        f.origin.y = y;
        sheet->setFrame(f);
    };
    struct Case {
        const char* name;
        double start, velocity, translation;
        S state;
        double end;
    } cases[] = {
        { "fast down folds mid-drag", minY, 301, -40, S::Changed, maxY },
        { "fast up opens", maxY, -501, 40, S::Changed, minY },
        { "300 down still drags", maxY - 100, 300, 30, S::Changed, maxY - 70 },
        { "drag stops at the open top", minY + 5, 0, -50, S::Changed, minY },
        { "drag stops at the folded top", maxY - 5, 0, 50, S::Changed, maxY },
        { "release above the line opens", mid - 1, 0, 0, S::Ended, minY },
        { "release on the line folds", mid, 0, 0, S::Ended, maxY },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placeAt(c.start);
        sheet->drag(c.velocity, c.translation, c.state);
        settle();
        EXPECT_DOUBLE_EQ(sheet->frame().origin.y, c.end);
    }
    // A tap between the two places does nothing.
    placeAt(mid);
    sheet->tapTopView();
    settle();
    EXPECT_DOUBLE_EQ(sheet->frame().origin.y, mid);
    // Opening twice asks for the dim view once; a begun drag hides it, and
    // a release below the line folds without asking again.
    sheet->packUpRecommendView();
    settle();
    sheet->unfoldRecommendView();
    sheet->unfoldRecommendView();
    settle();
    EXPECT_TRUE(sheet->didAddFakeBack());
    std::size_t dims = 0;
    for (const auto& v : guide->view()->subviews())
        dims += v == guide->dimView();
    EXPECT_EQ(dims, 1u);
    sheet->drag(0, 0, S::Began);
    EXPECT_FALSE(sheet->didAddFakeBack());
    EXPECT_FALSE(guide->dimView()->superview());
    placeAt(mid + 10);
    sheet->drag(0, 0, S::Ended);
    settle();
    EXPECT_DOUBLE_EQ(sheet->frame().origin.y, maxY);
    EXPECT_FALSE(sheet->didAddFakeBack());
}

namespace {

// Inside the guide the run-scene and automation pickers hand back what is
// ticked, nothing included: Next goes back to the guide either way, and
// the guide opens the editor only with a task.
TEST_F(SceneGuide, TheRulePickersNextGoesBackToTheGuideAlsoWithNothingTicked)
{
    struct Case {
        const char* name;
        bool automations;
    };
    for (const auto& c : { Case { "run scenes", false }, Case { "switch automations", true } }) {
        SCOPED_TRACE(c.name);
        auto guide = std::make_shared<JVAddSmartGuidViewController>();
        nav->setViewControllers({ std::make_shared<UIViewController>(), guide }, false);
        settle();
        ASSERT_TRUE(JVAddSceneGuideManager::isInGuide());
        std::shared_ptr<UIViewController> picker;
        if (c.automations)
            picker = std::make_shared<JVSelectAutoViewController>();
        else
            picker = std::make_shared<JVSelectSceneViewController>();
        nav->pushViewController(picker, false);
        settle();
        if (auto autos = std::dynamic_pointer_cast<JVSelectAutoViewController>(picker))
            autos->next();
        else
            std::dynamic_pointer_cast<JVSelectSceneViewController>(picker)->next();
        settle();
        EXPECT_EQ(nav->topViewController(), guide) << UITestDriver::viewDump();
        EXPECT_EQ(guide->currentPage(), 0) << "no task, no editor";
        auto actions = JVAddSceneGuideManager::sharedInstance()->selectedActions();
        EXPECT_TRUE(!actions || actions->empty());
    }
}

} // namespace
