/*
 * Turns app calls into frames on a loopback socket and turns decoded frames back into delegate
 * callbacks. Scan and connection calls post a block to m_queue, where socket events arrive too, so
 * link, sync and request handling share one queue; m_lock guards what other threads may read. A
 * GATT request waits in m_pending under its id until a reply, a disconnect or the loss of the
 * radio takes it out and answers it. Changes of link, permission or power all meet in
 * stateMayHaveChanged(). Frames from send() are followed by syncs, and m_airHold lasts until those
 * are settled.
 */
#include "platform/bluetooth/CBCentralManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <sstream>

#include "platform/net/JVAsyncTcpSocket.h"

// The socket's delegate: hands bytes to the central on its queue.
class CBAirConnection : public JVAsyncTcpSocketDelegate {
public:
    // Weak, because the central owns this object and a strong pointer back would keep both alive.
    // Once the central is gone the callbacks do nothing.
    std::weak_ptr<CBCentralManager> central;
    std::shared_ptr<JVAsyncTcpSocket> socket;
    JVAirLinkDecoder decoder;

    void socket_didConnectToHost(JVAsyncTcpSocket&, const std::string&, std::uint16_t) override
    {
        if (auto c = central.lock())
            c->linkUp();
    }
    void socket_didReadData(JVAsyncTcpSocket& s, const Bytes& data, long) override
    {
        // A strong reference for the whole loop: a delegate that drops its central in a callback
        // cannot destroy it between two messages.
        auto c = central.lock();
        if (!c)
            return;
        for (const auto& m : decoder.append(data))
            c->receive(m);
        if (decoder.failed())
            s.disconnect();
    }
    void socketDidDisconnect(JVAsyncTcpSocket&, const std::optional<NSError>&) override
    {
        if (auto c = central.lock())
            c->linkDown();
    }
};

namespace {

// UUID texts are compared in upper case, so "2b10" matches "2B10". The cast is needed because
// toupper() on a negative char is undefined.
std::string cbUpper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

NSError cbError(long code, std::string message)
{
    return NSError(CBError::kDomain, code, std::move(message));
}

} // namespace

// Two steps, because weak_from_this() yields nothing inside a constructor and start() needs it for
// its callbacks. The delegate is set first, so it is there for the first state report. A null
// queue means the main queue.
std::shared_ptr<CBCentralManager> CBCentralManager::create(std::weak_ptr<CBCentralManagerDelegate> delegate,
    std::shared_ptr<DispatchQueue> queue)
{
    std::shared_ptr<CBCentralManager> central(new CBCentralManager(queue ? queue : DispatchQueue::main()));
    central->m_delegate = std::move(delegate);
    central->start();
    return central;
}

CBCentralManager::CBCentralManager(std::shared_ptr<DispatchQueue> queue)
    : m_queue(std::move(queue))
{
    std::random_device rd;
    std::ostringstream name;
    // "central-" is 8 characters and two 32-bit values in hex add at most 16, so 24 are enough.
    name << "central-" << std::hex << rd() << rd();
    m_address = name.str().substr(0, 24);
}

CBCentralManager::~CBCentralManager()
{
    // Weak pointers to this object have expired by now, so a callback still under way finds no
    // central and returns.
    CBRadioSettings::removeListener(m_settingsToken);
    if (m_connection && m_connection->socket)
        m_connection->socket->disconnect();
}

void CBCentralManager::start()
{
    std::weak_ptr<CBCentralManager> weak = weak_from_this();
    // Only posts, because stateMayHaveChanged() must run on the queue whichever thread changed the
    // setting. The captures are weak, so neither the settings nor a waiting block keeps the
    // central alive.
    m_settingsToken = CBRadioSettings::addListener([weak] {
        if (auto self = weak.lock())
            self->m_queue->async([weak] {
                if (auto s = weak.lock())
                    s->stateMayHaveChanged();
            });
    });
    std::uint16_t port = CBRadioSettings::airPort();
    // Port 0 means there is no air to reach, so the state reads Unsupported. The report is posted,
    // to reach the delegate on the queue.
    if (port == 0) {
        m_linkFailed = true;
        m_queue->async([weak] {
            if (auto s = weak.lock())
                s->stateMayHaveChanged();
        });
        return;
    }
    m_connection = std::make_shared<CBAirConnection>();
    m_connection->central = weak;
    m_connection->socket = JVAsyncTcpSocket::create(m_connection, m_queue);
    m_connection->socket->setPeerLink(PeerLink::Air);
    if (!m_connection->socket->connectToHost("127.0.0.1", port)) {
        m_linkFailed = true;
        m_queue->async([weak] {
            if (auto s = weak.lock())
                s->stateMayHaveChanged();
        });
    }
}

void CBCentralManager::setDelegate(std::weak_ptr<CBCentralManagerDelegate> delegate)
{
    std::lock_guard guard(m_lock);
    m_delegate = std::move(delegate);
}

std::shared_ptr<CBCentralManagerDelegate> CBCentralManager::delegate() const
{
    std::lock_guard guard(m_lock);
    return m_delegate.lock();
}

// Tests the link, then the permission, then the switch: with the link up, permission denied and
// the switch off, the answer is Unauthorized, not PoweredOff. Without a link, Unknown means still
// connecting and Unsupported that the link failed or was lost.
CBManagerState CBCentralManager::state() const
{
    std::lock_guard guard(m_lock);
    if (!m_linkUp)
        return m_linkFailed ? CBManagerState::Unsupported : CBManagerState::Unknown;
    auto auth = CBRadioSettings::authorization();
    if (auth == CBManagerAuthorization::Denied || auth == CBManagerAuthorization::Restricted)
        return CBManagerState::Unauthorized;
    return CBRadioSettings::poweredOn() ? CBManagerState::PoweredOn : CBManagerState::PoweredOff;
}

bool CBCentralManager::usable() const
{
    return state() == CBManagerState::PoweredOn;
}

bool CBCentralManager::isScanning() const
{
    std::lock_guard guard(m_lock);
    return m_scanning;
}

// The flag is set in its own block because stateMayHaveChanged() takes the non-recursive m_lock
// again through state(). Hello goes out before the state is reported, and so ahead of any scan or
// connect the delegate then asks for.
void CBCentralManager::linkUp()
{
    {
        std::lock_guard guard(m_lock);
        m_linkUp = true;
    }
    JVAirLinkMessage hello { .type = JVAirType::Hello, .peer = m_address };
    m_connection->socket->writeData(JVAirLink::encode(hello), 0);
    stateMayHaveChanged();
}

// Runs when the socket closes or the air's Welcome carries a non-zero flag. Open syncs will get no
// answer, so they are forgotten and the hold is released; otherwise the clock would go on waiting.
// With m_linkUp already false, the endAll() that follows sends no frames.
void CBCentralManager::linkDown()
{
    {
        std::lock_guard guard(m_lock);
        m_linkUp = false;
        m_linkFailed = true;
    }
    m_syncs.clear();
    m_syncsDue.clear();
    m_airHold.reset();
    stateMayHaveChanged();
}

// Acts only when the state differs from the last one handled, so repeated triggers give one
// callback. The delegate hears of failed requests and disconnects before the new state. A scan
// stopped here does not resume with the power; the app has to start it again.
void CBCentralManager::stateMayHaveChanged()
{
    CBManagerState now = state();
    {
        std::lock_guard guard(m_lock);
        if (now == m_lastState)
            return;
        m_lastState = now;
    }
    if (now != CBManagerState::PoweredOn) {
        bool wasScanning;
        {
            std::lock_guard guard(m_lock);
            wasScanning = m_scanning;
            m_scanning = false;
        }
        if (wasScanning && m_linkUp)
            send({ .type = JVAirType::Scan, .flags = 0 });
        endAll(CBError::PeripheralDisconnected, "Bluetooth is not available");
    }
    if (auto d = delegate())
        d->centralManagerDidUpdateState(*this);
}

// Gathers under the locks and calls out after releasing them, since a delegate may ask for
// state(), which takes m_lock. The lock order is central first, then peripheral. Peripherals
// already read Disconnected when the first callback runs.
void CBCentralManager::endAll(long code, const std::string& message)
{
    std::vector<std::shared_ptr<CBPeripheral>> ended;
    std::map<std::uint32_t, PendingOp> pending;
    {
        std::lock_guard guard(m_lock);
        for (auto& [address, p] : m_peripherals) {
            std::lock_guard pg(p->m_lock);
            if (p->m_state != CBPeripheralState::Disconnected) {
                p->m_state = CBPeripheralState::Disconnected;
                ended.push_back(p);
            }
        }
        // The swap empties m_pending in one step: a late reply finds no entry, and no request is
        // answered twice.
        pending.swap(m_pending);
    }
    for (auto& p : ended)
        if (m_linkUp)
            send({ .type = JVAirType::Disconnect, .peer = p->identifier() });
    NSError error = cbError(code, message);
    for (auto& [id, op] : pending)
        gattFailed(op, error);
    if (auto d = delegate())
        for (auto& p : ended)
            d->centralManager_didDisconnectPeripheral(*this, p, error);
}

// Queue only, as it touches the sync sets. The types listed are followed by a sync to the
// peripheral they name; others, such as Scan and Rssi, by one to the air, written as an empty
// peer.
void CBCentralManager::send(JVAirLinkMessage m)
{
    Bytes wire = JVAirLink::encode(m);
    if (wire.empty() || !m_connection || !m_connection->socket)
        return;
    m_connection->socket->writeData(std::move(wire), 0);
    switch (m.type) {
    case JVAirType::Discover:
    case JVAirType::Read:
    case JVAirType::Write:
    case JVAirType::NotifyEnable:
    case JVAirType::Connect:
    case JVAirType::Disconnect:
        syncBehind(m.peer);
        break;
    default:
        syncBehind({});
        break;
    }
}

// A non-empty m_syncsDue also means that a flush is already posted. Three writes to one peripheral
// and a scan in the same turn leave two entries, so two syncs go out. The hold is taken here, not
// in flushSyncs(), to leave no gap between a frame and its sync.
void CBCentralManager::syncBehind(const std::string& peer)
{
    m_airHold.emplace(PeerLink::Air);
    if (!m_syncsDue.empty()) {
        m_syncsDue.insert(peer);
        return;
    }
    m_syncsDue.insert(peer);
    // One sync per end for all this turn sends.
    std::weak_ptr<CBCentralManager> weak = weak_from_this();
    m_queue->async([weak] {
        if (auto self = weak.lock())
            self->flushSyncs();
    });
}

void CBCentralManager::flushSyncs()
{
    // Emptied first, so that the next syncBehind() posts a new flush.
    auto due = std::exchange(m_syncsDue, {});
    if (!m_connection || !m_connection->socket || !m_linkUp) {
        if (m_syncs.empty())
            m_airHold.reset();
        return;
    }
    for (const auto& peer : due) {
        std::uint32_t id = nextId();
        m_syncs[id] = peer;
        JVAirLinkMessage sync { .type = JVAirType::Sync, .id = id, .peer = peer,
            .value = JVAirLink::encodeClock(clockMs()) };
        m_connection->socket->writeData(JVAirLink::encode(sync), 0);
    }
}

void CBCentralManager::syncAnswered(std::uint32_t id)
{
    m_syncs.erase(id);
    if (m_syncs.empty() && m_syncsDue.empty())
        m_airHold.reset();
}

// The air keeps frames for this central's clock: nothing works on them in
// real time, so the hold lets go and a sync at the due time fetches them.
void CBCentralManager::syncHeld(std::uint32_t id, long long dueMs)
{
    auto it = m_syncs.find(id);
    if (it == m_syncs.end())
        return;
    std::string peer = it->second;
    m_syncs.erase(it);
    std::weak_ptr<CBCentralManager> weak = weak_from_this();
    // With dueMs 5000 and the clock at 4200 the wait is (5000 - 4200 + 1) / 1000 = 0.801 s, just
    // past the due time. A due time already behind the clock gives 0 and not a negative delay.
    m_queue->after(std::max(0.0, double(dueMs - clockMs() + 1) / 1000.0), [weak, peer] {
        if (auto self = weak.lock())
            self->syncBehind(peer);
    });
    if (m_syncs.empty() && m_syncsDue.empty())
        m_airHold.reset();
}

long long CBCentralManager::clockMs()
{
    return std::llround(Clock::current().monotonicNow() * 1000.0);
}

// A link that ended may still carry what the air delays on it: the air
// answers a sync behind that.
void CBCentralManager::dropSyncs(const std::string& peer)
{
    // Each sync left open would keep the hold, so one new sync takes the place of all those to
    // this peer.
    std::erase_if(m_syncs, [&](const auto& s) { return s.second == peer; });
    syncBehind(peer);
}

// Requests and syncs share this counter. It starts at 1, while writes without response carry 0. It
// takes m_lock, so callers must not hold it.
std::uint32_t CBCentralManager::nextId()
{
    std::lock_guard guard(m_lock);
    return m_nextId++;
}

// The state is checked when the block runs; if it is not PoweredOn then, the request is dropped
// without a callback. A second call during a scan replaces the filter.
void CBCentralManager::scanForPeripheralsWithServices(const std::vector<std::string>& services)
{
    auto self = shared_from_this();
    m_queue->async([self, services] {
        if (!self->usable())
            return;
        {
            std::lock_guard guard(self->m_lock);
            self->m_scanServices.clear();
            for (const auto& s : services)
                self->m_scanServices.push_back(cbUpper(s));
            self->m_scanning = true;
        }
        self->send({ .type = JVAirType::Scan, .flags = 1 });
    });
}

void CBCentralManager::stopScan()
{
    auto self = shared_from_this();
    m_queue->async([self] {
        {
            std::lock_guard guard(self->m_lock);
            if (!self->m_scanning)
                return;
            self->m_scanning = false;
        }
        self->send({ .type = JVAirType::Scan, .flags = 0 });
    });
}

// Keeps one object per address, and nothing removes them. receive() relies on that when it
// compares pointers to find a peripheral's requests. For a new address operator[] inserts an empty
// pointer, filled in under the same lock.
std::shared_ptr<CBPeripheral> CBCentralManager::retrievePeripheral(const std::string& identifier)
{
    std::lock_guard guard(m_lock);
    auto& p = m_peripherals[identifier];
    if (!p) {
        p = std::shared_ptr<CBPeripheral>(new CBPeripheral());
        p->m_identifier = identifier;
        p->m_central = weak_from_this();
    }
    return p;
}

void CBCentralManager::connectPeripheral(const std::shared_ptr<CBPeripheral>& peripheral)
{
    auto self = shared_from_this();
    m_queue->async([self, peripheral] {
        if (!self->usable()) {
            if (auto d = self->delegate())
                d->centralManager_didFailToConnectPeripheral(*self, peripheral,
                    cbError(CBError::ConnectionFailed, "Bluetooth is not available"));
            return;
        }
        {
            std::lock_guard guard(peripheral->m_lock);
            if (peripheral->m_state == CBPeripheralState::Connected) {
                // Already up: answer as the platform does, once more.
            } else {
                peripheral->m_state = CBPeripheralState::Connecting;
            }
        }
        self->send({ .type = JVAirType::Connect, .peer = peripheral->identifier() });
    });
}

// Disconnecting is the mark by which receive() knows that the app wanted this end and reports it
// without an error. A peripheral already Disconnected gets its callback at once, and no frame is
// sent.
void CBCentralManager::cancelPeripheralConnection(const std::shared_ptr<CBPeripheral>& peripheral)
{
    auto self = shared_from_this();
    m_queue->async([self, peripheral] {
        CBPeripheralState was;
        {
            std::lock_guard guard(peripheral->m_lock);
            was = peripheral->m_state;
            if (was != CBPeripheralState::Disconnected)
                peripheral->m_state = CBPeripheralState::Disconnecting;
        }
        if (was == CBPeripheralState::Disconnected) {
            if (auto d = self->delegate())
                d->centralManager_didDisconnectPeripheral(*self, peripheral, std::nullopt);
            return;
        }
        self->send({ .type = JVAirType::Disconnect, .peer = peripheral->identifier() });
    });
}

std::shared_ptr<CBCharacteristic> CBCentralManager::findCharacteristic(CBPeripheral& p, const std::string& service,
    const std::string& characteristic) const
{
    for (const auto& s : p.services()) {
        if (cbUpper(s->UUIDString()) != cbUpper(service))
            continue;
        for (const auto& c : s->characteristics())
            if (cbUpper(c->UUIDString()) == cbUpper(characteristic))
                return c;
    }
    return nullptr;
}

// "1910:2B10/n,2B11/wW;1920:2B23/n" (r read, w write, W write without
// response, n notify).
void CBCentralManager::setTable(CBPeripheral& p, const std::string& table)
{
    // "1910:2B10/n,2B11/wW" gives service 1910 with two characteristics, the second with Write and
    // WriteWithoutResponse. An entry without a slash is kept but gets no properties here; unknown
    // letters add nothing. A service without a colon or a name is skipped.
    std::vector<std::shared_ptr<CBService>> services;
    std::istringstream in(table);
    std::string serviceText;
    while (std::getline(in, serviceText, ';')) {
        auto colon = serviceText.find(':');
        if (colon == std::string::npos || colon == 0)
            continue;
        auto service = std::make_shared<CBService>();
        service->m_uuid = cbUpper(serviceText.substr(0, colon));
        service->m_peripheral = p.weak_from_this();
        std::istringstream chars(serviceText.substr(colon + 1));
        std::string charText;
        while (std::getline(chars, charText, ',')) {
            auto slash = charText.find('/');
            if (slash == 0 || charText.empty())
                continue;
            auto c = std::make_shared<CBCharacteristic>();
            c->m_uuid = cbUpper(charText.substr(0, slash));
            if (slash != std::string::npos)
                for (char f : charText.substr(slash + 1))
                    c->m_properties |= f == 'r' ? CBCharacteristicProperties::Read
                        : f == 'w'              ? CBCharacteristicProperties::Write
                        : f == 'W'              ? CBCharacteristicProperties::WriteWithoutResponse
                        : f == 'n'              ? CBCharacteristicProperties::Notify
                                                : 0u;
            c->m_service = service;
            service->m_characteristics.push_back(c);
        }
        services.push_back(service);
    }
    // Swapped in whole, so a reader gets the old table or the new one. Characteristic objects from
    // an earlier discovery are no longer the ones findCharacteristic() returns.
    std::lock_guard guard(p.m_lock);
    p.m_services = std::move(services);
}

// Uses the callback a reply would have used, so the app handles both in one place. The entry holds
// weak references: without a peripheral or delegate nothing is called, and a characteristic that
// has gone is passed as null.
void CBCentralManager::gattFailed(const PendingOp& op, const NSError& error)
{
    auto p = op.peripheral.lock();
    if (!p)
        return;
    auto d = p->delegate();
    if (!d)
        return;
    auto c = op.characteristic.lock();
    switch (op.type) {
    case JVAirType::Discover:
        d->peripheral_didDiscoverServices(*p, error);
        break;
    case JVAirType::Read:
        d->peripheral_didUpdateValueForCharacteristic(*p, c, error);
        break;
    case JVAirType::Write:
        d->peripheral_didWriteValueForCharacteristic(*p, c, error);
        break;
    case JVAirType::Rssi:
        d->peripheral_didReadRSSI(*p, 0, error);
        break;
    default:
        break;
    }
}

void CBCentralManager::receive(const JVAirLinkMessage& m)
{
    switch (m.type) {
    case JVAirType::Welcome:
        if (m.flags != 0)
            linkDown();
        break;
    case JVAirType::AdvReport: {
        bool scanning;
        std::vector<std::string> filter;
        {
            std::lock_guard guard(m_lock);
            scanning = m_scanning;
            filter = m_scanServices;
        }
        if (!scanning)
            break;
        auto p = retrievePeripheral(m.peer);
        auto d = delegate();
        // An empty report says the advertiser has gone. It lists no services, so the filter is not
        // applied.
        if (m.value.empty()) {
            if (d)
                d->centralManager_didLosePeripheral(*this, p);
            break;
        }
        Value adv = parseAdvertisingData(m.value);
        if (!filter.empty()) {
            bool match = false;
            for (const Value& s : adv["kCBAdvDataServiceUUIDs"].arrayValue())
                match = match || std::find(filter.begin(), filter.end(), s.stringValue()) != filter.end();
            if (!match)
                break;
        }
        {
            std::lock_guard guard(p->m_lock);
            p->m_name = adv["kCBAdvDataLocalName"].stringValue();
        }
        if (d)
            d->centralManager_didDiscoverPeripheral(*this, p, adv, m.rssi);
        break;
    }
    case JVAirType::Connected: {
        auto p = retrievePeripheral(m.peer);
        {
            std::lock_guard guard(p->m_lock);
            p->m_state = CBPeripheralState::Connected;
        }
        if (auto d = delegate())
            d->centralManager_didConnectPeripheral(*this, p);
        break;
    }
    case JVAirType::Sync:
        // A Held answer whose time cannot be decoded counts as due now, a wait of at most 1 ms.
        if (m.flags == JVAirSync::Answer)
            syncAnswered(m.id);
        else if (m.flags == JVAirSync::Held)
            syncHeld(m.id, JVAirLink::decodeClock(m.value).value_or(clockMs()));
        break;
    case JVAirType::Disconnect: {
        dropSyncs(m.peer);
        auto p = retrievePeripheral(m.peer);
        CBPeripheralState was;
        {
            std::lock_guard guard(p->m_lock);
            was = p->m_state;
            p->m_state = CBPeripheralState::Disconnected;
            p->m_services.clear();
        }
        std::vector<PendingOp> failed;
        {
            std::lock_guard guard(m_lock);
            for (auto it = m_pending.begin(); it != m_pending.end();) {
                if (it->second.peripheral.lock() == p) {
                    failed.push_back(it->second);
                    it = m_pending.erase(it);
                } else {
                    ++it;
                }
            }
        }
        NSError gone = cbError(CBError::PeripheralDisconnected, "The peripheral disconnected");
        for (const auto& op : failed)
            gattFailed(op, gone);
        auto d = delegate();
        if (!d)
            break;
        // Refused while Connecting is a failed connect. Requested while Disconnecting is the end
        // the app asked for, without an error. Everything else is a loss, even a Requested end
        // this side did not ask for.
        if (was == CBPeripheralState::Connecting && m.flags == JVAirReason::Refused)
            d->centralManager_didFailToConnectPeripheral(*this, p,
                cbError(CBError::ConnectionFailed, "The peripheral did not connect"));
        else if (m.flags == JVAirReason::Requested && was == CBPeripheralState::Disconnecting)
            d->centralManager_didDisconnectPeripheral(*this, p, std::nullopt);
        else
            d->centralManager_didDisconnectPeripheral(*this, p, gone);
        break;
    }
    case JVAirType::DiscoverRsp:
    case JVAirType::ReadRsp:
    case JVAirType::WriteRsp:
    case JVAirType::RssiRsp: {
        PendingOp op;
        {
            std::lock_guard guard(m_lock);
            auto it = m_pending.find(m.id);
            // The request was already failed, or the id is unknown: the reply is dropped. Erasing
            // the entry below keeps it to one answer per request.
            if (it == m_pending.end())
                break;
            op = it->second;
            m_pending.erase(it);
        }
        auto p = op.peripheral.lock();
        if (!p)
            break;
        if (m.type == JVAirType::DiscoverRsp)
            setTable(*p, stringFromBytes(m.value));
        auto d = p->delegate();
        if (!d)
            break;
        std::optional<NSError> error;
        if (m.flags != 0)
            error = cbError(m.type == JVAirType::WriteRsp ? CBError::WriteNotPermitted : CBError::Unknown,
                "The peripheral refused the request");
        auto c = op.characteristic.lock();
        if (m.type == JVAirType::DiscoverRsp) {
            d->peripheral_didDiscoverServices(*p, error);
        } else if (m.type == JVAirType::ReadRsp) {
            if (c && !error) {
                std::lock_guard guard(c->m_lock);
                c->m_value = m.value;
            }
            d->peripheral_didUpdateValueForCharacteristic(*p, c, error);
        } else if (m.type == JVAirType::WriteRsp) {
            d->peripheral_didWriteValueForCharacteristic(*p, c, error);
        } else {
            d->peripheral_didReadRSSI(*p, m.rssi, error);
        }
        break;
    }
    case JVAirType::Notify: {
        auto p = retrievePeripheral(m.peer);
        auto c = findCharacteristic(*p, m.service, m.characteristic);
        // A notification that arrives after the app switched them off is ignored.
        if (!c || !c->isNotifying())
            break;
        {
            std::lock_guard guard(c->m_lock);
            c->m_value = m.value;
        }
        if (auto d = p->delegate())
            d->peripheral_didUpdateValueForCharacteristic(*p, c, std::nullopt);
        break;
    }
    default:
        break;
    }
}

// Each structure is a length n, a type byte and n - 1 bytes of data. For 03 03 10 19, n is 3, the
// type 0x03 and the body 10 19, read low byte first as "1910"; the next structure starts at 4.
Value CBCentralManager::parseAdvertisingData(const Bytes& data)
{
    Value adv = Value::dict();
    Value services = Value::array();
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t n = data[at];
        // `at` is below size(), so the subtraction cannot wrap. A length running past the end
        // stops the loop before anything is copied.
        if (n == 0 || data.size() - at - 1 < n)
            break;
        std::uint8_t type = data[at + 1];
        Bytes body(data.begin() + std::ptrdiff_t(at + 2), data.begin() + std::ptrdiff_t(at + 1 + n));
        at += 1 + n;
        if (type == 0x08 || type == 0x09) {
            adv.set("kCBAdvDataLocalName", stringFromBytes(body));
        } else if (type == 0x02 || type == 0x03) {
            for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
                char text[5];
                std::snprintf(text, sizeof text, "%02X%02X", body[i + 1], body[i]);
                services.append(std::string(text));
            }
        } else if (type == 0xFF) {
            adv.set("kCBAdvDataManufacturerData", body);
        } else if (type == 0x16 && body.size() >= 2) {
            // 16-bit service data (mesh provisioning and proxy advertisements).
            char text[5];
            std::snprintf(text, sizeof text, "%02X%02X", body[1], body[0]);
            // Starts from the dictionary built so far, so that service data for several UUIDs adds
            // up.
            Value data = adv["kCBAdvDataServiceData"].isDictionary() ? adv["kCBAdvDataServiceData"] : Value::dict();
            data.set(text, Bytes(body.begin() + 2, body.end()));
            adv.set("kCBAdvDataServiceData", data);
        }
    }
    if (services.count())
        adv.set("kCBAdvDataServiceUUIDs", services);
    return adv;
}
