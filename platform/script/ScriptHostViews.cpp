/*
 * Creates the native view for a script component type, brings it in line with the props of each
 * render, and supplies its size measurement. State attached to each view holds the latest props
 * and event sink; the control targets added by makeView() look there when they fire, so a render
 * changes handlers without adding targets again. A view from a registered manager has its declared
 * properties set only when they changed, while built-in views take defaults for what is absent.
 * Call makeView() first, then applyProps() for each render; without a sink, events go nowhere.
 */
#include "platform/script/ScriptHostViews.h"

#include "platform/script/ScriptViewManager.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"

namespace {

// What a host view's controls read when they fire: the latest props and sink.
struct HostState {
    Value props;
    ScriptHostViews::EventSink sink;
    // Views of a native component: their manager and the values it applied.
    std::shared_ptr<ScriptViewManager> manager;
    // Name to last value set, null for a property since removed; applyManaged() compares against
    // it.
    Value applied;

    // Silent when the prop is absent or is no handler, that is, a dictionary whose "__jvHandler"
    // entry holds the id the sink gets.
    void fire(const char* prop, const Value& body) const
    {
        const Value& handler = props[prop];
        if (sink && handler.isDictionary() && handler.contains("__jvHandler"))
            sink(handler["__jvHandler"].intValue(), body);
    }
};

// Its address, not its value, is the key under which the state is attached to a view.
const char kHostStateKey = 0;

// Never returns null: a view asked for the first time gets an empty state. Callers share one
// object with the view, so what applyProps() writes is what a later event reads.
std::shared_ptr<HostState> stateOf(UIView& view)
{
    auto state = view.attached<std::shared_ptr<HostState>>(&kHostStateKey);
    if (state && *state)
        return *state;
    auto made = std::make_shared<HostState>();
    view.setAttached(&kHostStateKey, made);
    return made;
}

UIFontWeight weightOf(const std::string& text)
{
    if (text == "bold" || text == "700")
        return UIFontWeight::Bold;
    if (text == "600")
        return UIFontWeight::Semibold;
    if (text == "500")
        return UIFontWeight::Medium;
    if (text == "300")
        return UIFontWeight::Light;
    // Any other text, empty included, is Regular.
    return UIFontWeight::Regular;
}

// `prop` is kept as a bare pointer, so it must outlive the control; the callers pass literals. An
// empty `body` sends a nil Value.
template<class Control>
void addFiring(const std::shared_ptr<Control>& control, unsigned events, const char* prop,
    std::function<Value(Control&)> body)
{
    // Weak, because the control keeps this target: a strong pointer would make the control keep
    // itself alive.
    std::weak_ptr<Control> weak = control;
    control->addTarget([weak, prop, body](UIControl&) {
        auto c = weak.lock();
        if (!c)
            return;
        auto state = stateOf(*c);
        state->fire(prop, body ? body(*c) : Value());
    }, events);
}

} // namespace

namespace {

// Sets each declared property whose value changed since the last render;
// a removed one arrives as nil, like any other value.
void applyManaged(UIView& view, HostState& state, const Value& props)
{
    Value applied = state.applied.isDictionary() ? state.applied : Value::dict();
    for (const auto& name : state.manager->propertyNames()) {
        // Events have no value to set: fireHandler() finds their handler in the latest props.
        if (state.manager->isEventProperty(name))
            continue;
        const Value& now = props[name];
        // Say a property is 3, 3 again, then gone, then still gone: setProperty() runs with 3, is
        // skipped, runs with nil while null is stored, and is skipped again. A property never
        // given is never set, so the manager's own default stays.
        Value stored = now.isNil() ? Value::null() : now;
        bool known = applied.contains(name);
        if ((!known && now.isNil()) || (known && applied[name] == stored))
            continue;
        state.manager->setProperty(view, name, now);
        applied.set(name, stored);
    }
    state.applied = std::move(applied);
}

} // namespace

// Serves code that has the view but not its state. False means that nothing was sent: no sink yet,
// or no handler under that name.
bool ScriptHostViews::fireHandler(UIView& view, const std::string& prop, const Value& body)
{
    auto state = stateOf(view);
    const Value& handler = state->props[prop];
    if (!state->sink || !handler.isDictionary() || !handler.contains("__jvHandler"))
        return false;
    state->sink(handler["__jvHandler"].intValue(), body);
    return true;
}

std::shared_ptr<UIView> ScriptHostViews::makeView(const std::string& type)
{
    // Managers are asked first, so a registered component takes precedence over a built-in type of
    // the same name. If the manager makes no view, the type is tried as a built-in one.
    if (auto manager = ScriptViewManagerRegistry::managerForComponent(type)) {
        auto view = manager->view();
        if (view) {
            // Marks the view as managed; applyProps() chooses its branch by this, not by the type.
            stateOf(*view)->manager = manager;
            return view;
        }
    }
    if (type == "Text" || type == "#text") {
        auto label = UIView::make<UILabel>();
        // 0 lets the text take as many lines as it needs.
        label->setNumberOfLines(0);
        return label;
    }
    if (type == "Touchable") {
        auto control = UIView::make<UIControl>();
        addFiring<UIControl>(control, UIControlEventTouchUpInside, "onPress", nullptr);
        return control;
    }
    if (type == "Switch") {
        auto toggle = UIView::make<UISwitch>();
        addFiring<UISwitch>(toggle, UIControlEventValueChanged, "onValueChange",
            [](UISwitch& s) { return Value(s.isOn()); });
        return toggle;
    }
    if (type == "Slider") {
        auto slider = UIView::make<UISlider>();
        addFiring<UISlider>(slider, UIControlEventValueChanged, "onValueChange",
            [](UISlider& s) { return Value(double(s.value())); });
        // A drag can send many onValueChange events, then onSlidingComplete when the finger lifts,
        // on the slider or outside it.
        addFiring<UISlider>(slider, UIControlEventTouchUpInside | UIControlEventTouchUpOutside, "onSlidingComplete",
            [](UISlider& s) { return Value(double(s.value())); });
        return slider;
    }
    return UIView::make<UIView>();
}

void ScriptHostViews::applyProps(UIView& view, const std::string& type, const Value& props, const EventSink& sink)
{
    auto state = stateOf(view);
    // Stored before any setter runs, so an event fired during the update already reaches the new
    // handlers.
    state->props = props;
    state->sink = sink;
    const Value& style = props["style"];
    view.setAccessibilityIdentifier(props["testID"].stringValue());
    // What a screen reader says of a view that shows no text (a map); a
    // native component without one keeps what its manager gave it.
    if (props.contains("accessibilityLabel"))
        view.setAccessibilityLabel(props["accessibilityLabel"].stringValue());
    if (state->manager) {
        // A native component keeps the looks its manager gave it unless the
        // style says otherwise.
        if (style.contains("backgroundColor"))
            view.setBackgroundColor(UIColor::colorWithHexString(style["backgroundColor"].stringValue()));
        if (style.contains("opacity"))
            view.setAlpha(style["opacity"].doubleValue());
        applyManaged(view, *state, props);
        return;
    }
    // The looks below are written in every render, with a default for an absent key. That is how a
    // style the script removed is undone: opacity goes back to 1, a label's font size to 14.
    auto background = UIColor::colorWithHexString(style["backgroundColor"].stringValue());
    view.setBackgroundColor(background);
    view.layer()->setCornerRadius(style["borderRadius"].doubleValue());
    // A corner radius alone shapes the view's own background; clipping makes the children follow
    // it. Without a radius they may draw outside.
    view.setClipsToBounds(style["borderRadius"].doubleValue() > 0);
    view.setAlpha(style.contains("opacity") ? style["opacity"].doubleValue() : 1.0);

    // From here the class of the view decides what applies, not `type`.
    if (auto* label = dynamic_cast<UILabel*>(&view)) {
        label->setText(props["text"].stringValue());
        double size = style.contains("fontSize") ? style["fontSize"].doubleValue() : 14.0;
        label->setFont(UIFont::systemFontOfSize_weight(size, weightOf(style["fontWeight"].stringValue())));
        auto color = UIColor::colorWithHexString(style["color"].stringValue());
        label->setTextColor(color ? color : UIColor::blackColor());
        std::string align = style["textAlign"].stringValue();
        label->setTextAlignment(align == "center" ? NSTextAlignment::Center
                : align == "right"                ? NSTextAlignment::Right
                                                  : NSTextAlignment::Left);
        label->setNumberOfLines(props.contains("numberOfLines") ? int(props["numberOfLines"].intValue()) : 0);
        return;
    }
    if (auto* toggle = dynamic_cast<UISwitch*>(&view)) {
        // The props win over the user: if someone turned the switch on and the next render still
        // says false, it goes back to off. An equal value is not set again.
        if (toggle->isOn() != props["value"].boolValue())
            toggle->setOn(props["value"].boolValue());
        return;
    }
    if (auto* slider = dynamic_cast<UISlider*>(&view)) {
        // Range before value: a slider clamps to its range, so a value of 50 set while the maximum
        // was still 1 would end as 1.
        slider->setMinimumValue(props.contains("minimumValue") ? float(props["minimumValue"].doubleValue()) : 0.f);
        slider->setMaximumValue(props.contains("maximumValue") ? float(props["maximumValue"].doubleValue()) : 1.f);
        // During a drag the finger has the value; a render in the middle of it could otherwise
        // pull the thumb back to an older one.
        if (!slider->isTracking())
            slider->setValue(float(props["value"].doubleValue()));
        return;
    }
    (void)type;
}

// The returned function holds the view weakly and gives a zero size once it is gone. Test the
// result before calling it: a view of none of these classes gets an empty function.
std::function<CGSize(double)> ScriptHostViews::measurer(const std::shared_ptr<UIView>& view, const std::string& type)
{
    (void)type;
    std::weak_ptr<UIView> weak = view;
    if (std::dynamic_pointer_cast<UILabel>(view))
        return [weak](double maxWidth) {
            auto v = weak.lock();
            // The height offered is so large that in practice the width alone limits the text.
            return v ? v->sizeThatFits({ maxWidth, 1e6 }) : CGSize {};
        };
    if (std::dynamic_pointer_cast<UISwitch>(view) || std::dynamic_pointer_cast<UISlider>(view))
        return [weak](double maxWidth) {
            auto v = weak.lock();
            if (!v)
                return CGSize {};
            // A negative side means the view has no size of its own in that direction: { -1, 34 }
            // with a maxWidth of 320 becomes { 320, 34 }.
            CGSize size = v->intrinsicContentSize();
            if (size.width < 0)
                size.width = maxWidth;
            if (size.height < 0)
                size.height = 31;
            return size;
        };
    return nullptr;
}
