#include "platform/uikit/testing/UIJourneyTargets.h"

#include <vector>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UITextView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/testing/UITouchTaker.h"
#include "platform/uikit/view/UIAccessibilityElement.h"

namespace {

std::optional<UITextLinkSpan> linkShowing(const UIView& view, const std::string& text)
{
    auto textView = dynamic_cast<const UITextView*>(&view);
    if (!textView || text.empty() || textView->visibleText().find(text) == std::string::npos)
        return std::nullopt;
    for (auto& span : textView->linkSpans())
        if (span.text == text)
            return span;
    return std::nullopt;
}

bool takesTapAt(const UIView& view, const std::string& text)
{
    if (!jv_viewTakesTouches(view))
        return false;
    auto aim = UIJourneyTargets::aimAt(view, text);
    return aim ? bool(UITestDriver::tapPointOfView(view, *aim)) : bool(UITestDriver::tapPointOfView(view));
}

const UIView* rowHolding(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (dynamic_cast<const UITableViewCell*>(v) || dynamic_cast<const UICollectionViewCell*>(v))
            return v;
    return nullptr;
}

bool insideControl(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (dynamic_cast<const UIControl*>(v))
            return true;
    return false;
}

// A row's text names the control the row holds under the same label (a
// switch labelled as its row), as a screen reader reads the two as one:
// the tap goes to the control, not to the row.
std::shared_ptr<UIView> controlNamedWith(const std::shared_ptr<UIView>& text, const std::vector<std::shared_ptr<UIView>>& labelled)
{
    if (!text || insideControl(*text))
        return text;
    const UIView* row = rowHolding(*text);
    if (!row)
        return text;
    for (const auto& view : labelled)
        if (dynamic_cast<const UIControl*>(view.get()) && rowHolding(*view) == row && takesTapAt(*view, ""))
            return view;
    return text;
}

// On the view of a page whose navigation is taking it away.
bool onALeavingPage(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (auto controller = dynamic_cast<const UIViewController*>(v->nextResponder());
            controller && controller->appearanceState() == UIViewControllerAppearance::Disappearing)
            return true;
    return false;
}

} // namespace

bool UIJourneyTargets::showsOnAStayingPage(const std::string& name)
{
    if (name.empty())
        return false;
    return !UITestDriver::findViewsMatching([&name](const UIView& v) {
        return (v.accessibilityIdentifier() == name || showsText(v, name) || linkShowing(v, name)) && !onALeavingPage(v);
    }).empty();
}

bool UIJourneyTargets::showsText(const UIView& view, const std::string& text)
{
    return !text.empty() && (view.visibleText() == text || jv_isReadAsAccessibilityLabel(view, text));
}

std::shared_ptr<UIView> UIJourneyTargets::frontShown(const std::string& text)
{
    if (auto view = UITestDriver::findViewWithText(text))
        return view;
    return UITestDriver::findViewWithAccessibilityLabel(text);
}

std::shared_ptr<UIView> UIJourneyTargets::shown(const std::string& text)
{
    auto shown = UITestDriver::findViewsWithText(text);
    auto labelled = UITestDriver::findViewsWithAccessibilityLabel(text);
    shown.insert(shown.end(), labelled.begin(), labelled.end());
    auto chosen = [&labelled](const std::shared_ptr<UIView>& view) { return controlNamedWith(view, labelled); };
    if (shown.empty()) {
        // A link inside a text ("Details" at the end of a message) is read
        // where it stands, as a person finds it.
        auto linked = UITestDriver::findViewsMatching([&text](const UIView& v) { return linkShowing(v, text).has_value(); });
        for (const auto& view : linked)
            if (takesTapAt(*view, text))
                return view;
        return linked.empty() ? nullptr : linked.front();
    }
    // The front-most, unless it takes no touches and another showing the
    // text, in reach, does.
    if (shown.size() == 1 || jv_viewTakesTouches(*shown.front()))
        return chosen(shown.front());
    for (const auto& view : shown)
        if (takesTapAt(*view, text))
            return chosen(view);
    return shown.front();
}

std::optional<CGPoint> UIJourneyTargets::aimAt(const UIView& view, const std::string& text)
{
    if (showsText(view, text))
        return std::nullopt;
    auto span = linkShowing(view, text);
    if (!span)
        return std::nullopt;
    return span->box.center();
}
