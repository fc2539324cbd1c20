/*
 * Exercises the shared-view transition engine at three levels: a full modal presentation and
 * dismissal, a single flight between two states, and the helpers that collect and match tagged
 * views. Two small screens carry views with equal identifiers, and the fixture puts the first into
 * a key window of fixed size on a held clock. Tests step that clock to just before and just after
 * a duration ends and read the layer's presented state. The engine is a shared instance that
 * outlives a test, so checks on it look at what the current presentation changed.
 */
#include <gtest/gtest.h>

#include "modulekit/transition/JVTransitionAnimation.h"
#include "modulekit/transition/JVTranstion.h"
#include "modulekit/transition/JVTransitonContext.h"
#include "modulekit/transition/UIViewJVTransition.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// Builds a coloured view that joins the matching under the given identifier. A null id leaves the
// view untagged, and it then stays out of the engine's lists.
std::shared_ptr<UIView> tagged(const char* id, CGRect frame, UIColorPtr color, double radius = 0)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(std::move(color));
    view->layer()->setCornerRadius(radius);
    if (id)
        setJv_transitionId(*view, id);
    return view;
}

// The scene list: a cover image and a title take part; a hidden badge
// carries an identifier but is out.
class ListScreen : public UIViewController {
public:
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::whiteColor());
        cover = tagged("cover", CGRect::make(20, 100, 100, 100), UIColor::redColor());
        title = tagged("title", CGRect::make(20, 210, 100, 20), UIColor::grayColor());
        auto hidden = std::make_shared<UIView>(CGRect::make(0, 0, 50, 50));
        hidden->setHidden(true);
        // The badge itself is not hidden, only its parent is. The detail has a visible "badge"
        // too, so a collector that looked only at each view's own flag would pair the two.
        hidden->addSubview(tagged("badge", CGRect::make(0, 0, 10, 10), UIColor::greenColor()));
        view()->addSubview(cover);
        view()->addSubview(title);
        view()->addSubview(hidden);
    }
    // Null until the view loads, so read these only once the screen is in a window or presented.
    std::shared_ptr<UIView> cover, title;
};

// The detail: a large rounded cover, two views claiming "title" (the later
// one is the target) and a view that takes no part.
class DetailScreen : public UIViewController {
public:
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::whiteColor());
        cover = tagged("cover", CGRect::make(0, 0, 375, 300), UIColor::blueColor(), 20);
        firstTitle = tagged("title", CGRect::make(0, 320, 200, 30), UIColor::grayColor());
        title = tagged("title", CGRect::make(20, 400, 300, 40), UIColor::grayColor());
        plain = tagged(nullptr, CGRect::make(0, 500, 375, 100), UIColor::yellowColor());
        badge = tagged("badge", CGRect::make(300, 20, 10, 10), UIColor::greenColor());
        // The order decides the match: title is added after firstTitle, so it comes later in the
        // tree and takes the shared identifier.
        for (const auto& v : { cover, firstTitle, title, plain, badge })
            view()->addSubview(v);
    }
    std::shared_ptr<UIView> cover, firstTitle, title, plain, badge;
};

// Shows the list as the root of a key window and leaves the detail for each test to present.
// Googletest builds a new fixture object per test, so both screens start fresh.
class JVTranstionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The held clock goes in before anything is shown, so that no animation starts on another
        // time source.
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        // A fixed screen size keeps the expected points constant, such as 187.5 for the middle of
        // a cover 375 wide.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 812));
        window = std::make_shared<UIWindow>();
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        // Layout runs now, so the list's views have their final frames when a test reads or
        // presents from them.
        window->layoutIfNeeded();
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        window->setHidden(true);
        // Drains queued work while the fixture's objects still exist, so nothing left over runs
        // during the next test.
        NSRunLoop::runUntilIdle();
    }
    // Reads the position on screen at the clock's current time; the layer's own position may
    // already hold the end value.
    static CGPoint shownPosition(const UIView& view) { return view.layer()->presentationState().position; }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ListScreen> list { std::make_shared<ListScreen>() };
    std::shared_ptr<DetailScreen> detail { std::make_shared<DetailScreen>() };
};

TEST_F(JVTranstionTest, SharedViewsFlyFromTheSourceToTheDestination)
{
    setJv_enableTransition(*detail, true);
    bool presented = false;
    // The completion captures a local by reference, so the clock must pass the end of the
    // animation within this test.
    list->presentViewController(detail, true, [&] { presented = true; });
    auto engine = JVTranstion::sharedInstanced();

    // Matching: visible views in tree order; the hidden subtree is out.
    ASSERT_EQ(engine->animateFromViews().size(), 2u);
    EXPECT_EQ(engine->animateFromViews()[0], list->cover);
    EXPECT_EQ(engine->animateFromViews()[1], list->title);
    // Four of the detail's five views carry an identifier, both titles included; plain has none
    // and is left out.
    EXPECT_EQ(engine->animateToViews().size(), 4u);
    EXPECT_EQ(engine->context()->toViewsHeroId().at("title"), detail->title) << "the later view wins";
    EXPECT_EQ(engine->context()->fromViewsHeroId().count("badge"), 0u);

    // The snapshots fly in an overlay over both screens; the destination
    // and the shared views wait hidden; the screen takes no touches.
    ASSERT_EQ(engine->snapShots().size(), 2u);
    // Only identifiers found on both sides fly, here "cover" and "title", in the order of the
    // source views. The detail's badge has no partner and gets no snapshot.
    auto coverShot = engine->snapShots()[0];
    auto overlay = coverShot->superview();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->superviewPointer(), window.get());
    EXPECT_DOUBLE_EQ(detail->view()->alpha(), 0);
    EXPECT_DOUBLE_EQ(list->cover->alpha(), 0);
    EXPECT_DOUBLE_EQ(detail->plain->alpha(), 1) << "hidden with the whole destination";
    EXPECT_FALSE(window->isUserInteractionEnabled());
    // The flight starts at the centre of the list's cover: 20 + 100 / 2 = 70 and 100 + 100 / 2 =
    // 150.
    EXPECT_EQ(shownPosition(*coverShot), (CGPoint { 70, 150 }));
    EXPECT_EQ(coverShot->layer()->presentationState().bounds.size, (CGSize { 100, 100 }));
    // Each property has an animation of its own under a prefixed key. The corner radius ends
    // slightly sooner than the others, at 0.35 s against 0.375 s.
    for (const char* key : { "position", "bounds.size", "backgroundColor", "cornerRadius" }) {
        auto animation = coverShot->layer()->animationForKey(std::string("jv_transition_") + key);
        ASSERT_TRUE(animation) << key;
        EXPECT_EQ(animation->fillMode(), CAAnimation::FillMode::Both) << key;
        EXPECT_DOUBLE_EQ(animation->duration(), std::string(key) == "cornerRadius" ? 0.35 : 0.375) << key;
    }

    // Halfway the cover is on its way; the curve starts slowly.
    clock->advance(0.1);
    CGPoint early = shownPosition(*coverShot);
    EXPECT_GT(early.x, 70);
    // The cover's centre travels from x 70 to 187.5, so the bound is the midpoint, 128.75. After
    // 0.1 s of 0.375 s the snapshot has moved but is still short of it.
    EXPECT_LT(early.x, 70 + (187.5 - 70) * 0.5);
    clock->advance(0.27);
    // Where the destination's cover sits on screen (the sheet may start
    // below the top).
    CGPoint target = detail->cover->convertPoint_toView(detail->cover->bounds().center(), window.get());
    // The clock stands at 0.37 s, 0.005 s before the end, so the position may still be off by a
    // fraction of a point, hence the tolerance of 1.
    EXPECT_NEAR(shownPosition(*coverShot).x, target.x, 1);
    EXPECT_NEAR(shownPosition(*coverShot).y, target.y, 1);
    EXPECT_FALSE(presented);

    // The clock now reads 0.38 s, just past 0.375 s: the completion has run, the overlay is gone,
    // and the alphas and touches are back.
    clock->advance(0.01);
    EXPECT_TRUE(presented);
    EXPECT_EQ(overlay->superviewPointer(), nullptr);
    EXPECT_EQ(detail->view()->superviewPointer(), window.get());
    EXPECT_DOUBLE_EQ(detail->view()->alpha(), 1);
    EXPECT_DOUBLE_EQ(detail->cover->alpha(), 1);
    EXPECT_DOUBLE_EQ(list->cover->alpha(), 1);
    EXPECT_TRUE(window->isUserInteractionEnabled());
    EXPECT_EQ(window->subviews().back(), detail->view()) << "the screen cover is gone too";
    EXPECT_EQ(list->presentedViewController(), detail);

    // Dismissal flies back the same way.
    bool dismissed = false;
    detail->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    // New snapshots must exist at this point, since the finished presentation has already removed
    // its overlay.
    ASSERT_FALSE(engine->snapShots().empty());
    clock->advance(0.4);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(list->presentedViewController(), nullptr);
    EXPECT_EQ(list->view()->superviewPointer(), window.get());
}

TEST_F(JVTranstionTest, FlightStatesAndTheirAnimations)
{
    // The fields begin with position, size, corner radius and background colour. The end state has
    // no colour on purpose.
    JVTransitionViewState begin { { 10, 20 }, { 30, 40 }, 0, UIColor::redColor(), {} };
    JVTransitionViewState end { { 100, 200 }, { 300, 400 }, 12, nullptr, {} };
    auto values = JVTransitionAnimation::getAnimationKeyValue(end);
    EXPECT_EQ(values.size(), 3u) << "no background colour, no entry";
    // A radius of 0 still produces an entry; only a missing colour drops one. So begin gives four
    // values and end gives three.
    EXPECT_EQ(JVTransitionAnimation::getAnimationKeyValue(begin).size(), 4u);

    auto snapshot = std::make_shared<UIView>();
    window->addSubview(snapshot);
    auto flight = std::make_shared<JVTransitionAnimation>();
    // Snapshot and both states have to be set before startAnimations(), which builds its begin and
    // end pairs from them.
    flight->setSnapShot(snapshot);
    flight->setBeginState(begin);
    flight->setFinalState(end);
    flight->startAnimations();
    EXPECT_EQ(snapshot->layer()->position(), (CGPoint { 10, 20 })) << "begin values are applied at once";
    // The pairs follow the final state: begin has a colour but end has none, so no colour pair is
    // made and three animations run.
    EXPECT_EQ(flight->stateDict().size(), 3u);
    EXPECT_EQ(std::get<double>(flight->stateDict().at("cornerRadius").second), 12);
    EXPECT_EQ(snapshot->layer()->animationKeys().size(), 3u);
    // The return value is the time the animation really takes. The corner radius answers 0.35
    // although 0.375 was passed in, while position keeps the 0.375.
    EXPECT_NEAR(flight->animateWithKey("cornerRadius", CACurrentMediaTime(), 0.375, 0.0, 4.0), 0.35, 1e-9);
    EXPECT_NEAR(flight->animateWithKey("position", CACurrentMediaTime(), 0.375, CGPoint { 0, 0 }, CGPoint { 1, 1 }), 0.375, 1e-9);
    clock->advance(0.38);
    EXPECT_TRUE(snapshot->layer()->animationKeys().empty()) << "removed when done";
}

TEST_F(JVTranstionTest, RecursionSkipsHiddenSubtrees)
{
    // The tree is root with children a and b, each with one child. Only b is hidden, so b1 must
    // vanish with it although its own flag is clear.
    auto root = std::make_shared<UIView>();
    auto a = std::make_shared<UIView>();
    auto a1 = std::make_shared<UIView>();
    auto b = std::make_shared<UIView>();
    auto b1 = std::make_shared<UIView>();
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    b->addSubview(b1);
    b->setHidden(true);
    // The result starts with the root itself and goes parent before child, so a1 follows a
    // directly.
    EXPECT_EQ(recursionSubViews(*root), (std::vector<std::shared_ptr<UIView>> { root, a, a1 }));
    root->setHidden(true);
    EXPECT_TRUE(recursionSubViews(*root).empty());

    auto context = std::make_shared<JVTransitonContext>(root);
    setJv_transitionId(*a, "x");
    setJv_transitionId(*b1, "x");
    setJv_transitionId(*a1, "");
    // Here the list is taken as given: b1 sits under a hidden parent but is not filtered again. It
    // comes after a with the same "x", so it replaces a in the map.
    context->configureFromViews_toViews({ a, a1, b1 }, {});
    EXPECT_EQ(context->fromViewsHeroId().size(), 1u);
    EXPECT_EQ(context->fromViewsHeroId().at("x"), b1);
}

TEST_F(JVTranstionTest, TurningTheEngineOffRestoresTheStandardPresentation)
{
    EXPECT_FALSE(jv_enableTransition(*detail));
    setJv_enableTransition(*detail, true);
    EXPECT_TRUE(jv_enableTransition(*detail));
    // The cast gives both sides the same interface type, so the comparison is between pointers to
    // the same delegate.
    EXPECT_EQ(detail->transitioningDelegate(), std::static_pointer_cast<UIViewControllerTransitioningDelegate>(JVTranstion::sharedInstanced()));
    setJv_enableTransition(*detail, false);
    EXPECT_FALSE(jv_enableTransition(*detail));
    EXPECT_EQ(detail->transitioningDelegate(), nullptr);

    auto engine = JVTranstion::sharedInstanced();
    // The shared engine may still hold a context from an earlier test, so the check compares
    // before and after instead of expecting null.
    auto before = engine->context();
    list->presentViewController(detail, true);
    EXPECT_EQ(engine->context(), before) << "the engine took no part";
    // One second is ample for the standard presentation to finish on the held clock.
    clock->advance(1);
    EXPECT_EQ(list->presentedViewController(), detail);
}

} // namespace
