#pragma once
// JVDeviceDetailFooterView: the settings page's table footer, 136 points
// high, with one white full-width button that removes the device, dismisses
// the group or gives a received share back. The page chooses the title
// (none: the footer stays empty) and what a tap does.
//
//   auto footer = std::make_shared<JVDeviceDetailFooterView>(CGRect { 0, 0, width, kHeight }, "cancel_connect");
//   footer->setTapAction([weak] { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIView.h"

class JVDeviceDetailFooterView : public UIView {
    JV_CLASS(JVDeviceDetailFooterView, UIView)
public:
    static constexpr double kHeight = 136;

    JVDeviceDetailFooterView()
        : JVDeviceDetailFooterView(CGRect {}, "")
    {
    }
    JVDeviceDetailFooterView(CGRect frame, const std::string& titleKey);
    void setTapAction(std::function<void()> action);
    // Null when the footer has no title.
    std::shared_ptr<UIButton> button() const { return m_button; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> m_button;
    std::optional<UIControl::Token> m_token;
};
