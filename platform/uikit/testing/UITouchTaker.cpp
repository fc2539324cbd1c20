#include "platform/uikit/testing/UITouchTaker.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UITableViewCell.h"

namespace {

bool handlesTaps(const UIView& view)
{
    if (auto control = dynamic_cast<const UIControl*>(&view))
        return control->isEnabled();
    // A cell is selected by a tap; a text one types into takes the keys.
    if (dynamic_cast<const UITableViewCell*>(&view) || dynamic_cast<const UICollectionViewCell*>(&view)
        || view.canBecomeFirstResponder())
        return true;
    for (const auto& recognizer : view.gestureRecognizers())
        if (recognizer && recognizer->isEnabled()
            && (dynamic_cast<const UITapGestureRecognizer*>(recognizer.get())
                || dynamic_cast<const UILongPressGestureRecognizer*>(recognizer.get())))
            return true;
    return false;
}

// Touches reach a view only when it and every view holding it take them.
bool touchesReach(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (!v->isUserInteractionEnabled() || v->isHidden())
            return false;
    return true;
}

} // namespace

bool jv_viewTakesTouches(const UIView& view)
{
    // A label inside a button takes no touches of its own; the button does.
    // A field that takes none itself leaves them to the bar it sits in.
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (handlesTaps(*v) && touchesReach(*v))
            return true;
    return false;
}
