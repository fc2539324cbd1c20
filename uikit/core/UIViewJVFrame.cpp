/*
 * Reads and writes a view's position and size through its frame or centre, and lets a view accept
 * touches outside its bounds. Each frame setter copies the frame, changes one part and writes it
 * back whole, so it acts on the view's current geometry. The touch insets are stored on the view
 * as an attached value, and one process-wide hook on UIView reads them back when a point is
 * tested.
 */
#include "uikit/core/UIViewJVFrame.h"

#include <limits>
#include <mutex>

#include "platform/uikit/view/UIView.h"

namespace {

// Only the address serves as the key; the value is not read.
const char kHitExtendKey = 0;

// Insets that mean "no extension": never set, all zero, or all DBL_MIN
// (what some callers store to say "cleared").
bool isNoExtension(const UIEdgeInsets& e)
{
    // For double, min() is the smallest positive normal value, not the most negative one, so an
    // inset must equal it exactly to count as cleared.
    constexpr double tiny = std::numeric_limits<double>::min();
    bool zero = e.top == 0 && e.left == 0 && e.bottom == 0 && e.right == 0;
    bool cleared = e.top == tiny && e.left == tiny && e.bottom == tiny && e.right == tiny;
    return zero || cleared;
}

bool insideExtendedArea(const UIView& view, CGPoint point)
{
    UIEdgeInsets e = jv_hitExtend(view);
    if (isNoExtension(e))
        return false;
    CGSize size = view.bounds().size;
    // With a size of 20 x 20 and insets of 10 on each side the area starts at (-10, -10) and
    // measures 40 x 40.
    CGRect area = CGRect::make(-e.left, -e.top, size.width + e.left + e.right, size.height + e.top + e.bottom);
    return area.contains(point);
}

} // namespace

CGFloat jv_left(const UIView& view) { return view.frame().origin.x; }

void setJv_left(UIView& view, CGFloat left)
{
    CGRect f = view.frame();
    f.origin.x = left;
    view.setFrame(f);
}

CGFloat jv_top(const UIView& view) { return view.frame().origin.y; }

void setJv_top(UIView& view, CGFloat top)
{
    CGRect f = view.frame();
    f.origin.y = top;
    view.setFrame(f);
}

CGFloat jv_right(const UIView& view) { return view.frame().origin.x + view.frame().size.width; }

void setJv_right(UIView& view, CGFloat right)
{
    // The width stays, so right = 100 with a width of 30 gives x = 70.
    CGRect f = view.frame();
    f.origin.x = right - f.size.width;
    view.setFrame(f);
}

CGFloat jv_bottom(const UIView& view) { return view.frame().origin.y + view.frame().size.height; }

void setJv_bottom(UIView& view, CGFloat bottom)
{
    CGRect f = view.frame();
    f.origin.y = bottom - f.size.height;
    view.setFrame(f);
}

CGFloat jv_centerX(const UIView& view) { return view.center().x; }

void setJv_centerX(UIView& view, CGFloat centerX) { view.setCenter({ centerX, view.center().y }); }

CGFloat jv_centerY(const UIView& view) { return view.center().y; }

void setJv_centerY(UIView& view, CGFloat centerY) { view.setCenter({ view.center().x, centerY }); }

CGFloat jv_width(const UIView& view) { return view.frame().size.width; }

void setJv_width(UIView& view, CGFloat width)
{
    CGRect f = view.frame();
    f.size.width = width;
    view.setFrame(f);
}

CGFloat jv_height(const UIView& view) { return view.frame().size.height; }

void setJv_height(UIView& view, CGFloat height)
{
    CGRect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

CGPoint jv_origin(const UIView& view) { return view.frame().origin; }

void setJv_origin(UIView& view, CGPoint origin)
{
    CGRect f = view.frame();
    f.origin = origin;
    view.setFrame(f);
}

CGSize jv_size(const UIView& view) { return view.frame().size; }

void setJv_size(UIView& view, CGSize size)
{
    CGRect f = view.frame();
    f.size = size;
    view.setFrame(f);
}

void jv_removeAllSubviews(UIView& view)
{
    while (!view.subviews().empty()) {
        // The list is read again on each pass because removal changes it, and the copy is held
        // across the call.
        auto last = view.subviews().back();
        last->removeFromSuperview();
    }
}

UIEdgeInsets jv_hitExtend(const UIView& view) { return view.attached<UIEdgeInsets>(&kHitExtendKey).value_or(UIEdgeInsets {}); }

void setJv_hitExtend(UIView& view, UIEdgeInsets insets)
{
    jv_installHitExtend();
    view.setAttached(&kHitExtendKey, insets);
}

bool jv_pointInside(const UIView& view, CGPoint point, const UIEvent* event)
{
    // The plain test (which already asks the extension once installed),
    // then the extended area in case it is not installed yet.
    if (view.UIView::pointInside(point, event))
        return true;
    return insideExtendedArea(view, point);
}

void jv_installHitExtend()
{
    // One hook serves all views, so later calls find it already set and do nothing.
    static std::once_flag once;
    std::call_once(once, [] { UIView::setPointInsideExtension(insideExtendedArea); });
}
