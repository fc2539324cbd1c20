#include "features/panel/bridges/JVRCTSwitch.h"

#include "platform/script/ScriptViewManager.h"

std::shared_ptr<JVRCTSwitch> JVRCTSwitch::make()
{
    auto toggle = UIView::make<JVRCTSwitch>();
    std::weak_ptr<JVRCTSwitch> weak = toggle;
    toggle->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->onChange();
    }, UIControlEventValueChanged);
    return toggle;
}

void JVRCTSwitch::setValueFromScript(bool on)
{
    setOn(on);
    m_wasOn = on;
}

void JVRCTSwitch::onChange()
{
    if (isOn() == m_wasOn)
        return;
    ScriptViewManager::sendEvent(*this, "onChange", Value::dict({ { "value", isOn() } }));
    m_wasOn = isOn();
}
