#include "sdk/activator/JarvoSmartDiscovery.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/WifiInfo.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"

std::shared_ptr<JarvoSmartRequest> JarvoSmartDiscovery::request()
{
    return m_request ? m_request : std::make_shared<JarvoSmartRequest>();
}

void JarvoSmartDiscovery::getTokenWithHomeId(std::int64_t homeId, std::function<void(const std::string&)> success,
    Failure failure)
{
    request()->requestWithApiName(JarvoSmartActivator::kTokenApi,
        Value::dict({ { "homeId", homeId }, { "bind", "later" } }), "1.0",
        [success, failure](const Value& result) {
            auto text = JVRegisterString::fromParts(result["region"].stringValue(), result["token"].stringValue(),
                result["secret"].stringValue());
            if (!text) {
                if (failure)
                    failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the cloud's token is malformed"));
            } else if (success) {
                success(text->text());
            }
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JarvoSmartDiscovery::startDiscoveryWithSsid(const std::string& ssid, const std::string& password,
    const std::string& token, double timeout, Success success, Failure failure)
{
    stopDiscovery();
    if (timeout <= 0)
        timeout = JarvoSmartActivator::kDefaultTimeout;
    auto fail = [failure](NSError error) {
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
    };
    JVActivatorLinkOptions links = m_links.value_or(JarvoSmartActivator::sharedInstance()->linkOptions());
    auto network = WifiInfo::currentNetwork();
    if (!JVRegisterString::parse(token))
        return fail(JVActivatorErrors::badArgument("the pairing token is malformed"));
    if (!network)
        return fail(JVActivatorErrors::noRoute("the phone is on no Wi-Fi network"));
    if (network->band == WifiBand::GHz5)
        return fail(JVActivatorErrors::fiveGHz());
    std::string interfaceAddress = links.interfaceAddress.empty() ? network->interfaceAddress : links.interfaceAddress;
    if (interfaceAddress.empty())
        return fail(JVActivatorErrors::noRoute("no address on the Wi-Fi network"));
    auto sequence = JVEZSequence::make(ssid, password, token);
    if (!sequence)
        return fail(sequence.error());

    unsigned run = m_run;
    std::weak_ptr<JarvoSmartDiscovery> weak = weak_from_this();
    JVEZSenderTargets targets { interfaceAddress, links.broadcastHost, links.ezBroadcastPort, links.ezMulticast,
        JVEZSequence::kMulticastPort };
    auto sender = JVEZSender::start(std::move(*sequence), std::move(targets), [weak, run](const NSError& error) {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        self->stopDiscovery();
        if (auto delegate = self->m_delegate.lock(); delegate && delegate->respondsToDidDiscoveryDevice())
            delegate->discovery_didDiscoveryDevice_error(*self, nullptr, error);
    });
    if (!sender)
        return fail(sender.error());
    m_ez = *sender;
    m_poll = JVPollDeviceService::create();
    if (m_request)
        m_poll->setRequest(m_request);
    m_poll->setHandler([weak, run](const JVPollDeviceService::Update& update) {
        if (auto self = weak.lock(); self && self->m_run == run)
            self->onPoll(update);
    });
    m_poll->startDiscoverWithRegisterString(token, timeout);
    DispatchQueue::main()->async([success] {
        if (success)
            success();
    });
}

void JarvoSmartDiscovery::stopDiscovery()
{
    ++m_run;
    if (auto poll = std::exchange(m_poll, nullptr))
        poll->stopConfigWiFi();
    if (auto ez = std::exchange(m_ez, nullptr))
        ez->stop();
}

void JarvoSmartDiscovery::onPoll(const JVPollDeviceService::Update& update)
{
    if (!update.device)
        stopDiscovery();
    if (auto delegate = m_delegate.lock(); delegate && delegate->respondsToDidDiscoveryDevice())
        delegate->discovery_didDiscoveryDevice_error(*this, update.device, update.error);
}

void JarvoSmartDiscovery::bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds,
    Success success, Failure failure)
{
    Value list = Value::array();
    for (const auto& id : devIds)
        list.append(id);
    request()->requestWithApiName(kBindApi, Value::dict({ { "devList", list }, { "groupId", homeId } }), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
