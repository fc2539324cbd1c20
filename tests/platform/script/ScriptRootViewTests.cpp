#include "tests/platform/script/ScriptTestSupport.h"

#include <atomic>
#include <thread>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptRootView.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"

namespace {

class ScriptRootViewTest : public ScriptBridgeFixture {
protected:
    std::shared_ptr<ScriptRootView> show(const std::shared_ptr<ScriptBridge>& bridge, const std::string& name,
        const Value& props)
    {
        auto root = ScriptRootView::make(bridge, name, props);
        root->setFrame(CGRect::make(0, 0, 200, 300));
        bridge->waitForIdle();
        return root;
    }

    // The script renders again (as on a report) and the main queue is left
    // alone, so the frames it rendered stay unmounted.
    static void rerenderUnmounted(const std::shared_ptr<ScriptBridge>& bridge)
    {
        std::atomic<bool> reached { false };
        bridge->performWithEngine([&reached](ScriptEngine& e) {
            e.evaluate("rerender()", "rerender.js");
            reached = true;
        });
        while (!reached)
            std::this_thread::yield();
    }
};

constexpr const char* kCounterApp = R"JS(
var renders = 0, switched = [];
AppRegistry.registerComponent('Counter', function () {
  return function (props, root) {
    var count = 0, on = props.on;
    function draw() {
      renders++;
      root.render(h('View', { style: { padding: 10, backgroundColor: '#FFFFFF' } },
        h('Text', { testID: 'title', style: { fontSize: 20 } }, props.title, ': ', count),
        h('Touchable', { testID: 'more', accessibilityLabel: count ? 'More taps' : '', style: { height: 40 }, onPress: function () { count++; draw(); } },
          h('Text', null, 'More')),
        h('Switch', { testID: 'power', value: on, onValueChange: function (v) { on = v; switched.push(v); draw(); } }),
        count > 1 ? h('Text', { testID: 'many' }, 'many') : null));
    }
    draw();
  };
});
)JS";

TEST_F(ScriptRootViewTest, RendersTheComponentAndAnswersItsHandlers)
{
    int appeared = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kScriptContentDidAppearNotification,
        [&appeared](const NSNotification& n) { appeared += n.object ? 1 : 0; });
    auto bridge = start(kCounterApp);
    auto root = show(bridge, "Counter", Value::dict({ { "title", "Taps" }, { "on", true } }));

    auto title = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Taps: 0");
    EXPECT_TRUE(root->hasContent());
    EXPECT_EQ(appeared, 1);
    // Laid out in the padded column.
    EXPECT_EQ(title->frame().origin.x, 10);
    auto more = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("more"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->frame().size.height, 40);
    EXPECT_EQ(more->accessibilityLabel(), "");
    EXPECT_EQ(more->frame().origin.y, 10 + title->frame().size.height);
    auto power = std::dynamic_pointer_cast<UISwitch>(root->viewWithAccessibilityIdentifier("power"));
    ASSERT_TRUE(power);
    EXPECT_TRUE(power->isOn());

    more->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    more->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    EXPECT_EQ(title->text(), "Taps: 2");
    EXPECT_EQ(more->accessibilityLabel(), "More taps");
    // The same views are kept; a new one joins.
    EXPECT_EQ(root->viewWithAccessibilityIdentifier("title"), title);
    EXPECT_TRUE(root->viewWithAccessibilityIdentifier("many"));

    power->setOn(false);
    power->sendActionsForControlEvents(UIControlEventValueChanged);
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "switched"), *Value::fromJSON("[false]"));
    EXPECT_EQ(probe(bridge, "renders"), Value(4));
    EXPECT_EQ(appeared, 1);
    EXPECT_TRUE(fatals.empty());
}

TEST_F(ScriptRootViewTest, AnUnknownComponentIsAFatalError)
{
    auto bridge = start(kCounterApp);
    auto root = show(bridge, "Nowhere", Value::dict());
    EXPECT_FALSE(root->hasContent());
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_NE(fatals.front().message().find("Nowhere"), std::string::npos);
}

TEST_F(ScriptRootViewTest, AThrowingHandlerIsAFatalError)
{
    auto bridge = start(R"JS(
      AppRegistry.registerComponent('Bad', function () {
        return function (props, root) {
          root.render(h('Touchable', { testID: 'boom', style: { height: 20 }, onPress: function () { throw new Error('handler broke'); } }));
        };
      });
    )JS");
    auto root = show(bridge, "Bad", Value::dict());
    auto boom = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("boom"));
    ASSERT_TRUE(boom);
    EXPECT_TRUE(fatals.empty());
    boom->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_NE(fatals.front().message().find("handler broke"), std::string::npos);
}

TEST_F(ScriptRootViewTest, ARootViewGoneStopsItsApplication)
{
    auto bridge = start(kCounterApp);
    auto root = show(bridge, "Counter", Value::dict({ { "title", "A" } }));
    auto control = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("more"));
    int renders = int(probe(bridge, "renders").intValue());
    root.reset();
    bridge->waitForIdle();
    // An event from a view of the gone root reaches no handler.
    control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "renders").intValue(), renders);
    EXPECT_TRUE(fatals.empty());
}

} // namespace

namespace {

// The script renders again (a native answer or a report in a panel) while
// its last frame is still on screen: the new frame is mounted on the main
// queue later, and a touch in between names the frame the user saw. That
// touch must still reach its handler. `rerender()` draws once for each of
// the labels the component was given.
constexpr const char* kRerenderingApp = R"JS(
var presses = [], rerender = null;
AppRegistry.registerComponent('Rerendering', function () {
  return function (props, root) {
    var label = 'first';
    function draw() {
      var shown = label;
      root.render(h('Touchable', { testID: 'press', style: { height: 40 }, onPress: function () { presses.push(shown); } },
        h('Text', null, label)));
    }
    draw();
    rerender = function () { props.labels.forEach(function (next) { label = next; draw(); }); };
  };
});
)JS";

TEST_F(ScriptRootViewTest, ATouchBetweenARenderAndItsMountingStillLands)
{
    auto bridge = start(kRerenderingApp);
    auto root = show(bridge, "Rerendering", Value::dict({ { "labels", Value::array({ "second" }) } }));
    auto press = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("press"));
    ASSERT_TRUE(press);
    rerenderUnmounted(bridge);

    // The first frame's press handler (the bridge's first handler id), as a
    // touch on the frame still shown sends it.
    bridge->dispatchViewEvent(root->rootTag(), 1, Value());
    bridge->waitForIdle();
    press->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "presses"), *Value::fromJSON(R"(["first", "second"])"));
    EXPECT_TRUE(fatals.empty());
}

// A panel hears one report twice (on the LAN and through the cloud) and
// renders twice before the main queue mounts either frame: a touch on the
// frame still on screen lands on that frame's handler, and once a later
// frame is mounted the older frames' handlers are let go.
TEST_F(ScriptRootViewTest, ATouchLandsWhileSeveralRendersAwaitMountingAndOlderFramesGoOnceALaterOneIsShown)
{
    auto bridge = start(kRerenderingApp);
    auto root = show(bridge, "Rerendering", Value::dict({ { "labels", Value::array({ "second", "third" }) } }));
    NSRunLoop::runUntilIdle();
    auto label = [&root] {
        auto press = root->viewWithAccessibilityIdentifier("press");
        auto text = press && !press->subviews().empty() ? std::dynamic_pointer_cast<UILabel>(press->subviews()[0]) : nullptr;
        return text ? text->text() : std::string("<none>");
    };
    ASSERT_EQ(label(), "first");

    // Both later frames rendered, neither mounted: the first is on screen.
    rerenderUnmounted(bridge);
    ASSERT_EQ(label(), "first");
    bridge->dispatchViewEvent(root->rootTag(), 1, Value());
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "presses"), *Value::fromJSON(R"(["first"])"));
    ASSERT_EQ(label(), "third");
    auto press = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("press"));
    ASSERT_TRUE(press);
    press->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    // The first frame is gone from the screen for good: its handler with it.
    bridge->dispatchViewEvent(root->rootTag(), 1, Value());
    bridge->waitForIdle();
    EXPECT_EQ(probe(bridge, "presses"), *Value::fromJSON(R"(["first", "third"])"));
    EXPECT_TRUE(fatals.empty());
}

} // namespace
