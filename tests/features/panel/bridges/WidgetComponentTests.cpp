// The slider, switch, picker and top bar components, placed by scripts.
#include "features/panel/bridges/JVRCTNewTopBar.h"
#include "features/panel/bridges/JVRCTPicker.h"
#include "features/panel/bridges/JVRCTSlider.h"
#include "features/panel/bridges/JVRCTSwitch.h"
#include "features/panel/bridges/JVRCTTopBar.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIScreenJVNotch.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

constexpr const char* kWidgetReferences = "tests/features/panel/bridges/reference";

// Mounts component trees in script root views and looks up the native views they produce, so a
// test can set properties by script and then drive the view directly.
class Components : public BridgeModuleFixture {
protected:
    // A panel's bars sit under the status bar of the app's own window, as
    // on the phone: this test's window, not whichever an earlier test left
    // key (or none, which reads as no status bar at all).
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        // Runs once the window is key, and again after the window is gone, so that an answer
        // worked out for one test's window is not carried over to the next.
        jv_forgetNotchScreen();
    }
    void TearDown() override
    {
        BridgeModuleFixture::TearDown();
        window->setHidden(true);
        window.reset();
        jv_forgetNotchScreen();
    }
    // Renders `tree` (a script expression) in a root view of panel `index`.
    std::shared_ptr<ScriptRootView> mount(const std::string& tree, std::size_t index = 0)
    {
        // A fresh name for each mount ("Widgets0", "Widgets1") keeps a later tree from replacing
        // the registration of an earlier one in the same panel.
        std::string name = "Widgets" + std::to_string(mounted++);
        // `tree` is pasted in as source, not passed as a value. The root is kept in the script
        // global window_root, through which tests render again with new properties; a further
        // mount in the same panel overwrites it.
        run("var state = {}; AppRegistry.registerComponent('" + name + "', function () { return function (props, root) {"
            " window_root = root; root.render(" + tree + "); }; });", index);
        auto root = ScriptRootView::make(panel(index).bridge, name, Value::dict());
        root->setFrame(CGRect::make(0, 0, 320, 200));
        // Holds the root until the fixture goes, so views found in it outlive the caller's own
        // pointer.
        roots.push_back(root);
        // The script's rendering has to finish before the layout pass, otherwise there would be no
        // native views to lay out.
        settle();
        root->layoutSubviews();
        return root;
    }
    // Depth first, in subview order: a child is tested before its own subviews, and the first
    // match wins. The starting view itself is not tested, and null comes back when nothing
    // matches, so callers assert on the result.
    template<class T> std::shared_ptr<T> find(UIView& view)
    {
        for (auto& s : view.subviews()) {
            if (auto t = std::dynamic_pointer_cast<T>(s))
                return t;
            if (auto t = find<T>(*s))
                return t;
        }
        return nullptr;
    }
    int mounted { 0 };
    std::vector<std::shared_ptr<ScriptRootView>> roots;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(Components, SliderKeepsItsValueAcrossTheRangeAndReportsNewValues)
{
    // Must be in place before the mount, as the thumb picture is looked up by name while the
    // properties are applied.
    testsupport::ScopedAppResources pictures;
    open("lamp1");
    // `value` stands before `maximumValue` here. A slider that cut the value to its range on
    // arrival would lose the 80.
    auto root = mount("h('JVRCTSlider', { style: { height: 31 }, value: 80, maximumValue: 100, step: 10, thumbImage: 'jv_panel_more',"
                      " onValueChange: rec('change'), onSlidingComplete: rec('done') })");
    auto slider = find<JVRCTSlider>(*root);
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->value(), 80) << "the value arrived before its range";
    EXPECT_TRUE(slider->thumbImage()) << "the panel's thumb picture";
    EXPECT_FALSE(logged("property thumbImage of JVRCTSliderManager is not implemented"));
    struct Case {
        float dragTo;
        bool complete;
        Value log;
    };
    // With a step of 10, 34.9 snaps to 30 and is reported as a change from 80. 33 snaps to 30
    // again, which is no change, so nothing is logged. 35 lies halfway and goes up to 40; as the
    // end of a drag it gives "done" without "change". Ending once more at 40 still gives "done",
    // since completion is reported whether or not the value moved.
    for (auto& c : { Case { 34.9f, false, row({ row({ "change", Value::dict({ { "value", 30.0 } }) }) }) },
             Case { 33.0f, false, Value::array() }, Case { 35.0f, true, row({ row({ "done", Value::dict({ { "value", 40.0 } }) }) }) },
             Case { 40.0f, true, row({ row({ "done", Value::dict({ { "value", 40.0 } }) }) }) } }) {
        // The qualified call runs the base slider's setter, moving the thumb as a drag would
        // instead of setting the panel's `value` property.
        slider->JVSlider::setValue(c.dragTo);
        // The argument says whether the drag is still going on, hence the negation.
        slider->sendSliderEvent(!c.complete);
        EXPECT_EQ(takeLog(), c.log) << c.dragTo;
    }
}

TEST_F(Components, ADisabledSliderIsEnabledAgainWhenThePanelSaysSo)
{
    open("lamp1");
    auto root = mount("h('JVRCTSlider', { style: { height: 31 }, disabled: true })");
    auto slider = find<JVRCTSlider>(*root);
    ASSERT_TRUE(slider);
    EXPECT_FALSE(slider->isEnabled());
    // "undefined" stands for a property the panel has dropped; it must have the same effect as an
    // explicit false.
    for (const char* disabled : { "false", "undefined" }) {
        run(std::string("window_root.render(h('JVRCTSlider', { style: { height: 31 }, disabled: ") + disabled + " }));");
        root->layoutSubviews();
        // A newly created slider would be enabled anyway and prove nothing, so the view has to be
        // the one that was disabled.
        EXPECT_EQ(find<JVRCTSlider>(*root), slider) << "the same slider, its property changed";
        EXPECT_TRUE(slider->isEnabled()) << disabled;
        // Disables it again, so the second round also starts from a disabled slider.
        run("window_root.render(h('JVRCTSlider', { style: { height: 31 }, disabled: true }));");
        EXPECT_FALSE(slider->isEnabled());
    }
}

TEST_F(Components, SwitchReportsOnlyTheUsersToggles)
{
    open("lamp1");
    auto root = mount("h('JVRCTSwitch', { value: true, onChange: rec('switch') })");
    auto toggle = find<JVRCTSwitch>(*root);
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->wasOn()) << "a state set by code";
    // The initial value came from the script, so nothing is reported back.
    EXPECT_EQ(takeLog(), Value::array());
    toggle->setOn(false);
    // Three events follow but two reports: the first tells false, the second finds the same state
    // and stays silent, and the third tells true. The switch compares with the state it last knew,
    // the one wasOn() gives, so a repeated event does not reach the panel twice.
    toggle->sendActionsForControlEvents(UIControlEventValueChanged);
    toggle->sendActionsForControlEvents(UIControlEventValueChanged);
    toggle->setOn(true);
    toggle->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(takeLog(), row({ row({ "switch", Value::dict({ { "value", false } }) }),
                             row({ "switch", Value::dict({ { "value", true } }) }) }));
}

TEST_F(Components, PickerReportsRowsAndCombinesFontProperties)
{
    open("lamp1");
    auto root = mount("h('JVRCTPicker', { style: { height: 160 }, items: [{ label: 'Low', value: 1 }, { label: 'High' }],"
                      " fontWeight: 'bold', fontSize: 30, onChange: rec('pick') })");
    auto picker = find<JVRCTPicker>(*root);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->font()->pointSize(), 30);
    EXPECT_TRUE(picker->font()->isBold());
    // Calls the delegate method as the wheel would when it comes to rest. Row 1 has no value of
    // its own and reports null with its index. Row 5 lies beyond the two items and is ignored.
    picker->pickerView_didSelectRow_inComponent(*picker, 0, 0);
    picker->pickerView_didSelectRow_inComponent(*picker, 1, 0);
    picker->pickerView_didSelectRow_inComponent(*picker, 5, 0);
    EXPECT_EQ(takeLog(), row({ row({ "pick", Value::dict({ { "newIndex", 0 }, { "newValue", 1 } }) }),
                             row({ "pick", Value::dict({ { "newIndex", 1 }, { "newValue", Value::null() } }) }) }));
    // An empty Value is what a property taken away by the script amounts to; the size goes from 30
    // back to 21 points.
    picker->setFontSize(Value());
    EXPECT_EQ(picker->font()->pointSize(), 21) << "a removed size returns to the default";
}

TEST_F(Components, SwitchDisabledAndEnabledAgainTakesTouches)
{
    open("lamp1");
    auto root = mount("h('JVRCTSwitch', { value: false, disabled: true })");
    auto toggle = find<JVRCTSwitch>(*root);
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isEnabled());
    run("window_root.render(h('JVRCTSwitch', { value: false, disabled: false }))");
    settle();
    // Must be an update in place: a replaced switch would start out enabled and hide a property
    // that is not applied.
    ASSERT_EQ(find<JVRCTSwitch>(*root), toggle) << "the same view, given new properties";
    EXPECT_TRUE(toggle->isEnabled()) << "false gives the default view's state, enabled";
}

TEST_F(Components, PickerKeepsItsRowWhateverOrderItsPropertiesCome)
{
    open("lamp1");
    const std::string rows = "[{ label: 'Low', value: 1 }, { label: 'Mid', value: 2 }, { label: 'High', value: 3 }]";
    struct Case {
        std::string props;
        long row;
    };
    // The index may come before there are rows to select, so the picker has to remember it and
    // apply it when the items arrive. An index past the end, 9 with three rows, selects row 0.
    for (const auto& c : { Case { "items: " + rows + ", selectedIndex: 2", 2 }, Case { "selectedIndex: 2, items: " + rows, 2 },
             Case { "selectedIndex: 9, items: " + rows, 0 } }) {
        auto root = mount("h('JVRCTPicker', { style: { height: 160 }, " + c.props + " })");
        auto picker = find<JVRCTPicker>(*root);
        ASSERT_TRUE(picker) << c.props;
        EXPECT_EQ(picker->selectedRowInComponent(0), c.row) << c.props;
    }
    // Rows that come later land on the index given earlier.
    auto root = mount("h('JVRCTPicker', { style: { height: 160 }, selectedIndex: 1 })");
    auto picker = find<JVRCTPicker>(*root);
    ASSERT_TRUE(picker);
    // No items were given at mount, so index 1 had no row until now; with three rows in place it
    // lands on "B".
    picker->setItems(Value::array({ Value::dict({ { "label", "A" } }), Value::dict({ { "label", "B" } }), Value::dict({ { "label", "C" } }) }));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
}

TEST_F(Components, PickerFontsCombineInAnyOrderAndRowsFallBackToThePickersColour)
{
    open("lamp1");
    struct Case {
        const char* props;
        double size;
        bool bold, italic;
    };
    // Weight, style and size arrive one at a time, and each must keep what the others set, which
    // is why the bold and 30 pair is tried in both orders. A size given as the string '18' is read
    // as a number, the weight '700' counts as bold, and with no size the default of 21 stays.
    for (const auto& c : { Case { "fontWeight: 'bold', fontSize: 30", 30, true, false },
             Case { "fontSize: 30, fontWeight: 'bold'", 30, true, false }, Case { "fontSize: '18', fontStyle: 'italic'", 18, false, true },
             Case { "fontStyle: 'italic', fontWeight: '700'", 21, true, true } }) {
        auto root = mount(std::string("h('JVRCTPicker', { items: [{ label: 'A' }], ") + c.props + " })");
        auto picker = find<JVRCTPicker>(*root);
        ASSERT_TRUE(picker) << c.props;
        EXPECT_EQ(picker->font()->pointSize(), c.size) << c.props;
        EXPECT_EQ(picker->font()->isBold(), c.bold) << c.props;
        EXPECT_EQ(picker->font()->isItalic(), c.italic) << c.props;
    }
    auto root = mount("h('JVRCTPicker', { color: '#00FF00', items: [{ label: 'Own', textColor: '#ED5657' }, { label: 'Plain' }] })");
    auto picker = find<JVRCTPicker>(*root);
    ASSERT_TRUE(picker);
    // Asks for a row's view with nothing to reuse, as the wheel does for a new row. The cast gives
    // null if the view is not a label, which the assertion below catches.
    auto label = [&](long row) {
        return std::dynamic_pointer_cast<UILabel>(picker->pickerView_viewForRow_forComponent_reusingView(*picker, row, 0, nullptr));
    };
    ASSERT_TRUE(label(0) && label(1));
    EXPECT_EQ(jv_RGBHexString(*label(0)->textColor()), "#ed5657");
    EXPECT_EQ(jv_RGBHexString(*label(1)->textColor()), "#00ff00") << "a row without its own colour takes the picker's";
}

TEST_F(Components, ATopBarStylesThePanelThatPlacedItNotTheOneOnTop)
{
    auto& first = open("lamp1");
    auto vc1 = std::make_shared<UIViewController>();
    // The bar writes its text into the items the controller already has, so a plain controller
    // must be given one first.
    setJv_topBarCenterItem(*vc1, std::make_shared<JVNavigationBarItem>());
    first.context->setPanelVc(vc1);
    // Mounted in panel 0, which is lamp1's. The bar has to stay tied to that panel's context after
    // lamp2 opens.
    auto root = mount("h('JVRCTTopBar', { centerText: 'Lamp', centerTextColor: '#FF0000' })");
    first.context->setRootView(root);
    auto& second = open("lamp2");
    auto vc2 = std::make_shared<UIViewController>();
    setJv_topBarCenterItem(*vc2, std::make_shared<JVNavigationBarItem>());
    second.context->setPanelVc(vc2);
    // Confirms the setting the test depends on: a bar that looked up the current context when its
    // text changes would now write to vc2.
    ASSERT_EQ(JVRCTPanelContext::currentPanelContext(), second.context);
    auto bar = find<JVRCTTopBar>(*root);
    ASSERT_TRUE(bar);
    bar->setText(JVRCTTopBar::Place::Center, "Hall lamp");
    EXPECT_EQ(jv_topBarCenterItem(*vc1)->normalTitle(), std::optional<std::string>("Hall lamp"));
    EXPECT_FALSE(jv_topBarCenterItem(*vc2)->normalTitle()) << "the panel on top is left alone";
    // Hiding an item clears its title on the controller, but the bar keeps the text, so showing it
    // again brings back "Hall lamp" without the script setting it anew.
    bar->setItemHidden(JVRCTTopBar::Place::Center, true);
    EXPECT_FALSE(jv_topBarCenterItem(*vc1)->normalTitle());
    bar->setItemHidden(JVRCTTopBar::Place::Center, false);
    EXPECT_EQ(jv_topBarCenterItem(*vc1)->normalTitle(), std::optional<std::string>("Hall lamp"));
    bar->setBarHidden(true);
    EXPECT_TRUE(jv_topBarHidden(*vc1));
    EXPECT_FALSE(jv_topBarHidden(*vc2));
    // With the bar hidden, the panel's root starts at the very top.
    EXPECT_EQ(root->frame().origin.y, 0);
}

TEST_F(Components, ATopBarTintsTheBackItemWithTheLeftColourAndShowsThePanelBelowTheBar)
{
    auto& first = open("lamp1");
    // A panel screen's items: a back, a centre and a right item, no left one.
    auto vc = std::make_shared<UIViewController>();
    setJv_topBarBackItem(*vc, std::make_shared<JVNavigationBarItem>());
    setJv_topBarCenterItem(*vc, std::make_shared<JVNavigationBarItem>());
    setJv_topBarRightItem(*vc, std::make_shared<JVNavigationBarItem>());
    first.context->setPanelVc(vc);
    auto root = mount("h('JVRCTTopBar', { leftText: 'Close', leftTextColor: '#FF0000', rightTextColor: '#0000FF',"
                      " backgroundColor: '#00FF00' })");
    first.context->setRootView(root);
    // "none" covers both a missing item and an item without a tint, so the missing left item is
    // asserted separately.
    auto tint = [](const JVNavigationBarItemPtr& item) {
        auto colour = item ? item->normalTintColor() : nullptr;
        return colour ? jv_RGBHexString(*colour) : std::string("none");
    };
    EXPECT_FALSE(jv_topBarLeftItem(*vc)) << "no left item to carry the text";
    // Expected colours pass through the same formatting as the actual ones, so the comparison does
    // not depend on how the text is written.
    auto hex = [](std::uint32_t rgb) { return jv_RGBHexString(*UIColor::colorWithHex(rgb)); };
    EXPECT_EQ(tint(jv_topBarBackItem(*vc)), hex(0xFF0000)) << "the left colour tints the back item too";
    EXPECT_EQ(tint(jv_topBarRightItem(*vc)), hex(0x0000FF));
    EXPECT_EQ(tint(jv_topBarCenterItem(*vc)), "none") << "only the named places are tinted";
    auto bar = jv_topBarBackgroundColor(*vc);
    ASSERT_TRUE(bar) << "the bar's background is the controller's";
    EXPECT_EQ(jv_RGBHexString(*bar), hex(0x00FF00));

    auto view = find<JVRCTTopBar>(*root);
    ASSERT_TRUE(view);
    view->setTextColor(JVRCTTopBar::Place::Left, "not a colour");
    EXPECT_EQ(tint(jv_topBarBackItem(*vc)), "none") << "text that is no colour clears the tint";

    struct Case {
        bool hidden;
        double top;
    };
    // Shown, the root starts one bar height down and is shorter by that height, so its lower edge
    // stays at the bottom of the screen. Hidden, it takes the whole screen. The third case repeats
    // the first to show that the offset is undone rather than added up.
    for (auto c : { Case { true, 0 }, Case { false, JV_NaviBarHeight() }, Case { true, 0 } }) {
        view->setBarHidden(c.hidden);
        EXPECT_EQ(jv_topBarHidden(*vc), c.hidden);
        EXPECT_EQ(view->isHidden(), c.hidden);
        EXPECT_EQ(root->frame(), CGRect::make(0, c.top, JV_ScreenWidth(), JV_ScreenHeight() - c.top)) << c.hidden;
    }
}

TEST_F(Components, NewTopBarLaysOutItsButtonsAndReportsSideTaps)
{
    open("lamp1");
    auto root = mount("h('JVRCTNewTopBar', { style: { height: 64 }, isLeftBack: false, leftText: 'Close',"
                      " centerText: 'Hall lamp', rightText: 'A very long right title indeed', onChange: rec('bar') })");
    auto bar = find<JVRCTNewTopBar>(*root);
    ASSERT_TRUE(bar);
    // The button frames checked below are worked out in this layout pass.
    bar->layoutSubviews();
    auto left = bar->viewWithTag(JVRCTNewTopBar::kLeftTag);
    auto right = bar->viewWithTag(JVRCTNewTopBar::kRightTag);
    auto centre = bar->viewWithTag(JVRCTNewTopBar::kCenterTag);
    ASSERT_TRUE(left && right && centre);
    EXPECT_NEAR(left->frame().origin.x, 15, 1e-6);
    EXPECT_NEAR(right->frame().size.width, 80, 1e-6) << "a long right title is cut to 80 points";
    // Both sides keep a margin of 15 points. In a bar 320 points wide, the right button would run
    // from 225 to 305.
    EXPECT_NEAR(right->frame().maxX(), bar->bounds().size.width - 15, 1e-6);
    // Subviews are drawn in order, so the first one lies beneath the rest.
    EXPECT_EQ(bar->subviews().front(), centre) << "the centre lies below the other buttons";
    // Long titles are cut at their tail; a pressed title shows at half strength.
    for (const auto& view : { left, right, centre }) {
        auto button = std::dynamic_pointer_cast<UIButton>(view);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->titleLabel()->lineBreakMode(), NSLineBreakMode::ByTruncatingTail) << button->tag();
    }
    for (const auto& view : { left, right }) {
        auto button = std::dynamic_pointer_cast<UIButton>(view);
        // A pressed title keeps its colour and halves its alpha, so the two are compared
        // separately, the hex text covering just the colour.
        auto normal = button->titleColorForState(UIControlStateNormal);
        auto pressed = button->titleColorForState(UIControlStateHighlighted);
        ASSERT_TRUE(normal && pressed) << button->tag();
        EXPECT_NEAR(pressed->alpha(), normal->alpha() * 0.5, 1e-6) << button->tag();
        EXPECT_EQ(jv_RGBHexString(*pressed), jv_RGBHexString(*normal));
    }
    // Calls the tap handlers directly. Left and right share one event and differ in
    // `clickedAction`.
    bar->backButtonTap();
    bar->rightBtnAction();
    EXPECT_EQ(takeLog(), row({ row({ "bar", Value::dict({ { "target", 0 }, { "clickedAction", "leftBtn" } }) }),
                             row({ "bar", Value::dict({ { "target", 0 }, { "clickedAction", "rightBtn" } }) }) }));
    bar->setIsLeftBack(true);
    bar->setLeftText("Ignored");
    EXPECT_NE(bar->leftItem()->title, std::optional<std::string>("Ignored")) << "no left text while the left is the back item";
    // Picture and text exclude each other on the right side: setting the text must drop the
    // picture set just before it.
    bar->setRightImage(UIImage::imageWithColor(UIColor::redColor(), { 20, 20 }));
    bar->setRightText("Done");
    EXPECT_FALSE(bar->rightItem()->image) << "the one set last wins";
    // A pressed picture shows at half strength.
    bar->setRightImage(UIImage::imageWithColor(UIColor::redColor(), { 20, 20 }));
    bar->layoutSubviews();
    // Looked up again by tag after the layout, instead of relying on the `right` view found before
    // the item changed.
    auto pictured = std::dynamic_pointer_cast<UIButton>(bar->viewWithTag(JVRCTNewTopBar::kRightTag));
    ASSERT_TRUE(pictured);
    auto normal = pictured->imageForState(UIControlStateNormal);
    auto pressed = pictured->imageForState(UIControlStateHighlighted);
    ASSERT_TRUE(normal && pressed);
    EXPECT_NE(pressed, normal);
    // The top byte of a pixel is its alpha. Half of 255 is 127.5, and the tolerance of 2 leaves
    // room for rounding.
    EXPECT_NEAR(double(pressed->pixelAt(10, 10) >> 24), 0xFF * 0.5, 2);
    EXPECT_EQ(normal->pixelAt(10, 10) >> 24, 0xFFu);
}

TEST_F(Components, ReferencePictures)
{
    open("lamp1");
    // The slider gets no range here, so 0.6 is read against its default one. Heights and colours
    // are spelled out, as a change in them would change the picture.
    auto root = mount("h('View', { style: { padding: 20, backgroundColor: '#FFFFFF' } },"
                      " h('JVRCTSlider', { style: { height: 31 }, value: 0.6, minimumTrackTintColor: '#2374CC' }),"
                      " h('JVRCTSwitch', { style: { width: 51, height: 31, marginTop: 10 }, value: true, onTintColor: '#7ED321' }),"
                      " h('JVRCTPicker', { style: { height: 100 }, items: [{ label: 'Low' }, { label: 'Mid', textColor: '#ED5657' }, { label: 'High' }], selectedIndex: 1 }))");
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*root, 1), kWidgetReferences, "slider_switch_picker"));
    auto barRoot = mount("h('JVRCTNewTopBar', { style: { height: 64 }, leftText: 'Close', centerText: 'Hall lamp', rightText: 'Edit' })");
    auto bar = find<JVRCTNewTopBar>(*barRoot);
    ASSERT_TRUE(bar);
    // The snapshot is of the bar alone, so its buttons have to be laid out before it is drawn.
    bar->layoutSubviews();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*bar, 1), kWidgetReferences, "new_top_bar"));
}
