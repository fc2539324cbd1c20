// The pinned-scenes strip: its size, where the cards go, how cards are
// reused, the cover colour, the scroll position across refreshes, and the
// scene a tap reports once the press animation ended.
#include <gtest/gtest.h>

#include <set>

#include "features/home/skin/JVSHDefaultScenesView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/skin/SkinViewFixture.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

// Gives each scene a name and an icon address carrying its index, so tests can tell the cards
// apart. Only scene 0 has a cover picture. With a count of 0 the list object exists but is empty,
// which differs from a header that has no list.
std::shared_ptr<JVHICommonHeaderEntity> scenesHeader(std::size_t count)
{
    auto header = std::make_shared<JVHICommonHeaderEntity>();
    header->scenes = std::make_shared<JVHIHeaderScenesListEntity>();
    for (std::size_t i = 0; i < count; ++i) {
        JVHISceneItemEntity scene;
        scene.name = "Scene " + std::to_string(i);
        scene.backColor = jv_colorWithHexString("#2E7DFA");
        scene.background = i == 0 ? "https://scenes.local/cover.png" : "";
        scene.coverIcon = "https://scenes.local/icon" + std::to_string(i) + ".png";
        header->scenes->scenesList.push_back(scene);
    }
    return header;
}

// Hosts one strip for the whole test, so successive calls of show() act as reloads of the same
// view and exercise its card reuse and scroll position.
struct ScenesViewTest : SkinViewFixture {
    void SetUp() override
    {
        SkinViewFixture::SetUp();
        // Replaces loading by an immediate answer: the address is noted and the callback runs
        // before the loader returns, with the same bundled picture for every address. It is set
        // before the strip exists, so no request can slip past it.
        jvsh_setWebImageLoader([this](const std::string& url, JVSHWebImageDone done) {
            requested.insert(url);
            done(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_house_sun"));
        });
        strip = std::static_pointer_cast<JVSHDefaultScenesView>(JVSHDefaultScenesView::getComponentView());
        strip->setEventDelegate(events);
        window->addSubview(strip);
    }
    // Sizes the frame from the same header that is then shown, as a host would, so the frame and
    // the cards agree. Three scenes, for example, give a frame 100 points high. It settles at the
    // end, so a test that needs to act during an animation has to call refreshWithData itself.
    void show(const std::shared_ptr<JVHICommonHeaderEntity>& header)
    {
        CGSize size = JVSHDefaultScenesView::getViewSizeWithEntity(header, { 0, 0 });
        strip->setFrame(CGRectMake(0, 100, size.width, size.height));
        strip->refreshWithData(header);
        settle();
    }
    // Filters the strip's cards by visibility, since surplus cards stay in cards() as hidden
    // views. The order is that of cards(); tests that reload look cards up by name and do not rely
    // on it.
    std::vector<std::shared_ptr<JVSHDefaultSceneItemView>> shownCards() const
    {
        std::vector<std::shared_ptr<JVSHDefaultSceneItemView>> shown;
        for (const auto& card : strip->cards())
            if (!card->isHidden())
                shown.push_back(card);
        return shown;
    }

    // A set, because a reload may ask for an address again and the tests only check whether it was
    // asked for.
    std::set<std::string> requested;
    std::shared_ptr<JVSHDefaultScenesView> strip;
};

TEST_F(ScenesViewTest, SizeFollowsTheScenesAndTheDefaultHome)
{
    struct Case {
        const char* name;
        std::size_t scenes;
        bool defaultHome;
        CGSize size;
    };
    // A filled strip is 60 points of card plus 40 around it. The default home adds 5, giving 105,
    // but only when there are scenes: the second row stays at 0.
    const Case cases[] = {
        { "no scenes", 0, false, { 375, 0 } },
        { "no scenes in the default home", 0, true, { 375, 0 } },
        { "one scene", 1, false, { 375, 60 + 40 } },
        { "three scenes in the default home", 3, true, { 375, 60 + 40 + 5 } },
    };
    for (const auto& c : cases) {
        auto header = scenesHeader(c.scenes);
        header->isDefaultHome = c.defaultHome;
        EXPECT_EQ(JVSHDefaultScenesView::getViewSizeWithEntity(header, { 10, 10 }), c.size) << c.name;
    }
    // A header without a scenes list gets the same zero height as one with an empty list.
    EXPECT_EQ(JVSHDefaultScenesView::getViewSizeWithEntity(std::make_shared<JVHICommonHeaderEntity>(), {}), (CGSize { 375, 0 }));
}

TEST_F(ScenesViewTest, CardsSitSideBySideTwoToAScreen)
{
    show(scenesHeader(3));
    // Two cards fit a page, so the third one opens a second page.
    EXPECT_EQ(strip->pageCount(), 2);
    // The last card starts at 353 and is 166.5 wide, which makes 519.5; no gap follows it.
    EXPECT_EQ(strip->scrollView()->contentSize(), (CGSize { 519.5, 60 }));
    // The visible width of 353 equals two cards with their gaps, 2 * (166.5 + 10), so the second
    // page begins exactly at the third card.
    EXPECT_EQ(strip->scrollView()->frame(), CGRectMake(16, 20, 375 - 22, 60));
    auto cards = shownCards();
    ASSERT_EQ(cards.size(), 3u);
    std::vector<CGFloat> xs;
    for (const auto& card : cards) {
        xs.push_back(card->frame().origin.x);
        EXPECT_EQ(card->frame().size, (CGSize { 166.5, 60 }));
        EXPECT_EQ(card->accessibilityIdentifier(), "homepage_scenelist");
    }
    // The positions matter here, not which card view holds which place, so they are sorted first.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<CGFloat> { 0, 176.5, 353 }));
    EXPECT_EQ(cards[0]->nameLabel()->text(), "Scene 0");
    EXPECT_TRUE(requested.count("https://scenes.local/cover.png"));
    EXPECT_TRUE(requested.count("https://scenes.local/icon2.png"));
    // A template image is drawn in the view's tint colour, whatever colours the loaded picture
    // has.
    EXPECT_EQ(cards[2]->iconImageView()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate)
        << "tinted white";
}

TEST_F(ScenesViewTest, ACoverPictureLetsTheColourThroughOnlyThenAndFewerScenesHideCardsForLater)
{
    show(scenesHeader(3));
    auto cards = shownCards();
    // Keyed by scene name, so the checks do not depend on the order of the cards.
    std::map<std::string, double> alpha;
    for (const auto& card : cards)
        alpha[card->nameLabel()->text()] = card->maskView()->alpha();
    EXPECT_NEAR(alpha["Scene 0"], 0.9, 1e-6);
    EXPECT_NEAR(alpha["Scene 1"], 1.0, 1e-6);
    // Counts hidden cards too, as the later checks are about views created, not views shown.
    std::size_t made = strip->cards().size();

    show(scenesHeader(1));
    EXPECT_EQ(shownCards().size(), 1u);
    EXPECT_EQ(strip->cards().size(), made) << "surplus cards stay, hidden";
    show(scenesHeader(3));
    EXPECT_EQ(shownCards().size(), 3u);
    // Leaves room for one more card to be made, but not for a new set of three.
    EXPECT_LE(strip->cards().size(), made + 1) << "hidden cards are reused";
    // Collects addresses: if one card view stood in the list for two scenes, the set would be
    // smaller than the number of scenes.
    std::set<const UIView*> distinct;
    for (const auto& card : shownCards())
        distinct.insert(card.get());
    EXPECT_EQ(distinct.size(), 3u);

    // Shows 1, 0, 1 and 0 scenes in turn, so cards are hidden and taken back repeatedly before
    // four are wanted at once.
    for (int round = 0; round < 4; ++round)
        show(scenesHeader(round % 2 ? 0 : 1));
    show(scenesHeader(4));
    std::set<std::string> names;
    for (const auto& card : shownCards())
        names.insert(card->nameLabel()->text());
    EXPECT_EQ(names.size(), 4u) << "every scene gets a card of its own after many reloads";
}

TEST_F(ScenesViewTest, TheScrollPositionStaysUnlessTheDataAsksForAFreshStart)
{
    show(scenesHeader(4));
    strip->scrollView()->setContentOffset({ 353, 0 });
    // A new header object with equal scenes: new data alone must not move the strip.
    show(scenesHeader(4));
    EXPECT_EQ(strip->scrollView()->contentOffset().x, 353);
    auto fresh = scenesHeader(4);
    // The one difference from the reload before, so the jump back to 0 is down to this flag.
    fresh->isRefresh = true;
    show(fresh);
    EXPECT_EQ(strip->scrollView()->contentOffset().x, 0);
}

TEST_F(ScenesViewTest, TheLineFollowsTheCurrentDefaultHomeAndACollapsedStripShowsNothing)
{
    auto header = scenesHeader(2);
    header->isCurrentDefaultHome = true;
    show(header);
    EXPECT_FALSE(strip->lineView()->isHidden());
    // The strip is 100 points high for two scenes, which puts the line at y 94, 6 above the
    // bottom, and 335 is 375 less 20 on both sides.
    EXPECT_EQ(strip->lineView()->frame(), CGRectMake(20, 100 - 6, 335, 1));
    header->isCurrentDefaultHome = false;
    show(header);
    EXPECT_TRUE(strip->lineView()->isHidden());
    auto none = scenesHeader(0);
    // Set although there are no scenes, to show that the empty strip outweighs the flag.
    none->isCurrentDefaultHome = true;
    show(none);
    EXPECT_TRUE(strip->lineView()->isHidden());
    EXPECT_EQ(strip->scrollView()->frame().size, (CGSize { 0, 0 }));
    EXPECT_TRUE(shownCards().empty());
}

TEST_F(ScenesViewTest, ATapReportsTheCardsSceneFromTheStripAfterThePress)
{
    show(scenesHeader(3));
    auto cards = shownCards();
    // Looked up by name, so the expected scene belongs to the tapped card whatever its place in
    // the list.
    auto second = std::find_if(cards.begin(), cards.end(), [](const auto& c) { return c->nameLabel()->text() == "Scene 1"; });
    ASSERT_NE(second, cards.end());
    ASSERT_TRUE(UITestDriver::tapView(**second));
    EXPECT_TRUE(events->seen.empty()) << "not before the press animation ends";
    // Waits longer than the plain settle() so the press animation can finish; the event is sent
    // after it.
    settle(1);
    EXPECT_EQ(events->seen, (std::vector<std::string> { "scene" }));
    EXPECT_EQ(events->scenes, (std::vector<std::string> { "Scene 1" }));
    // The strip sends the event in its own name, not the card that was touched.
    EXPECT_EQ(events->senders[0], strip.get());
}

} // namespace

// The home reloads the strip when a page over it closes, often while the
// press of a tap made right then still plays; the tap must keep its scene.
TEST_F(ScenesViewTest, ATapKeepsItsSceneWhenTheStripReloadsDuringThePress)
{
    // An empty renameAfterTap reloads an equal list; otherwise the tapped scene's slot gets this
    // name while the press still plays.
    struct Case {
        const char* name;
        std::size_t count;
        std::string tapped;
        std::string renameAfterTap; // the tapped card's slot's scene after the reload
    };
    const Case cases[] = {
        { "one pinned scene, same list again", 1, "Scene 0", "" },
        { "the tapped card is handed another scene", 3, "Scene 1", "Another scene" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run on one strip and one recorder, so what the first case recorded must go
        // before the second is counted.
        events->seen.clear();
        events->scenes.clear();
        events->senders.clear();
        show(scenesHeader(c.count));
        auto cards = shownCards();
        auto card = std::find_if(cards.begin(), cards.end(), [&](const auto& v) { return v->nameLabel()->text() == c.tapped; });
        ASSERT_NE(card, cards.end());
        ASSERT_TRUE(UITestDriver::tapView(**card));
        auto reloaded = scenesHeader(c.count);
        if (!c.renameAfterTap.empty())
            for (auto& scene : reloaded->scenes->scenesList)
                if (scene.name == c.tapped)
                    scene.name = c.renameAfterTap;
        // Called directly after the tap, with no settling between, so the reload falls into the
        // press. show() would be the wrong tool in this place, as it settles. The count is
        // unchanged, so the frame still fits.
        strip->refreshWithData(reloaded);
        settle(1);
        // Expects the name from before the reload: in the second case "Scene 1", although its slot
        // now holds "Another scene". Reading the scene from the card at the end of the animation
        // would break this.
        EXPECT_EQ(events->scenes, (std::vector<std::string> { c.tapped }));
        ASSERT_EQ(events->senders.size(), 1u);
        EXPECT_EQ(events->senders[0], strip.get());
    }
}
