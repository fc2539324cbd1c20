/*
 * Two queries go straight to the cloud API; the other two need the device object from the cache
 * and fail with JVSDKErrorNotExists when it has none. Only the signal query keeps state between
 * calls, because its answer comes through device_signal and not through the request's own block. A
 * non-empty m_signalSuccess marks that query as open, and answer, time-out and error each clear it
 * before calling out, so the first to come wins.
 */
#include "features/ota/general/JVOTAGeneralRequest.h"

#include <algorithm>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

JVOTAGeneralRSSIModel JVOTAGeneralRSSIModel::fromJSON(const Value& json)
{
    // The initialiser goes by position, so its order must match the fields: "value" from the reply
    // fills rssiLimit.
    return { jvsdk_toBool(json["supported"]), jvsdk_toInt(json["value"]) };
}

void JVOTAGeneralRequest::getUpgradeProgressWithDevice(const std::string& devId, std::int64_t firmwareType,
    std::function<void(const Value&)> success, Failure failure)
{
    requestWithApiName("jarvo.m.device.upgrade.process.info",
        Value::dict({ { "devId", devId }, { "type", firmwareType } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(result);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVOTAGeneralRequest::getRSSILimitWithDevice(const std::string& devId,
    std::function<void(const JVOTAGeneralRSSIModel&)> success, Failure failure)
{
    requestWithApiName("jarvo.m.device.upgrade.rssi.info.query", Value::dict({ { "devId", devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(JVOTAGeneralRSSIModel::fromJSON(result));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

// success must not be empty, since an empty one counts as no open query.
void JVOTAGeneralRequest::getRSSIWithDevice(const std::string& devId, std::function<void(std::int64_t)> success,
    Failure failure)
{
    // A query still open ends as unanswered before the next takes its place.
    if (m_signalSuccess)
        finishSignal(kNoSignal);
    m_signalDevice = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!m_signalDevice) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorNotExists, "the device is no longer in the home cache"));
        return;
    }
    // Set before the request goes out, so that a quick answer finds this object as the delegate.
    m_signalDevice->setDelegate(sharedFromThis<JVOTAGeneralRequest>());
    m_signalSuccess = std::move(success);
    m_signalFailure = std::move(failure);
    // With query 1 finished and query 2 open, a block that still holds 1 no longer matches and
    // leaves query 2 alone.
    std::uint64_t query = ++m_signalQuery;
    std::weak_ptr<JVOTAGeneralRequest> weak = sharedFromThis<JVOTAGeneralRequest>();
    m_signalDevice->getWifiSignalStrengthWithSuccess(
        [weak, query] {
            // The wait starts when the device request reports success, not when the query is made.
            DispatchQueue::main()->after(kSignalWait, [weak, query] {
                auto self = weak.lock();
                if (self && self->m_signalQuery == query && self->m_signalSuccess)
                    self->finishSignal(kNoSignal);
            });
        },
        [weak, query](const NSError& error) {
            auto self = weak.lock();
            if (!self || self->m_signalQuery != query || !self->m_signalSuccess)
                return;
            // Both fields are cleared before the call, so the failure block may open a new query.
            auto failed = std::move(self->m_signalFailure);
            self->m_signalSuccess = nullptr;
            self->m_signalFailure = nullptr;
            if (failed)
                failed(error);
        });
}

void JVOTAGeneralRequest::device_signal(JarvoSmartDevice& device, const std::string& signal)
{
    // Drops an answer that comes after the query has ended or from another device.
    if (!m_signalSuccess || !m_signalDevice || device.devId() != m_signalDevice->devId())
        return;
    finishSignal(jvsdk_toInt(Value(signal)));
}

void JVOTAGeneralRequest::finishSignal(std::int64_t signal)
{
    // A moved-from std::function has unspecified content, so the fields are set to null by hand.
    // This comes before the call, or it would wipe the blocks of a query that done opens.
    auto done = std::move(m_signalSuccess);
    m_signalSuccess = nullptr;
    m_signalFailure = nullptr;
    if (done)
        done(signal);
}

void JVOTAGeneralRequest::getSortFirmwareUpgradeInfoWithDevice(const std::string& devId,
    std::function<void(const std::vector<JarvoSmartFirmwareUpgradeModel>&)> success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    if (!device) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorNotExists, "the device is no longer in the home cache"));
        return;
    }
    // The device object lives until its answer came.
    device->getFirmwareUpgradeInfo(
        [device, success](const std::vector<JarvoSmartFirmwareUpgradeModel>& list) {
            // The list arrives const, so a copy is sorted. Equal types keep their order: 9, 0, 9
            // becomes 0, 9, 9 with the two 9s as they came.
            auto sorted = list;
            std::stable_sort(sorted.begin(), sorted.end(),
                [](const auto& a, const auto& b) { return a.type < b.type; });
            if (success)
                success(sorted);
        },
        [device, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
