/*
 * Relays advertising, connections and data frames between endpoints that join over local sockets,
 * applying range, loss and delay to each pair. One poll loop accepts sockets, decodes their bytes
 * and hands messages to a dispatcher, which answers directly or forwards over the link. Endpoints
 * are keyed by descriptor but address each other by the name given in their Hello. Delayed frames
 * share one pending list: some wait for real time and are flushed by the loop, others wait for a
 * clock value that an endpoint reports in its sync messages.
 */
#include "tools/bleair/Air.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tools/bleair/AirSocket.h"

namespace bleair {

namespace {

// Orders the two names so that both directions share one key: ("B", "A") and ("A", "B") both
// become ("A", "B"). Links, connections and pending frames are all matched through it.
std::pair<std::string, std::string> airPair(const std::string& a, const std::string& b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

} // namespace

Air::Air(std::uint16_t port)
    : m_port(port)
{
    m_listenFd = listenLoopback(m_port);
}

Air::~Air()
{
    for (auto& [fd, e] : m_endpoints)
        ::close(fd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

long long Air::nowMs() const
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds on the monotonic clock, so a change of the system date does not move due
    // times. For example 2 s and 5,900,000 ns give 2005.
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void Air::run()
{
    while (!m_stop) {
        // The list is rebuilt each round because endpoints come and go. The listening socket stays
        // at index 0, which is why the read loop below starts at 1.
        std::vector<pollfd> fds { { m_listenFd, POLLIN, 0 } };
        for (auto& [fd, e] : m_endpoints)
            fds.push_back({ fd, POLLIN, 0 });
        int timeout = 200;
        // Sleeps no longer than the nearest real-time frame allows: due in 50 ms gives 50, overdue
        // gives 0. Frames waiting on a clock are left out, since the passing of time does not
        // release them. The 200 ms ceiling also bounds how long an idle loop takes to notice the
        // stop flag.
        for (const auto& p : m_pending)
            if (p.clockOf.empty())
                timeout = int(std::clamp(p.dueMs - nowMs(), 0LL, (long long)timeout));
        if (::poll(fds.data(), fds.size(), timeout) < 0)
            continue;
        flushPending();
        repeatAdvertising();
        if (fds[0].revents & POLLIN)
            accept();
        // Walks the snapshot rather than the endpoint map, because a read may drop its endpoint
        // and erase it from the map. Hang-ups and errors go the same way, as the failing read is
        // what triggers the drop.
        for (std::size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                readFrom(fds[i].fd);
    }
}

// Advertisers repeat themselves; scanners hear each once a second.
void Air::repeatAdvertising()
{
    long long now = nowMs();
    if (now - m_lastRepeatMs < 1000)
        return;
    m_lastRepeatMs = now;
    for (auto& [fd, scanner] : m_endpoints) {
        if (!scanner.scanning || scanner.address.empty())
            continue;
        for (auto& [otherFd, advertiser] : m_endpoints)
            reportTo(scanner, advertiser);
    }
}

void Air::accept()
{
    int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    setNoDelay(fd);
    // The new endpoint has no address yet. Until its Hello is accepted, the dispatcher takes
    // nothing from it but Hello and control messages.
    m_endpoints[fd].fd = fd;
}

void Air::readFrom(int fd)
{
    std::uint8_t buffer[4096];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means the other side closed the socket and a negative result means an error; both end
    // the endpoint.
    if (n <= 0) {
        drop(fd);
        return;
    }
    auto it = m_endpoints.find(fd);
    if (it == m_endpoints.end())
        return;
    // One read may hold several messages or part of one; the decoder keeps the incomplete rest for
    // the next read.
    auto messages = it->second.decoder.append(buffer, std::size_t(n));
    for (const auto& m : messages) {
        // Looked up afresh for each message, so that no reference is kept across a call that could
        // remove the endpoint.
        auto again = m_endpoints.find(fd);
        if (again == m_endpoints.end())
            return;
        handle(again->second, m);
    }
    auto again = m_endpoints.find(fd);
    // Checked after the decoded messages were handled, so whatever arrived whole before the bad
    // bytes still counts.
    if (again != m_endpoints.end() && again->second.decoder.failed())
        drop(fd);
}

void Air::drop(int fd)
{
    auto it = m_endpoints.find(fd);
    if (it == m_endpoints.end())
        return;
    // Copied before the erase destroys the endpoint; the clean-up below still needs the name.
    std::string address = it->second.address;
    // Erased before the connections are ended, so the lookup there no longer finds this endpoint
    // and the surviving end alone is told.
    m_endpoints.erase(it);
    ::close(fd);
    // The system may give the same descriptor number to the next client, which would otherwise
    // receive frames meant for this one.
    std::erase_if(m_pending, [fd](const Pending& p) { return p.fd == fd; });
    if (address.empty())
        return;
    // Collected first, because ending a connection erases from the set being searched.
    std::vector<std::pair<std::string, std::string>> ends;
    for (const auto& c : m_connections)
        if (c.first == address || c.second == address)
            ends.push_back(c);
    for (const auto& c : ends)
        endConnection(c.first, c.second, JVAirReason::PeerGone);
    for (auto& [otherFd, other] : m_endpoints)
        if (other.scanning && other.seen.count(address))
            reportGone(other, address);
}

Air::Endpoint* Air::find(const std::string& address)
{
    for (auto& [fd, e] : m_endpoints)
        if (e.address == address)
            return &e;
    return nullptr;
}

AirLinkState& Air::link(const std::string& a, const std::string& b)
{
    // Creates the link with default settings on first use, so a pair needs no control line before
    // it can talk. Settings hold for both directions.
    return m_links[airPair(a, b)];
}

bool Air::connected(const std::string& a, const std::string& b) const
{
    return m_connections.count(airPair(a, b)) != 0;
}

void Air::endConnection(const std::string& a, const std::string& b, std::uint8_t reason)
{
    // The erase doubles as the check: a second call for the same pair finds nothing and sends no
    // further Disconnect.
    if (!m_connections.erase(airPair(a, b)))
        return;
    // Runs once from each side, so that each end still present gets the message with the other
    // one's name as peer.
    for (const auto& [self, other] : { std::pair(a, b), std::pair(b, a) }) {
        if (Endpoint* e = find(self)) {
            JVAirLinkMessage m { .type = JVAirType::Disconnect, .flags = reason, .peer = other };
            sendNow(e->fd, m);
        }
    }
}

void Air::sendNow(int fd, const JVAirLinkMessage& m)
{
    Bytes wire = JVAirLink::encode(m);
    if (!wire.empty() && !writeAll(fd, wire)) {
        // The reader sees the hang-up and drops the endpoint.
    }
}

void Air::sendOverLink(const std::string& a, const std::string& b, int fd, const JVAirLinkMessage& m, bool lossless)
{
    AirLinkState& l = link(a, b);
    // The random number lies in [0, 1), so a loss of 1 drops each lossy frame and 0.25 about one
    // in four. Lossless frames, used for syncs, skip this test and the clock wait below.
    if (!lossless && l.loss > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < l.loss)
        return;
    // A link keeps its order: nothing overtakes a frame it still delays
    // toward the same end.
    auto pair = airPair(a, b);
    if (l.clockDelayMs > 0 && !lossless) {
        std::string central = clockEnd(a, b);
        if (!central.empty()) {
            // Due on the endpoint's own clock: a clock at 5000 with a delay of 200 gives 5200. If
            // the delay then falls to 50 at clock 5100, the new frame's 5150 is raised to the 5200
            // of the one before it.
            long long due = *find(central)->clockMs + l.clockDelayMs;
            for (const auto& p : m_pending)
                if (p.fd == fd && p.link == pair && p.clockOf == central)
                    due = std::max(due, p.dueMs);
            m_pending.push_back({ due, fd, JVAirLink::encode(m), pair, central });
            return;
        }
    }
    long long due = nowMs() + l.delayMs;
    bool behind = false;
    // The search keeps raising the due time to the latest waiting frame. With a delay just cut to
    // 0 at time 1050 and a frame still due at 1100, the new frame takes 1100 and queues instead of
    // being sent at once.
    for (const auto& p : m_pending)
        if (p.fd == fd && p.link == pair && p.clockOf.empty() && p.dueMs >= due) {
            due = p.dueMs;
            behind = true;
        }
    if (l.delayMs > 0 || behind) {
        m_pending.push_back({ due, fd, JVAirLink::encode(m), pair });
        return;
    }
    sendNow(fd, m);
}

void Air::flushPending()
{
    long long now = nowMs();
    std::vector<Pending> due;
    std::erase_if(m_pending, [&](Pending& p) {
        if (!p.clockOf.empty() || p.dueMs > now)
            return false;
        due.push_back(std::move(p));
        return true;
    });
    // The sort must be stable: frames on one link can share a due time, and then their place in
    // the list is their sending order.
    std::stable_sort(due.begin(), due.end(), [](const Pending& x, const Pending& y) { return x.dueMs < y.dueMs; });
    for (const auto& p : due)
        if (m_endpoints.count(p.fd))
            writeAll(p.fd, p.wire);
}

std::string Air::clockEnd(const std::string& a, const std::string& b)
{
    // An endpoint has a clock once it has sent an ask that carried one. With none on either side
    // the result is empty and the caller falls back to real time.
    for (const auto* address : { &a, &b })
        if (Endpoint* e = find(*address); e && e->clockMs)
            return *address;
    return {};
}

// Finds the earliest clock value at which a frame waiting toward this descriptor can go, or
// nothing if none waits on a clock. The sync code uses it to choose between passing a sync on and
// answering it as held.
std::optional<long long> Air::clockDue(const std::string& a, const std::string& b, int fd) const
{
    std::optional<long long> first;
    auto pair = airPair(a, b);
    for (const auto& p : m_pending)
        if (p.fd == fd && p.link == pair && !p.clockOf.empty() && (!first || p.dueMs < *first))
            first = p.dueMs;
    return first;
}

// What waited on this central's clock and is due now goes, in due order.
void Air::releaseOnClock(const Endpoint& central)
{
    std::vector<Pending> due;
    std::erase_if(m_pending, [&](Pending& p) {
        // Reads the clock without a check, so the caller must have set it first; the sync code
        // stores the new value just before calling.
        if (p.clockOf != central.address || p.dueMs > *central.clockMs)
            return false;
        due.push_back(std::move(p));
        return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const Pending& x, const Pending& y) { return x.dueMs < y.dueMs; });
    for (const auto& p : due)
        if (m_endpoints.count(p.fd))
            writeAll(p.fd, p.wire);
}

void Air::reportTo(Endpoint& scanner, Endpoint& advertiser)
{
    // An endpoint does not hear itself, and an empty advertising value means it is not
    // advertising.
    if (&scanner == &advertiser || advertiser.advertising.empty() || advertiser.address.empty())
        return;
    AirLinkState& l = link(scanner.address, advertiser.address);
    if (!l.inRange)
        return;
    // Marked before the report goes over the link, so a scanner counts as having seen the
    // advertiser even when loss drops the frame.
    scanner.seen.insert(advertiser.address);
    // The clamp keeps the value within one signed byte: a link set to -200 reports -127.
    JVAirLinkMessage m { .type = JVAirType::AdvReport, .rssi = std::int8_t(std::clamp(l.rssi, -127, 20)),
        .peer = advertiser.address, .value = advertiser.advertising };
    sendOverLink(scanner.address, advertiser.address, scanner.fd, m);
}

void Air::reportGone(Endpoint& scanner, const std::string& address)
{
    scanner.seen.erase(address);
    // A report with no advertising value tells the scanner that the advertiser is gone. It goes
    // directly, without the link's loss or delay.
    sendNow(scanner.fd, { .type = JVAirType::AdvReport, .peer = address });
}

void Air::refreshScanners(Endpoint& advertiser)
{
    for (auto& [fd, e] : m_endpoints) {
        if (!e.scanning || &e == &advertiser)
            continue;
        if (advertiser.advertising.empty() || !link(e.address, advertiser.address).inRange) {
            // Scanners that had not seen the advertiser get no message about its leaving.
            if (e.seen.count(advertiser.address))
                reportGone(e, advertiser.address);
        } else {
            reportTo(e, advertiser);
        }
    }
}

void Air::handle(Endpoint& from, const JVAirLinkMessage& m)
{
    if (m.type == JVAirType::Hello) {
        // Names must be unique because lookups go by name. The test also finds the sender itself,
        // so repeating an accepted Hello is refused with flag 1.
        if (m.peer.empty() || find(m.peer)) {
            sendNow(from.fd, { .type = JVAirType::Welcome, .flags = 1 });
            return;
        }
        from.address = m.peer;
        sendNow(from.fd, { .type = JVAirType::Welcome, .flags = 0, .peer = m.peer });
        return;
    }
    // Handled ahead of the address check, so a client can steer the air without joining it under a
    // name.
    if (m.type == JVAirType::Control) {
        control(from, m);
        return;
    }
    if (from.address.empty())
        return;
    switch (m.type) {
    case JVAirType::Advertise:
        from.advertising = m.value;
        refreshScanners(from);
        break;
    case JVAirType::Scan:
        from.scanning = m.flags != 0;
        // Starting or stopping a scan forgets what was seen; a new scan then reports the current
        // advertisers at once instead of waiting for the next repeat.
        from.seen.clear();
        if (from.scanning)
            for (auto& [fd, e] : m_endpoints)
                reportTo(from, e);
        break;
    case JVAirType::Connect: {
        Endpoint* target = find(m.peer);
        if (!target || target == &from || !link(from.address, m.peer).inRange || target->advertising.empty()) {
            sendNow(from.fd, { .type = JVAirType::Disconnect, .flags = JVAirReason::Refused, .peer = m.peer });
            break;
        }
        // The insert fails if the pair is already connected, from whichever side. The asker is
        // then confirmed again and the other end hears nothing.
        if (!m_connections.insert(airPair(from.address, m.peer)).second) {
            sendNow(from.fd, { .type = JVAirType::Connected, .peer = m.peer });
            break;
        }
        sendNow(target->fd, { .type = JVAirType::Connected, .peer = from.address });
        sendNow(from.fd, { .type = JVAirType::Connected, .peer = m.peer });
        break;
    }
    case JVAirType::Disconnect:
        endConnection(from.address, m.peer, JVAirReason::Requested);
        break;
    case JVAirType::Sync:
        sync(from, m);
        break;
    case JVAirType::Rssi: {
        JVAirLinkMessage answer { .type = JVAirType::RssiRsp, .id = m.id, .peer = m.peer };
        if (connected(from.address, m.peer))
            answer.rssi = std::int8_t(std::clamp(link(from.address, m.peer).rssi, -127, 20));
        else
            answer.flags = 1;
        sendNow(from.fd, answer);
        break;
    }
    case JVAirType::Discover:
    case JVAirType::DiscoverRsp:
    case JVAirType::Read:
    case JVAirType::ReadRsp:
    case JVAirType::Write:
    case JVAirType::WriteRsp:
    case JVAirType::NotifyEnable:
    case JVAirType::Notify: {
        Endpoint* to = find(m.peer);
        if (!to || !connected(from.address, m.peer))
            break;
        JVAirLinkMessage forwarded = m;
        // The sender put the receiver's name in this field. The receiver needs to know who sent
        // the frame, so the name is swapped on the way.
        forwarded.peer = from.address;
        sendOverLink(from.address, m.peer, to->fd, forwarded);
        break;
    }
    default:
        break;
    }
}

// A sync travels behind what its sender sent before it and comes back
// behind what the other end answered: to a connected node and back, else
// answered by the air itself behind whatever the link still delays. Behind
// frames that wait on the central's clock it is answered held at once:
// nothing works on them in real time.
void Air::sync(Endpoint& from, const JVAirLinkMessage& m)
{
    if (m.flags == JVAirSync::Ask)
        if (auto clock = JVAirLink::decodeClock(m.value)) {
            from.clockMs = *clock;
            // Released before the sync is answered, so the frames that the new clock value makes
            // due are written ahead of the answer.
            releaseOnClock(from);
        }
    Endpoint* to = m.peer.empty() ? nullptr : find(m.peer);
    bool linked = to && to != &from && connected(from.address, m.peer);
    // The held answer carries the clock value of the next waiting frame, telling the asker how far
    // its clock must go before that frame is released.
    auto held = [&](Endpoint& central, const std::string& peer, long long due) {
        sendNow(central.fd, { .type = JVAirType::Sync, .id = m.id, .flags = JVAirSync::Held, .peer = peer,
                                .value = JVAirLink::encodeClock(due) });
    };
    if (m.flags != JVAirSync::Ask) {
        if (!linked)
            return;
        // This is the return trip. If the node's own frames toward the asker still wait on a
        // clock, the asker is told so in place of the answer.
        if (auto due = clockDue(from.address, m.peer, to->fd))
            held(*to, from.address, *due);
        else
            sendOverLink(from.address, m.peer, to->fd,
                { .type = JVAirType::Sync, .id = m.id, .flags = JVAirSync::Answer, .peer = from.address }, true);
        return;
    }
    if (linked) {
        if (auto due = clockDue(from.address, m.peer, to->fd))
            held(from, m.peer, *due);
        else
            sendOverLink(from.address, m.peer, to->fd, { .type = JVAirType::Sync, .id = m.id, .peer = from.address }, true);
        return;
    }
    JVAirLinkMessage echo { .type = JVAirType::Sync, .id = m.id, .flags = JVAirSync::Answer, .peer = m.peer };
    if (m.peer.empty() || m.peer == from.address)
        sendNow(from.fd, echo);
    else if (auto due = clockDue(from.address, m.peer, from.fd))
        held(from, m.peer, *due);
    else
        sendOverLink(from.address, m.peer, from.fd, echo, true);
}

// Control lines: "link A B [range=0|1] [rssi=N] [loss=P] [delay=MS]
// [clockdelay=MS]",
// "cut A B"; "scanners" and "connections" answer what the air carries now.
void Air::control(Endpoint& from, const JVAirLinkMessage& m)
{
    std::istringstream in(stringFromBytes(m.value));
    std::string verb, a, b;
    in >> verb >> a >> b;
    if ((verb == "scanners" || verb == "connections") && a.empty()) {
        // A set gives the names in sorted order, so the answer does not depend on descriptor
        // numbers.
        std::set<std::string> items;
        if (verb == "scanners") {
            for (const auto& [fd, e] : m_endpoints)
                if (e.scanning && !e.address.empty())
                    items.insert(e.address);
        } else {
            for (const auto& [x, y] : m_connections)
                items.insert(x + " " + y);
        }
        std::string answer;
        for (const auto& item : items)
            answer += (answer.empty() ? "" : ",") + item;
        // A list over 512 bytes is not cut short: it is answered with flag 1 and an empty value.
        bool fits = answer.size() <= 512;
        sendNow(from.fd, { .type = JVAirType::ControlRsp, .id = m.id, .flags = std::uint8_t(fits ? 0 : 1),
                             .value = fits ? bytesFromString(answer) : Bytes {} });
        return;
    }
    bool ok = !a.empty() && !b.empty() && a != b;
    if (ok && verb == "link") {
        AirLinkState& l = link(a, b);
        std::string item;
        while (ok && in >> item) {
            auto eq = item.find('=');
            if (eq == std::string::npos) {
                ok = false;
                break;
            }
            std::string key = item.substr(0, eq);
            std::string value = item.substr(eq + 1);
            // The number conversions throw on text that is not a number or does not fit; the catch
            // turns that into a refused line. Options read before the bad one stay applied.
            try {
                if (key == "range")
                    l.inRange = value == "1";
                else if (key == "rssi")
                    l.rssi = std::stoi(value);
                else if (key == "loss")
                    l.loss = std::clamp(std::stod(value), 0.0, 1.0);
                else if (key == "delay")
                    l.delayMs = std::clamp(std::stoi(value), 0, 60000);
                else if (key == "clockdelay")
                    l.clockDelayMs = std::clamp(std::stoi(value), 0, 3600000);
                else
                    ok = false;
            } catch (...) {
                ok = false;
            }
        }
        if (ok && !l.inRange) {
            // Ends the connection first, then tells those scanners that had seen the other end.
            // Both names are checked, since either may be scanning.
            endConnection(a, b, JVAirReason::OutOfRange);
            for (const auto& [self, other] : { std::pair(a, b), std::pair(b, a) })
                if (Endpoint* e = find(self); e && e->scanning && e->seen.count(other))
                    reportGone(*e, other);
        } else if (ok) {
            // Scanners hear the changed link right away rather than at the next one-second repeat.
            for (const auto& [self, other] : { std::pair(a, b), std::pair(b, a) }) {
                Endpoint* e = find(self);
                Endpoint* o = find(other);
                if (e && o && e->scanning)
                    reportTo(*e, *o);
            }
        }
    } else if (ok && verb == "cut") {
        // Asked before the cut, because afterwards the pair is gone and the reply could not tell
        // whether there was anything to cut.
        ok = connected(a, b);
        endConnection(a, b, JVAirReason::Cut);
    } else {
        ok = false;
    }
    sendNow(from.fd, { .type = JVAirType::ControlRsp, .id = m.id, .flags = std::uint8_t(ok ? 0 : 1) });
}

}
