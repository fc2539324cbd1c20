/*
 * Prepares the device SDK in a fixed order: storage first, then the brand's settings, then the
 * device kits, and the SDK's own start last. Each brand value has a fallback, so a missing
 * configuration yields empty strings and switched-off flags instead of a crash.
 */
#include "app/basic/JVSmartBasicTask.h"

#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/uikit/app/UIDevice.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/ble/kit/JarvoSmartBLEDevice.h"
#include "sdk/device/Service/JVDeviceKit.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"

JV_REGISTER_CLASS(JVSmartBasicTask);
// Registers the static method under its selector, so the run mode can be looked up by class
// without creating a task.
JV_REGISTER_CLASS_METHOD(JVSmartBasicTask, JVLaunchTaskProtocol::kRunModeSelector, &JVSmartBasicTask::runMode);

void JVSmartBasicTask::start()
{
    JVSLKVOperator::createKVInstance();
    auto oem = JVCustomConfig::sharedInstance();
    auto sdk = JarvoSmartSDK::sharedInstance();
    // With no group name this stays empty, and the sharing step further down is skipped.
    sdk->setAppGroupId(oem ? oem->appGroupName().value_or("") : std::string());
    sdk->setValue(Value(oem && oem->needBleMesh()), "bleMeshEnable");
    sdk->setValue(Value(oem && oem->sslPinning()), JarvoSmartSDK::kSSLPinningKey);
    sdk->setChannel("oem");
    UIDevice::currentDevice()->setBatteryMonitoringEnabled(true);
    // Has to come before the sharing step, which copies the environment as it stands at that
    // moment.
    sdk->setEnv(JarvoSmartSDK::kEnvRelease);
    // The notification extension shares the app's notification list and environment.
    if (std::string group = sdk->appGroupId(); !group.empty()) {
        UNUserNotificationCenter::setSharedContainerGroup(group);
        if (auto shared = NSUserDefaults::initWithSuiteName(group)) {
            shared->setObject(Value(sdk->env()), JVSDKSettings::kSharedEnvKey);
            // Writes the value out now, since the extension reads it from another process.
            shared->synchronize();
        }
    }
    // A remembered session signs in during the start: the kit listens first.
    JVDeviceKit::start();
    JVBLEKit::start();
    JVBLEMeshKit::start();
    JVSIGMeshKit::start();
    auto started = sdk->startWithAppKey(oem ? oem->jvAppKey().value_or("") : std::string(),
        oem ? oem->jvAppSecret().value_or("") : std::string());
    // A failed start is only logged; the task returns normally and the launch goes on.
    if (!started)
        JVLOG(3, "JVSmartBasicModule", "SDK start failed: %s", started.error().localizedDescription().c_str());
}
