// The base panel screen's panel service, apart from the screen's own file:
// the cloud client's headers and the device kit's notification names
// cannot share one translation unit.
#include "features/panel/screens/JVBasePanelViewController.h"
#include "features/panel/screens/JVPanelService.h"

std::shared_ptr<JVPanelService> JVBasePanelViewController::panelService()
{
    if (!m_panelService)
        m_panelService = std::make_shared<JVPanelService>(m_device);
    return m_panelService;
}
