#include "features/ota/service/JVOTAGeneralProtocolImpl.h"

#include <algorithm>

#include "features/ota/service/JVOTAGeneralService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVOTAGeneralProtocolImpl);

void JVOTAGeneralProtocolImpl::checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    bool isManual, unsigned theme)
{
    if (!device || device->isShare() || device->deviceType() == 8)
        return;
    // An automatic check of a device whose check is still on its way, or
    // whose offer is on screen, is answered by that one: one offer at a time.
    if (!isManual)
        if (auto current = std::dynamic_pointer_cast<JVOTAGeneralService>(m_service))
            if (current->devId() == device->devId()
                && (current->isWaiting() || (current->alertView() && current->alertView()->isShowing())))
                return;
    std::shared_ptr<JVOTAServicePorotocol> next;
    for (const auto& cls : JVOTARegisteredServices())
        if (cls.supportDeviceModel && cls.make && cls.supportDeviceModel(*device)) {
            next = cls.make();
            break;
        }
    if (!next)
        next = m_service ? m_service : std::make_shared<JVOTAGeneralService>();
    if (m_service && m_service != next)
        retire(m_service, *device, isManual);
    m_service = next;
    m_service->checkFirmwareUpgrade(device, isManual, theme);
}

void JVOTAGeneralProtocolImpl::retire(const std::shared_ptr<JVOTAServicePorotocol>& old,
    const JarvoSmartDeviceModel& next, bool isManual)
{
    auto general = std::dynamic_pointer_cast<JVOTAGeneralService>(old);
    if (!general || !general->isManual() || !general->isWaiting())
        return;
    // Two taps on one device's firmware row: the newer check answers for it.
    if (isManual && general->devId() == next.devId()) {
        general->supersede();
        return;
    }
    m_retired.push_back(old);
    std::weak_ptr<JVOTAGeneralProtocolImpl> weak = weakFromThis<JVOTAGeneralProtocolImpl>();
    JVOTAServicePorotocol* raw = old.get();
    general->setFinished([weak, raw] {
        if (auto self = weak.lock())
            std::erase_if(self->m_retired, [raw](const auto& s) { return s.get() == raw; });
    });
}
