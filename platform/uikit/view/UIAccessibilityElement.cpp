/*
 * Keeps a view's accessibility settings as attached values and works out the label a reader reads
 * for it. A view's own label wins; an element without one is read by gathering texts from the
 * views below it. Lookup by label builds on both and leaves out views that sit inside an element,
 * since the element is read in their place.
 */
#include "platform/uikit/view/UIAccessibilityElement.h"

#include "platform/uikit/view/UIView.h"

namespace {

// The address of each constant is the key, not its value, so the four must stay separate objects
// although all hold 0.
const char kElementKey = 0;
const char kHintKey = 0;
const char kTraitsKey = 0;
const char kBackKey = 0;

void appendHeldLabels(const UIView& view, std::string& out)
{
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden() || sub->alpha() < 0.01)
            continue;
        std::string own = sub->accessibilityLabel().empty() ? sub->visibleText() : sub->accessibilityLabel();
        // A view that reads or shows a text stands for what it holds (a
        // button's title is its title label's too).
        if (own.empty()) {
            // The same `out` goes down the recursion, so separators come out right across levels:
            // a label "Name" beside a plain container holding "Ann" reads "Name, Ann".
            appendHeldLabels(*sub, out);
            continue;
        }
        if (!out.empty())
            out += ", ";
        out += own;
    }
}

} // namespace

bool jv_isAccessibilityElement(const UIView& view)
{
    return view.attached<bool>(&kElementKey).value_or(false);
}

void jv_setIsAccessibilityElement(UIView& view, bool element)
{
    if (element)
        view.setAttached(&kElementKey, true);
    else
        view.removeAttached(&kElementKey);
}

std::string jv_accessibilityReadLabel(const UIView& view)
{
    if (!view.accessibilityLabel().empty() || !jv_isAccessibilityElement(view))
        return view.accessibilityLabel();
    std::string read;
    appendHeldLabels(view, read);
    return read;
}

const UIView* jv_enclosingAccessibilityElement(const UIView& view)
{
    for (const UIView* v = view.superviewPointer(); v; v = v->superviewPointer())
        if (jv_isAccessibilityElement(*v))
            return v;
    return nullptr;
}

bool jv_isReadAsAccessibilityLabel(const UIView& view, const std::string& label)
{
    // Views without a label read as empty, so an empty `label` would match them all; it finds none
    // instead.
    return !label.empty() && !jv_enclosingAccessibilityElement(view) && jv_accessibilityReadLabel(view) == label;
}

std::string jv_accessibilityHint(const UIView& view)
{
    return view.attached<std::string>(&kHintKey).value_or(std::string {});
}

void jv_setAccessibilityHint(UIView& view, std::string hint)
{
    // The default is stored as no value at all; the getter's value_or gives it back.
    if (hint.empty())
        view.removeAttached(&kHintKey);
    else
        view.setAttached(&kHintKey, std::move(hint));
}

std::uint64_t jv_accessibilityTraits(const UIView& view)
{
    return view.attached<std::uint64_t>(&kTraitsKey).value_or(0);
}

void jv_setAccessibilityTraits(UIView& view, std::uint64_t traits)
{
    if (traits)
        view.setAttached(&kTraitsKey, traits);
    else
        view.removeAttached(&kTraitsKey);
}

bool jv_isBackControl(const UIView& view)
{
    return view.attached<bool>(&kBackKey).value_or(false);
}

void jv_setIsBackControl(UIView& view, bool back)
{
    if (back)
        view.setAttached(&kBackKey, true);
    else
        view.removeAttached(&kBackKey);
}
