#include "platform/uikit/view/UIAccessibilityElement.h"

#include "platform/uikit/view/UIView.h"

namespace {

const char kElementKey = 0;

void appendHeldLabels(const UIView& view, std::string& out)
{
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden() || sub->alpha() < 0.01)
            continue;
        std::string own = sub->accessibilityLabel().empty() ? sub->visibleText() : sub->accessibilityLabel();
        // A view that reads or shows a text stands for what it holds (a
        // button's title is its title label's too).
        if (own.empty()) {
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
    return !label.empty() && !jv_enclosingAccessibilityElement(view) && jv_accessibilityReadLabel(view) == label;
}
