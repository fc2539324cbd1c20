#include "sdk/ble/agent/JVBLEAgent.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/agent/JVBLEErrors.h"

namespace {

std::mutex& hubLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<JVBLECentralManager>>& hubCentrals()
{
    static std::map<std::string, std::shared_ptr<JVBLECentralManager>> centrals;
    return centrals;
}

} // namespace

// ---- central ----

std::shared_ptr<JVBLECentralManager> JVBLECentralManager::create()
{
    auto manager = std::make_shared<JVBLECentralManager>();
    manager->m_central = CBCentralManager::create(manager, DispatchQueue::main());
    return manager;
}

std::shared_ptr<JVBLEPeripheral> JVBLECentralManager::peripheralFor(const std::shared_ptr<CBPeripheral>& p)
{
    std::lock_guard guard(m_lock);
    auto& wrapper = m_peripherals[p->identifier()];
    if (!wrapper)
        wrapper = JVBLEPeripheral::wrap(p);
    return wrapper;
}

std::shared_ptr<JVBLEPeripheral> JVBLECentralManager::peripheralWithUUID(const std::string& uuid)
{
    return peripheralFor(m_central->retrievePeripheral(uuid));
}

void JVBLECentralManager::attach(const std::shared_ptr<JVBLEAgent>& agent)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_agents, [](const auto& w) { return w.expired(); });
    m_agents.push_back(agent);
}

std::vector<std::shared_ptr<JVBLEAgent>> JVBLECentralManager::agents()
{
    std::lock_guard guard(m_lock);
    std::vector<std::shared_ptr<JVBLEAgent>> out;
    for (auto& w : m_agents)
        if (auto a = w.lock())
            out.push_back(a);
    return out;
}

void JVBLECentralManager::scanChanged()
{
    bool any = false;
    for (auto& a : agents())
        any = any || a->isDiscovering();
    if (any)
        m_central->scanForPeripheralsWithServices({});
    else
        m_central->stopScan();
}

void JVBLECentralManager::centralManagerDidUpdateState(CBCentralManager& c)
{
    CBManagerState state = c.state();
    if (state == CBManagerState::PoweredOn)
        scanChanged();
    for (auto& a : agents())
        a->didUpdateState(state);
}

void JVBLECentralManager::centralManager_didDiscoverPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>& p,
    const Value& adv, int rssi)
{
    auto wrapper = peripheralFor(p);
    wrapper->setAdvertisement(adv, rssi);
    for (auto& a : agents())
        a->didDiscover(wrapper, adv, rssi);
}

void JVBLECentralManager::centralManager_didLosePeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>& p)
{
    auto wrapper = peripheralFor(p);
    for (auto& a : agents())
        a->didLose(wrapper);
}

void JVBLECentralManager::centralManager_didConnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>& p)
{
    auto wrapper = peripheralFor(p);
    for (auto& a : agents())
        a->didConnect(wrapper);
}

void JVBLECentralManager::centralManager_didFailToConnectPeripheral(CBCentralManager&,
    const std::shared_ptr<CBPeripheral>& p, const NSError& error)
{
    auto wrapper = peripheralFor(p);
    for (auto& a : agents())
        a->didFailToConnect(wrapper, error);
}

void JVBLECentralManager::centralManager_didDisconnectPeripheral(CBCentralManager&,
    const std::shared_ptr<CBPeripheral>& p, const std::optional<NSError>&)
{
    auto wrapper = peripheralFor(p);
    wrapper->dropServices();
    for (auto& a : agents())
        a->didDisconnect(wrapper);
}

// ---- hub ----

std::shared_ptr<JVBLECentralManager> JVBLEAgentHub::centralForKey(const std::string& key)
{
    std::lock_guard guard(hubLock());
    auto& central = hubCentrals()[key];
    if (!central)
        central = JVBLECentralManager::create();
    return central;
}

std::shared_ptr<JVBLEAgent> JVBLEAgentHub::getAgentWithAgentKey(const std::string& key)
{
    if (key.empty())
        return nullptr;
    auto central = centralForKey(key);
    auto agent = std::make_shared<JVBLEAgent>(central);
    central->attach(agent);
    return agent;
}

void JVBLEAgentHub::reset()
{
    std::lock_guard guard(hubLock());
    hubCentrals().clear();
}

// ---- agent ----

void JVBLEAgent::addDelegate(const std::shared_ptr<JVBLEAgentDelegate>& delegate)
{
    std::lock_guard guard(m_lock);
    for (auto& w : m_delegates)
        if (w.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void JVBLEAgent::removeDelegate(const JVBLEAgentDelegate* delegate)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_delegates, [delegate](const auto& w) {
        auto d = w.lock();
        return !d || d.get() == delegate;
    });
}

std::vector<std::shared_ptr<JVBLEAgentDelegate>> JVBLEAgent::delegates()
{
    std::lock_guard guard(m_lock);
    std::vector<std::shared_ptr<JVBLEAgentDelegate>> out;
    for (auto& w : m_delegates)
        if (auto d = w.lock())
            out.push_back(d);
    return out;
}

bool JVBLEAgent::isPoweredOn() const
{
    return m_central->state() == CBManagerState::PoweredOn;
}

bool JVBLEAgent::isDiscovering() const
{
    std::lock_guard guard(m_lock);
    return m_discovering;
}

void JVBLEAgent::discoverServiceUUID(const std::vector<std::string>&, ScanFilter filter, ScanCompletion completion)
{
    {
        std::lock_guard guard(m_lock);
        m_discovering = true;
        m_filter = std::move(filter);
        m_scanCompletion = std::move(completion);
    }
    m_central->scanChanged();
}

void JVBLEAgent::stopDiscovering()
{
    {
        std::lock_guard guard(m_lock);
        if (!m_discovering)
            return;
        m_discovering = false;
        m_filter = nullptr;
        m_scanCompletion = nullptr;
    }
    m_central->scanChanged();
}

void JVBLEAgent::didDiscover(const std::shared_ptr<JVBLEPeripheral>& p, const Value& adv, int rssi)
{
    ScanFilter filter;
    ScanCompletion completion;
    {
        std::lock_guard guard(m_lock);
        if (!m_discovering)
            return;
        filter = m_filter;
        completion = m_scanCompletion;
    }
    if ((!filter || filter(adv, rssi)) && completion)
        completion(p);
}

void JVBLEAgent::didLose(const std::shared_ptr<JVBLEPeripheral>& p)
{
    if (!isDiscovering())
        return;
    for (auto& d : delegates())
        d->onCentralDidLosePeripheral(p);
}

void JVBLEAgent::didUpdateState(CBManagerState state)
{
    for (auto& d : delegates()) {
        d->onCentralDidUpdateState(state == CBManagerState::PoweredOn);
        d->onBLECentralDidUpdateState(int(state));
    }
}

void JVBLEAgent::finishConnect(const std::string& uuid, const std::shared_ptr<JVBLEPeripheral>& p,
    std::optional<NSError> error)
{
    finishWaiter(m_connecting, uuid, p, std::move(error));
}

void JVBLEAgent::finishDisconnect(const std::string& uuid, const std::shared_ptr<JVBLEPeripheral>& p,
    std::optional<NSError> error)
{
    finishWaiter(m_disconnecting, uuid, p, std::move(error));
}

void JVBLEAgent::finishWaiter(std::map<std::string, Waiter>& waiters, const std::string& uuid,
    const std::shared_ptr<JVBLEPeripheral>& p, std::optional<NSError> error)
{
    ConnectCompletion completion;
    {
        std::lock_guard guard(m_lock);
        auto it = waiters.find(uuid);
        if (it == waiters.end())
            return;
        completion = std::move(it->second.completion);
        waiters.erase(it);
    }
    if (completion)
        completion(p, error);
}

void JVBLEAgent::connectPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral, const std::string&,
    const std::string&, double timeout, ConnectCompletion completion)
{
    auto self = shared_from_this();
    DispatchQueue::main()->async([self, peripheral, timeout, completion] {
        if (!peripheral || !peripheral->cbPeripheral()) {
            if (completion)
                completion(peripheral, jvBLEAgentError(JVBLEAgentError::NoPeripheral, "no peripheral"));
            return;
        }
        if (!self->isPoweredOn()) {
            if (completion)
                completion(peripheral, jvBLEAgentError(JVBLEAgentError::NoPeripheral, "Bluetooth is not powered on"));
            return;
        }
        if (peripheral->isConnected() && !peripheral->services().empty()) {
            if (completion)
                completion(peripheral, std::nullopt);
            return;
        }
        const std::string uuid = peripheral->UUIDString();
        std::uint64_t token;
        ConnectCompletion previous;
        {
            std::lock_guard guard(self->m_lock);
            token = self->m_nextToken++;
            auto& waiter = self->m_connecting[uuid];
            previous = std::move(waiter.completion);
            waiter = { completion, token };
        }
        if (previous)
            previous(peripheral, jvBLEAgentError(JVBLEAgentError::NoPeripheral, "a newer connect replaced this one"));
        if (timeout > 0) {
            std::weak_ptr<JVBLEAgent> weak = self;
            DispatchQueue::main()->after(timeout, [weak, uuid, token, peripheral] {
                auto agent = weak.lock();
                if (!agent)
                    return;
                {
                    std::lock_guard guard(agent->m_lock);
                    auto it = agent->m_connecting.find(uuid);
                    if (it == agent->m_connecting.end() || it->second.token != token)
                        return;
                }
                agent->m_central->central()->cancelPeripheralConnection(peripheral->cbPeripheral());
                agent->finishConnect(uuid, peripheral, jvBLEAgentError(JVBLEAgentError::Timeout, "connect timed out"));
            });
        }
        if (peripheral->isConnected())
            self->didConnect(peripheral);
        else
            self->m_central->central()->connectPeripheral(peripheral->cbPeripheral());
    });
}

void JVBLEAgent::didConnect(const std::shared_ptr<JVBLEPeripheral>& p)
{
    {
        std::lock_guard guard(m_lock);
        if (!m_connecting.count(p->UUIDString()))
            return;
    }
    std::weak_ptr<JVBLEAgent> weak = weak_from_this();
    // The peripheral keeps this block until its services answer, which a
    // link that ends first never does: holding it strongly here would keep
    // the peripheral, and all it holds, alive for good.
    std::weak_ptr<JVBLEPeripheral> weakPeripheral = p;
    p->discover([weak, weakPeripheral](const std::optional<NSError>& error) {
        auto agent = weak.lock();
        auto peripheral = weakPeripheral.lock();
        if (agent && peripheral)
            agent->finishConnect(peripheral->UUIDString(), peripheral, error);
    });
}

void JVBLEAgent::didFailToConnect(const std::shared_ptr<JVBLEPeripheral>& p, const NSError& error)
{
    finishConnect(p->UUIDString(), p, jvBLEAgentError(JVBLEAgentError::NoPeripheral, error.message()));
}

void JVBLEAgent::didDisconnect(const std::shared_ptr<JVBLEPeripheral>& p)
{
    finishConnect(p->UUIDString(), p, jvBLEAgentError(JVBLEAgentError::NotConnected, "the peripheral disconnected"));
    finishDisconnect(p->UUIDString(), p, std::nullopt);
    for (auto& d : delegates())
        d->onCentralDidDisconnecteFromPeripheral(p);
}

void JVBLEAgent::disconnectPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral)
{
    if (peripheral && peripheral->cbPeripheral())
        m_central->central()->cancelPeripheralConnection(peripheral->cbPeripheral());
}

void JVBLEAgent::disconnectPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral, ConnectCompletion completion,
    double timeout)
{
    auto self = shared_from_this();
    DispatchQueue::main()->async([self, peripheral, completion, timeout] {
        if (!peripheral || !peripheral->cbPeripheral()) {
            if (completion)
                completion(peripheral, jvBLEAgentError(JVBLEAgentError::NoPeripheral, "no peripheral"));
            return;
        }
        const std::string uuid = peripheral->UUIDString();
        std::uint64_t token;
        {
            std::lock_guard guard(self->m_lock);
            token = self->m_nextToken++;
            auto& waiter = self->m_disconnecting[uuid];
            if (waiter.completion) {
                // Both completions wait for the same end.
                auto earlier = waiter.completion;
                waiter.completion = [earlier, completion](const auto& p, const auto& e) {
                    earlier(p, e);
                    if (completion)
                        completion(p, e);
                };
            } else {
                waiter.completion = completion ? completion : [](const auto&, const auto&) {};
            }
            waiter.token = token;
        }
        if (timeout > 0) {
            std::weak_ptr<JVBLEAgent> weak = self;
            DispatchQueue::main()->after(timeout, [weak, uuid, token, peripheral] {
                auto agent = weak.lock();
                if (!agent)
                    return;
                {
                    std::lock_guard guard(agent->m_lock);
                    auto it = agent->m_disconnecting.find(uuid);
                    if (it == agent->m_disconnecting.end() || it->second.token != token)
                        return;
                }
                agent->finishDisconnect(uuid, peripheral,
                    jvBLEAgentError(JVBLEAgentError::Timeout, "disconnect timed out"));
            });
        }
        self->m_central->central()->cancelPeripheralConnection(peripheral->cbPeripheral());
    });
}

void JVBLEAgent::notifyData(bool enable, const std::shared_ptr<JVBLEPeripheral>& peripheral,
    const std::string& charactUUID, const std::string& serviceUUID, ValueCompletion completion)
{
    auto c = peripheral ? peripheral->characteristic(serviceUUID, charactUUID) : nullptr;
    if (!peripheral || !peripheral->isConnected() || !c) {
        if (completion)
            DispatchQueue::main()->async([completion, connected = peripheral && peripheral->isConnected()] {
                completion({}, jvBLEAgentError(connected ? JVBLEAgentError::NoCharacteristic : JVBLEAgentError::NotConnected,
                    connected ? "no such characteristic" : "the peripheral is not connected"));
            });
        return;
    }
    // The first answer says notifications are on; later ones are values.
    auto first = std::make_shared<bool>(true);
    c->notifyValue(enable, [first, completion](const Bytes& value, const std::optional<NSError>& error) {
        if (*first) {
            *first = false;
            if (error && completion)
                completion({}, error);
            return;
        }
        if (completion)
            completion(value, error);
    });
}

void JVBLEAgent::writeData(const Bytes& data, const std::shared_ptr<JVBLEPeripheral>& peripheral,
    const std::string& charactUUID, const std::string& serviceUUID, ErrorCompletion completion)
{
    auto c = peripheral ? peripheral->characteristic(serviceUUID, charactUUID) : nullptr;
    if (!peripheral || !peripheral->isConnected() || !c) {
        if (completion)
            DispatchQueue::main()->async([completion, connected = peripheral && peripheral->isConnected()] {
                completion(jvBLEAgentError(connected ? JVBLEAgentError::NoCharacteristic : JVBLEAgentError::NotConnected,
                    connected ? "no such characteristic" : "the peripheral is not connected"));
            });
        return;
    }
    c->writeData(data, completion ? JVBLECharacteristic::WriteCompletion(completion) : nullptr);
}

void JVBLEAgent::readDataFromPeriphreral(const std::shared_ptr<JVBLEPeripheral>& peripheral,
    const std::string& charactUUID, const std::string& serviceUUID, ValueCompletion completion)
{
    auto c = peripheral ? peripheral->characteristic(serviceUUID, charactUUID) : nullptr;
    if (!peripheral || !peripheral->isConnected() || !c) {
        if (completion)
            DispatchQueue::main()->async([completion] {
                completion({}, jvBLEAgentError(JVBLEAgentError::NotConnected, "the peripheral is not connected"));
            });
        return;
    }
    c->readValue(std::move(completion));
}
