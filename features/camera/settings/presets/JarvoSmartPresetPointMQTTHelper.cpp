/*
 * Looks up the presets and directions a camera's schema lists and writes the two preset commands
 * to its data points. The device and the DP manager are fetched on first use and then kept for
 * later calls. Both commands go through one send method and differ only in point code and log
 * text; the preset they act on is the argument, not the number stored in the helper.
 */
#include "features/camera/settings/presets/JarvoSmartPresetPointMQTTHelper.h"

#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "foundation/log/JVLogger.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::shared_ptr<JarvoSmartPresetPointMQTTHelper> JarvoSmartPresetPointMQTTHelper::initWithDevId(const std::string& devId)
{
    // The constructor is private, so std::make_shared could not call it; the object is created
    // with new and wrapped here.
    return std::shared_ptr<JarvoSmartPresetPointMQTTHelper>(new JarvoSmartPresetPointMQTTHelper(devId));
}

JarvoSmartPresetPointMQTTHelper::JarvoSmartPresetPointMQTTHelper(std::string devId)
    : m_devId(std::move(devId))
{
}

std::shared_ptr<JarvoSmartDevice> JarvoSmartPresetPointMQTTHelper::device()
{
    // Only a found device is kept: after a null result the next call looks it up again.
    if (!m_device)
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_device;
}

std::shared_ptr<JarvoSmartCameraDPManager> JarvoSmartPresetPointMQTTHelper::dpManager()
{
    if (!m_dpManager)
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(m_devId);
    return m_dpManager;
}

std::optional<std::vector<std::string>> JarvoSmartPresetPointMQTTHelper::fetchRangeOfPresetPoint()
{
    auto d = device();
    return d ? JarvoSmartCameraSchemaLookup::rangeForEnumDpCode(d->deviceModel(), JarvoSmartCameraDevicePresetSetDPCode)
             : std::nullopt;
}

std::optional<std::vector<std::string>> JarvoSmartPresetPointMQTTHelper::fetchRangeOfDevicePTZConfig()
{
    auto d = device();
    auto range = d ? JarvoSmartCameraSchemaLookup::rangeForEnumDpName(d->deviceModel(), JarvoSmartCameraPTZControlDPName)
                   : std::nullopt;
    // A point that lists no values (a text point) limits no direction;
    // an empty list would lock the pad.
    if (range && range->empty())
        return std::nullopt;
    return range;
}

const char* JarvoSmartPresetPointMQTTHelper::directionForTag(unsigned tag)
{
    // Unlisted tags are not rejected: 0 and 4 both give up, so a further direction needs its own
    // case here.
    switch (tag) {
    case 1: return JarvoSmartCameraPTZDirectionRight;
    case 2: return JarvoSmartCameraPTZDirectionLeft;
    case 8: return JarvoSmartCameraPTZDirectionDown;
    default: return JarvoSmartCameraPTZDirectionUp;
    }
}

void JarvoSmartPresetPointMQTTHelper::actionForPresetPoint(const std::string& point, Success success, Failure failure)
{
    send(JarvoSmartCameraDevicePresetActionDPCode, point, "perset action send success", "perset action send failure",
        std::move(success), std::move(failure));
}

void JarvoSmartPresetPointMQTTHelper::savePositionForPersetPoint(const std::string& point, Success success,
    Failure failure)
{
    send(JarvoSmartCameraDevicePresetSetDPCode, point, "perset set send success", "perset set send failure",
        std::move(success), std::move(failure));
}

// The blocks keep `sent` and `failed` as bare pointers and may run after this method has returned,
// so pass string literals, as both callers do. They do not capture the helper, so they stay valid
// without it.
void JarvoSmartPresetPointMQTTHelper::send(const char* code, const std::string& point, const char* sent,
    const char* failed, Success success, Failure failure)
{
    // A camera without the point answers with the manager's "no such
    // point" error, so the page can say the save did not happen.
    dpManager()->setValue_forDPCode(Value(point), code,
        [success, sent](const Value& reported) {
            JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "%s", sent);
            // Callers may pass an empty block; calling an empty std::function would throw.
            if (success)
                success(reported);
        },
        [failure, failed](const NSError& error) {
            JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "%s", failed);
            if (failure)
                failure(error);
        });
}
