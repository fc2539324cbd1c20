/*
 * Supplies placeholder device classes for three Bluetooth kinds and registers them by kind number.
 * Publishing ends in the failure block with a not-available error, as do removal and reset unless
 * a subclass overrides them.
 */
#include "sdk/device/Objects/JVPendingBluetoothDevice.h"

#include <mutex>

#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVOnceOnMain.h"

JV_REGISTER_ABSTRACT_CLASS(JVPendingBluetoothDevice);

void JVPendingBluetoothDevice::fail(FailureBlock failure) const
{
    JVOnceOnMain::fail(failure, notAvailableYet(kitName()));
}

void JVPendingBluetoothDevice::publishDps(const Value&, unsigned, SuccessBlock, FailureBlock failure)
{
    if (isMemberOfClass(JVPendingBLEMeshDevice::kClassName))
        JV_DEVICE_LOG_INFO("use ble mesh publish");
    fail(std::move(failure));
}

void JVPendingBluetoothDevice::remove(SuccessBlock, FailureBlock failure)
{
    fail(std::move(failure));
}

void JVPendingBluetoothDevice::resetFactory(SuccessBlock, FailureBlock failure)
{
    fail(std::move(failure));
}

// Overrides the failing base version: nothing is sent, and only the success half of the wrapped
// pair is called.
void JVPendingBLEDevice::remove(SuccessBlock success, FailureBlock failure)
{
    JVOnceOnMain::wrap<>(std::move(success), std::move(failure)).first();
}

void JVPendingBLEDevice::resetFactory(SuccessBlock success, FailureBlock failure)
{
    JVOnceOnMain::wrap<>(std::move(success), std::move(failure)).first();
}

namespace {

// The class name ties the two registrations together: one says how to create the object, the other
// which device type it handles. The kind is captured by value because the matcher outlives this
// call.
template<class Cls> void registerKind(std::uint64_t kind)
{
    ClassRegistry::shared().registerClass(Cls::kClassName, Cls::kSuperclassName,
        []() -> std::shared_ptr<NSObject> { return std::make_shared<Cls>(); });
    JVRegisterDevice(Cls::kClassName, [kind](std::uint64_t deviceType) { return deviceType == kind; });
}

} // namespace

void JVRegisterBluetoothDeviceKinds()
{
    // Repeated or concurrent calls register each kind just once.
    static std::once_flag once;
    std::call_once(once, [] {
        registerKind<JVPendingBLEDevice>(1);
        registerKind<JVPendingBLEMeshDevice>(6);
        registerKind<JVPendingSIGMeshDevice>(12);
    });
}
