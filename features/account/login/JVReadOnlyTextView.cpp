/*
 * Makes the text view read-only at construction, then walks the gesture recognisers it already has
 * and adjusts them by kind.
 */
#include "features/account/login/JVReadOnlyTextView.h"

#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVReadOnlyTextView);

JVReadOnlyTextView::JVReadOnlyTextView(const CGRect& frame)
    : UITextView(frame)
{
    setEditable(false);
    disableLongPress();
}

void JVReadOnlyTextView::disableLongPress()
{
    // Changes just the recognisers attached at the time of the call; ones added later need another
    // call.
    for (const auto& recognizer : gestureRecognizers()) {
        if (dynamic_cast<UILongPressGestureRecognizer*>(recognizer.get()))
            recognizer->setEnabled(false);
        else if (auto* tap = dynamic_cast<UITapGestureRecognizer*>(recognizer.get()))
            tap->setNumberOfTapsRequired(1);
    }
}
