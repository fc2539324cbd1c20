#pragma once
// JarvoSmartCameraAlertPickerView: the panel a settings page slides up from
// the bottom to pick one value on a wheel: a title bar, the wheel and two
// buttons, cancel left and confirm right. The owner gives the title, the
// wheel's data source and delegate, the button titles and their actions.
// The parts are laid out once, from the frame it is made with.
//
//   auto panel = JarvoSmartCameraAlertPickerView::make(CGRect::make(0, h, w, 265));
//   panel->titleLabel()->setText(jv_localized("ipc_electric_lowpower_tip"));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIButton;
class UILabel;
class UIPickerView;

class JarvoSmartCameraAlertPickerView : public UIView {
    JV_CLASS(JarvoSmartCameraAlertPickerView, UIView)
public:
    // The height the settings pages give the panel.
    static constexpr double kPanelHeight = 265;
    static std::shared_ptr<JarvoSmartCameraAlertPickerView> make(const CGRect& frame);
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIPickerView> pickerView() const { return m_picker; }
    std::shared_ptr<UIButton> cancelButton() const { return m_cancel; }
    std::shared_ptr<UIButton> confirmButton() const { return m_confirm; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIPickerView> m_picker;
    std::shared_ptr<UIButton> m_cancel, m_confirm;
};
