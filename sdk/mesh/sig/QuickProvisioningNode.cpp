#include "sdk/mesh/sig/QuickProvisioningNode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/JVSIGMeshQuickSettings.h"
#include "sdk/mesh/sig/MeshGattBearer.h"

#define QUICK_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

NSError quickError(long code, const char* message)
{
    return NSError(QuickProvisioningNode::kErrorDomain, code, message);
}

std::uint16_t addressValue(const Bytes& b) { return b.size() == 2 ? std::uint16_t((b[0] << 8) | b[1]) : 0; }

}

bool QuickAddressAnswer::isFK() const
{
    // The method byte's two hex digits read as a decimal number.
    return std::atoi(hexEncode(Bytes { method }).c_str()) != 0;
}

std::optional<QuickAddressAnswer> QuickProvisioningNode::parseAddressAnswer(const Bytes& p)
{
    QuickAddressAnswer answer;
    if (p.size() <= 5) {
        answer.refused = true;
        return answer;
    }
    if (p.size() != 13)
        return std::nullopt;
    answer.address = { p[1], p[0] };
    answer.method = p[2];
    for (std::size_t i = 3; i < 11; ++i)
        answer.productId.push_back(std::isprint(p[i]) ? char(p[i]) : '?');
    answer.version = hexEncode(Bytes { p[11], p[12] });
    return answer;
}

std::shared_ptr<QuickProvisioningNode> QuickProvisioningNode::create(std::shared_ptr<JVBLEPeripheral> peripheral,
    std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> homeState,
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices, std::weak_ptr<QuickProvisioningNodeDelegate> delegate,
    MeshScheduler scheduler)
{
    return std::make_shared<QuickProvisioningNode>(std::move(peripheral), std::move(agent), std::move(homeState),
        std::move(devices), std::move(delegate), std::move(scheduler));
}

QuickProvisioningNode::QuickProvisioningNode(std::shared_ptr<JVBLEPeripheral> peripheral,
    std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> homeState,
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices, std::weak_ptr<QuickProvisioningNodeDelegate> delegate,
    MeshScheduler scheduler)
    : m_peripheral(std::move(peripheral))
    , m_agent(std::move(agent))
    , m_homeState(std::move(homeState))
    , m_delegate(std::move(delegate))
    , m_scheduler(std::move(scheduler))
{
    for (auto& info : devices) {
        Device d;
        d.address = hexDecode(info.nodeId).value_or(Bytes {});
        d.info = std::move(info);
        m_devices.push_back(std::move(d));
    }
}

void QuickProvisioningNode::start()
{
    if (m_started)
        return;
    m_started = true;
    m_agent->addDelegate(shared_from_this());
    connect();
}

void QuickProvisioningNode::connect()
{
    ++m_attempts;
    std::uint64_t token = ++m_connectToken;
    QUICK_LOG(1, "[QUICK ACTIVATOR]:provisionedMeshNode connecting... 10s if the node connect failed.");
    std::weak_ptr<QuickProvisioningNode> weak = weak_from_this();
    m_agent->connectPeripheral(m_peripheral, "2ADE", "7FDD", kConnectTimeout,
        [weak, token](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self || self->m_ended || token != self->m_connectToken)
                return;
            if (!error) {
                QUICK_LOG(1, "[QUICK ACTIVATOR]: connect success");
                self->connected();
                return;
            }
            QUICK_LOG(2, "[QUICK ACTIVATOR]:provisionedMeshNode connect error: %s", error->description().c_str());
            if (self->m_attempts < kConnectAttempts)
                self->connect();
            else
                self->failAll(*error);
        });
}

void QuickProvisioningNode::connected()
{
    auto settings = JVSIGMeshQuickSettings::sharedInstance();
    MeshState state = m_homeState->meshState();
    state.netKey = settings->defaultNetKey();
    state.appKeys = { { "JVAppKey", settings->defaultAppKey() } };
    // The factory's network of quick devices runs at IV index 0, whatever the home's is.
    state.ivIndex = { 0x00, 0x00, 0x00, 0x00 };
    state.flags = { 0x00 };
    state.provisionedNodes.clear();
    state.tempPairDeviceKey.clear();
    auto counter = m_homeState->sequenceNumber();
    if (state.netKey.empty() || state.appKey().empty() || !counter) {
        failAll(quickError(803, "the quick-provisioning default keys are not set"));
        return;
    }
    m_batchState = std::make_shared<MeshStateManager>();
    m_batchState->setMeshState(state);
    m_batchState->setSequenceNumber(counter);
    m_link = MeshProxyConnection::create(m_batchState, counter,
        std::make_shared<MeshGattBearer>(m_agent, m_peripheral, "7FDD", "2ADD"), m_scheduler);
    std::weak_ptr<QuickProvisioningNode> weak = weak_from_this();
    m_link->setStatusHandler([weak](std::shared_ptr<StatusMessageProtocol> status) {
        if (auto self = weak.lock())
            self->quickMessage(std::move(status));
    });
    std::weak_ptr<MeshProxyConnection> weakLink = m_link;
    m_agent->notifyData(true, m_peripheral, "2ADE", "7FDD", [weakLink](const Bytes& value, const std::optional<NSError>& error) {
        if (auto link = weakLink.lock(); link && !error && !value.empty())
            link->handleRecivedData(value);
    });
    later(kStartDelay, &QuickProvisioningNode::addressRound);
}

void QuickProvisioningNode::later(double seconds, void (QuickProvisioningNode::*step)())
{
    std::weak_ptr<QuickProvisioningNode> weak = weak_from_this();
    std::uint64_t token = ++m_token;
    m_scheduler(seconds, [weak, token, step] {
        if (auto self = weak.lock(); self && !self->m_ended && self->m_token == token)
            ((*self).*step)();
    });
}

void QuickProvisioningNode::send(std::uint16_t destination, std::uint8_t opcode, Bytes parameters)
{
    if (!m_link)
        return;
    // At least 80 ms between messages, on the clock.
    TimeInterval now = Clock::current().monotonicNow();
    TimeInterval at = std::max(now, m_nextSend);
    m_nextSend = at + 0.08;
    JVSIGMeshCommondModel message(std::int32_t((opcode << 16) | 0xD007), std::move(parameters), false);
    Bytes dst { std::uint8_t(destination >> 8), std::uint8_t(destination) };
    std::weak_ptr<MeshProxyConnection> link = m_link;
    m_scheduler(at - now, [link, dst, message] {
        if (auto l = link.lock())
            l->sendModelMessage(dst, message, [](Status) {});
    });
}

void QuickProvisioningNode::quickMessage(std::shared_ptr<StatusMessageProtocol> status)
{
    auto message = std::dynamic_pointer_cast<JVControlStatusMessage>(status);
    if (!message || message->opCode.size() != 2 || message->opCode[1] != 0xD0 || message->payload.empty()
        || message->payload[0] != 0x07)
        return;
    Bytes parameters(message->payload.begin() + 1, message->payload.end());
    switch (message->opCode[0]) {
    case 0xC3:
        if (m_inAddressStep)
            addressAnswer(parameters);
        break;
    case 0xC6:
        if (m_inReceiptStep)
            receipt(status->sourceAddress());
        break;
    default:
        break;
    }
}

// ---- 1. Addresses ----

void QuickProvisioningNode::addressRound()
{
    m_inAddressStep = true;
    m_pending.clear();
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        if (!m_devices[i].addressed)
            m_pending.push_back(i);
    if (m_pending.empty() || m_round >= kAddressRounds) {
        m_inAddressStep = false;
        // A device that said no keeps its refusal: it did answer.
        for (std::size_t i : m_pending)
            if (!m_devices[i].error)
                m_devices[i].error = quickError(802, "retry time out and device no response");
        bool any = std::any_of(m_devices.begin(), m_devices.end(), [](const Device& d) { return d.addressed; });
        if (any)
            distributeKeys();
        else
            end();
        return;
    }
    if (m_round == 0)
        QUICK_LOG(1, "[QUICK ACTIVATOR]:----------1. begin sendNodeIds----------");
    else
        QUICK_LOG(1, "[QUICK ACTIVATOR]:begin new destribute address");
    ++m_round;
    m_cursor = 0;
    sendAddress();
}

void QuickProvisioningNode::sendAddress()
{
    if (m_cursor >= m_pending.size()) {
        addressRound();
        return;
    }
    Device& d = m_devices[m_pending[m_cursor]];
    Bytes parameters = hexDecode(d.info.mac).value_or(Bytes {});
    if (parameters.size() != 6 || d.address.size() != 2) {
        d.error = quickError(801, "[QUICK ACTIVATOR]:destribute address recived data is nil");
        ++m_cursor;
        sendAddress();
        return;
    }
    parameters.push_back(d.address[1]);
    parameters.push_back(d.address[0]);
    send(0xFFFF, 0xC2, parameters);
    later(kAddressTimeout, &QuickProvisioningNode::addressTimeout);
}

void QuickProvisioningNode::addressTimeout()
{
    ++m_cursor;
    sendAddress();
}

void QuickProvisioningNode::addressAnswer(const Bytes& p)
{
    auto answer = parseAddressAnswer(p);
    if (!answer)
        return;
    if (answer->refused) {
        if (m_cursor < m_pending.size())
            m_devices[m_pending[m_cursor]].error = quickError(801, "[QUICK ACTIVATOR]:destribute address recived data is nil");
        ++m_cursor;
        later(kAddressPause, &QuickProvisioningNode::sendAddress);
        return;
    }
    for (Device& d : m_devices) {
        if (d.address != answer->address || d.addressed)
            continue;
        d.addressed = true;
        d.error.reset();
        Value extend = d.info.extendInfo.isDictionary() ? d.info.extendInfo : Value::dict();
        extend.set("kQuickVersion", answer->version);
        extend.set("isFK", std::int64_t(answer->isFK() ? 1 : 0));
        extend.set("kQuickDestributeAddressSuccess", true);
        d.info.extendInfo = extend;
        QUICK_LOG(1, "[QUICK ACTIVATOR]: now receive correct data,nodeId = %s", d.info.nodeId.c_str());
        break;
    }
    ++m_cursor;
    later(kAddressPause, &QuickProvisioningNode::sendAddress);
}

// ---- 2. Keys ----

void QuickProvisioningNode::distributeKeys()
{
    MeshState home = m_homeState->meshState();
    Bytes p = home.netKey;
    for (const Bytes& part : { home.keyIndex, home.flags, home.ivIndex, Bytes { 0xFF, 0xFF }, Bytes { 0x00, 0x00, 0x00 },
             home.appKey() })
        p.insert(p.end(), part.begin(), part.end());
    if (p.size() != 44) {
        for (Device& d : m_devices)
            if (d.addressed)
                d.error = quickError(803, "the home mesh's keys are not complete");
        end();
        return;
    }
    QUICK_LOG(1, "[QUICK ACTIVATOR]:----------2. begin destributeKeyData----------");
    send(0xFFFF, 0xC4, p);
    later(kKeyPause, &QuickProvisioningNode::askReceipts);
}

// ---- 3. Receipts ----

void QuickProvisioningNode::askReceipts()
{
    QUICK_LOG(1, "[QUICK ACTIVATOR]:----------3. begin comfirmReceiveProvisionData----------");
    m_inReceiptStep = true;
    m_receiptCyclesLeft = kReceiptCycles;
    send(0xFFFF, 0xC5, {});
    later(kReceiptTimeout, &QuickProvisioningNode::receiptTimeout);
}

void QuickProvisioningNode::receipt(const Bytes& source)
{
    for (Device& d : m_devices)
        if (d.addressed && d.address == source)
            d.received = true;
    bool all = std::all_of(m_devices.begin(), m_devices.end(), [](const Device& d) { return !d.addressed || d.received; });
    if (all) {
        m_inReceiptStep = false;
        switchTime();
    }
}

void QuickProvisioningNode::receiptTimeout()
{
    m_pending.clear();
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        if (m_devices[i].addressed && !m_devices[i].received)
            m_pending.push_back(i);
    if (m_pending.empty() || m_receiptCyclesLeft < 1) {
        for (std::size_t i : m_pending)
            m_devices[i].error = quickError(804, "comfirm receive key");
        m_inReceiptStep = false;
        switchTime();
        return;
    }
    --m_receiptCyclesLeft;
    for (std::size_t k = 0; k < m_pending.size(); ++k) {
        std::uint16_t to = addressValue(m_devices[m_pending[k]].address);
        std::weak_ptr<QuickProvisioningNode> weak = weak_from_this();
        m_scheduler(kReceiptSpacing * double(k + 1), [weak, to] {
            if (auto self = weak.lock(); self && !self->m_ended && self->m_inReceiptStep)
                self->send(to, 0xC5, {});
        });
    }
    later(kReceiptTimeout, &QuickProvisioningNode::receiptTimeout);
}

// ---- 4. Switch time ----

void QuickProvisioningNode::switchTime()
{
    QUICK_LOG(1, "[QUICK ACTIVATOR]:----------4. begin sendDelayUpdateTime----------");
    send(0xFFFF, 0xC7, Bytes { std::uint8_t(kSwitchDelayMs & 0xFF), std::uint8_t(kSwitchDelayMs >> 8) });
    later(kSwitchPause, &QuickProvisioningNode::switchTimeAgain);
}

void QuickProvisioningNode::switchTimeAgain()
{
    send(0xFFFF, 0xC7, Bytes { std::uint8_t(kSwitchDelayMs & 0xFF), std::uint8_t(kSwitchDelayMs >> 8) });
    later(kSwitchPause, &QuickProvisioningNode::end);
}

// ---- The end, whichever way ----

void QuickProvisioningNode::failAll(const NSError& error)
{
    for (Device& d : m_devices)
        if (!d.received)
            d.error = error;
    end();
}

void QuickProvisioningNode::end()
{
    if (m_ended)
        return;
    m_ended = true;
    ++m_token;
    if (m_link)
        m_link->close();
    m_link.reset();
    // The default keys go with the batch.
    m_batchState.reset();
    m_agent->disconnectPeripheral(m_peripheral);
    QUICK_LOG(1, "[QUICK ACTIVATOR]:----------5. begin nodeSuccess to next batch devices----------");
    auto delegate = m_delegate.lock();
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> completed;
    for (Device& d : m_devices) {
        if (d.received) {
            Value extend = d.info.extendInfo.isDictionary() ? d.info.extendInfo : Value::dict();
            extend.set("kQuickComfirmReceiveKeySuccess", true);
            d.info.extendInfo = extend;
            completed.push_back(d.info);
        } else if (delegate) {
            delegate->nodeWithQuickProvisionFailure(*this, d.info,
                d.error.value_or(quickError(802, "retry time out and device no response")));
        }
    }
    if (delegate)
        delegate->nodeWithQuickProvisionCompleted(*this, completed);
}

void QuickProvisioningNode::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    if (!m_started || m_ended || !p || p->UUIDString() != m_peripheral->UUIDString() || !m_link)
        return;
    // Switching devices drop the link themselves once the keys are out; what they confirmed stands.
    failAll(NSError(MeshProxyConnection::kErrorDomain, MeshProxyConnection::Closed, "the quick proxy disconnected"));
}
