#include "features/pairing/discovery/JVNearbySearchEnvironment.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/mesh/JVASBleMeshActivateView.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"
#include "uikit/core/JXProgressUtils.h"

JVSearchActivatorEnvironment JVNearbySearchEnvironment::make()
{
    JVSearchActivatorEnvironment environment;
    environment.currentHomeId = [] { return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(); };
    environment.showError = [](const NSError& error) { JXProgressUtils::showError(error); };
    // One manager from launch on, so the radio's state is known by the
    // time a page asks.
    static auto& bluetooth = *new auto(std::make_shared<JVBluetoothStateManager>());
    (void)bluetooth->state();
    environment.isBluetoothOn = [] { return bluetooth->state() == 5; };
    // Devices found over Bluetooth are paired by the Bluetooth kit, the
    // environment's default.
    environment.meshActivateView = [](std::weak_ptr<JVASBleMeshActivateViewDelegate> delegate)
        -> std::shared_ptr<JVMeshActivateViewing> { return JVASBleMeshActivateView::make(std::move(delegate)); };
    return environment;
}

void JVNearbySearchEnvironment::install()
{
    JVSearchActivatorEnvironment::install(make());
}
