// The Smart tab as a user meets it, against the local cloud: the cards'
// pictures, colours, icons and counts, the automation card's icon strip
// and sheet, a template's add button, the swipe between the two pages,
// the new rule's page, and the top bar's home, avatar and buttons.

#include <gtest/gtest.h>

#include "features/scene/guide/JVAddSmartGuidViewController.h"
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"
#include "uikit/core/JVUIKitFunctions.h"

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSceneLists.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/tab/JVRecomSceneDetailViewController.h"
#include "features/scene/tab/JVSceneAutoLogicView.h"
#include "features/scene/list/JVSceneCardLook.h"
#include "features/scene/tab/JVSceneRecomDetailItemCell.h"
#include "features/scene/tab/JVSceneIndexAutoCell.h"
#include "features/scene/tab/JVSceneIndexNaviBarLeftView.h"
#include "features/scene/tab/JVSceneIndexNaviBarRightView.h"
#include "features/scene/tab/JVSceneIndexSceneCell.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "features/scene/list/JVSceneRecommendMatch.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/base/mqtt/JarvoSmartResponseMessageModel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVMultiCameraSettings.h"
#include "modulekit/transition/JVSceneTransitionAnimation.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/services/JVVoiceProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "tools/cloud/CloudPictures.h"

namespace {

// Records the account page's route, which the tab opens from the avatar.
class CardsAccountRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(CardsAccountRoutes, NSObject)
public:
    // Static, so the count outlives any one object and is not reset by making a new one. A test
    // sets it to 0 before it counts.
    static inline int opened = 0;
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { "user" }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host, const std::string&,
        const Value&) override
    {
        // The comparison adds 1 for the host "user" and 0 for any other, while every route that
        // comes here is reported as handled.
        opened += host == "user";
        return true;
    }
};
JV_REGISTER_CLASS(CardsAccountRoutes);

// A voice engine that says it can listen, which the app itself never has.
class CardsListeningVoice : public NSObject, public JVVoiceProtocol {
    JV_CLASS(CardsListeningVoice, NSObject)
public:
    void initial(const std::string&, const std::string&, bool) override { }
    // Yes to whatever is asked. This one answer is what the top bar needs to show its speech
    // button; the other methods do nothing.
    bool enabled(const std::string&, const std::string&) override { return true; }
    void startListening() override { }
    void finishSpeaking() override { }
    void stopListening() override { }
    std::shared_ptr<JVVoiceServiceDelegate> voiceServiceDelegate() const override { return nullptr; }
    void setVoiceServiceDelegate(const std::shared_ptr<JVVoiceServiceDelegate>&) override { }
};
// The test gives the module manager this class by its name and not as an object.
JV_REGISTER_CLASS(CardsListeningVoice);

class SceneTabCards : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        // Pictures come from the local cloud as the app fetches them.
        JVWebImageAppSession::install();
        // The image manager is shared by the whole process. With both caches emptied, a picture on
        // a card has to have been fetched from this test's cloud and cannot be left over from an
        // earlier one.
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
        // The last match is kept across launches; another test's would
        // hold this one's back for ten seconds of its own clock.
        JVSLKVOperator::removeValueForKey(JVSceneRecommendMatch::kTimestampKey);
    }
    void TearDown() override
    {
        // The base goes first, while the image manager is still set up; only then are the session
        // provider and the pictures in memory dropped, so that neither is left behind for later
        // tests.
        SceneTabFixture::TearDown();
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
    }

    // Replaces the whole navigation stack with a new tab page, so rules made before this call are
    // there on its first load. The wait for the list is an EXPECT: on a timeout the page is still
    // returned and the test goes on to its own checks.
    std::shared_ptr<JVSmartSceneIndexViewController> showTab()
    {
        auto page = std::make_shared<JVSmartSceneIndexViewController>();
        nav->setViewControllers({ page }, false);
        settle();
        EXPECT_TRUE(until([&] { return !store()->all().empty(); }));
        settle();
        return page;
    }

    // Null stands both for a view that is not on screen and for one of another class, so a wrong
    // card type shows up as a missing card. Own cards are numbered "scene_card_0" and on; a
    // template's id has the form "template_card_1_0".
    template<class Card> std::shared_ptr<Card> card(const std::string& id)
    {
        return std::dynamic_pointer_cast<Card>(UITestDriver::findViewWithAccessibilityIdentifier(id));
    }

    std::string picture(const char* name) { return CloudPictures::url(*cloud, name); }

    // The lamp is the only device in the rule, which is why its card says "1 device". An empty
    // cover or background is sent as it is and stands for no picture.
    std::shared_ptr<JarvoSmartSceneModel> styled(const std::string& name, const std::string& color, const std::string& cover,
        const std::string& background)
    {
        return created(Value::dict({ { "name", name }, { "displayColor", color }, { "coverIcon", cover },
            { "background", background }, { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    }
};

} // namespace

// Every card's gradient runs from its right edge to its left in the rule's
// colour, lighter on the right only over a picture; a rule without a
// readable colour is drawn in the default one rather than in none.
TEST(JVSceneCardLook, TheGradientIsTheRulesColourOrTheDefaultLighterOverAPicture)
{
    struct Case {
        const char* colour;
        bool overPicture;
        // Given as alpha, red, green, blue. The 0xE6 on the right is 230, which is 0.9 of 255
        // rounded up; without a picture both edges have the full 0xFF.
        std::uint32_t right, left;
    } cases[] = {
        { "3D7BE0", true, 0xE63D7BE0u, 0xFF3D7BE0u },
        { "3D7BE0", false, 0xFF3D7BE0u, 0xFF3D7BE0u },
        { "", true, 0xE663A993u, 0xFF63A993u },
        { "not a colour", false, 0xFF63A993u, 0xFF63A993u },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + (c.overPicture ? " over a picture" : " flat"));
        auto layer = CAGradientLayer::layer();
        JVSceneCardLook::paintGradient(*layer, c.colour, c.overPicture);
        // Both colours are read by index below, so the count has to stop the test first.
        ASSERT_EQ(layer->colors().size(), 2u);
        EXPECT_EQ(layer->colors()[0]->argb(), c.right);
        EXPECT_EQ(layer->colors()[1]->argb(), c.left);
        // The gradient starts at x = 1, so colour 0 belongs to the right edge and colour 1 to the
        // left. With the points swapped, the card would be mirrored although the two colours still
        // matched.
        EXPECT_EQ(layer->startPoint(), (CGPoint { 1, 0.5 }));
        EXPECT_EQ(layer->endPoint(), (CGPoint { 0, 0.5 }));
    }
}

TEST_F(SceneTabCards, ACardShowsItsPictureColourWhiteCoverIconAndDeviceCount)
{
    styled("Night", "3D7BE0", picture("scene_icon_moon.png"), "");
    scene("Plain");
    showTab();
    auto night = card<JVSceneIndexSceneCell>("scene_card_0");
    auto plain = card<JVSceneIndexSceneCell>("scene_card_1");
    // The cloud's template carries a picture of its own as well.
    auto allOff = card<JVSceneIndexSceneCell>("template_card_1_0");
    ASSERT_TRUE(night && plain && allOff);
    // The pictures come from the cloud; the icon is drawn in the card's white.
    ASSERT_TRUE(until([&] { return night->signImageView()->image() && allOff->backgroundImageView()->image(); }));
    // In UIKit a template image is drawn in the tint colour and loses its own colours; that is how
    // a coloured icon from the cloud ends up in the card's white.
    EXPECT_EQ(night->signImageView()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(night->nameLabel()->text(), "Night");
    EXPECT_EQ(night->deviceCountLabel()->text(), "1 device");
    EXPECT_EQ(plain->deviceCountLabel()->text(), "2 devices");
    EXPECT_FALSE(plain->signImageView()->image()) << "no cover icon, no icon";
    EXPECT_FALSE(plain->backgroundImageView()->image());
    struct Case {
        std::shared_ptr<JVSceneIndexSceneCell> card;
        const char* hex;
    } cases[] = { { night, "3D7BE0" }, { plain, JVSceneIndexSceneCell::kDefaultColor } };
    // "Night" brings its own colour and "Plain" has none, so it falls back to the default. The
    // tab's cards have the lighter right edge even without a picture behind them: "Plain" has no
    // background image and still gets 0.9 there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto& colors = c.card->changeColorLayer()->colors();
        ASSERT_EQ(colors.size(), 2u);
        EXPECT_DOUBLE_EQ(colors[0]->alpha(), 0.9) << "the right edge is the lighter one";
        EXPECT_DOUBLE_EQ(colors[1]->alpha(), 1.0);
        // The mask takes the alpha byte off, so that only the six hex digits of the colour are
        // compared.
        EXPECT_EQ(colors[1]->argb() & 0xFFFFFFu, std::stoul(c.hex, nullptr, 16));
    }
    EXPECT_FALSE(night->isRecommend());
    EXPECT_TRUE(card<JVSceneIndexSceneCell>("template_card_1_0")->isRecommend());
}

TEST_F(SceneTabCards, AnAutomationCardsStripShowsItsConditionsArrowAndActions)
{
    // Two conditions and two actions, more than the strip has room for: it has four places, one of
    // them the arrow, so the delay is left out. The timer and the delay involve no device, which
    // leaves the plug and the lamp for the count of 2.
    created(Value::dict({ { "name", "Plug and timer" },
        { "conditions", Value::array({
                            Value::dict({ { "entityType", 1 }, { "entityId", kPlug }, { "entitySubIds", "1" },
                                { "expr", Value::array({ Value::array({ "$dp1", "==", true }) }) } }),
                            Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
                                { "expr", Value::array({ Value::dict({ { "time", "07:30" }, { "loops", "1111111" } }) }) } }),
                        }) },
        { "actions", Value::array({ switchAction(kLamp, true), Value::dict({ { "actionExecutor", "delay" },
                                     { "executorProperty", Value::dict({ { "minutes", 1 }, { "seconds", 0 } }) } }) }) } }));
    auto tab = showTab();
    // Page 0 holds the scenes and page 1 the automations. A card on the page out of view is not
    // found, so the page is turned before the lookup.
    tab->selectPage(1);
    settle();
    auto automation = card<JVSceneIndexAutoCell>("auto_card_0");
    ASSERT_TRUE(automation);
    using Slot = JVSceneLists::Slot;
    const auto& slots = automation->logicView()->slots();
    // Guards the indexes 0 to 2 used further down.
    ASSERT_EQ(slots.size(), 4u);
    // Two conditions and two actions: condition, condition, arrow, action.
    std::vector<Slot> kinds;
    for (const auto& slot : slots)
        kinds.push_back(slot->kind());
    EXPECT_EQ(kinds, (std::vector<Slot> { Slot::Condition, Slot::Condition, Slot::Arrow, Slot::Action }));
    // The plug's picture, the timer's and the arrow.
    ASSERT_TRUE(until([&] { return slots[0]->iconImageView()->image() != nullptr; }));
    EXPECT_TRUE(slots[1]->iconImageView()->image());
    EXPECT_TRUE(slots[2]->iconImageView()->image());
    EXPECT_EQ(automation->deviceCountLabel()->text(), "2 devices") << "the plug it watches and the lamp it sets";
    // The first argument of entry() picks the list, true for scenes and false for automations;
    // then come the section and the row. The switch is compared with the cloud, so the test does
    // not rely on how a new rule starts.
    EXPECT_EQ(automation->autoSwithButton()->isSelected(), cloudRuleEnabled(store()->entry(false, 0, 0)->sceneId));
    EXPECT_DOUBLE_EQ(automation->logicView()->frame().size.width, 165);
}

TEST_F(SceneTabCards, AnAutomationsSheetEditsItOrTurnsItOffAndThenOffersToTurnItOn)
{
    auto rule = automation("Follow the plug");
    showTab();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scenepage_tab_autos"));
    settle();
    // The sheet offers the opposite of the automation's state, twice over.
    bool enabled = cloudRuleEnabled(rule->sceneId);
    // For a rule that starts switched off, the first round is offered "Turn on", must not find
    // "Turn off" and ends enabled; the second is the reverse and leaves it off again.
    struct Case {
        const char* offered;
        const char* hidden;
        bool enabledAfter;
    } cases[] = { { enabled ? "Turn off" : "Turn on", enabled ? "Turn on" : "Turn off", !enabled },
        { enabled ? "Turn on" : "Turn off", enabled ? "Turn off" : "Turn on", enabled } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("auto_card_0"));
        settle();
        ASSERT_TRUE(UITestDriver::findViewWithText("Edit"));
        EXPECT_FALSE(UITestDriver::findViewWithText(c.hidden));
        ASSERT_TRUE(UITestDriver::tapViewWithText(c.offered));
        // The wait is on the cloud's state, since a card that changed by itself would not prove
        // that the switch was sent.
        ASSERT_TRUE(until([&] { return cloudRuleEnabled(rule->sceneId) == c.enabledAfter; }));
        settle();
        // Looked up again in each round, because the change may have put another cell into the
        // row.
        auto shown = card<JVSceneIndexAutoCell>("auto_card_0");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->autoSwithButton()->isSelected(), c.enabledAfter);
    }
    // Edit opens the automation in the editor.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("auto_card_0"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Edit"));
    // The editor has arrived when it holds a model, the model is this rule and a controller is
    // presented. The null check comes first, as there may be no current model at all while the
    // wait begins.
    ASSERT_TRUE(until([&] {
        auto editing = JVSceneEditManager::sharedInstance()->currentSceneModel();
        return editing && editing->sceneId == rule->sceneId && nav->presentedViewController();
    }));
}

TEST_F(SceneTabCards, ATemplatesAddButtonOpensTheEditorWithTheTemplate)
{
    showTab();
    auto templates = JVSceneLists::sections(store()->pages().scenes, true).recommended;
    ASSERT_EQ(templates.size(), 2u);
    // The second template is used and not the first, so a button that handed over the first one
    // whatever its row would fail the name check.
    auto add = card<JVSceneIndexSceneCell>("template_card_1_1");
    ASSERT_TRUE(add);
    ASSERT_TRUE(UITestDriver::tapView(*add->topRightButton()));
    ASSERT_TRUE(until([&] { return JVSceneEditManager::sharedInstance()->currentSceneModel() && nav->presentedViewController(); }));
    auto editing = JVSceneEditManager::sharedInstance()->currentSceneModel();
    EXPECT_EQ(editing->name, templates[1]->name);
    // The same number of actions shows that the template's content came along with its name.
    EXPECT_EQ(editing->actions.size(), templates[1]->actions.size());
    EXPECT_FALSE(JVSceneActionView::current()) << "a template is never run";
}

// An own "All on" and the suggested "All on" look alike but for the
// corner, so a screen reader names both the action and the scene.
TEST_F(SceneTabCards, ACardsCornerSaysWhatItDoesToWhichSceneAndFollowsAReusedCard)
{
    // A model with a name and nothing else is enough, since the label is made from the card's
    // style and the scene's name.
    auto named = [](const char* name) {
        auto scene = std::make_shared<JarvoSmartSceneModel>();
        scene->name = name;
        return scene;
    };
    struct Case {
        JVSceneIndexSceneCell::Style style;
        const char* first;
        const char* reused;
    } cases[] = { { JVSceneIndexSceneCell::Style::Own, "Edit All on", "Edit Good night" },
        { JVSceneIndexSceneCell::Style::Template, "Add All on", "Add Good night" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto cell = std::make_shared<JVSceneIndexSceneCell>(c.style);
        cell->setSceneModel(named("All on"));
        EXPECT_EQ(cell->topRightButton()->accessibilityLabel(), c.first);
        // The same cell gets a second scene, as happens when a list reuses its cells. A label
        // written only once would go on naming "All on" on the card of "Good night".
        cell->setSceneModel(named("Good night"));
        EXPECT_EQ(cell->topRightButton()->accessibilityLabel(), c.reused);
        EXPECT_EQ(cell->nameLabel()->text(), "Good night");
    }
}

// The recommendation sheet's cards wear its own pictures: "+" only on a
// rule the cloud recommends, the menu dots on any other, and its arrow in
// an automation's strip; both corners hand the rule over.
TEST_F(SceneTabCards, TheRecommendationSheetsCardsWearItsCornerAndArrowPictures)
{
    struct Case {
        std::uint64_t recommendType;
        bool recommend;
        const char* corner;
    };
    // A rule with recommendType 2 is a recommendation and one with 0 is not. The card's style is
    // the same in both rounds, so the corner's picture has to follow the rule and not the style.
    for (const auto& c : { Case { 2, true, JVSceneCardLook::kRecommendAdd }, Case { 0, false, JVSceneCardLook::kRecommendMore } }) {
        SCOPED_TRACE(c.recommendType);
        auto rule = std::make_shared<JarvoSmartSceneModel>();
        rule->name = "Movie night";
        rule->recommendType = c.recommendType;
        // One blank condition and one blank action are enough for a strip of condition, arrow and
        // action, which puts the arrow at slot 1.
        rule->conditions = { std::make_shared<JarvoSmartSceneConditionModel>() };
        rule->actions = { std::make_shared<JarvoSmartSceneActionModel>() };
        // The button's picture is compared with this object itself and not pixel by pixel, so the
        // check relies on the same name giving the same image object.
        auto image = UIImage::imageNamed(c.corner);
        ASSERT_TRUE(image) << "drawn into the bundle";
        auto sceneCard = std::make_shared<JVSceneIndexSceneCell>(JVSceneIndexSceneCell::Style::Recommendation);
        auto autoCard = std::make_shared<JVSceneIndexAutoCell>(JVSceneIndexAutoCell::Style::Recommendation);
        int handed = 0;
        sceneCard->setCornerTapped([&] { ++handed; });
        autoCard->setCornerTapped([&] { ++handed; });
        sceneCard->setSceneModel(rule);
        autoCard->setSceneModel(rule);
        EXPECT_EQ(sceneCard->isRecommend(), c.recommend);
        EXPECT_EQ(autoCard->isRecommend(), c.recommend);
        for (auto* button : { sceneCard->topRightButton().get(), autoCard->topRightButton().get() }) {
            EXPECT_EQ(button->imageForState(UIControlStateNormal), image);
            // The selected state needs the same picture, or the corner would change its look when
            // the button is selected.
            EXPECT_EQ(button->imageForState(UIControlStateSelected), image);
        }
        // The handlers are called directly, as neither card is in a window that could take a
        // touch.
        sceneCard->topRightButtonClick();
        autoCard->topRightButtonClick();
        // Both cards count into the same number, so 2 means one call from each.
        EXPECT_EQ(handed, 2) << "whichever picture the corner shows";
        const auto& slot = autoCard->logicView()->slots()[1];
        ASSERT_EQ(slot->kind(), JVSceneLists::Slot::Arrow);
        ASSERT_TRUE(slot->iconImageView()->image());
        EXPECT_EQ(slot->iconImageView()->image(), UIImage::imageNamed(JVSceneCardLook::kRecommendArrow));
    }
    // The tab's own template cards keep the tab's pictures.
    auto tabCard = std::make_shared<JVSceneIndexAutoCell>(JVSceneIndexAutoCell::Style::Template);
    // This rule has a condition and no action, and the arrow is still expected at slot 1, right
    // behind the condition.
    auto rule = std::make_shared<JarvoSmartSceneModel>();
    rule->conditions = { std::make_shared<JarvoSmartSceneConditionModel>() };
    tabCard->setSceneModel(rule);
    EXPECT_EQ(tabCard->topRightButton()->imageForState(UIControlStateNormal), jv_scene_default_skin_imageNamed("jv_scene_add"));
    EXPECT_EQ(tabCard->logicView()->slots()[1]->iconImageView()->image(), jv_scene_default_skin_imageNamed("jv_scene_arrow"));
}

// The icon strip of a tab card lines up with the card's switch (hidden on
// a template); the sheet's card has no switch, and its strip sits 17 above
// the card's bottom edge.
TEST(SceneTabCardLayout, AnAutomationCardsStripSitsByTheSwitchOrAboveTheBottomOnTheSheet)
{
    struct Case {
        JVSceneIndexAutoCell::Style style;
        const char* what;
        // The distance from the strip's lower edge to the card's. With a switch 29 high whose
        // bottom is 17 above the card's, the middle lies at 17 + 14.5 = 31.5; a strip 36 high
        // around that middle ends 31.5 - 18 = 13.5 above the edge. On the sheet it is 17.
        double stripBottomGap;
    } cases[] = {
        { JVSceneIndexAutoCell::Style::Own, "own", 17 + 29 / 2.0 - 18 },
        { JVSceneIndexAutoCell::Style::Template, "the tab's template", 17 + 29 / 2.0 - 18 },
        { JVSceneIndexAutoCell::Style::Recommendation, "the sheet's", 17 },
    };
    auto rule = std::make_shared<JarvoSmartSceneModel>();
    rule->name = "Movie night";
    rule->conditions = { std::make_shared<JarvoSmartSceneConditionModel>() };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = std::make_shared<JVSceneIndexAutoCell>(c.style);
        card->setFrame(CGRect::make(0, 0, 343, 124));
        card->setSceneModel(rule);
        // The card is in no window, so the layout is asked for here; the frames read below would
        // otherwise not be worked out yet.
        card->layoutIfNeeded();
        CGRect strip = card->logicView()->frame();
        EXPECT_DOUBLE_EQ(strip.size.height, 36);
        EXPECT_DOUBLE_EQ(strip.origin.x, card->autoContentLabel()->frame().origin.x) << "under the name";
        // On a card 124 high the strip ends at 110.5 on the tab and at 107 on the sheet.
        EXPECT_DOUBLE_EQ(124 - strip.maxY(), c.stripBottomGap);
    }
}

// The camera grid button follows the home's cameras while the page
// shows: one added shows it, its removal hides it, without leaving the tab.
TEST_F(SceneTabCards, TheCameraButtonFollowsCamerasAddedAndRemovedWhileThePageShows)
{
    struct ForgetCameraSettings {
        // In a destructor, so that both settings are removed even when an ASSERT ends the test
        // early; they are kept in storage that other tests read as well.
        ~ForgetCameraSettings() { JVSLKVOperator::removeValueForKeys({ JVMultiCameraSettings::kSwitchKey, JVMultiCameraSettings::kThresholdKey }); }
    } forget;
    // Both settings are written before the tab is shown: the camera button is allowed, and one
    // camera is enough for it.
    JVSLKVOperator::setNumberValue(Value(true), JVMultiCameraSettings::kSwitchKey);
    JVSLKVOperator::setNumberValue(Value(1), JVMultiCameraSettings::kThresholdKey);
    auto tab = showTab();
    ASSERT_TRUE(tab->currentHome());
    EXPECT_EQ(tab->currentHome()->homeId(), homeId);
    // Asks the view anew at each call, so the same question can be put after every change.
    auto cameraShown = [&] { return !tab->rightNavView()->ipcIconImageView()->isHidden(); };
    ASSERT_FALSE(cameraShown()) << "no camera in the home yet";
    auto camera = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam-hall" }, { "name", "Hall camera" },
        { "category", "sp" }, { "homeId", homeId } }));
    // The cache gets the camera before the news of it goes out, so that a page which counts on
    // hearing the news finds the camera there. The removal below keeps the same order.
    JVHomeCacheService::sharedInstance()->addDeviceModel(camera, homeId);
    JVDeviceUtils::gatewayAdded("cam-hall");
    settle();
    EXPECT_TRUE(cameraShown()) << "a camera added while the page shows";
    JVHomeCacheService::sharedInstance()->removeDeviceWithDevId("cam-hall");
    JVDeviceUtils::gatewayRemoved("cam-hall", std::to_string(homeId));
    settle();
    EXPECT_FALSE(cameraShown()) << "and gone again with it";

    // A threshold raised behind the page's back: only a device-list
    // refresh of this very home counts again.
    JVHomeCacheService::sharedInstance()->addDeviceModel(camera, homeId);
    settle();
    ASSERT_TRUE(cameraShown());
    JVSLKVOperator::setNumberValue(Value(2), JVMultiCameraSettings::kThresholdKey);
    auto& center = NSNotificationCenter::defaultCenter();
    // The page checks the home's id in the notification. This one names a different home, so the
    // new threshold of 2 is not looked at and the button stays, although one camera is now too
    // few.
    center.post(JVSmartSceneIndexViewController::kDefaultHomeDeviceListRefresh, nullptr, Value::dict({ { "homeId", homeId + 1 } }));
    settle();
    EXPECT_TRUE(cameraShown()) << "another home's refresh";
    center.post(JVSmartSceneIndexViewController::kDefaultHomeDeviceListRefresh, nullptr, Value::dict({ { "homeId", homeId } }));
    settle();
    EXPECT_FALSE(cameraShown()) << "one camera is below the new threshold";
    // The cache is shared, so the camera is taken out again and does not turn up in a later test's
    // home.
    JVHomeCacheService::sharedInstance()->removeDeviceWithDevId("cam-hall");
}

TEST_F(SceneTabCards, TheTabKeepsTheCornersNamesAndATapOnTheNameRunsTheScene)
{
    scene("All on");
    showTab();
    auto own = card<JVSceneIndexSceneCell>("scene_card_0");
    auto suggested = card<JVSceneIndexSceneCell>("template_card_1_0");
    ASSERT_TRUE(own && suggested);
    EXPECT_EQ(own->topRightButton()->accessibilityLabel(), "Edit All on");
    // The suggested scene's name is the cloud's to choose, so the expected label is built from the
    // card's own model.
    EXPECT_EQ(suggested->topRightButton()->accessibilityLabel(), "Add " + suggested->sceneModel()->name);
    // The name is no control of its own: the card under it takes the tap.
    ASSERT_TRUE(UITestDriver::tapView(*own->nameLabel()));
    // The running scene's view is the sign of a run; the editor would show as a presented
    // controller, which the next check rules out.
    ASSERT_TRUE(until([&] { return JVSceneActionView::current() != nullptr; }));
    EXPECT_FALSE(nav->presentedViewController()) << "a tap on the name runs the scene, it does not open the editor";
}

TEST_F(SceneTabCards, AnAutomationTemplateWhosePlugIsNotChosenCannotBeAddedFromItsCard)
{
    auto tab = showTab();
    tab->selectPage(1);
    settle();
    auto plugTemplate = card<JVSceneIndexAutoCell>("auto_template_card_1_0");
    ASSERT_TRUE(plugTemplate);
    EXPECT_TRUE(plugTemplate->autoSwithButton()->isHidden()) << "a template has no switch";
    // One entry without a chosen device is enough to hold the whole template back. This is the
    // reason for the refusal that follows.
    EXPECT_TRUE(JVSceneItemIcons::hasNotPurchasedItem(*plugTemplate->sceneModel()));
    // Its strip shows the plug product's picture from the cloud.
    auto first = plugTemplate->logicView()->slots()[0];
    // The address is tested together with the image, because an image alone could also be one from
    // the bundle. The image comes first, so the address is read only once something is shown.
    ASSERT_TRUE(until([&] { return first->iconImageView()->image() && jv_imageURL(*first->iconImageView()).find("device_plug") != std::string::npos; }));
    ASSERT_TRUE(UITestDriver::tapView(*plugTemplate->topRightButton()));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Choose a device for every item of the template first") != nullptr; }));
    settle();
    // The message alone would not prove the refusal; an editor opened behind it would still be
    // wrong.
    EXPECT_FALSE(nav->presentedViewController()) << "no editor opens";
    settle(3);
    // Its card body opens the template's own page instead.
    ASSERT_TRUE(UITestDriver::tapView(*plugTemplate));
    settle();
    ASSERT_TRUE(until([&] { return nav->topViewController() != tab; }));
}

TEST(JVSceneItemIcons, TemplateItemsWithoutADeviceShowTheirProductAndKeepTheTemplateBack)
{
    // The sensor and the lamp are set up once, and the rounds change only their entityId. An empty
    // id means that no device has been chosen for the entry.
    JarvoSmartSceneConditionModel pir;
    pir.entityType = 7;
    pir.productId = "demo.pir";
    pir.productPic = "https://pictures.test/pir.png";
    JarvoSmartSceneActionModel lamp;
    lamp.actionExecutor = "dpIssue";
    lamp.productId = "demo.lamp";
    lamp.productPic = "https://pictures.test/lamp.png";
    struct Case {
        const char* name;
        std::string conditionDevice, actionDevice;
        bool recomCondition, recomAction;
    } cases[] = {
        { "nothing chosen", "", "", true, true },
        { "the sensor chosen", "pir-1", "", false, true },
        { "both chosen", "pir-1", "lamp-1", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pir.entityId = c.conditionDevice;
        lamp.entityId = c.actionDevice;
        EXPECT_EQ(JVSceneItemIcons::isRecomCondition(pir), c.recomCondition);
        EXPECT_EQ(JVSceneItemIcons::isRecomAction(lamp), c.recomAction);
        // A chosen device the cache does not hold has no picture to show.
        EXPECT_EQ(JVSceneItemIcons::ofCondition(pir).url, c.recomCondition ? pir.productPic : "");
        EXPECT_EQ(JVSceneItemIcons::ofAction(lamp).url, c.recomAction ? lamp.productPic : "");
        JarvoSmartSceneModel scene;
        // The scene gets copies of the two entries, so the ids set in the next round do not reach
        // into this one's scene.
        scene.conditions = { std::make_shared<JarvoSmartSceneConditionModel>(pir) };
        scene.actions = { std::make_shared<JarvoSmartSceneActionModel>(lamp) };
        // One open entry is enough: with the sensor chosen and the lamp not, the answer is still
        // true.
        EXPECT_EQ(JVSceneItemIcons::hasNotPurchasedItem(scene), c.recomCondition || c.recomAction);
    }
}

TEST(JVSceneItemIcons, EachKindHasItsBundlePicture)
{
    struct ConditionCase {
        std::int64_t entityType;
        const char* image;
    } conditions[] = { { 1, "jv_condition_device_icon" }, { 3, "jv_condition_device_icon" }, { 6, "jv_condition_timer_icon" },
        { 10, "jv_geofence_location" }, { 99, "jv_scene_tap_icon" }, { 42, "jv_condition_device_icon" } };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.entityType);
        JarvoSmartSceneConditionModel condition;
        condition.entityType = c.entityType;
        condition.iconUrl = "https://pictures.test/own.png";
        auto icon = JVSceneItemIcons::ofCondition(condition);
        // The bundle picture is given even when the icon also has an address, so there is
        // something to draw when the address leads nowhere.
        EXPECT_EQ(icon.bundleImage, std::string(JVSceneItemIcons::kImages) + c.image);
        // Weather and unknown kinds carry their own picture; the rest take the device's or none.
        bool own = c.entityType == 3 || c.entityType == 42;
        EXPECT_EQ(icon.url, own ? condition.iconUrl : "");
    }
    struct ActionCase {
        const char* executor;
        const char* image;
    } actions[] = { { "ruleTrigger", "jv_scene_default_scene_icon" }, { "ruleEnable", "jv_scene_default_auto_icon" },
        { "ruleDisable", "jv_scene_default_auto_icon" }, { "delay", "jv_action_delay" }, { "appPushTrigger", "jv_scene_notify_msg" },
        { "mobileVoiceSend", "jv_scene_notify_call" }, { "smsSend", "jv_scene_notify_sms" }, { "dpIssue", "jv_condition_device_icon" },
        { "somethingNew", "jv_condition_device_icon" } };
    for (const auto& c : actions) {
        SCOPED_TRACE(c.executor);
        JarvoSmartSceneActionModel action;
        action.actionExecutor = c.executor;
        auto icon = JVSceneItemIcons::ofAction(action);
        EXPECT_EQ(icon.bundleImage, std::string(JVSceneItemIcons::kImages) + c.image);
        EXPECT_EQ(icon.url, "");
    }
}

// A group's action shows the group's own icon, else its first member's,
// else none (the bundle picture).
TEST_F(SceneTabCards, AGroupActionShowsItsOwnIconElseItsFirstMembers)
{
    auto product = CloudHomeStore(cloud->store()).product("lamp.p");
    ASSERT_TRUE(product);
    // This changes the object that was read from the store; putProduct() writes it back, and only
    // after that does the sync bring the lamp its picture.
    product->set("iconUrl", "https://pictures.test/lamp.png");
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(*product));
    sync(kLamp);
    auto cache = JVHomeCacheService::sharedInstance();
    struct Case {
        const char* what;
        std::int64_t id;
        const char* iconUrl;
        std::vector<std::string> members;
        // The address the icon should carry. In the third case the plug is first and has no
        // picture, so the answer is empty although the lamp behind it has one: the search does not
        // go on to the second member.
        std::string want;
    } cases[] = {
        { "its own icon", 7201, "https://pictures.test/group.png", { kLamp }, "https://pictures.test/group.png" },
        { "its first member's", 7202, "", { kLamp, kPlug }, "https://pictures.test/lamp.png" },
        { "a first member without one", 7203, "", { kPlug, kLamp }, "" },
        { "no members", 7204, "", {}, "" },
    };
    for (const auto& c : cases) {
        cache->addGroupModel(JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", c.id }, { "homeId", homeId },
                                 { "name", c.what }, { "productId", "lamp.p" }, { "iconUrl", c.iconUrl } })),
            homeId);
        // The group without members gets no relation at all, not even an empty one.
        if (!c.members.empty())
            cache->updateDeviceGroupRelationWithDeviceList(c.members, c.id, false);
    }
    // The cache finishes its queued work first and then the run loop delivers what came of it.
    // Asked earlier, ofAction() might meet a group whose members are not there yet.
    cache->drain();
    NSRunLoop::runUntilIdle();
    // A second loop, so that all four groups are in place before the first icon is asked for; a
    // mix-up between groups would show as the wrong address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JarvoSmartSceneActionModel action;
        action.actionExecutor = "deviceGroupDpIssue";
        action.entityId = std::to_string(c.id);
        auto icon = JVSceneItemIcons::ofAction(action);
        EXPECT_EQ(icon.url, c.want);
        EXPECT_EQ(icon.bundleImage, std::string(JVSceneItemIcons::kImages) + "jv_condition_device_icon");
    }
}

TEST_F(SceneTabCards, ASwipeMovesToTheOtherPageAndTheSegmentFollows)
{
    scene("Lights on");
    automation("Follow the plug");
    auto tab = showTab();
    ASSERT_EQ(tab->selectedPage(), 0);
    EXPECT_TRUE(UITestDriver::findViewWithText("Lights on"));
    // This makes the later checks worth something: since cards of the hidden page are not found,
    // finding the automation after the swipe means that the page turned.
    EXPECT_FALSE(UITestDriver::findViewWithText("Follow the plug")) << "the page out of view takes no part";
    struct Case {
        // From 300 to 40 the finger goes left and brings page 1; from 60 to 330 it goes right and
        // brings page 0 back. The second case starts where the first one ended, so their order
        // matters.
        double fromX, toX;
        std::int64_t page;
        const char* shows;
        const char* gone;
    } cases[] = { { 300, 40, 1, "Follow the plug", "Lights on" }, { 60, 330, 0, "Lights on", "Follow the plug" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        // Across the cards, as a thumb does.
        ASSERT_TRUE(UITestDriver::drag({ c.fromX, 300 }, { c.toX, 300 }, 12, 0.3));
        // Gives the pages a second to come to rest, since the index and the visible cards are read
        // only after the movement.
        settle(1);
        EXPECT_EQ(tab->selectedPage(), c.page);
        // The tab and its paging view each keep an index. A swipe starts in the paging view, so
        // both are compared to see that the tab followed.
        EXPECT_EQ(tab->pagingView()->currentIndex(), c.page);
        EXPECT_TRUE(UITestDriver::findViewWithText(c.shows));
        EXPECT_FALSE(UITestDriver::findViewWithText(c.gone));
    }
}

TEST_F(SceneTabCards, ANewRulesPageComesToTheFront)
{
    auto tab = showTab();
    struct Case {
        bool automation;
        std::int64_t page;
    } cases[] = { { true, 1 }, { false, 0 } };
    // The automation comes first because the tab opens on page 0. Started with the scene, the
    // first round would pass even if nothing moved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto rule = c.automation ? automation("Made now") : scene("Made now");
        // The rule is already in the cloud; the notification says so to the tab and carries the
        // rule as JSON, from which the tab can tell which page it belongs to.
        NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneCreateSmartSuccess, nullptr,
            Value::dict({ { "sceneModel", rule->toJSON() } }));
        settle(1);
        EXPECT_EQ(tab->selectedPage(), c.page);
        // The page may turn before its list has the new rule, so the card is waited for.
        EXPECT_TRUE(until([&] { return UITestDriver::findViewWithText("Made now") != nullptr; }));
    }
}

// A home left or joined while the page shows: the bar names who the
// user is, then the home again.
TEST_F(SceneTabCards, TheTopBarFollowsHomesLeftAndJoinedWhileThePageShows)
{
    auto tab = showTab();
    auto left = tab->leftNavView();
    ASSERT_FALSE(left->showsAvatar());
    auto cache = JVHomeCacheService::sharedInstance();
    // Kept from before the removal, so that the very same home can be joined again and the title
    // compared with its name.
    auto home = cache->getHomeInfoWithHomeId(homeId);
    ASSERT_TRUE(home);
    cache->removeHome(homeId);
    // The cache works through a queue. Without the drain the page could be judged before the
    // removal has taken place.
    cache->drain();
    settle();
    EXPECT_TRUE(left->showsAvatar()) << "no home of the user's own";
    cache->addHomeInfo(home);
    cache->drain();
    settle();
    EXPECT_FALSE(left->showsAvatar());
    EXPECT_EQ(left->titleLabel()->text(), home->name());
}

// A rename of the shown home from another phone (the home's MQTT news)
// retitles the bar while the tab shows; another home's news does not.
TEST_F(SceneTabCards, ARenameOfTheShownHomeElsewhereRetitlesTheBarAtOnce)
{
    auto tab = showTab();
    auto left = tab->leftNavView();
    ASSERT_EQ(left->titleLabel()->text(), "Flat");
    // Hands the message straight to the handler, so no broker is needed. The home's id is in the
    // topic as well as in the message, and both are made from the same number. The drain and the
    // idle run let the change reach the bar before the lambda returns.
    auto rename = [](std::int64_t id, const std::string& name) {
        JarvoSmartResponseMessageModel message;
        message.setProtocol(40);
        message.setType("update");
        message.setMessage(Value::dict({ { "id", id }, { "name", name } }));
        JVMessageHandleService::sharedInstance()->handleMessage(message, "m/ug/" + std::to_string(id));
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    };
    // The other home's news goes first, while the title is still "Flat"; sent after the real
    // rename, it would be harder to tell a wrong retitling from the right one.
    rename(homeId + 1, "Not this one");
    EXPECT_EQ(left->titleLabel()->text(), "Flat");
    rename(homeId, "Cabin");
    EXPECT_EQ(left->titleLabel()->text(), "Cabin");
}

// A tapped card gives under the finger: it shrinks and comes back, and
// touches wait until it has, so a second tap cannot open it twice.
TEST_F(SceneTabCards, ATappedCardPlaysItsPressOnBothPages)
{
    scene("Evening");
    automation("Follow the plug");
    auto tab = showTab();
    // One card from each page: a scene template, which opens a page of its own, and an automation,
    // which opens its sheet.
    for (const char* id : { "template_card_1_0", "auto_card_0" }) {
        SCOPED_TRACE(id);
        // The automation's card can only be found once its page is in view.
        if (std::string(id) == "auto_card_0") {
            tab->selectPage(1);
            settle();
        }
        auto card = UITestDriver::findViewWithAccessibilityIdentifier(id);
        ASSERT_TRUE(card) << UITestDriver::viewDump();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(id));
        // Read right after the tap, before the clock moves, because the touches have to be held
        // from the first moment of the press.
        EXPECT_FALSE(window->isUserInteractionEnabled()) << "touches wait for the press";
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
        // The layer's presentation state is what is on screen in the middle of an animation; the
        // view's own transform would already give the value it ends with. Its `a` is the
        // horizontal scale, so less than 1 means smaller.
        EXPECT_LT(card->layer()->presentationState().transform.a, 1.0) << "pressed in";
        settle(1);
        EXPECT_TRUE(window->isUserInteractionEnabled());
        EXPECT_DOUBLE_EQ(card->transform().a, 1.0) << "and back";
        // One card leaves a sheet behind and the other a pushed page. Both are cleared away,
        // whichever it was, so that the next round starts from the tab.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// The automation sheet edits the automation it was opened for, though a
// reload meanwhile put another in its row.
TEST_F(SceneTabCards, TheAutomationSheetEditsTheAutomationItWasOpenedFor)
{
    auto first = automation("Alpha rule");
    auto second = automation("Beta rule");
    ASSERT_TRUE(first && second);
    auto tab = showTab();
    tab->selectPage(1);
    settle();
    // The rule in row 0 is taken from the store instead of being assumed to be "Alpha rule", so
    // the test does not depend on how the cloud orders new rules.
    auto opened = store()->entry(false, 0, 0);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("auto_card_0"));
    settle(1);
    ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("edit"))) << UITestDriver::viewDump();
    // Another order arrives while the sheet is open.
    std::vector<std::string> reversed { store()->entry(false, 0, 1)->sceneId, opened->sceneId };
    ASSERT_EQ(wait([&](auto done, auto failed) { store()->sort(reversed, done, failed); }).successes, 1);
    // Without a real change of order the test would pass for a sheet that remembers only its row.
    ASSERT_NE(store()->entry(false, 0, 0)->sceneId, opened->sceneId);
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("edit")));
    ASSERT_TRUE(editorArrived());
    auto editing = JVSceneEditManager::sharedInstance()->currentSceneModel();
    ASSERT_TRUE(editing);
    // Compared by id: a sheet that looked its row up again would bring the other rule here.
    EXPECT_EQ(editing->sceneId, opened->sceneId);
}

TEST_F(SceneTabCards, TheTopBarShowsTheHomeOrTheAvatarAndItsButtonsMove)
{
    auto tab = showTab();
    auto left = tab->leftNavView();
    auto right = tab->rightNavView();
    ASSERT_TRUE(left && right);
    // One home of the user's own that is no longer the untouched default.
    EXPECT_FALSE(left->showsAvatar());
    EXPECT_EQ(left->titleLabel()->text(), tab->titleText());
    EXPECT_FALSE(tab->titleText().empty());

    // No voice engine: the camera takes the speech button's place; the add button stays.
    EXPECT_TRUE(right->micView()->isHidden());
    // Called directly and not through a camera in the home, so this part is only about the places
    // of the buttons.
    right->showIPC(true);
    EXPECT_FALSE(right->ipcIconImageView()->isHidden());
    // With the speech button hidden the camera stands at 44, next to the add button at 84. With a
    // voice engine, further down, the speech button has the 44 and the camera moves out to 0.
    EXPECT_DOUBLE_EQ(right->ipcIconImageView()->frame().origin.x, 44);
    EXPECT_DOUBLE_EQ(right->addButton()->frame().origin.x, 84);
    right->showIPC(false);
    EXPECT_TRUE(right->ipcIconImageView()->isHidden());
    JVModuleManager::sharedInstance()->registService(CardsListeningVoice::kClassName, JVVoiceProtocol::kProtocolName);
    // A new view, made after the voice engine was registered; `right` was built while there was
    // none.
    auto listening = std::make_shared<JVSceneIndexNaviBarRightView>();
    listening->showIPC(true);
    EXPECT_FALSE(listening->micView()->isHidden());
    EXPECT_DOUBLE_EQ(listening->ipcIconImageView()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(listening->micView()->frame().origin.x, 44);
    // The registration belongs to the whole process, and later tests expect an app without a voice
    // engine.
    JVModule::moduleService()->unregistServiceOfProtocol(JVVoiceProtocol::kProtocolName);

    // The add button opens the guide of a new rule.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("setscene_adddevice"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVAddSmartGuidViewController>(JV_TopViewController()) != nullptr; }))
        << UITestDriver::viewDump();
    nav->popToRootViewControllerAnimated(false);
    settle();

    // The name without a switcher block does nothing; the avatar opens the account page.
    auto alone = std::make_shared<JVSceneIndexNaviBarLeftView>();
    int switched = 0;
    // No block has been set yet, so this tap must pass without effect; the count of 1 further down
    // includes only the tap made after the block was given.
    alone->tap();
    alone->setButtonDidClicked([&] { ++switched; });
    alone->updateTitle_andHomeId("Flat", 7);
    alone->tap();
    // The empty name leaves the title alone, but the id is taken over: the news for home 7 is
    // ignored after this and the news for home 8 is accepted.
    alone->updateTitle_andHomeId("", 8);
    EXPECT_EQ(alone->titleLabel()->text(), "Flat") << "an empty name keeps the title";
    alone->homeDidUpdateInfo(7, "Old flat");
    EXPECT_EQ(alone->titleLabel()->text(), "Flat") << "another home's news retitles nothing";
    alone->homeDidUpdateInfo(8, "New flat");
    EXPECT_EQ(alone->titleLabel()->text(), "New flat");
    EXPECT_EQ(switched, 1);
    CardsAccountRoutes::opened = 0;
    auto accountRoutes = std::make_shared<CardsAccountRoutes>();
    JVModuleManager::sharedInstance()->registRouteForImpl(accountRoutes);
    // Even an empty address switches the bar from the name to the avatar, so a user without a
    // picture still gets one to tap.
    alone->updateImageUrl("");
    EXPECT_TRUE(alone->showsAvatar());
    EXPECT_TRUE(alone->titleLabel()->isHidden());
    alone->tap();
    EXPECT_EQ(switched, 1) << "the avatar is no home switcher";
    alone->pushUserInfoVC();
    // One opening after both calls: the tap on this bare view did not open the account page,
    // pushUserInfoVC() did.
    EXPECT_EQ(CardsAccountRoutes::opened, 1);
}

TEST_F(SceneTabCards, APagePulledPastItsEndAsksTheCloudToMatchRecommendationsAtMostEveryTenSeconds)
{
    scene("Lights on");
    showTab();
    const char* kMatch = "jarvo.m.linkage.recom.library.match";
    // More than ten seconds go by first, so that a match asked for while the tab was opening
    // cannot hold back the first pull.
    settle(11);
    auto pullPastTheEnd = [&] {
        // Up past the end, and let go: the list springs back and rests.
        return UITestDriver::drag({ 187, 560 }, { 187, 200 }, 12, 0.3);
    };
    // The count is compared with this start and not with 0, because opening the tab may already
    // have asked the cloud.
    std::size_t before = cloud->receivedCount(kMatch);
    ASSERT_TRUE(pullPastTheEnd());
    ASSERT_TRUE(until([&] { return cloud->receivedCount(kMatch) == before + 1; }));
    // Again within ten seconds: nothing; ten seconds on: once more, and
    // only once (a late second ask would show here too).
    ASSERT_TRUE(pullPastTheEnd());
    // Two seconds and then eleven make 13, so the third pull is past the limit. The time is also
    // long enough for a late answer to the second pull to show up in the final count.
    settle(2);
    settle(11);
    ASSERT_TRUE(pullPastTheEnd());
    // The wait accepts 2 or more so that it ends in either case. The exact number is checked after
    // two more seconds, when one ask too many would have made it 3.
    ASSERT_TRUE(until([&] { return cloud->receivedCount(kMatch) >= before + 2; }));
    settle(2);
    EXPECT_EQ(cloud->receivedCount(kMatch), before + 2);
}

TEST_F(SceneTabCards, ATemplatesPageListsItsEntriesWithIconsAndAShopButtonForTheDeviceStillToChoose)
{
    auto tab = showTab();
    tab->selectPage(1);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("auto_template_card_1_0"));
    // The card's press holds touches for a moment.
    settle(1);
    auto page = std::dynamic_pointer_cast<JVRecomSceneDetailViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    // Add with the plug still to choose: told so, and no editor.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Add"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Choose a device for every item of the template first") != nullptr; }));
    settle(3);
    EXPECT_FALSE(nav->presentedViewController());
    // The page stays where it is after the refusal, so the device can still be chosen on it.
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(UITestDriver::findViewWithText("If"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Then"));
    const auto& rows = page->rows();
    ASSERT_EQ(rows.size(), 2u) << "the plug to choose, then the lamp";
    struct Case {
        std::size_t row;
        // 0 is an entry of the "If" part and 1 one of the "Then" part. The shop button goes with
        // the entry whose device is not chosen, which here is the condition; the lamp already has
        // a device and needs none.
        std::int64_t type;
        const char* title;
        bool shop;
    } cases[] = { { 0, 0, "Plug", true }, { 1, 1, "lamp-1", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto& row = rows[c.row];
        EXPECT_EQ(row->cellType(), c.type);
        EXPECT_EQ(row->titleLabel()->text(), c.title);
        EXPECT_EQ(!row->shopButton()->isHidden(), c.shop);
        EXPECT_TRUE(until([&] { return row->iconImageView()->image() != nullptr; }));
    }
    EXPECT_NE(jv_imageURL(*rows[0]->iconImageView()).find("device_plug"), std::string::npos) << "the product's picture";
    // The shop asks the cloud for the plug product's page; it has none.
    std::size_t asked = cloud->receivedCount("jarvo.seller.commodity.url.get");
    ASSERT_TRUE(UITestDriver::tapView(*rows[0]->shopButton()));
    // The cloud answers without a page for the product, and the user is told so instead of nothing
    // happening.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("This product is not in the shop") != nullptr; }));
    EXPECT_EQ(cloud->receivedCount("jarvo.seller.commodity.url.get"), asked + 1);
}

namespace {

// The delegate the tab's navigation controller had before any editor.
class TabNavigationDelegate : public NSObject, public UINavigationControllerDelegate {
    // It overrides nothing, as it is only needed for its identity: the tests compare it with the
    // delegate that the navigation controller has later on.
    JV_CLASS(TabNavigationDelegate, NSObject)
};
JV_REGISTER_CLASS(TabNavigationDelegate);

} // namespace

// An editor pushed over the tab for a rule: the rule's card grows into the
// editor, whose own animator then takes over and drops the card back in on
// the way out; then the tab's navigation delegate is its own again.
TEST_F(SceneTabCards, ACardGrowsIntoAPushedEditorAndTheWayBackGivesTheNavigationDelegateBack)
{
    auto tapToRun = scene("Both on");
    auto rule = automation("Follow the plug");
    struct Case {
        const char* name;
        std::int64_t page;
        const char* cardId;
        std::shared_ptr<JarvoSmartSceneModel> scene;
    } cases[] = { { "tap-to-run", 0, "scene_card_0", tapToRun }, { "automation", 1, "auto_card_0", rule } };
    auto tab = showTab();
    // The delegate set from outside can be read only through this class, so the plain navigation
    // controller is cast to it.
    auto tabNav = std::dynamic_pointer_cast<JVNavigationController>(nav);
    ASSERT_TRUE(tabNav);
    auto own = std::make_shared<TabNavigationDelegate>();
    // Set before any editor opens, so that there is something to give back. Without a delegate of
    // its own, "given back" and "simply cleared" would look the same.
    nav->setDelegate(std::static_pointer_cast<UINavigationControllerDelegate>(own));
    // Moves the clock by 0.05 seconds only, which stops in the middle of a transition; settle()
    // would run to its end and the states in between would be missed.
    auto step = [&] {
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tab->selectPage(c.page);
        settle();
        auto card = std::dynamic_pointer_cast<JVSceneCardAnimationViewProtocol>(UITestDriver::findViewWithAccessibilityIdentifier(c.cardId));
        ASSERT_TRUE(card);
        // Measured while the card is at rest, since its picture is hidden during the push.
        double cardHeight = card->backgroundImageView()->bounds().height();
        JVSceneRouteTarget target;
        target.screen = JVSceneRouteTarget::Screen::EditorExisting;
        target.sceneModel = store()->entry(c.page == 0, 0, 0);
        // Row 0 has to be the rule that this case is about, or the rows would grow out of a card
        // that belongs to another scene.
        ASSERT_TRUE(target.sceneModel && target.sceneModel->sceneId == c.scene->sceneId);
        auto editor = JVSceneEditorPages::editorFor(target);
        ASSERT_TRUE(editor);
        // As the scene action object does before it opens an editor.
        auto opening = JVSmartSceneProtocolImpl::editorAnimation();
        // Attached before the push, because the navigation controller asks its delegate for an
        // animator as the push begins.
        opening->attachTo(*nav);
        nav->pushViewController(editor, true);
        step();
        // Mid-push the rows start as the card (9 points taller, pressed a
        // little) over its hidden picture.
        EXPECT_NEAR(editor->animationView()->layer()->presentationState().frame().height(), cardHeight + 9, 6);
        EXPECT_TRUE(card->backgroundImageView()->isHidden());
        settle(1.5);
        EXPECT_FALSE(card->backgroundImageView()->isHidden());
        EXPECT_GT(editor->animationView()->layer()->presentationState().frame().height(), cardHeight + 9) << "the rows fill the screen";
        EXPECT_TRUE(opening->isPush());
        ASSERT_TRUE(editor->transitionAnimation());
        EXPECT_FALSE(opening->isAttached()) << "the editor's own took over";
        // The two sides are pointers of different types, so the editor's animator is turned into
        // the delegate type first and the bare addresses are compared.
        EXPECT_EQ(tabNav->externalDelegte().get(), static_cast<UINavigationControllerDelegate*>(editor->transitionAnimation().get()));

        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_edit_back"));
        step();
        // The editor's own animator runs the way back, now set to pop; the one that opened the
        // editor has no part in it.
        EXPECT_FALSE(editor->transitionAnimation()->isPush());
        // The protocol through which the card was found knows only its animated parts, so it is
        // cast back to a view to ask whether the whole card is hidden.
        EXPECT_TRUE(std::dynamic_pointer_cast<UIView>(card)->isHidden()) << "the card drops in from above";
        settle(1.5);
        EXPECT_EQ(nav->topViewController(), tab);
        EXPECT_FALSE(std::dynamic_pointer_cast<UIView>(card)->isHidden());
        // Checked in each round, so the second case also starts with the tab's own delegate in
        // place.
        EXPECT_EQ(tabNav->externalDelegte(), std::static_pointer_cast<UINavigationControllerDelegate>(own));
    }
}

// As the app opens it: a card's corner presents the editor in a navigation
// controller of its own; the card grows into the presented editor and, on
// Cancel, the card's picture drops back into its place; the tab's
// navigation delegate is its own again once the editor opened.
TEST_F(SceneTabCards, TheCornerPresentsTheEditorOutOfTheCardAndCancelDropsTheCardBack)
{
    scene("Both on");
    automation("Follow the plug");
    struct Case {
        const char* name;
        std::int64_t page;
        const char* cardId;
        const char* cornerId;
    } cases[] = { { "tap-to-run", 0, "scene_card_0", "scene_edit_0" }, { "automation", 1, "auto_card_0", "auto_edit_0" } };
    auto tab = showTab();
    auto tabNav = std::dynamic_pointer_cast<JVNavigationController>(nav);
    ASSERT_TRUE(tabNav);
    auto own = std::make_shared<TabNavigationDelegate>();
    nav->setDelegate(std::static_pointer_cast<UINavigationControllerDelegate>(own));
    auto step = [&] {
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
    };
    // In UIKit a null target view means the window's coordinates. The card and the editor's rows
    // lie in different view trees, so their places can be compared only there.
    auto inWindow = [](const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tab->selectPage(c.page);
        settle();
        auto card = std::dynamic_pointer_cast<JVSceneCardAnimationViewProtocol>(UITestDriver::findViewWithAccessibilityIdentifier(c.cardId));
        ASSERT_TRUE(card);
        // Taken before the tap, while the card still has its full size and its picture is visible.
        CGRect cardPlace = inWindow(*card->backgroundImageView());
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.cornerId));
        step();
        auto sheet = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
        ASSERT_TRUE(sheet);
        auto editor = std::dynamic_pointer_cast<JVEditSceneViewController>(sheet->topViewController());
        ASSERT_TRUE(editor);
        // Mid-way the rows start as the card (9 points taller, pressed a
        // little) where the card is, over its hidden picture.
        auto rows = editor->animationView();
        // The frame is given in the coordinates of the rows' parent, so it is the parent that
        // converts it. The presentation state is used because the view's own frame would already
        // be the final one.
        CGRect start = rows->superview()->convertRect_toView(rows->layer()->presentationState().frame(), nullptr);
        // The rows begin at the card's upper edge and are 9 taller, which moves their middle down
        // by half of that, 4.5.
        EXPECT_NEAR(start.center().y, cardPlace.center().y + 4.5, 2);
        EXPECT_NEAR(start.height(), cardPlace.height() + 9, 6);
        EXPECT_TRUE(card->backgroundImageView()->isHidden());
        // The bar is still fading in at this moment, and it has to be fully opaque once the
        // movement is over.
        EXPECT_LT(sheet->navigationBar()->layer()->presentationState().opacity, 1);
        // One step in, the tab's controller already has its own delegate, since the editor lives
        // in a different navigation controller.
        EXPECT_EQ(tabNav->externalDelegte(), std::static_pointer_cast<UINavigationControllerDelegate>(own));
        settle(1.5);
        // An ASSERT, because the checks below and the tap on Cancel make sense only while the same
        // sheet is still up.
        ASSERT_EQ(nav->presentedViewController(), sheet);
        EXPECT_FALSE(card->backgroundImageView()->isHidden());
        EXPECT_GT(rows->layer()->presentationState().frame().height(), cardPlace.height() + 9) << "the rows fill the screen";
        EXPECT_DOUBLE_EQ(sheet->navigationBar()->layer()->presentationState().opacity, 1);

        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("scene_edit_back"));
        // One short step again: the card is hidden only while it drops in, and a full settle()
        // would find it back in place.
        step();
        EXPECT_TRUE(std::dynamic_pointer_cast<UIView>(card)->isHidden()) << "the card drops in from above";
        settle(1.5);
        EXPECT_FALSE(nav->presentedViewController());
        EXPECT_FALSE(std::dynamic_pointer_cast<UIView>(card)->isHidden());
        // Both the card and its picture have to be visible again. The picture was hidden
        // separately on the way in, so a visible card alone could still be an empty one.
        EXPECT_FALSE(card->backgroundImageView()->isHidden());
    }
}
