#pragma once
// The host components scripts describe with h(type, props, ...children),
// and how each becomes a view of ours:
//   "View"       UIView: style backgroundColor, borderRadius, opacity
//   "Text"       UILabel: its text children; style color, fontSize,
//                fontWeight ("bold", "500"...), textAlign; prop numberOfLines
//   "Touchable"  UIControl: onPress() on a tap; its children take no touches
//   "Switch"     UISwitch: value, onValueChange(bool)
//   "Slider"     UISlider: value, minimumValue, maximumValue,
//                onValueChange(number), onSlidingComplete(number)
// Components of registered view managers (ScriptViewManager) are made and
// set by their manager.
// Every component takes "style" (the box layout's keys too) and "testID"
// (the view's accessibility identifier). Unknown types show as "View".
//
// Thread rule: main queue only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGSize.h"

class UIView;

class ScriptHostViews {
public:
    // Sends a view event to the script handler with that id.
    using EventSink = std::function<void(std::int64_t handlerId, const Value& body)>;

    // A new view for `type`.
    static std::shared_ptr<UIView> makeView(const std::string& type);
    // Applies `props` (with "text" for Text, the joined text children) to a
    // view made for `type`. The sink reaches the current handlers; handler
    // props arrive as {"__jvHandler": id}.
    static void applyProps(UIView& view, const std::string& type, const Value& props, const EventSink& sink);
    // Calls the script handler held in `view`'s prop `prop`; false when none.
    static bool fireHandler(UIView& view, const std::string& prop, const Value& body);
    // The content size of a leaf component; nullopt for plain boxes.
    static std::function<CGSize(double)> measurer(const std::shared_ptr<UIView>& view, const std::string& type);
};
