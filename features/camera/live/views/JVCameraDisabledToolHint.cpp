/*
 * Puts a tap recogniser on each watched control and lets it receive a touch while the control is
 * disabled and a reason text exists. The recogniser asks its delegate, this object, first; a
 * completed tap then shows the text.
 */
#include "features/camera/live/views/JVCameraDisabledToolHint.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/view/UIView.h"

JVCameraDisabledToolHint::JVCameraDisabledToolHint(Reason reason, Show show)
    : m_reason(std::move(reason))
    , m_show(std::move(show))
{
}

std::shared_ptr<JVCameraDisabledToolHint> JVCameraDisabledToolHint::make(Reason reason, Show show)
{
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<JVCameraDisabledToolHint>(new JVCameraDisabledToolHint(std::move(reason), std::move(show)));
}

void JVCameraDisabledToolHint::watch(UIView& control)
{
    // Held weakly by the control's recogniser, so the caller must keep the hint alive.
    std::weak_ptr<JVCameraDisabledToolHint> weak = weak_from_this();
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped();
    });
    tap->setDelegate(weak);
    control.addGestureRecognizer(tap);
}

bool JVCameraDisabledToolHint::isOnDisabledControl(const UIView* view)
{
    // The nearest control decides: an enabled button inside a disabled control counts as enabled.
    for (; view; view = view->superviewPointer())
        if (auto control = dynamic_cast<const UIControl*>(view))
            return !control->isEnabled();
    return false;
}

std::optional<bool> JVCameraDisabledToolHint::gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch&)
{
    return isOnDisabledControl(recognizer.view()) && m_reason && !m_reason().empty();
}

void JVCameraDisabledToolHint::tapped()
{
    // Asked afresh, since the reason may have gone between touch and tap.
    std::string text = m_reason ? m_reason() : std::string();
    if (!text.empty() && m_show)
        m_show(text);
}
