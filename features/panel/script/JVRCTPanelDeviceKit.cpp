#include "features/panel/script/JVRCTPanelDeviceKit.h"

#include "foundation/sdk/NSErrorJVSDK.h"

namespace {

std::shared_ptr<JVRCTPanelDeviceKit>& slot()
{
    static std::shared_ptr<JVRCTPanelDeviceKit>& kit = *new std::shared_ptr<JVRCTPanelDeviceKit>();
    return kit;
}

} // namespace

std::shared_ptr<JVRCTPanelDeviceKit> JVRCTPanelDeviceKit::shared()
{
    return slot();
}

void JVRCTPanelDeviceKit::setShared(std::shared_ptr<JVRCTPanelDeviceKit> kit)
{
    slot() = std::move(kit);
}

NSError JVRCTPanelDeviceKit::notAvailable()
{
    return jvsdk_errorWithErrorCode(1501, "not available");
}
