#include "sdk/ble/kit/JarvoSmartBLEDevice.h"

#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/device/Objects/JVDeviceClassPreference.h"
#include "sdk/device/Service/JVOnceOnMain.h"

JV_REGISTER_CLASS(JarvoSmartBLEDevice);

bool JarvoSmartBLEDevice::initWithDeviceId(const std::string& devId)
{
    if (!JarvoSmartDevice::initWithDeviceId(devId))
        return false;
    auto base = JVBLEBaseService::sharedInstance();
    if (!base->isDeviceConnected(devId) && !base->isListening())
        base->startListening(false);
    return true;
}

void JarvoSmartBLEDevice::publishDps(const Value& dps, unsigned, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    if (!deviceModel())
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device is no longer in the home cache"));
    auto secure = JVBLESecurityService::sharedInstance();
    if (secure->isDeviceConnected(devId()))
        return secure->publishDps(devId(), dps, done, failed);
    JVBLEBaseService::sharedInstance()->publishDps(devId(), dps, done, failed);
}

void JarvoSmartBLEDevice::sendToDevice(std::uint8_t command, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto record = deviceModel();
    if (!record)
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device is no longer in the home cache"));
    std::string uuid = record->uuid();
    auto secure = JVBLESecurityService::sharedInstance();
    if (secure->isDeviceConnected(devId())) {
        std::uint16_t code = command == JVBLEBaseCommand::Reset ? JVBLESecureCommand::Reset : JVBLESecureCommand::Unbind;
        return secure->publishCommandWithUUID(uuid, code, {},
            [done, failed](const Bytes& answer) {
                if (answer.size() != 1 || answer[0] != 0)
                    return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device refused"));
                done();
            },
            failed);
    }
    auto base = JVBLEBaseService::sharedInstance();
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyServiceByDevId(devId());
    if (wns && wns->plusSession() && base->isDeviceConnected(devId())) {
        // The plus family has one command for both: the device forgets its
        // binding and its points, then the app lets it go.
        return JVBLEPlusService::sharedInstance()->publishCommand(uuid, JVBLEPlusCommand::Reset, {},
            [done, failed](const Bytes& answer) {
                if (answer.size() != 1 || answer[0] != 0)
                    return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device refused"));
                done();
            },
            failed);
    }
    if (!base->isDeviceConnected(devId())) {
        // The cloud's part goes on; the device forgets its binding when it
        // next meets the app, or by its own reset.
        return done();
    }
    base->publishCommand(uuid, command, {},
        [base, uuid, done, failed](const Bytes& answer) {
            if (answer.size() != 1 || answer[0] != 0)
                return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device refused"));
            base->disconnectDevice(uuid);
            done();
        },
        failed);
}

void JarvoSmartBLEDevice::remove(SuccessBlock success, FailureBlock failure)
{
    sendToDevice(JVBLEBaseCommand::Unbind, std::move(success), std::move(failure));
}

void JarvoSmartBLEDevice::resetFactory(SuccessBlock success, FailureBlock failure)
{
    sendToDevice(JVBLEBaseCommand::Reset, std::move(success), std::move(failure));
}

void JVBLEKit::start()
{
    static std::once_flag once;
    std::call_once(once, [] {
        JVRegisterPreferredDevice(JarvoSmartBLEDevice::kClassName, [](std::uint64_t kind) { return kind == 1; });
        JVBLEBaseService::sharedInstance()->startListening(false);
        // The account's devices are the account's: at sign-out each paired
        // one is let go, so the next account never hears them.
        static auto& owner = *new auto(std::make_shared<int>(0));
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationLogout, [](const NSNotification&) {
            JVBLEKit::signedOut();
        });
    });
}

void JVBLEKit::signedOut()
{
    auto status = JVBLEStatusService::sharedInstance();
    for (const auto& uuid : status->activedKeys())
        status->removeDevice(uuid);
    status->clear();
}
