#pragma once
// JarvoSmartCameraAlertPickerView: the panel a settings page slides up from
// the bottom to pick one value on a wheel: a title bar, the wheel and two
// buttons, cancel left and confirm right. The owner gives the title, the
// wheel's data source and delegate, the button titles and their actions.
// The parts are laid out once, from the frame it is made with.
//
//   auto panel = std::make_shared<JarvoSmartCameraAlertPickerView>(CGRect::make(0, h, w, 265));
//   panel->titleLabel()->setText(jv_localized("ipc_electric_lowpower_tip"));
//
// Thread-safety: main thread only.

#include <memory>
#include <utility>

#include "platform/uikit/view/UIView.h"

class UIButton;
class UILabel;
class UIPickerView;

class JarvoSmartCameraAlertPickerView : public UIView {
    JV_CLASS(JarvoSmartCameraAlertPickerView, UIView)
public:
    // The height the settings pages give the panel.
    static constexpr double kPanelHeight = 265;
    // Builds the parts at once from the frame's width and height.
    explicit JarvoSmartCameraAlertPickerView(const CGRect& frame = {});
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIPickerView> pickerView() const { return m_picker; }
    std::shared_ptr<UIButton> cancelButton() const { return m_cancel; }
    std::shared_ptr<UIButton> confirmButton() const { return m_confirm; }

    void setTitleLabel(std::shared_ptr<UILabel> label) { m_title = std::move(label); }
    void setPickerView(std::shared_ptr<UIPickerView> picker) { m_picker = std::move(picker); }
    void setCancelButton(std::shared_ptr<UIButton> button) { m_cancel = std::move(button); }
    void setConfirmButton(std::shared_ptr<UIButton> button) { m_confirm = std::move(button); }

private:
    void addTitleView();
    void addPickerView();
    void addCancelButton();
    void addConfirmButton();

    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIPickerView> m_picker;
    std::shared_ptr<UIButton> m_cancel, m_confirm;
};
