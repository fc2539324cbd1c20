// The base panel screen's live device and group, apart from the screen's
// own file, like its panel service.
#include "features/panel/screens/JVBasePanelViewController.h"

#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

std::shared_ptr<JarvoSmartDevice> JVBasePanelViewController::smartDevice() const
{
    return JarvoSmartDevice::deviceWithDeviceId(m_devId);
}

std::shared_ptr<JarvoSmartGroup> JVBasePanelViewController::smartGroup() const
{
    return JarvoSmartGroup::groupWithGroupId(m_groupId);
}

void JVBasePanelViewController::updateDeviceEntities()
{
    if (auto live = smartDevice())
        if (auto model = live->deviceModel())
            m_device = model;
    m_panelService.reset();
    if (auto live = smartGroup())
        if (auto model = live->groupModel())
            m_group = model;
}
