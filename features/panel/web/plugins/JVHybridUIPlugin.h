#pragma once
// plugin.ui: native pieces a page asks for.
//
//   spin (true | false)           the spinner on the container's view, on or off
//   toast ("Saved")               a text HUD that goes after 2 s
//   alert / sheet ({"title", "message", "actions": ["A", "B"], "cancel"})
//                                 -> the tapped index: -1 cancel, 0 ... n-1 the actions
//   timePicker / datePicker       -> {"time": milliseconds since 1970}; cancel answers 2001
//
// alert and sheet default "cancel" to the localised "cancel"; an argument
// that is not an object answers 1202 "param is not a Object.", "actions"
// that is not a list of texts 1202 "param.actions is invalid.". Every
// asynchronous call answers once, when the user chose.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/web/JVHybridPlugin.h"

class JVProgressHUD;
class UIDatePicker;
class UIView;
enum class UIDatePickerMode;

class JVHybridUIPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridUIPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "ui"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridUIPlugin();

    std::shared_ptr<JVProgressHUD> spinHud() const { return m_spinHud.lock(); }

private:
    std::shared_ptr<UIView> getTargetView() const;
    void spin(const Value& on);
    void alert(const Value& argument, JVHybridCompletion done);
    void sheet(const Value& argument, JVHybridCompletion done);
    void pickDate(UIDatePickerMode mode, JVHybridCompletion done);

    std::weak_ptr<JVProgressHUD> m_spinHud;
};
