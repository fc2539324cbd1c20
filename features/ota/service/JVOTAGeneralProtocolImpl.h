#pragma once
// JVOTAGeneralProtocolImpl: the upgrade module's one service. A check
// picks the first registered service class that claims the device record
// (JVOTAServiceProtocol.h), else keeps the service it had, else a
// JVOTAGeneralService, and hands the check to it.
//
// The most recent check's service is held until the next check. A manual
// check that a newer one replaces before its list came is still held
// until it ends, so the user who asked sees its answer, unless the newer
// check is a manual one of the same device, which answers for both. An
// automatic check of a device whose check is on its way or whose offer
// shows does nothing more.
//
// Thread-safety: main queue only.

#include <memory>
#include <vector>

#include "features/panel/JVOTAGeneralProtocol.h"
#include "platform/foundation/NSObject.h"

class JVOTAGeneralService;
class JVOTAServicePorotocol;

class JVOTAGeneralProtocolImpl : public NSObject, public JVOTAGeneralProtocol {
    JV_CLASS(JVOTAGeneralProtocolImpl, NSObject)
public:
    void checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool isManual,
        unsigned theme) override;

    std::shared_ptr<JVOTAServicePorotocol> service() const { return m_service; }
    std::size_t retiredCount() const { return m_retired.size(); }

private:
    void retire(const std::shared_ptr<JVOTAServicePorotocol>& old, const JarvoSmartDeviceModel& next, bool isManual);

    std::shared_ptr<JVOTAServicePorotocol> m_service;
    std::vector<std::shared_ptr<JVOTAServicePorotocol>> m_retired;
};
