#include "sdk/ble/kit/JVBLEWifiActivatorService.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEWifiConfigFrame.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

namespace {

std::mutex g_wifiServiceLock;

std::shared_ptr<JVBLEWifiActivatorService>& wifiServiceShared()
{
    static std::shared_ptr<JVBLEWifiActivatorService>& shared = *new std::shared_ptr<JVBLEWifiActivatorService>();
    return shared;
}

// UUIDs are hex: a node may report them in either case.
bool sameUUID(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

struct JVBLEWifiActivatorService::Run {
    std::string uuid;
    std::shared_ptr<JVBLEPeripheral> peripheral;
    std::shared_ptr<JVBLECharacteristic> write;
    std::shared_ptr<JVBLECharacteristic> notify;
    std::function<void()> success;
    std::function<void(const NSError&)> failure;
    std::mutex lock;
    bool ended { false };
    Bytes incoming;
    std::uint64_t waiting { 0 };
    std::function<void(const Bytes&)> answered;
};

std::shared_ptr<JVBLEWifiActivatorService> JVBLEWifiActivatorService::sharedInstance()
{
    std::lock_guard guard(g_wifiServiceLock);
    auto& shared = wifiServiceShared();
    if (!shared)
        shared = std::make_shared<JVBLEWifiActivatorService>();
    return shared;
}

void JVBLEWifiActivatorService::resetShared()
{
    std::shared_ptr<JVBLEWifiActivatorService> old;
    {
        std::lock_guard guard(g_wifiServiceLock);
        old.swap(wifiServiceShared());
    }
    if (old) {
        std::lock_guard guard(old->m_lock);
        if (old->m_agent)
            old->m_agent->removeDelegate(old.get());
    }
}

std::shared_ptr<JVBLEAgent> JVBLEWifiActivatorService::agent()
{
    std::lock_guard guard(m_lock);
    if (!m_agent) {
        m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
        m_agent->addDelegate(shared_from_this());
    }
    return m_agent;
}

std::optional<JVBLEWifiAdvModel> JVBLEWifiActivatorService::getDeviceInfo(const std::shared_ptr<JVBLEPeripheral>& p)
{
    auto record = p ? JVBLEWifiAdvModel::fromAdvertisement(p->advertisingData()) : std::nullopt;
    if (record)
        JVBLE_LOG(1, "item %s",
            Value::dict({ { "pair_flag", record->pair_flag }, { "bt_addr", record->bt_addr },
                { "deviceType", record->deviceType }, { "productKey", record->productKey },
                { "uniqueId", record->uniqueId } })
                .toJSON()
                .c_str());
    return record;
}

void JVBLEWifiActivatorService::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    if (auto record = getDeviceInfo(p))
        JVBLEStatusService::sharedInstance()->removeDevice(record->uniqueId);
}

void JVBLEWifiActivatorService::finish(const std::shared_ptr<Run>& run, const std::optional<NSError>& error)
{
    std::function<void()> success;
    std::function<void(const NSError&)> failure;
    {
        std::lock_guard guard(run->lock);
        if (run->ended)
            return;
        run->ended = true;
        run->answered = nullptr;
        success = std::move(run->success);
        failure = std::move(run->failure);
    }
    {
        std::lock_guard guard(m_lock);
        if (m_current == run)
            m_current.reset();
    }
    // The device goes its own way once it has the credentials (or not).
    if (run->peripheral)
        agent()->disconnectPeripheral(run->peripheral, nullptr, kConnectTimeout);
    DispatchQueue::main()->async([success, failure, error] {
        if (error) {
            if (failure)
                failure(*error);
        } else if (success) {
            success();
        }
    });
}

void JVBLEWifiActivatorService::startConfigBLEWifiDeviceWithUUID(const std::string& uuid, const std::string& ssid,
    const std::string& password, const std::string& token, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    auto run = std::make_shared<Run>();
    run->uuid = uuid;
    run->success = std::move(success);
    run->failure = std::move(failure);
    if (ssid.empty() || token.empty())
        return finish(run, jvsdk_BLEErrorWithErrorCode(119));
    {
        std::lock_guard guard(m_lock);
        m_current = run;
    }
    auto p = JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(uuid);
    if (!p)
        return finish(run, jvsdk_BLEErrorWithErrorCode(121));
    auto self = shared_from_this();
    agent()->connectPeripheral(p, "", "", kConnectTimeout,
        [self, run, p, ssid, password, token](const std::shared_ptr<JVBLEPeripheral>& connected,
            const std::optional<NSError>& error) {
            if (error || !connected) {
                JVBLE_LOG(3, "connectPeripheral failure,%s", error ? error->description().c_str() : "no peripheral");
                self->agent()->disconnectPeripheral(p);
                return self->finish(run, jvsdk_BLEErrorWithErrorCode(101));
            }
            JVBLE_LOG(1, "connectPeripheral success");
            run->peripheral = connected;
            DispatchQueue::global()->async([self, run, connected, ssid, password, token] {
                auto services = connected->services();
                if (services.empty()) {
                    JVBLE_LOG(3, "discoverServicesWithCompletion failure");
                    return self->finish(run, jvsdk_BLEErrorWithErrorCode(102));
                }
                JVBLE_LOG(1, "discoverServicesWithCompletion success");
                for (const auto& service : services) {
                    JVBLE_LOG(1, "s uuid is %s", service->UUIDString().c_str());
                    if (!sameUUID(service->UUIDString(), kServiceUUID))
                        continue;
                    JVBLE_LOG(1, "discoverCharacteristicsWithCompletion success");
                    for (const auto& c : service->characteristics()) {
                        const std::string& id = c->UUIDString();
                        JVBLE_LOG(1, "c uuid is %s", id.c_str());
                        if (sameUUID(id, kWriteUUID) && !run->write)
                            run->write = c;
                        else if (sameUUID(id, kNotifyUUID) && !run->notify)
                            run->notify = c;
                    }
                }
                if (!run->write || !run->notify)
                    return self->finish(run, jvsdk_BLEErrorWithErrorCode(103));
                JVBLEStatusService::sharedInstance()->removeUnactivedDeviceWithKey(run->uuid);
                std::weak_ptr<JVBLEWifiActivatorService> weak = self;
                std::weak_ptr<Run> weakRun = run;
                auto first = std::make_shared<bool>(true);
                run->notify->notifyValue(true, [weak, weakRun, first, ssid, password, token](const Bytes& value,
                                                   const std::optional<NSError>& error) {
                    auto self = weak.lock();
                    auto run = weakRun.lock();
                    if (!self || !run)
                        return;
                    if (!*first) {
                        if (!error)
                            self->received(run, value);
                        return;
                    }
                    *first = false;
                    if (error)
                        return self->finish(run, jvsdk_BLEErrorWithErrorCode(103));
                    // The app's random: six characters a strong generator drew.
                    std::string text = JVSDKLogUtils::jv_randomStringWithSet("0123456789ABCDEFGHIJKLMNOPQRST", 6);
                    Bytes randomApp(text.begin(), text.end());
                    Bytes key = JVBLEWifiConfigFrame::pairingKey();
                    self->exchange(run, JVBLEWifiConfigFrame::queryFrame(randomApp, key),
                        [weak, weakRun, randomApp, key, ssid, password, token](const Bytes& answer) {
                            auto self = weak.lock();
                            auto run = weakRun.lock();
                            if (!self || !run)
                                return;
                            JVBLE_LOG(1, "query command return data %s", hexEncode(answer).c_str());
                            auto record = JVBLEWifiConfigFrame::decode(answer);
                            auto randomDevice = record ? JVBLEWifiConfigFrame::deviceRandom(*record, key) : std::nullopt;
                            if (!randomDevice)
                                return self->finish(run, jvsdk_BLEErrorWithErrorCode(107));
                            Bytes session = JVBLEWifiConfigFrame::sessionKey(
                                JVBLEWifiConfigFrame::mixRandom(randomApp, *randomDevice), key);
                            auto frame = JVBLEWifiConfigFrame::credentialsFrame(ssid, password, token, session);
                            if (!frame)
                                return self->finish(run, jvsdk_BLEErrorWithErrorCode(107));
                            // Debug level, so never in the log file: with the query's
                            // answer there and the app's built-in pairing key, only the
                            // app's six characters would stand between a reader of the
                            // file and the password.
                            if (auto sealed = JVBLEWifiConfigFrame::decode(*frame))
                                JVBLE_LOG(0, "encryptedData %s", hexEncode(sealed->payload).c_str());
                            self->exchange(run, *frame, [weak, weakRun, session](const Bytes& verdict) {
                                auto self = weak.lock();
                                auto run = weakRun.lock();
                                if (!self || !run)
                                    return;
                                JVBLE_LOG(1, "wifi command return data %s", hexEncode(verdict).c_str());
                                auto record = JVBLEWifiConfigFrame::decode(verdict);
                                // The device's verdict: a status, nothing of the credentials.
                                auto opened = record ? JVBLEWifiConfigFrame::open(record->payload, session) : std::nullopt;
                                std::string result = opened ? hexEncode(*opened) : std::string();
                                if (opened)
                                    JVBLE_LOG(1, "decryptedData %s", result.c_str());
                                bool taken = record && JVBLEWifiConfigFrame::verdictAccepted(*record, session);
                                JVBLE_LOG(1, "wifi command result %s", result.c_str());
                                // A refusal is told, not left without an answer.
                                self->finish(run, taken ? std::nullopt
                                                        : std::optional<NSError>(jvsdk_BLEErrorWithErrorCode(107)));
                            });
                        });
                });
            });
        });
}

void JVBLEWifiActivatorService::exchange(const std::shared_ptr<Run>& run, const Bytes& frame,
    std::function<void(const Bytes&)> answered)
{
    std::uint64_t ticket;
    {
        std::lock_guard guard(run->lock);
        if (run->ended)
            return;
        run->incoming.clear();
        run->answered = std::move(answered);
        ticket = ++run->waiting;
    }
    if (frame.empty())
        return finish(run, jvsdk_BLEErrorWithErrorCode(107));
    std::weak_ptr<JVBLEWifiActivatorService> weak = weak_from_this();
    std::weak_ptr<Run> weakRun = run;
    DispatchQueue::main()->after(kFrameTimeout, [weak, weakRun, ticket] {
        auto self = weak.lock();
        auto run = weakRun.lock();
        if (!self || !run)
            return;
        {
            std::lock_guard guard(run->lock);
            if (run->waiting != ticket || !run->answered)
                return;
        }
        self->finish(run, jvsdk_BLEErrorWithErrorCode(107));
    });
    // Chunks of at most 20 bytes, one after the other, each with response.
    auto chunks = std::make_shared<std::vector<Bytes>>();
    for (std::size_t at = 0; at < frame.size(); at += 20)
        chunks->emplace_back(frame.begin() + std::ptrdiff_t(at),
            frame.begin() + std::ptrdiff_t(std::min(frame.size(), at + 20)));
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    std::weak_ptr<std::function<void(std::size_t)>> weakNext = next;
    *next = [weak, weakRun, chunks, weakNext](std::size_t i) {
        auto self = weak.lock();
        auto run = weakRun.lock();
        auto again = weakNext.lock();
        if (!self || !run || !again || i >= chunks->size())
            return;
        run->write->writeData((*chunks)[i], [weak, weakRun, again, i](const std::optional<NSError>& error) {
            auto self = weak.lock();
            auto run = weakRun.lock();
            if (!self || !run)
                return;
            if (error)
                return self->finish(run, jvsdk_BLEErrorWithErrorCode(107));
            (*again)(i + 1);
        });
    };
    // Each write's completion holds the chain until the last one.
    (*next)(0);
}

void JVBLEWifiActivatorService::received(const std::shared_ptr<Run>& run, const Bytes& chunk)
{
    std::function<void(const Bytes&)> answered;
    Bytes frame;
    {
        std::lock_guard guard(run->lock);
        if (run->ended || !run->answered)
            return;
        run->incoming.insert(run->incoming.end(), chunk.begin(), chunk.end());
        auto size = JVBLEWifiConfigFrame::frameSize(run->incoming);
        if (run->incoming.size() >= 6 && !size) {
            run->incoming.clear();
            return;
        }
        if (!size || run->incoming.size() < *size)
            return;
        frame.assign(run->incoming.begin(), run->incoming.begin() + std::ptrdiff_t(*size));
        run->incoming.clear();
        answered = std::move(run->answered);
        run->answered = nullptr;
    }
    answered(frame);
}
