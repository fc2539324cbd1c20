#pragma once
// The home screen's component events: what the default skin's views report
// (top bar, header, room tab bar and its menu). The home screen controller
// answers them; every operation is optional here, so a view asks nothing
// before sending. A scene card reports the card's scene with the strip as
// the sender.

#include <cstddef>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skeleton/JVTSComponent.h"

class UIView;

class JVSHCommonIViewCallback : public virtual JVTSViewCallbackProtocol {
public:
    virtual void viewComponentTriggerUserIconAction(UIView&) { }
    virtual void viewComponentTriggerHomeSelectAction(UIView&) { }
    virtual void viewComponentTriggerVoiceControlAction(UIView&) { }
    virtual void viewComponentTriggerIpcControlAction(UIView&) { }
    virtual void viewComponentTriggerAllRoomsAction(UIView&) { }
    virtual void viewComponentTriggerAddDeviceAction(UIView&) { }
    virtual void viewComponentTriggerShowMoreOptionAction(UIView&) { }
    virtual void viewComponentTriggerMoreOptionDismissDeviceAction(UIView&) { }
    virtual void viewComponentTriggerSortTypeDeviceAction(UIView&) { }
    virtual void viewComponentTriggerSortDeviceGroupAction(UIView&) { }
    virtual void viewComponentTriggerShowWeatherInfoAction(UIView&) { }
    virtual void viewComponentTriggerNetworkCheck(UIView&) { }
    virtual void viewComponent_didTappedSceneItem(UIView&, const JVHISceneItemEntity&) { }
    virtual void tabHoverTabDidChange_tabIndex(UIView&, std::size_t) { }
};
