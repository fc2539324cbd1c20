#include "sdk/activator/JarvoSmartActivator.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/WifiInfo.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"

std::shared_ptr<JarvoSmartActivator> JarvoSmartActivator::sharedInstance()
{
    static std::shared_ptr<JarvoSmartActivator> instance(new JarvoSmartActivator());
    return instance;
}

std::shared_ptr<JarvoSmartRequest> JarvoSmartActivator::request()
{
    return m_request ? m_request : std::make_shared<JarvoSmartRequest>();
}

void JarvoSmartActivator::reset()
{
    stopConfigWiFi();
    m_delegate.reset();
    m_links = JVActivatorLinkOptions {};
    m_request.reset();
    m_homeId = 0;
}

void JarvoSmartActivator::getTokenWithProductKey(const std::string& productKey, std::int64_t homeId,
    TokenSuccess success, Failure failure, const std::string& uuid)
{
    m_homeId = homeId;
    Value params = Value::dict({ { "homeId", homeId } });
    if (!productKey.empty())
        params.set("productKey", productKey);
    if (!uuid.empty())
        params.set("uuid", uuid);
    request()->requestWithApiName(kTokenApi, params, "1.0",
        [success, failure](const Value& result) { answerToken(result, success, failure); },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JarvoSmartActivator::answerToken(const Value& result, const TokenSuccess& success, const Failure& failure)
{
    auto text = JVRegisterString::fromParts(result["region"].stringValue(), result["token"].stringValue(),
        result["secret"].stringValue());
    if (!text) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the cloud's token is malformed"));
        return;
    }
    if (success)
        success(text->text());
}

void JarvoSmartActivator::getTokenWithHomeId(std::int64_t homeId, TokenSuccess success, Failure failure)
{
    getTokenWithProductKey({}, homeId, std::move(success), std::move(failure));
}

void JarvoSmartActivator::startConfigWiFi(JVActivatorMode mode, const std::string& ssid, const std::string& password,
    const std::string& token, double timeout)
{
    startRun(mode, false, ssid, password, token, timeout);
}

void JarvoSmartActivator::startEZMultiConfigWiFiWithSsid(const std::string& ssid, const std::string& password,
    const std::string& token, double timeout)
{
    startRun(JVActivatorModeEZ, true, ssid, password, token, timeout);
}

void JarvoSmartActivator::stopConfigWiFi()
{
    ++m_run;
    m_running = false;
    if (auto poll = std::exchange(m_poll, nullptr))
        poll->stopConfigWiFi();
    if (auto ez = std::exchange(m_ez, nullptr))
        ez->stop();
    if (auto ap = std::exchange(m_ap, nullptr))
        ap->cancel();
    if (auto wired = std::exchange(m_wired, nullptr))
        wired->stop();
    if (auto subDevices = std::exchange(m_subDevices, nullptr))
        subDevices->stop();
    if (auto meshWifi = std::exchange(m_meshWifi, nullptr))
        meshWifi->stop();
}

void JarvoSmartActivator::activeSubDeviceWithGwId(const std::string& gwId, double timeout)
{
    stopConfigWiFi();
    unsigned run = m_run;
    m_running = true;
    m_multi = true;
    m_subDevices = JVSubDeviceActivator::start(gwId, timeout,
        [weak = weak_from_this(), run](const JVPollDeviceService::Update& update) {
            auto self = weak.lock();
            if (!self || self->m_run != run || !self->m_running)
                return;
            if (!update.device)
                self->stopConfigWiFi();
            self->deliverDevice(update.device, update.error);
        },
        m_request);
}

void JarvoSmartActivator::stopActiveSubDeviceWithGwId(const std::string& gwId)
{
    if (m_subDevices && m_subDevices->gatewayId() == gwId)
        stopConfigWiFi();
}

// The cloud's poll for the token, heard only by the run that started it.
void JarvoSmartActivator::startPolling(const std::string& token, double timeout)
{
    std::weak_ptr<JarvoSmartActivator> weak = weak_from_this();
    unsigned run = m_run;
    m_poll = JVPollDeviceService::create();
    if (m_request)
        m_poll->setRequest(m_request);
    m_poll->setHandler([weak, run](const JVPollDeviceService::Update& update) {
        if (auto self = weak.lock(); self && self->m_run == run && self->m_running)
            self->onPoll(update);
    });
    m_poll->startDiscoverWithRegisterString(token, timeout);
}

void JarvoSmartActivator::startConfigWiFiWithToken(const std::string& token, const std::string& productId, double timeout)
{
    auto refuse = openRun(true, timeout);
    if (!JVRegisterString::parse(token)) {
        refuse(JVActivatorErrors::badArgument("the pairing token is malformed"));
        return;
    }
    // Wired gateways sit on the local network the phone is on, by any road.
    std::string interfaceAddress = m_links.interfaceAddress;
    if (auto network = WifiInfo::currentNetwork(); interfaceAddress.empty() && network)
        interfaceAddress = network->interfaceAddress;
    if (interfaceAddress.empty())
        interfaceAddress = "0.0.0.0";
    auto sender = JVWiredTokenSender::start(token, productId, interfaceAddress, m_links.broadcastHost,
        m_links.wiredPort, refuse);
    if (!sender) {
        refuse(sender.error());
        return;
    }
    m_wired = *sender;
    startPolling(token, timeout);
}

std::function<void(NSError)> JarvoSmartActivator::openRun(bool multi, double& timeout)
{
    stopConfigWiFi();
    if (timeout <= 0)
        timeout = kDefaultTimeout;
    unsigned run = m_run;
    m_running = true;
    m_multi = multi;
    std::weak_ptr<JarvoSmartActivator> weak = weak_from_this();
    // A run that cannot start still answers after its start returned.
    return [weak, run](NSError error) {
        DispatchQueue::main()->async([weak, run, error] {
            if (auto self = weak.lock(); self && self->m_run == run && self->m_running)
                self->failRun(error);
        });
    };
}

void JarvoSmartActivator::startRun(JVActivatorMode mode, bool multi, const std::string& ssid,
    const std::string& password, const std::string& token, double timeout)
{
    auto refuse = openRun(multi, timeout);
    unsigned run = m_run;
    std::weak_ptr<JarvoSmartActivator> weak = weak_from_this();

    if (!JVRegisterString::parse(token)) {
        refuse(JVActivatorErrors::badArgument("the pairing token is malformed"));
        return;
    }
    std::optional<WifiNetwork> network = WifiInfo::currentNetwork();
    std::string interfaceAddress = m_links.interfaceAddress;
    if (mode == JVActivatorModeEZ || mode == JVActivatorModeAP) {
        if (ssid.empty()) {
            refuse(JVActivatorErrors::badArgument("no Wi-Fi name"));
            return;
        }
        if (!network) {
            refuse(JVActivatorErrors::noRoute("the phone is on no Wi-Fi network"));
            return;
        }
        if (interfaceAddress.empty())
            interfaceAddress = network->interfaceAddress;
    }
    if (mode == JVActivatorModeEZ) {
        if (network->band == WifiBand::GHz5) {
            refuse(JVActivatorErrors::fiveGHz());
            return;
        }
        if (interfaceAddress.empty()) {
            refuse(JVActivatorErrors::noRoute("no address on the Wi-Fi network"));
            return;
        }
    }

    startPolling(token, timeout);

    if (mode == JVActivatorModeEZ) {
        auto sequence = JVEZSequence::make(ssid, password, token);
        if (!sequence) {
            refuse(sequence.error());
            return;
        }
        JVEZSenderTargets targets { interfaceAddress, m_links.broadcastHost, m_links.ezBroadcastPort,
            m_links.ezMulticast, JVEZSequence::kMulticastPort };
        auto sender = JVEZSender::start(std::move(*sequence), std::move(targets), refuse);
        if (!sender) {
            refuse(sender.error());
            return;
        }
        m_ez = *sender;
    } else if (mode == JVActivatorModeAP) {
        m_ap = JVAPConfigClient::start(m_links.apHost, m_links.apPort, ssid, password, token, m_links.apTimeLimit,
            [weak, run](const std::optional<NSError>& error) {
                auto self = weak.lock();
                if (!self || self->m_run != run || !self->m_running)
                    return;
                if (error)
                    self->failRun(*error);
            });
    }
}

void JarvoSmartActivator::failRun(const NSError& error)
{
    stopConfigWiFi();
    deliverDevice(nullptr, error);
}

void JarvoSmartActivator::onPoll(const JVPollDeviceService::Update& update)
{
    if (!update.device) {
        // The time-out with no device: the run's one last answer.
        stopConfigWiFi();
        if (!m_multi)
            deliverStep(nullptr, 4, update.error);
        deliverDevice(nullptr, update.error);
        return;
    }
    if (m_multi) {
        deliverDevice(update.device, update.error);
        return;
    }
    // One device is what a single run waits for: nothing else may come now.
    if (auto poll = std::exchange(m_poll, nullptr))
        poll->stopConfigWiFi();
    if (auto ez = std::exchange(m_ez, nullptr))
        ez->stop();
    if (auto ap = std::exchange(m_ap, nullptr))
        ap->cancel();
    deliverStep(update.device, 1, std::nullopt);
    unsigned run = m_run;
    DispatchQueue::main()->after(m_links.registeredDelay,
        [weak = weak_from_this(), run, device = update.device, error = update.error] {
            auto self = weak.lock();
            if (!self || self->m_run != run || !self->m_running)
                return;
            self->deliverStep(device, 2, std::nullopt);
            if (self->m_run != run)
                return;
            self->stopConfigWiFi();
            self->deliverStep(device, 3, error);
            self->deliverDevice(device, error);
        });
}

void JarvoSmartActivator::deliverStep(const std::shared_ptr<JarvoSmartDeviceModel>& device, int step,
    const std::optional<NSError>& error)
{
    if (auto delegate = m_delegate.lock(); delegate && delegate->respondsToDidReceiveDeviceStep())
        delegate->activator_didReceiveDevice_step_error(*this, device, step, error);
}

void JarvoSmartActivator::deliverDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::optional<NSError>& error)
{
    if (auto delegate = m_delegate.lock(); delegate && delegate->respondsToDidReceiveDevice())
        delegate->activator_didReceiveDevice_error(*this, device, error);
}

std::optional<std::string> JarvoSmartActivator::currentWifiSSID()
{
    auto network = WifiInfo::currentNetwork();
    if (!network || network->ssid.empty() || network->bssid == "00:00:00:00:00:00")
        return std::nullopt;
    return network->ssid;
}

void JarvoSmartActivator::getSSID(std::function<void(const std::string&)> success,
    std::function<void(const std::optional<NSError>&)> failure)
{
    DispatchQueue::global()->async([success = std::move(success), failure = std::move(failure)] {
        auto ssid = currentWifiSSID();
        DispatchQueue::main()->async([ssid, success, failure] {
            if (ssid && !ssid->empty()) {
                if (success)
                    success(*ssid);
            } else if (failure) {
                failure(std::nullopt);
            }
        });
    });
}
