#include "sdk/ble/kit/JarvoSmartBLEWifiActivator.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JVBLEWifiActivatorService.h"
#include "foundation/crypto/NSStringJVSDKCrypto.h"
#include "foundation/sdk/JVSDKLogUtils.h"

#include <cstdio>
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::shared_ptr<JarvoSmartBLEWifiActivator> JarvoSmartBLEWifiActivator::sharedInstance()
{
    static auto& shared = *new auto(std::make_shared<JarvoSmartBLEWifiActivator>());
    return shared;
}

long JarvoSmartBLEWifiActivator::networkErrorCode(const Bytes& report)
{
    std::string hex = hexEncode(report);
    long code = 0;
    for (char c : hex) {
        if (c < '0' || c > '9')
            break;
        code = code * 10 + (c - '0');
        // More digits than any code has: not a code the app knows.
        if (code > 1'000'000'000L)
            return 0;
    }
    return code;
}

void JarvoSmartBLEWifiActivator::report(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::optional<NSError>& error, bool ends)
{
    if (m_ended)
        return;
    if (ends)
        stopDiscover();
    if (auto delegate = m_delegate.lock())
        delegate->bleWifiActivator_didReceiveBLEWifiConfigDevice_error(*this,
            device ? device : std::make_shared<JarvoSmartDeviceModel>(), error);
}

void JarvoSmartBLEWifiActivator::startConfigBLEWifiDeviceWithUUID(const std::string& uuid, std::int64_t homeId,
    const std::string& productId, const std::string& ssid, const std::string& password, double timeout,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    auto failed = [failure](const NSError& e) {
        DispatchQueue::main()->async([failure, e] {
            if (failure)
                failure(e);
        });
    };
    if (homeId == 0)
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "a home is needed"));
    // Only the advertisement says which road the device speaks.
    if (!storedSecure(uuid))
        return failed(noSuchDevice());
    stopDiscover();
    m_uuid = uuid;
    m_homeId = homeId;
    m_ended = false;
    std::uint64_t run = ++m_run;
    auto status = JVBLEStatusService::sharedInstance();
    std::weak_ptr<JarvoSmartBLEWifiActivator> weak = weak_from_this();
    // The network errors a device reports while it tries the Wi-Fi.
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationBLENotificationErrorNetworkReport,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            if (!self || n.userInfo["uuid"].stringValue() != self->m_uuid)
                return;
            long code = networkErrorCode(n.userInfo["error"].dataValue());
            if (code == 0)
                return;
            JVBLE_LOG(3, "BLESecretError : errorNetworkingReport  %s", hexEncode(n.userInfo["error"].dataValue()).c_str());
            JVBLESecurityService::sharedInstance()->disconnectDevice(self->m_uuid);
            std::string step = self->m_step;
            self->m_step = "error";
            self->failureEvent();
            self->m_step = step;
            self->track("end", Value::dict({ { "config_result", "failure" }, { "msg", std::to_string(code) } }),
                Value::dict({ { "step", "error" } }));
            self->report(nullptr, jvsdk_BLEErrorWithErrorCode(code), true);
        });
    bool secure = *storedSecure(uuid);
    m_type = secure ? "wifi_config_ble_wifi_2" : "wifi_config_ble_wifi";
    m_identifier = jvsdk_md5String(JVSDKLogUtils::jvsdk_eventIdentifiter());
    m_freeDate = Clock::current().wallNow();
    m_token.clear();
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kBLEWifiStartEvent, Value::dict({ { "type", m_type } }));
    JarvoSmartActivator::sharedInstance()->getTokenWithProductKey(productId, homeId,
        [weak, run, uuid, productId, ssid, password, timeout, success, failed](const std::string& registerString) {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            // The product only: the token never reaches the log.
            JVBLE_LOG(1, "BLE-WIFI token came for product %s", productId.c_str());
            self->m_token = registerString;
            self->m_step = "get_token";
            self->track("begin", Value::dict(), Value::dict({ { "step", "get_token" } }));
            // The token in the register string, region and secret around it.
            std::string token = registerString.size() == 14 ? registerString : std::string();
            auto handedOver = [weak, run, timeout, success] {
                auto self = weak.lock();
                if (!self || self->m_run != run)
                    return;
                self->startPoll(timeout);
                self->track("track", Value::dict(), Value::dict({ { "step", "token" } }));
                if (success)
                    success();
            };
            auto refused = [weak, run, failed](const NSError& e) {
                auto self = weak.lock();
                if (!self || self->m_run != run)
                    return;
                JVBLE_LOG(3, "activeBLEWifiSecurity failure %s", e.description().c_str());
                self->track("end", Value::dict({ { "config_result", "failure" }, { "msg", std::to_string(e.code()) } }),
                    Value::dict({ { "step", "error" } }));
                self->report(nullptr, e, true);
                failed(e);
            };
            auto secure = storedSecure(uuid);
            if (!secure)
                return refused(noSuchDevice());
            if (!*secure) {
                // Not of the secure family: the plain road's frames.
                self->m_type = "wifi_config_ble_wifi";
                JVBLEWifiActivatorService::sharedInstance()->startConfigBLEWifiDeviceWithUUID(uuid, ssid, password, token,
                    handedOver, refused);
                return;
            }
            self->m_type = "wifi_config_ble_wifi_2";
            JVBLEAdvModel adv;
            adv.uuid = uuid;
            adv.productId = productId;
            adv.bleType = 6;
            adv.bleProtocolV = 2;
            if (!self->m_active)
                self->m_active = std::make_shared<JVBLEActiveService>();
            self->m_active->activeBLEWifiSecurity(adv, self->m_homeId, ssid, password, token,
                [handedOver](const std::shared_ptr<JarvoSmartDeviceModel>&) { handedOver(); }, refused);
        },
        [weak, run, failed](const NSError& e) {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            self->m_step = "get_token_failure";
            self->failureEvent();
            self->report(nullptr, e, true);
            failed(e);
        });
}

std::optional<bool> JarvoSmartBLEWifiActivator::storedSecure(const std::string& uuid)
{
    for (const auto& adv : JVBLEStatusService::sharedInstance()->getUnActivedListInfo())
        if (adv.uuid == uuid)
            return adv.bleType == 5 || adv.bleType == 6;
    return std::nullopt;
}

NSError JarvoSmartBLEWifiActivator::noSuchDevice()
{
    return jvsdk_BLEErrorWithErrorCode(JVBLEActiveError::NoSuchDevice, "the device is no longer advertising");
}

Value JarvoSmartBLEWifiActivator::tokenAttribute() const
{
    // Only the token itself: the register string's secret never reaches analytics.
    return Value(m_token.size() == 14 ? m_token.substr(2, 8) : std::string());
}

void JarvoSmartBLEWifiActivator::track(const char* trackType, Value attributes, const Value& infos)
{
    attributes.set("type", m_type);
    attributes.set("token", tokenAttribute());
    JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(kBLEWifiTimedEvent, attributes, infos,
        trackType, Value(m_identifier));
}

void JarvoSmartBLEWifiActivator::failureEvent()
{
    Value record = Value::dict({ { "step", m_step }, { "type", m_type },
        { "currentTime", std::to_string(std::int64_t(Clock::current().wallNow())) } });
    JVBLE_LOG(3, " --- dual-mode network config failure %s", record.toJSON().c_str());
    record.set("token", tokenAttribute());
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kBLEWifiFailureEvent, record);
}

void JarvoSmartBLEWifiActivator::startPoll(double timeout)
{
    if (m_token.size() != 14)
        return;
    m_poll = JVPollDeviceService::create();
    std::weak_ptr<JarvoSmartBLEWifiActivator> weak = weak_from_this();
    std::uint64_t run = m_run;
    m_poll->setHandler([weak, run](const JVPollDeviceService::Update& u) {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        if (!u.device) {
            // The poll's own time-out: the caller hears it too.
            self->m_step = "token_failure";
            self->failureEvent();
            self->track("end", Value::dict({ { "config_result", "failure" }, { "msg", "1512" } }),
                Value::dict({ { "step", self->m_step } }));
            self->report(nullptr, u.error, true);
            return;
        }
        if (u.error) {
            self->m_step = u.error->code() == 1512 ? "error" : "token_failure";
            self->failureEvent();
            self->track("end", Value::dict({ { "config_result", "failure" }, { "msg", "108" } }),
                Value::dict({ { "step", self->m_step } }));
            self->report(nullptr, jvsdk_BLEErrorWithErrorCode(108), true);
            return;
        }
        std::string devId = u.device->devId();
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, self->m_homeId,
            [weak, run, devId] {
                auto self = weak.lock();
                if (!self || self->m_run != run)
                    return;
                auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
                self->track("track", Value::dict({ { "config_result", "success" } }),
                    Value::dict({ { "step", "update_device" } }));
                double now = Clock::current().wallNow();
                char elapsed[32];
                std::snprintf(elapsed, sizeof elapsed, "%.2f", now - self->m_freeDate);
                Value record = Value::dict({ { "type", self->m_type }, { "time", std::string(elapsed) },
                    { "currentTime", std::to_string(std::int64_t(now)) } });
                JVBLE_LOG(1, " --- dual-mode network config success %s", record.toJSON().c_str());
                record.set("token", self->tokenAttribute());
                JVSDKLogUtils::jvsdk_eventWithType_attribute(kBLEWifiSuccessEvent, record);
                self->track("end", Value::dict({ { "config_result", "success" } }),
                    Value::dict({ { "step", "update_device" } }));
                self->report(device ? device->deviceModel() : nullptr, std::nullopt, true);
            },
            [weak, run](const NSError& e) {
                auto self = weak.lock();
                if (!self || self->m_run != run)
                    return;
                self->m_step = "update_device_failure";
                self->track("track", Value::dict({ { "config_result", "failure" } }),
                    Value::dict({ { "step", "update_device_failure" } }));
                self->report(nullptr, e, true);
            });
    });
    m_poll->startDiscoverWithRegisterString(m_token, timeout);
}

void JarvoSmartBLEWifiActivator::stopDiscover()
{
    if (m_poll)
        m_poll->stopConfigWiFi();
    m_poll.reset();
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
    if (m_active)
        m_active->cleanReconnectDevice(m_uuid);
    releaseLink();
    m_ended = true;
}

void JarvoSmartBLEWifiActivator::releaseLink()
{
    if (m_uuid.empty())
        return;
    // The link the run opened (the hand-over's, or the reconnect after it)
    // is an unpaired entry; a paired device's link is not the run's to end.
    auto status = JVBLEStatusService::sharedInstance();
    if (!status->getUnstableDeviceWithKey(m_uuid))
        return;
    JVBLESecurityService::sharedInstance()->disconnectDevice(m_uuid);
    status->removeUnstableDeviceWithKey(m_uuid);
    status->removeReconnectDeviceWithKey(m_uuid);
}
