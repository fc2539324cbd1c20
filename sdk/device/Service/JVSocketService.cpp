/*
 * Finds devices on the local network by their UDP broadcasts, keeps TCP links to gateways, and
 * carries commands and reports over them. An admitted broadcast is stored in m_gwList and may open
 * a link; the channel's connect callback then enters the gateway in m_gatewayList, heartbeat
 * answers refresh its time in m_lastTimeList, and a link silent too long is closed. Commands run
 * through publishWithRecord to tcpRequest, while reports pass the duplicate and replay checks in
 * report before they reach the device cache. m_lock guards the tables, timers and settings, and is
 * released before records are updated or blocks are called.
 */
#include "sdk/device/Service/JVSocketService.h"

#include <atomic>
#include <cmath>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVCommandFilterService.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanCommandBody.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

// The application's notifications, by name: the kit does not link the UI
// layer.
constexpr const char* kAppDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kAppDidBecomeActive = "UIApplicationDidBecomeActiveNotification";

std::shared_ptr<JVHomeCacheService> socketHomeCache()
{
    return JVHomeCacheService::sharedInstance();
}

// Cutting both ends to whole seconds can shift a measured silence by just under one second: from
// 10.9 to 12.1 counts as 2, though 1.2 passed.
double wholeSecondsNow()
{
    return std::floor(Clock::current().wallNow());
}

std::int64_t serverSeconds()
{
    return std::int64_t(jvsdk_serverTimeIntervalSince1970());
}

NSError socketSystemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

NSError linkError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorNetwork, "the local-network request failed");
}

void postSocketNotification(const char* name, Value payload)
{
    JVSDKNotification::jvsdk_postNotificationName_object(name, JVNotificationPayload::make(std::move(payload)));
}

void log(int level, const std::string& line)
{
    JV_DEVICE_LOG_AT(level, line);
}

} // namespace

std::shared_ptr<JVSocketService> JVSocketService::sharedInstance()
{
    // The shared_ptr sits on the heap and is not deleted, so the destructor does not run during
    // static destruction at exit, when other singletons may be gone.
    static auto& instance = *new auto(std::make_shared<JVSocketService>());
    return instance;
}

void JVSocketService::registerForLogin()
{
    auto service = sharedInstance();
    auto& center = NSNotificationCenter::defaultCenter();
    // Dropping the earlier registrations first keeps a repeated call from running each action
    // twice per notification. The handlers hold the service weakly, so the notification center's
    // blocks do not keep it alive.
    center.removeObserver(service.get());
    std::weak_ptr<JVSocketService> weak = service;
    auto on = [&](const char* name, void (JVSocketService::*action)()) {
        center.addObserver(service, name, [weak, action](const NSNotification&) {
            if (auto self = weak.lock())
                (self.get()->*action)();
        });
    };
    on(kNotificationLoginSuccess, &JVSocketService::loginAction);
    on(kNotificationLogout, &JVSocketService::logoutAction);
    on(kAppDidEnterBackground, &JVSocketService::enterBackground);
    on(kAppDidBecomeActive, &JVSocketService::didBecomeActive);
}

JVSocketService::~JVSocketService()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    for (auto& timer : m_timers)
        timer->invalidate();
}

void JVSocketService::setChannel(std::shared_ptr<JarvoSmartSocketChannel> channel)
{
    std::lock_guard l(m_lock);
    m_channel = std::move(channel);
}

std::shared_ptr<JarvoSmartSocketChannel> JVSocketService::channel() const
{
    std::lock_guard l(m_lock);
    // A channel given through setChannel wins; otherwise the shared one is used. This takes m_lock
    // itself, so callers fetch the channel before or after their own locked blocks.
    return m_channel ? m_channel : JarvoSmartSocketChannel::sharedInstance();
}

void JVSocketService::setUdpPorts(std::vector<std::uint16_t> ports)
{
    std::lock_guard l(m_lock);
    m_udpPorts = std::move(ports);
}

void JVSocketService::setAppState(AppState state)
{
    std::lock_guard l(m_lock);
    m_appState = std::move(state);
}

void JVSocketService::setLinkOpenedHook(std::function<void(const std::string& devId)> hook)
{
    std::lock_guard l(m_lock);
    m_linkOpenedHook = std::move(hook);
}

std::function<void(const std::string& devId)> JVSocketService::linkOpenedHook() const
{
    std::lock_guard l(m_lock);
    return m_linkOpenedHook;
}

bool JVSocketService::isActive() const
{
    // The probe is copied out and called after the lock is released, so it may call back into the
    // service. With no probe set the app counts as active.
    std::function<bool()> probe;
    {
        std::lock_guard l(m_lock);
        probe = m_appState.isActive;
    }
    return !probe || probe();
}

void JVSocketService::loginAction()
{
    // The delegate is added before the servers open, so the first broadcasts are delivered.
    // Stopping first clears links and tables left by an earlier session when one login follows
    // another.
    channel()->addDelegate(shared_from_this());
    stopListening();
    startListening();
}

void JVSocketService::logoutAction()
{
    // As the delegate goes first, stopListening has to update the device records itself instead of
    // relying on disconnect callbacks.
    channel()->removeDelegate(shared_from_this());
    stopListening();
    std::lock_guard l(m_lock);
    // The versions and encryption remembered by admitBroadcast last for a whole login and are
    // dropped only here, after stopListening, which takes the lock itself.
    m_known.clear();
}

// Also runs on a live service, from didBecomeActive and after a UDP close: links and tables stay,
// and only the ports and timers are set up again.
void JVSocketService::startListening()
{
    auto lan = channel();
    std::vector<std::uint16_t> ports;
    {
        std::lock_guard l(m_lock);
        ports = m_udpPorts;
    }
    for (auto port : ports)
        lan->initUdpServerWithPort(port);
    // Without this each restart would add another pair of repeating timers. It also drops a
    // waiting UDP restart, so when two ports close together the first restart to fire cancels the
    // second.
    cancelDelayedCalls();
    std::weak_ptr<JVSocketService> weak = weak_from_this();
    auto heartbeat = NSTimer::scheduledTimer(kHeartbeatInterval, true, DispatchQueue::main(), [weak] {
        if (auto self = weak.lock())
            self->startHeartbeat();
    });
    auto check = NSTimer::scheduledTimer(kLinkCheckInterval, true, DispatchQueue::main(), [weak] {
        if (auto self = weak.lock())
            self->startCheckTcpClient();
    });
    auto owner = std::make_shared<int>(0);
    {
        std::lock_guard l(m_lock);
        m_timers.push_back(heartbeat);
        m_timers.push_back(check);
        m_removalOwner = owner;
    }
    // The timers first fire after a full interval, so both jobs run once now. After a long
    // suspension the check closes links whose last answer is already older than kLinkSilenceLimit.
    startHeartbeat();
    startCheckTcpClient();
    // A new owner drops the handler an earlier start registered.
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationGatewayRemoved,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            std::string gw = jv_recordText(JVNotificationPayload::valueOf(n)["gwId"]);
            if (self && !gw.empty())
                self->channel()->closeTcpClientWithDevId(gw);
        });
}

void JVSocketService::stopListening()
{
    std::vector<std::string> linked;
    {
        std::lock_guard l(m_lock);
        // The linked ids are collected before the tables are emptied, because the loop at the end
        // needs them to mark the records offline.
        for (const auto& [gw, body] : m_gatewayList.dictionaryValue())
            linked.push_back(gw);
        m_gatewayList = Value::dict();
        m_gwList = Value::dict();
        m_lastTimeList.clear();
    }
    cancelDelayedCalls();
    auto lan = channel();
    lan->closeAllTcpClient();
    closeUdpServers();
    // Closing them all reports no disconnects; the records must not go on
    // saying the devices are reachable here.
    for (const auto& gw : linked) {
        setLocalState(gw, false, 0);
        JVDeviceUtils::gatewayInfoUpdate(gw);
    }
}

void JVSocketService::closeUdpServers()
{
    auto lan = channel();
    std::vector<std::uint16_t> ports;
    {
        std::lock_guard l(m_lock);
        ports = m_udpPorts;
    }
    for (auto port : ports)
        lan->closeUdpServerWithPort(port);
}

void JVSocketService::cancelDelayedCalls()
{
    // The timers are swapped out under the lock and invalidated outside it, which leaves m_timers
    // empty and ready for the next start.
    std::vector<std::shared_ptr<NSTimer>> timers;
    {
        std::lock_guard l(m_lock);
        timers.swap(m_timers);
    }
    for (auto& timer : timers)
        timer->invalidate();
}

void JVSocketService::enterBackground()
{
    if (!JarvoUser::isLogin())
        return;
    AppState state;
    {
        std::lock_guard l(m_lock);
        // A non-zero id means a background task is already held, so going to the background again
        // does not ask for a second one.
        if (m_backgroundTaskId != 0)
            return;
        state = m_appState;
    }
    if (!state.beginBackgroundTask)
        return;
    std::weak_ptr<JVSocketService> weak = weak_from_this();
    auto id = state.beginBackgroundTask([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        log(1, "socket expiration handler --");
        // Links and servers stay open in the background until the system ends the granted time;
        // they are closed here, before the task is given back.
        self->stopListening();
        unsigned long task = 0;
        std::function<void(unsigned long)> end;
        {
            std::lock_guard l(self->m_lock);
            // Taking the id and leaving 0 in one locked step means the task is ended at most once,
            // and the next move to the background can ask for a new one.
            task = std::exchange(self->m_backgroundTaskId, 0);
            end = self->m_appState.endBackgroundTask;
        }
        if (end && task != 0)
            end(task);
    });
    std::lock_guard l(m_lock);
    m_backgroundTaskId = id;
}

void JVSocketService::didBecomeActive()
{
    if (!JarvoUser::isLogin())
        return;
    {
        std::lock_guard l(m_lock);
        // Each return to the foreground grants the full number of UDP restarts again, see
        // socketDidUdpClose.
        m_udpRestartCount = 0;
    }
    startListening();
}

int JVSocketService::udpRestartCount() const
{
    std::lock_guard l(m_lock);
    return m_udpRestartCount;
}

bool JVSocketService::hasTcp(const std::string& gwId) const
{
    return !gwId.empty() && channel()->hasTcpClientWithDevId(gwId);
}

std::string JVSocketService::getLpvFromGwId(const std::string& gwId) const
{
    std::lock_guard l(m_lock);
    // The version comes from the last admitted broadcast. removeGateway drops that entry, so after
    // a disconnect nothing is heard until the device announces itself again.
    return JVLanCommandBody::versionText(jv_recordText(m_gwList[gwId]["version"]));
}

Value JVSocketService::gwList() const
{
    std::lock_guard l(m_lock);
    return m_gwList;
}

Value JVSocketService::gatewayList() const
{
    std::lock_guard l(m_lock);
    return m_gatewayList;
}

// A sub-device is reached through its parent's link, so its parent id is the link's id. A device
// without a parent, or one the cache does not know, stands for itself.
std::string JVSocketService::gatewayOf(const std::string& devId) const
{
    auto device = socketHomeCache()->getDeviceInfoWithDevId(devId);
    std::string parent = device ? device->parentId() : std::string();
    return parent.empty() ? devId : parent;
}

bool JVSocketService::isLinked(const std::string& devId) const
{
    return hasTcp(gatewayOf(devId));
}

double JVSocketService::protocolVersion(const std::string& devId) const
{
    // The version heard from the gateway wins over the device's own record: heard 3.4 with 3.3 on
    // record gives 3.4. With neither, the result is 0.
    double heard = JVLanCommandBody::versionOf(getLpvFromGwId(gatewayOf(devId)));
    if (heard > 0)
        return heard;
    auto device = socketHomeCache()->getDeviceInfoWithDevId(devId);
    return device ? device->lpv() : 0;
}

void JVSocketService::publishDps(const std::string& devId, const Value& dps, Completion completion)
{
    // The record is looked up once and handed on, so the choice of gateway and the command body
    // are based on the same record.
    auto device = socketHomeCache()->getDeviceInfoWithDevId(devId);
    std::string parent = device ? device->parentId() : std::string();
    // Both outcomes are folded into one completion: an empty optional for success, otherwise the
    // error.
    publishWithRecord(parent.empty() ? devId : parent, devId, device, dps,
        [completion](const Value&) {
            if (completion)
                completion(std::nullopt);
        },
        [completion](const NSError& error) {
            if (completion)
                completion(error);
        });
}

// Broadcasts ---------------------------------------------------------------

bool JVSocketService::admitBroadcast(const std::string& gwId, const Value& body)
{
    // A device outside the cache has no record to compare with, so its broadcast passes and
    // nothing is remembered about it; pairing depends on such broadcasts getting through.
    auto device = socketHomeCache()->getDeviceInfoWithDevId(gwId);
    if (!device)
        return true;
    double version = JVLanCommandBody::versionOf(jv_recordText(body["version"]));
    bool encrypt = jvsdk_toBool(body["encrypt"]);
    std::lock_guard l(m_lock);
    Known& known = m_known[gwId];
    // The floor is the higher of what was heard in this login and what the record says. With 3.3
    // heard and 3.4 on record, a broadcast of 3.3 is refused and one of 3.4 passes. Once
    // encryption was announced, an unencrypted broadcast is refused too.
    double knownLpv = std::max(known.lpv, device->lpv());
    if (version < knownLpv || (known.encrypt && !encrypt)) {
        log(2, "refused broadcast of " + gwId + ": version " + jv_recordText(body["version"]) + (encrypt ? "" : " unencrypted")
                + " below what the device is known with");
        return false;
    }
    // Having passed the test above, the version is at least the old floor, so the remembered value
    // cannot fall; the encryption flag likewise only turns on.
    known.lpv = version;
    known.encrypt = known.encrypt || encrypt;
    return true;
}

void JVSocketService::socket_didReceiveUdpData(JarvoSmartSocketChannel&, const JarvoSmartSocketReadModel& record)
{
    std::int32_t type = record.type();
    if (type != 0 && type != 19 && type != 35)
        return;
    const Value& body = record.body();
    std::string gw = jv_recordText(body["gwId"]);
    if (gw.empty())
        return;
    std::int64_t active = jvsdk_toInt(body["active"]);
    // The check comes before the body is stored, because m_gwList later supplies the version and
    // encryption used for the link and its requests.
    if (!admitBroadcast(gw, body))
        return;
    {
        std::lock_guard l(m_lock);
        m_gwList.set(gw, body);
    }
    // This comes before the cache test below, since a device announcing itself for pairing is
    // usually not in the cache yet.
    if (active == 0 && jvsdk_toBool(body["token"]))
        postSocketNotification(kNotificationFindGatewayDevice,
            Value::dict({ { "productId", jv_recordText(body["productKey"]) }, { "gwId", gw } }));
    if (!socketHomeCache()->getDeviceInfoWithDevId(gw))
        return;
    // State and address are joined into one string, so a change in either counts as news. It
    // affects only the log level: 1 for news, 0 for a repeat.
    std::string announced = std::to_string(active) + "@" + jv_recordText(body["ip"]);
    bool news = false;
    {
        std::lock_guard l(m_lock);
        news = std::exchange(m_known[gw].announced, announced) != announced;
    }
    log(news ? 1 : 0, "receiveBroadcast : " + gw + ", active : " + std::to_string(active));
    if (active != 2)
        return;
    // A ready link stays as it is; the channel would take the new
    // announcement's details for it.
    if (!hasTcp(gw))
        startTcpConnecting(body);
    {
        std::lock_guard l(m_lock);
        // Only a gateway already listed gets the newer body. Adding one here would make it look
        // linked before socketDidTcpConnected has reported the connection.
        if (m_gatewayList.contains(gw))
            m_gatewayList.set(gw, body);
    }
    channel()->removeInactiveDevice(gw);
}

// Reads the version and encryption from m_gwList, so the broadcast must be stored there before
// this is called. Without an address or id no connection is tried.
void JVSocketService::startTcpConnecting(const Value& body)
{
    std::string ip = jv_recordText(body["ip"]);
    std::string gw = jv_recordText(body["gwId"]);
    if (ip.empty() || gw.empty())
        return;
    auto device = socketHomeCache()->getDeviceInfoWithDevId(gw);
    bool encrypt = false;
    {
        std::lock_guard l(m_lock);
        encrypt = jvsdk_toBool(m_gwList[gw]["encrypt"]);
    }
    channel()->initTcpClientWithHost(ip, Value::dict({ { "gwId", gw },
        { "localKey", device ? device->localKey() : std::string() }, { "lpv", getLpvFromGwId(gw) },
        { "encrypt", encrypt } }));
}

// Links --------------------------------------------------------------------

void JVSocketService::setLocalState(const std::string& gwId, bool online, double lpv)
{
    // The sub-devices share the gateway's link, so they go on and off the local network with it.
    // The version is written to the gateway's own record only, and an lpv of 0 leaves it as it
    // was.
    for (const auto& device : socketHomeCache()->getAllDeviceList()) {
        if (device->devId() != gwId && device->parentId() != gwId)
            continue;
        device->setIsLocalOnline(online);
        if (device->devId() == gwId && lpv > 0)
            device->setLpv(lpv);
    }
}

void JVSocketService::socketDidTcpConnected(JarvoSmartSocketChannel&, const std::string& devId)
{
    if (!socketHomeCache()->getDeviceInfoWithDevId(devId))
        return;
    {
        std::lock_guard l(m_lock);
        m_gatewayList.set(devId, m_gwList[devId]);
        // The connection counts as the first sign of life. Without a time here startCheckTcpClient
        // would take the link for silent and close it on its next run.
        m_lastTimeList[devId] = wholeSecondsNow();
    }
    setLocalState(devId, true, JVLanCommandBody::versionOf(getLpvFromGwId(devId)));
    JVDeviceUtils::gatewayInfoUpdate(devId);
    std::weak_ptr<JVSocketService> weak = weak_from_this();
    // Asks for the present data points at once, so changes made while there was no link are picked
    // up; the answer takes the same path as a report the device sends by itself.
    queryDevInfo(devId,
        [weak, devId](const Value& body) {
            if (auto self = weak.lock())
                self->report(devId, body);
        },
        nullptr);
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard l(m_lock);
        hook = m_linkOpenedHook;
    }
    if (hook)
        hook(devId);
}

// Forgets the link and the last broadcast but leaves m_known alone, so a device that drops and
// returns still cannot announce a lower version or drop its encryption.
void JVSocketService::removeGateway(const std::string& gwId)
{
    std::lock_guard l(m_lock);
    m_gatewayList.remove(gwId);
    m_gwList.remove(gwId);
    m_lastTimeList.erase(gwId);
}

void JVSocketService::socketDidTcpDisconnect(JarvoSmartSocketChannel&, const std::string& devId,
    const std::optional<NSError>&)
{
    // This may follow a close that startCheckTcpClient has already accounted for; repeating the
    // removal and the offline mark changes nothing.
    removeGateway(devId);
    setLocalState(devId, false, 0);
    JVDeviceUtils::gatewayInfoUpdate(devId);
}

void JVSocketService::socket_didReceiveTcpData_tag_devId(JarvoSmartSocketChannel&,
    const JarvoSmartSocketReadModel& record, long, const std::string& devId)
{
    // Only type 8 with code 0 is treated as a report.
    if (record.type() == 8 && record.code() == 0)
        report(devId, record.body());
}

void JVSocketService::startHeartbeat()
{
    // The ids are copied first, so no request is sent while the lock is held.
    std::vector<std::string> gateways;
    {
        std::lock_guard l(m_lock);
        for (const auto& [gw, body] : m_gatewayList.dictionaryValue())
            gateways.push_back(gw);
    }
    std::weak_ptr<JVSocketService> weak = weak_from_this();
    for (const auto& gw : gateways)
        heartbeat(gw,
            [weak, gw](const Value&) {
                auto self = weak.lock();
                if (!self)
                    return;
                std::lock_guard l(self->m_lock);
                // An answer can arrive after the link was removed; without this test it would
                // leave a time entry for a gateway that is no longer listed.
                if (self->m_gatewayList.contains(gw))
                    self->m_lastTimeList[gw] = wholeSecondsNow();
            },
            nullptr);
}

// A heartbeat that fails has no handler; it simply leaves the old time standing, and this check
// closes the link once that time is more than kLinkSilenceLimit seconds old. Ids are collected
// first because removeGateway changes the table being walked.
void JVSocketService::startCheckTcpClient()
{
    double now = wholeSecondsNow();
    std::vector<std::string> silent;
    {
        std::lock_guard l(m_lock);
        for (const auto& [gw, body] : m_gatewayList.dictionaryValue()) {
            auto it = m_lastTimeList.find(gw);
            if (it == m_lastTimeList.end() || now - it->second > kLinkSilenceLimit)
                silent.push_back(gw);
        }
    }
    for (const auto& gw : silent) {
        log(2, "no heartbeat answer from " + gw + ", closing its link");
        channel()->closeTcpClientWithDevId(gw);
        // The channel's disconnect report comes later, or not at all for a
        // socket it already let go; the link is over now.
        removeGateway(gw);
        setLocalState(gw, false, 0);
        JVDeviceUtils::gatewayInfoUpdate(gw);
    }
}

void JVSocketService::socketDidUdpClose(JarvoSmartSocketChannel&, const std::optional<NSError>&)
{
    if (!isActive())
        return;
    auto lan = channel();
    bool allOpen = true;
    {
        std::lock_guard l(m_lock);
        for (auto port : m_udpPorts)
            allOpen = allOpen && lan->hasUdpServerWithPort(port);
    }
    // The close of a server that was already opened again.
    if (allOpen)
        return;
    int count = 0;
    {
        std::lock_guard l(m_lock);
        // The old value is tested and the count then goes up, so a limit of 3 would let the closes
        // that find 0, 1 and 2 restart and stop at the one that finds 3. didBecomeActive sets it
        // back to 0.
        count = m_udpRestartCount++;
    }
    if (count >= kMaxUdpRestarts)
        return;
    std::weak_ptr<JVSocketService> weak = weak_from_this();
    auto timer = NSTimer::scheduledTimer(kUdpRestartDelay, false, DispatchQueue::main(), [weak] {
        if (auto self = weak.lock())
            self->startListening();
    });
    {
        std::lock_guard l(m_lock);
        // Kept with the other timers, so stopListening also cancels a restart still waiting and a
        // logout is not followed by the servers opening again.
        m_timers.push_back(timer);
    }
    log(2, "UDP socket server restart, retry time: " + std::to_string(count + 1));
}

// Requests -----------------------------------------------------------------

void JVSocketService::tcpRequest(const std::string& gwId, std::int32_t type, const Value& body, SuccessBlock success,
    FailureBlock failure)
{
    std::string lpv = getLpvFromGwId(gwId);
    Value sent = body;
    // From version 3.4 on, types 7 and 13 are wrapped with the server time and the gateway's
    // publish counters; other types, and these on older versions, go out as given. The version is
    // the heard one, not the record's.
    if (JVLanCommandBody::versionOf(lpv) >= 3.4 && (type == 7 || type == 13)) {
        auto counters = JVAntiReplayService::sharedInstance()->takePublishCounters(gwId, true);
        sent = JVLanCommandBody::wrapProtocol5(body, serverSeconds(), counters.s, counters.r);
    }
    // The channel takes the version, key and encryption of the link itself
    // (those it was opened with), so the record's key is not looked up here.
    auto model = std::make_shared<JarvoSmartSocketWriteModel>();
    model->setGwId(gwId);
    model->setType(type);
    model->setBody(sent);
    model->setLpv(lpv);
    {
        std::lock_guard l(m_lock);
        model->setEncrypt(jvsdk_toBool(m_gwList[gwId]["encrypt"]));
    }
    // One answer, whichever of the channel's roads gives it.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // Success and failure share one flag. Whichever comes first sets it, even when its own block
    // is empty, and anything later is dropped.
    channel()->sendTcpRequest(model,
        [answered, success](const Value& reply) {
            if (!answered->exchange(true) && success)
                success(reply);
        },
        [answered, failure] {
            if (!answered->exchange(true) && failure)
                failure(linkError());
        });
}

void JVSocketService::heartbeat(const std::string& gwId, SuccessBlock success, FailureBlock failure)
{
    tcpRequest(gwId, 9, Value(), std::move(success), std::move(failure));
}

void JVSocketService::queryDevInfo(const std::string& devId, SuccessBlock success, FailureBlock failure)
{
    auto device = socketHomeCache()->getDeviceInfoWithDevId(devId);
    std::uint64_t kind = device ? device->deviceType() : 0;
    std::string cadv = device ? jv_recordText(device->originJson()["moduleMap"]["wifi"]["cadv"]) : std::string();
    if (!cadv.empty() && (kind == 4 || kind == 9)) {
        std::vector<std::string> nodes;
        for (const auto& child : socketHomeCache()->getAllDeviceList())
            if (child->parentId() == devId)
                nodes.push_back(child->nodeId());
        // A gateway without sub-devices is asked for itself, so the query
        // always ends in a block.
        if (!nodes.empty()) {
            // Each sub-device gets its own request, so with three of them success can be called
            // three times. The blocks are copied, not moved, for that reason.
            for (const auto& node : nodes)
                tcpRequest(devId, 16, Value::dict({ { "cid", node } }), success, failure);
            return;
        }
    }
    tcpRequest(devId, 10, Value::dict({ { "devId", devId }, { "gwId", devId } }), std::move(success),
        std::move(failure));
}

void JVSocketService::deviceDpPublish(const std::string& gwId, const std::string& devId, const Value& dps,
    SuccessBlock success, FailureBlock failure)
{
    publishWithRecord(gwId, devId, socketHomeCache()->getDeviceInfoWithDevId(devId), dps, std::move(success),
        std::move(failure));
}

void JVSocketService::publishWithRecord(const std::string& gwId, const std::string& devId,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& dps, SuccessBlock success,
    FailureBlock failure)
{
    log(1, "deviceDpPublish use tcp");
    // An empty or non-dictionary command fails at once, before this method returns, and nothing is
    // sent.
    if (!dps.isDictionary() || dps.isEmpty()) {
        if (failure)
            failure(socketSystemError());
        return;
    }
    // The version heard on the network first; the record's only without one.
    auto lpvOf = [this](const std::string& id, const std::function<JVHomeCacheService::DevicePtr()>& record) {
        double heard = JVLanCommandBody::versionOf(getLpvFromGwId(id));
        if (heard > 0)
            return heard;
        auto r = record();
        return r ? r->lpv() : 0.0;
    };
    std::string uid = JarvoUser::isLogin() ? JarvoUser::sharedInstance()->uid() : std::string();
    std::int64_t now = serverSeconds();
    std::string target = gwId;
    Value body;
    std::string nodeId = device ? device->nodeId() : std::string();
    std::string parentId = device ? device->parentId() : std::string();
    // Only a record with both a node id and a parent id is handled as a sub-device. It is then
    // sent over the parent's link whatever gwId was passed in, and the parent's version decides
    // the form of the body.
    if (!nodeId.empty() && !parentId.empty()) {
        target = parentId;
        double parentLpv = lpvOf(parentId, [&parentId] { return socketHomeCache()->getDeviceInfoWithDevId(parentId); });
        body = JVLanCommandBody::subDeviceBody(parentLpv, device->deviceType(), parentId, nodeId, dps, uid, now);
    } else {
        // The counters are passed as a function, so they are taken only if deviceBody asks for
        // them; a number is not used up for a body that has no place for it.
        body = JVLanCommandBody::deviceBody(lpvOf(devId, [&device] { return device; }), devId, dps, uid, now, [&devId] {
            auto counters = JVAntiReplayService::sharedInstance()->takePublishCounters(devId, true);
            return std::pair { counters.s, counters.r };
        });
    }
    // The link's own error is replaced by the general system error, so callers see the same error
    // for a failed link as for an invalid command.
    tcpRequest(target, 7, body, std::move(success), [failure](const NSError&) {
        if (failure)
            failure(socketSystemError());
    });
}

// Reports ------------------------------------------------------------------

void JVSocketService::report(const std::string& gwId, const Value& dict)
{
    if (!dict.isDictionary())
        return;
    // A group report names the group by its mesh-local id, which can repeat in other meshes, so
    // the gateway must match as well. It ends here even when no group is found, and is not applied
    // to a device.
    if (jvsdk_toInt(dict["ctype"]) == 2 && dict.contains("mbid")) {
        std::string mbid = jv_recordText(dict["mbid"]);
        for (const auto& group : socketHomeCache()->getAllGroupList())
            if (group->localId() == mbid && group->meshId() == gwId) {
                JVDeviceCacheService::sharedInstance()->updateGroupDpsWithGroupId_dps(group->groupIdValue(),
                    dict["dps"]);
                break;
            }
        return;
    }
    const Value& dps = dict["dps"];
    if (!dps.isDictionary() || dps.isEmpty())
        return;
    // The target is chosen in steps: the sub-device whose node id equals cid under this gateway,
    // else the devId in the report, else the gateway itself.
    std::string devId = jv_recordText(dict["devId"]);
    if (dict.contains("cid")) {
        std::string cid = jv_recordText(dict["cid"]);
        for (const auto& device : socketHomeCache()->getAllDeviceList())
            if (device->nodeId() == cid && device->parentId() == gwId) {
                devId = device->devId();
                break;
            }
    }
    if (devId.empty())
        devId = gwId;
    auto gateway = socketHomeCache()->getDeviceInfoWithDevId(gwId);
    // The gateway's protocol decides which check applies, while the counters are kept under the
    // target device's id. An unknown gateway counts as 0 and takes the older branch below.
    double pv = gateway ? gateway->pv() : 0;
    if (pv >= 2.2) {
        // A gateway with attribute 12 and device type 0 skips both checks, so its reports are
        // applied as they come.
        bool exempt = gateway->attributeIsSupport(12) && gateway->deviceType() == 0;
        if (!exempt) {
            if (!dict.contains("s")) {
                // No counter to check: a second delivery is told by content.
                if (JVCommandFilterService::sharedInstance()->isDuplicateContent(dps.toJSON(), devId)) {
                    log(1, "filter dps from lan");
                    return;
                }
            } else if (!JVAntiReplayService::sharedInstance()->isNormalReplayReport(jvsdk_toInt(dict["s"]),
                           jvsdk_toInt(dict["o"]), devId)) {
                log(1, "AntiReplay is not normal report -- lan");
                return;
            }
        }
    } else if (dict.contains("s") && JVCommandFilterService::sharedInstance()->isDuplicate(jvsdk_toInt(dict["s"]), devId)) {
        log(1, "filter dps from lan");
        return;
    }
    log(1, "newMessage from tcp devId: " + devId + ", data:" + dps.toJSON());
    // Reached only by reports that passed the checks above, so a repeat they catch does not touch
    // the cached data points.
    JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(devId, devId, dps, true);
}
