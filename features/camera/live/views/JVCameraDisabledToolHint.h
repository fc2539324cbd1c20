#pragma once
// JVCameraDisabledToolHint: says why a tool of a camera page does nothing.
// A tap on one of the controls it watches while that control is disabled
// shows the text `reason` gives (the camera is in privacy mode, say); with
// no reason (the picture is still loading) the tap passes unnoticed. It
// sees no touch while a control is enabled, so it never takes a tap from
// a tool. (A control keeps its ancestors' taps from itself, so the hint
// sits on each control.)
//
//   m_toolHint = JVCameraDisabledToolHint::make(
//       [weak] { return reasonText(); }, [weak](const std::string& text) { toast(text); });
//   m_toolHint->watch(*m_snapBtn);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

class UIView;

class JVCameraDisabledToolHint : public UIGestureRecognizerDelegate,
                                 public std::enable_shared_from_this<JVCameraDisabledToolHint> {
public:
    using Reason = std::function<std::string()>;
    using Show = std::function<void(const std::string& text)>;

    static std::shared_ptr<JVCameraDisabledToolHint> make(Reason reason, Show show);
    void watch(UIView& control);

    // A touch on `view` lands on a disabled control (the view itself or
    // the control it lies in).
    static bool isOnDisabledControl(const UIView* view);

    std::optional<bool> gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) override;

private:
    JVCameraDisabledToolHint(Reason reason, Show show);
    void tapped();

    Reason m_reason;
    Show m_show;
};
