#pragma once
// JVRCTSwitch: the "JVRCTSwitch" component's view: a switch that sends
// "onChange" {"value"} when the user's toggle ends in a new state. States
// set by code (the `value` property) move `wasOn` too and send nothing.
//
// Thread rule: main queue.
#include "platform/uikit/controls/UISwitch.h"

class JVRCTSwitch : public UISwitch {
    JV_CLASS(JVRCTSwitch, UISwitch)
public:
    static std::shared_ptr<JVRCTSwitch> make();
    bool wasOn() const { return m_wasOn; }
    // The `value` property: no event.
    void setValueFromScript(bool on);
    // The value-changed action.
    void onChange();

private:
    bool m_wasOn { false };
};
