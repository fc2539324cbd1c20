/*
 * Runs simulated cameras behind one poll loop, with JSON control lines going in and reports coming
 * out. start() binds the sockets and builds the MQTT devices, and run() then alternates between
 * polling, ticking the cameras and their helpers, and passing on what they report. Received
 * packets go to a camera's receive(), while what the camera sends comes back through the callback
 * given to it in the constructor and ends in sendTo(). Cameras, UDP sockets and TCP listeners are
 * three lists matched by position, so they must stay in the same order. Control and camera
 * connections share m_connections, where camera -1 marks a control connection. start() has to
 * succeed before run() is called.
 */
#include "tools/camsim/CamSimServer.h"

#include "tools/camsim/CamSimVisitors.h"
#include "tools/devicesim/DeviceSimSocket.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace camsim;
namespace {
constexpr const char* kServerDomain = "CamSimErrorDomain";

// Callers take a negative result as failure, and `bound` gives them the port to announce. The
// sockets must not block: the read loops below drain until a call fails, and on a blocking socket
// that last call would hang the whole loop.
int bindSocket(int type, const std::string& host, std::uint16_t port, std::uint16_t& bound)
{
    return deviceSimBindSocket(type, host, port, bound, { .nonBlocking = true, .backlog = 16, .datagramRoom = 1 << 20 });
}

} // namespace

CamSimServer::CamSimServer(std::vector<CamSimProfile> cameras, Options options)
    : m_options(std::move(options))
{
    if (!m_options.uploads.url.empty())
        m_uploads = std::make_unique<CamSimUploads>(m_options.uploads);
    // With channel counts 1, 3 and 0, the cameras get `index` 0, 1 and 4, and the next would get
    // 5, since a count below one still takes one place. Their `at` values are 0, 1 and 2.
    int index = 0;
    for (auto& profile : cameras) {
        // Its place among the cameras (and their sockets); `index` counts
        // channels too, for what each channel shows.
        std::size_t at = m_cameras.size();
        // The callbacks keep the position, not a descriptor or pointer, because the sockets do not
        // exist until start() and this camera is not in the list until push_back returns. Neither
        // callback may therefore run while the camera is being constructed, nor the sending one
        // before start() has stored its socket.
        m_cameras.push_back(std::make_unique<CamSimCamera>(std::move(profile), index, nowMs(),
            [this, at](const CamSimEndpoint& to, const Bytes& bytes) { sendTo(to, m_udpFds[at], bytes); },
            [this, at](Value r) { report(m_cameras[at]->profile().devId, std::move(r)); }));
        index += std::max(1, m_cameras.back()->profile().channels);
    }
}

// The MQTT devices stop first because their handlers use cameras, Wi-Fi switches and
// m_ignoredLock. Members declared after m_mqtt are destroyed before it, so leaving the stop to
// member destruction would come too late.
CamSimServer::~CamSimServer()
{
    for (auto& device : m_mqtt)
        device->stop();
    for (auto& [fd, c] : m_connections)
        ::close(fd);
    for (int fd : m_udpFds)
        ::close(fd);
    for (int fd : m_tcpListeners)
        ::close(fd);
    // These four begin at -1 and keep it when start() returned before reaching them, hence the
    // check. The lists above need none, as they hold only descriptors that were opened.
    for (int fd : { m_controlListener, m_rendezvousFd, m_wake[0], m_wake[1] })
        if (fd >= 0)
            ::close(fd);
}

// `kept` is the answer to point 178, either as a value or as JSON text; text that does not parse
// becomes an empty value and posts nothing. Type 2 with error 0 posts the deleted ids, type 1 with
// error 0 and an mpId posts the pose. The caller must have checked m_uploads.
void CamSimServer::uploadMemoryPoint(CamSimCamera& camera, const Value& kept)
{
    // An added point (error 0) is filmed where the camera looks now, which
    // is where it stored the point.
    Value answer = kept.isString() ? Value::fromJSON(kept.stringValue()).value_or(Value()) : kept;
    const Value& data = answer["data"];
    // Deleted points: the cloud forgets them before the answer goes out.
    if (answer["type"].intValue() == 2 && data.isDictionary() && data["error"].intValue() == 0) {
        std::vector<std::string> mpIds;
        for (const auto& set : data["sets"].arrayValue())
            mpIds.push_back(set["mpId"].stringValue());
        m_uploads->postForgottenPoints(camera.profile(), mpIds, std::uint64_t(nowMs()));
        return;
    }
    if (answer["type"].intValue() != 1 || !data.isDictionary() || data["error"].intValue() != 0
        || data["mpId"].stringValue().empty())
        return;
    CamSimSceneState pose = camera.ptz().pose();
    pose.timeMs = std::uint64_t(nowMs());
    m_uploads->postMemoryPoint(camera.profile(), data["mpId"].stringValue(), data["name"].stringValue(), pose);
}

// One clock serves ticks, idle timeouts and upload times. If Options::clock stands still,
// connections do not grow idle either. The point answerer calls this as well, so a supplied clock
// must bear calls from the MQTT library's thread.
std::int64_t CamSimServer::nowMs() const
{
    if (m_options.clock)
        return m_options.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Error codes 10 to 13 tell which step failed: wake pipe, control port, rendezvous port, or a
// camera's own sockets. The ready line is filled as each step succeeds, so it names the ports
// really bound even where the options asked for 0.
Result<Value> CamSimServer::start()
{
    // Both ends are non-blocking: stop() can then write from a signal handler without waiting on a
    // full pipe, and pollOnce() can empty the pipe by reading until a read fails.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return makeError(kServerDomain, 10, "no wake pipe");
    std::uint16_t port = 0;
    m_controlListener = bindSocket(SOCK_STREAM, m_options.bindHost, m_options.controlPort, port);
    if (m_controlListener < 0)
        return makeError(kServerDomain, 11, "cannot listen for control on port " + std::to_string(m_options.controlPort));
    // The control port is copied here because `port` is overwritten by the rendezvous bind just
    // below.
    Value ready = Value::dict({ { "ready", true }, { "control", port } });
    m_rendezvousFd = bindSocket(SOCK_DGRAM, m_options.bindHost, m_options.rendezvousPort, port);
    if (m_rendezvousFd < 0)
        return makeError(kServerDomain, 12, "cannot bind the rendezvous port " + std::to_string(m_options.rendezvousPort));
    ready.set("rendezvous", port);
    Value cameras = Value::array();
    for (auto& camera : m_cameras) {
        std::uint16_t udp = 0, tcp = 0;
        int udpFd = bindSocket(SOCK_DGRAM, m_options.bindHost, camera->profile().udpPort, udp);
        int tcpFd = bindSocket(SOCK_STREAM, m_options.bindHost, camera->profile().tcpPort, tcp);
        if (udpFd < 0 || tcpFd < 0)
            return makeError(kServerDomain, 13, "cannot bind the sockets of camera " + camera->profile().devId);
        // Stored only once both sockets are open, and in camera order, so that entry i of either
        // list belongs to m_cameras[i]. pollOnce() and the sending callback index by that.
        m_udpFds.push_back(udpFd);
        m_tcpListeners.push_back(tcpFd);
        camera->setAddresses(udp, tcp);
        cameras.append(Value::dict({ { "devId", camera->profile().devId }, { "udp", udp }, { "tcp", tcp } }));
    }
    ready.set("cameras", cameras);
    if (m_options.qrCameras.isArray() && !m_options.qrCameras.arrayValue().empty()) {
        CamSimQRCameras::Options qr { m_options.uploads.url, m_options.uploads.caFile, m_options.uploads.address,
            m_options.useMqtt ? m_options.mqtt.host : std::string(), m_options.useMqtt ? m_options.mqtt.port : 0,
            m_options.mqtt.caFile, m_options.screenFile };
        auto made = CamSimQRCameras::make(m_options.qrCameras, std::move(qr));
        if (!made)
            return std::unexpected(made.error());
        m_qr = std::move(*made);
        ready.set("qrCameras", m_qr->uuids());
    }
    if (m_options.useMqtt) {
        // Each camera's starting points are gathered from all of its parts before its device is
        // constructed from the profile. The parts that exist only on some cameras return null and
        // are skipped.
        for (auto& camera : m_cameras) {
            DeviceSimProfile device;
            device.gwId = camera->profile().devId;
            device.localKey = camera->profile().localKey;
            device.productKey = camera->profile().productId;
            DeviceSimMqttDevice::Options options = m_options.mqtt;
            if (!camera->profile().mqttUser.empty()) {
                options.userName = camera->profile().mqttUser;
                options.password = camera->profile().mqttPassword;
            }
            options.lastWill = true;
            device.dps = camera->ptz().initialPoints();
            for (const Value& more : { camera->detection().initialPoints(), camera->sdPoints().initialPoints() })
                for (const auto& [id, value] : more.dictionaryValue())
                    device.dps.set(id, value);
            if (auto* storage = camera->stationStorage()) {
                // Kept in a local so that the dictionary walked below outlives the loop's header;
                // depending on the language mode, a temporary used there may be gone before the
                // first pass.
                Value points = storage->initialPoints();
                for (const auto& [id, value] : points.dictionaryValue())
                    device.dps.set(id, value);
            }
            if (auto* siren = camera->stationSiren()) {
                Value points = siren->initialPoints();
                for (const auto& [id, value] : points.dictionaryValue())
                    device.dps.set(id, value);
            }
            // The sleeper is made in two steps: its points must be in the profile before the MQTT
            // device exists, but it can attach only to a finished device.
            std::unique_ptr<CamSimWake> sleeper;
            if (!camera->profile().sleeper.isNil()) {
                sleeper = std::make_unique<CamSimWake>(*camera, camera->profile().sleeper);
                Value points = sleeper->initialPoints();
                for (const auto& [dp, value] : points.dictionaryValue())
                    device.dps.set(dp, value);
            }
            if (camera->profile().kind == "doorbell") {
                // The chime: none chosen yet, a digital chime rings 5 s.
                device.dps.set("165", 0);
                device.dps.set("166", 5);
            }
            if (auto* classic = camera->classicPoints()) {
                Value points = classic->initialPoints();
                for (const auto& [dp, value] : points.dictionaryValue())
                    device.dps.set(dp, value);
            }
            auto mqtt = std::make_unique<DeviceSimMqttDevice>(device, options);
            // The handlers capture this pointer rather than the loop's reference. The camera lives
            // on the heap under its unique_ptr, so its address holds for as long as m_cameras
            // keeps it.
            CamSimCamera* raw = camera.get();
            if (sleeper) {
                sleeper->attach(*mqtt);
                m_sleepers[camera->profile().devId] = std::move(sleeper);
            }
            mqtt->setProtocolHandler(302, [raw](const Value& body) { return raw->signal(body); });
            if (!camera->profile().wifi.isNil()) {
                // A plain pointer, because `mqtt` is moved into m_mqtt at the end of the pass.
                // Moving the unique_ptr leaves the device where it is, so the switch's callbacks
                // and the m_wifi entry still point at it.
                DeviceSimMqttDevice* device = mqtt.get();
                auto wifi = std::make_unique<CamSimWifiSwitch>(camera->profile().devId, camera->profile().localKey,
                    camera->profile().wifi, [device](bool online) { (void)device->publishOnline(online); },
                    [device](const Value& early) { (void)device->publishProtocolMessage(801, early); });
                CamSimWifiSwitch* sw = wifi.get();
                mqtt->setProtocolHandler(801, [sw](const Value& body) { return sw->handle(body); });
                m_wifi[camera->profile().devId] = { std::move(wifi), device };
            }
            // The first part to return something wins, so the order here decides who keeps a
            // point. An empty optional means "not mine, ask the next", while an optional holding
            // an empty Value ends the search and keeps the camera silent. With "178" on the
            // ignored list, for example, the first check returns, so the ptz part does not see the
            // write and no memory point is uploaded.
            mqtt->setPointAnswerer([this, raw](const std::string& dp, const Value& value) -> std::optional<Value> {
                {
                    // Even this lookup can change the map, since operator[] adds an empty list for
                    // a camera that has none, so it needs the lock as much as the control line's
                    // write does. The inner block drops the lock before any camera part is called.
                    std::lock_guard lock(m_ignoredLock);
                    const auto& ignored = m_ignoredPoints[raw->profile().devId];
                    if (std::find(ignored.begin(), ignored.end(), dp) != ignored.end())
                        return Value();
                }
                // A point the camera was told to be deaf to stays silent, whoever keeps it.
                if (raw->ptz().isDeaf(dp))
                    return Value();
                if (auto* siren = raw->stationSiren())
                    if (auto kept = siren->answer(dp, value))
                        return kept;
                if (auto kept = raw->detection().answer(dp, value))
                    return kept;
                if (auto kept = raw->sdPoints().answer(dp, value))
                    return kept;
                if (auto* storage = raw->stationStorage())
                    if (auto kept = storage->answer(dp, value))
                        return kept;
                if (auto* classic = raw->classicPoints())
                    if (auto kept = classic->answer(dp, value))
                        return kept;
                auto kept = raw->ptz().answer(dp, value, nowMs());
                if (dp == "178" && kept && m_uploads)
                    uploadMemoryPoint(*raw, *kept);
                return kept;
            });
            DeviceSimMqttDevice* reporter = mqtt.get();
            raw->ptz().setPublisher([reporter](const Value& dps) { (void)reporter->publishReport(dps); });
            if (camera->profile().kind == "doorbell") {
                auto doorbell = std::make_unique<CamSimDoorbell>(camera->profile().devId, *mqtt);
                doorbell->attach();
                m_doorbells[camera->profile().devId] = std::move(doorbell);
            }
            // Started last, so that a message arriving at once finds the handlers, the answerer
            // and the publisher already in place.
            if (auto started = mqtt->start(); !started)
                return std::unexpected(started.error());
            m_mqtt.push_back(std::move(mqtt));
        }
    }
    return ready;
}

// Does no more than an atomic store and a write(), which is what a signal handler may do. The flag
// is set before the byte is written: the other way round, the loop could eat the byte, still see
// false and poll again. A failed write is ignored because a full pipe wakes the loop anyway and
// the poll is short.
void CamSimServer::stop()
{
    m_stop = true;
    if (m_wake[1] >= 0) {
        char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
    }
}

// A pass waits at most 5 ms for traffic, so ticks keep coming on a quiet network. `now` is read
// once after the poll, which gives all parts ticked in a pass the same time.
void CamSimServer::run()
{
    while (!m_stop) {
        pollOnce(5);
        std::int64_t now = nowMs();
        for (auto& camera : m_cameras)
            camera->tick(now);
        closeIdleConnections(now);
        if (m_qr) {
            m_qr->tick(now);
            // Reports of QR cameras go out with an empty camera id, as these cameras are not among
            // m_cameras.
            for (Value r : m_qr->takeReports())
                report("", std::move(r));
        }
        if (m_uploads)
            for (Value finished : m_uploads->takeFinished()) {
                // Read before the move: the argument's order of evaluation is the compiler's.
                std::string camera = finished["camera"].stringValue();
                // The bell shows who rang once the cloud holds the picture.
                if (auto bell = m_doorbells.find(camera); bell != m_doorbells.end() && finished["url"].isString()) {
                    Value snapshot;
                    // Takes the same path as a "snapshot" command on a control line: the doorbell
                    // writes its answer into `snapshot`, and the entry is copied into the report.
                    // The doorbell counts in seconds, so 1700000000123 ms is passed as 1700000000.
                    bell->second->control(Value::dict({ { "snapshot", finished["url"] } }), now / 1000, snapshot);
                    finished.set("snapshot", snapshot["snapshot"]);
                }
                report(camera, std::move(finished));
            }
        for (auto& [devId, doorbell] : m_doorbells)
            for (auto& r : doorbell->takeReports())
                report(devId, std::move(r));
        for (auto& [devId, sleeper] : m_sleepers) {
            sleeper->tick(now);
            for (auto& r : sleeper->takeReports())
                report(devId, std::move(r));
        }
    }
}

// `fds` and `roles` grow together through add(), so the same index describes one descriptor in
// both. They are rebuilt on each call because connections come and go between calls. A timeout and
// an interrupted poll both just return, and run() then looks at m_stop.
void CamSimServer::pollOnce(int timeoutMs)
{
    std::vector<pollfd> fds;
    std::vector<std::pair<int, int>> roles; // (kind, camera): 0 wake, 1 control listener, 2 rendezvous, 3 udp, 4 tcp listener, 5 connection
    auto add = [&](int fd, int kind, int camera) {
        fds.push_back({ fd, POLLIN, 0 });
        roles.push_back({ kind, camera });
    };
    add(m_wake[0], 0, -1);
    add(m_controlListener, 1, -1);
    add(m_rendezvousFd, 2, -1);
    for (std::size_t i = 0; i < m_cameras.size(); ++i) {
        add(m_udpFds[i], 3, int(i));
        add(m_tcpListeners[i], 4, int(i));
    }
    for (auto& [fd, c] : m_connections)
        add(fd, 5, c.camera);
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!fds[i].revents)
            continue;
        auto [kind, camera] = roles[i];
        switch (kind) {
        case 0: {
            char buffer[16];
            while (::read(m_wake[0], buffer, sizeof buffer) > 0) { }
            break;
        }
        case 1: accept(fds[i].fd, -1); break;
        case 2: readRendezvous(); break;
        case 3: readUdp(fds[i].fd, camera); break;
        case 4: accept(fds[i].fd, camera); break;
        case 5:
            // An accept earlier in this same pass may have closed this connection to make room. If
            // a further accept reused its number, the read simply finds nothing yet or the new
            // peer's first bytes.
            if (m_connections.count(fds[i].fd))
                readConnection(fds[i].fd);
            break;
        }
    }
}

// Drains the socket until recvfrom gives nothing. An empty datagram ends the drain too, but poll
// reports the socket again while more is waiting. Datagrams over 2048 bytes arrive cut to that
// size.
void CamSimServer::readUdp(int fd, int camera)
{
    std::uint8_t buffer[2048];
    for (;;) {
        sockaddr_in from {};
        socklen_t length = sizeof from;
        ssize_t count = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (count <= 0)
            return;
        // A tcpFd of -1 makes sendTo() answer by UDP. The address stays in network order while the
        // port is turned to host order, and sendTo() relies on exactly that mix.
        CamSimEndpoint endpoint { -1, from.sin_addr.s_addr, ntohs(from.sin_port) };
        // Checked after the read, not before, since unread datagrams would keep the socket
        // readable and make each poll return at once.
        if (!m_cameras[std::size_t(camera)]->profile().udp)
            continue; // a camera that only speaks TCP hears nothing here
        m_cameras[std::size_t(camera)]->receive(endpoint, std::span(buffer, std::size_t(count)), nowMs());
    }
}

// Packets that are not lookups get no reply. A lookup gets code 0 with the candidates of the first
// matching camera, -7 when it is a JSON object with the wrong key, and -6 otherwise: for a body
// that is not a JSON object, an unknown id, or a camera of type 4.
void CamSimServer::readRendezvous()
{
    std::uint8_t buffer[2048];
    for (;;) {
        sockaddr_in from {};
        socklen_t length = sizeof from;
        ssize_t count = ::recvfrom(m_rendezvousFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (count <= 0)
            return;
        auto packet = parseWire(std::span(buffer, std::size_t(count)));
        if (!packet || packet->type != kLookup)
            continue;
        auto request = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(packet->body.data()),
            packet->body.size()));
        Value answer = Value::dict({ { "code", -6 } });
        if (request && request->isDictionary()
            && (m_options.rendezvousKey.empty() || (*request)["key"].stringValue() == m_options.rendezvousKey)) {
            std::string id = (*request)["id"].stringValue();
            for (auto& camera : m_cameras) {
                int channel = 0;
                if (camera->profile().p2pType != 4 && camera->profile().answersTo(id, channel)) {
                    answer = Value::dict({ { "code", 0 }, { "candidates", camera->candidates() } });
                    break;
                }
            }
        } else if (request && request->isDictionary()) {
            answer = Value::dict({ { "code", -7 } });
        }
        // The reply carries the request's own session, which lets the asker match it to its
        // lookup.
        Bytes reply = wireHeader(kLookupAnswer, packet->session, 0);
        std::string json = answer.toJSON();
        reply.insert(reply.end(), json.begin(), json.end());
        ::sendto(m_rendezvousFd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
}

// Takes one connection per call; others waiting keep the listener readable for the next poll.
// Control connections (camera -1) pass by both the transport check and the limit.
void CamSimServer::accept(int listenFd, int camera)
{
    sockaddr_in peer {};
    socklen_t peerSize = sizeof peer;
    int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (camera >= 0 && !m_cameras[std::size_t(camera)]->profile().tcp) {
        ::close(fd); // a camera that only speaks UDP
        return;
    }
    if (camera >= 0) {
        // Connections that never proved anything must not use up the
        // descriptors a viewer needs.
        std::vector<int> mine;
        for (const auto& [other, c] : m_connections)
            if (c.camera == camera)
                mine.push_back(other);
        if (mine.size() >= kMaxConnectionsPerCamera) {
            int oldest = -1;
            for (int other : mine) {
                // Looks for the smallest sessionSeenMs among connections without a proven session.
                // With 500 unproven, 200 proven and 300 unproven, 500 is taken first, 200 is
                // passed over, and 300 replaces 500 and is the one closed.
                const Connection& c = m_connections[other];
                if (!m_cameras[std::size_t(camera)]->hasProvenSessionOn(c.endpoint())
                    && (oldest < 0 || c.sessionSeenMs < m_connections[oldest].sessionSeenMs))
                    oldest = other;
            }
            if (oldest < 0) {
                ::close(fd);
                return;
            }
            closeConnection(oldest);
        }
    }
    int one = 1;
    // Without this, small frames could be held back while earlier data awaits acknowledgement,
    // which would distort the link's timing.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_connections[fd] = Connection { fd, camera, {}, nowMs(), peer.sin_family == AF_INET ? peer.sin_addr.s_addr : 0 };
}

// The time moves forward while a proven session exists, so the wait counts from the last pass that
// saw one: last seen at 20000, the connection closes on the first pass at 30000 or later. Control
// connections are left open however quiet they are.
void CamSimServer::closeIdleConnections(std::int64_t nowMs)
{
    std::vector<int> idle;
    for (auto& [fd, c] : m_connections) {
        if (c.camera < 0)
            continue;
        if (m_cameras[std::size_t(c.camera)]->hasProvenSessionOn(c.endpoint()))
            c.sessionSeenMs = nowMs;
        else if (nowMs - c.sessionSeenMs >= kIdleMs)
            idle.push_back(fd);
    }
    // Closed in a second loop because closeConnection() erases from the map that the first loop
    // walks.
    for (int fd : idle)
        closeConnection(fd);
}

// Any reference into this entry is dead afterwards, so callers must look the descriptor up again
// before touching it. An unknown descriptor is ignored.
void CamSimServer::closeConnection(int fd)
{
    auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    // The camera hears of the end before the descriptor is closed, while its number cannot yet
    // belong to another socket.
    if (it->second.camera >= 0)
        m_cameras[std::size_t(it->second.camera)]->endpointClosed(it->second.endpoint());
    ::close(fd);
    m_connections.erase(it);
}

// Reads once per call and leaves the rest to the next poll, so one busy peer cannot hold the loop.
// TCP keeps no message borders, so partial lines and packets wait in the connection's buffer.
void CamSimServer::readConnection(int fd)
{
    std::uint8_t buffer[8192];
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        closeConnection(fd);
        return;
    }
    if (count < 0)
        return;
    Connection& c = m_connections[fd];
    c.buffer.insert(c.buffer.end(), buffer, buffer + count);
    if (c.camera < 0) {
        for (;;) {
            auto end = std::find(c.buffer.begin(), c.buffer.end(), std::uint8_t('\n'));
            if (end == c.buffer.end()) {
                // Measured after the complete lines have been taken out, so the limit applies to a
                // single unfinished line, not to many short ones arriving together.
                if (c.buffer.size() > 65536)
                    closeConnection(fd);
                return;
            }
            std::string line(c.buffer.begin(), end);
            c.buffer.erase(c.buffer.begin(), end + 1);
            handleControlLine(fd, line);
            if (!m_connections.count(fd))
                return;
        }
    }
    std::size_t offset = 0;
    while (c.buffer.size() - offset >= 2) {
        // Each packet follows a two-byte length that does not count itself. With 30 bytes buffered
        // and a length of 20, 22 are consumed; if the 8 left announce 12, they need 14 and wait
        // for the next read.
        std::size_t length = readU16(c.buffer.data() + offset);
        // A length out of range means the border between packets is lost, and nothing in the
        // stream marks where the next one begins, so the connection cannot go on.
        if (length < 12 || length > 1400) {
            closeConnection(fd);
            return;
        }
        if (c.buffer.size() - offset < 2 + length)
            break;
        int camera = c.camera;
        CamSimEndpoint from = c.endpoint();
        Bytes packet(c.buffer.begin() + std::ptrdiff_t(offset + 2), c.buffer.begin() + std::ptrdiff_t(offset + 2 + length));
        offset += 2 + length;
        m_cameras[std::size_t(camera)]->receive(from, packet, nowMs());
        if (!m_connections.count(fd))
            return;
    }
    Connection& still = m_connections[fd];
    // Consumed packets are removed in one step at the end, which spares moving the remaining bytes
    // after each packet.
    still.buffer.erase(still.buffer.begin(), still.buffer.begin() + std::ptrdiff_t(offset));
}

// Waits for a slow peer in steps of up to 5 ms. `spins` is not reset by progress, so one call
// gives up after 199 waits, about a second in all, and the whole loop stands still meanwhile.
// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would end
// the process.
void CamSimServer::writeAll(int fd, const Bytes& bytes)
{
    std::size_t done = 0;
    int spins = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EAGAIN && ++spins < 200) {
            pollfd p { fd, POLLOUT, 0 };
            ::poll(&p, 1, 5);
            continue;
        }
        return; // a peer that does not read loses the rest; its end comes by read
    }
}

void CamSimServer::sendTo(const CamSimEndpoint& to, int udpFd, const Bytes& bytes)
{
    if (to.tcpFd >= 0) {
        // The camera may still hold the endpoint of a connection that has since closed.
        if (!m_connections.count(to.tcpFd))
            return;
        Bytes framed;
        putU16(framed, std::uint16_t(bytes.size()));
        // Length and packet go out as one buffer, so a 20-byte packet is sent as 22 bytes in the
        // form readConnection() parses.
        framed.insert(framed.end(), bytes.begin(), bytes.end());
        writeAll(to.tcpFd, framed);
        return;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = to.host;
    address.sin_port = htons(to.port);
    ::sendto(udpFd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

// Goes to the control connections open at this moment. Nothing is stored, so a report made while
// none is open is lost.
void CamSimServer::report(const std::string& camera, Value r)
{
    r.set("camera", camera);
    std::string line = r.toJSON() + "\n";
    Bytes bytes(line.begin(), line.end());
    for (auto& [fd, c] : m_connections)
        if (c.camera < 0)
            writeAll(fd, bytes);
}

Value CamSimServer::replayWifiAnswer(const std::string& camera)
{
    auto it = m_wifi.find(camera);
    if (it == m_wifi.end())
        return Value::dict({ { "error", "camera \"" + camera + "\" has no Wi-Fi switch" } });
    auto last = it->second.first->lastAnswer();
    if (!last)
        return Value::dict({ { "error", "nothing answered yet" } });
    auto sent = it->second.second->publishProtocolMessage(801, *last);
    return sent ? Value::dict({ { "replayed", (*last)["tId"] } }) : Value::dict({ { "error", sent.error().message() } });
}

// Each line gets one answer line. One part picks the main answer, then the doorbell, the sleeper
// and the MQTT device add to it, and several later steps are skipped once it holds an "error". A
// "tag" is copied back so that the sender can tell answers from reports and from each other.
void CamSimServer::handleControlLine(int fd, const std::string& line)
{
    auto command = Value::fromJSON(line);
    Value answer;
    if (!command || !command->isDictionary()) {
        answer = Value::dict({ { "error", "not a JSON object: " + (command ? std::string("wrong kind") : command.error().message()) } });
    } else if (auto qr = m_qr ? m_qr->control(*command) : std::nullopt) {
        answer = std::move(*qr);
        if ((*command).contains("tag"))
            answer.set("tag", (*command)["tag"]);
    } else {
        std::string id = (*command)["camera"].stringValue();
        auto it = std::find_if(m_cameras.begin(), m_cameras.end(),
            [&](const auto& c) { return c->profile().devId == id; });
        if (it == m_cameras.end())
            answer = Value::dict({ { "error", "no camera \"" + id + "\"" } });
        else if ((*command)["wifiReplay"].boolValue())
            answer = replayWifiAnswer(id);
        else if (const Value& who = (*command)["visitor"]; !who.isNil() && !CamSimVisitors::indexNamed(who.stringValue()))
            answer = Value::dict({ { "error", "no visitor \"" + who.stringValue() + "\"" } });
        else {
            answer = (*it)->control(*command, nowMs());
            if (m_uploads && (*command)["event"].isString())
                m_uploads->post((*it)->profile(), std::uint8_t(it - m_cameras.begin()), (*command)["event"].stringValue(),
                    std::uint64_t(nowMs()), CamSimVisitors::indexNamed((*command)["visitor"].stringValue()),
                    (*command)["media"].stringValue() == "sound");
        }
        // The doorbells' keys are ids taken from m_cameras, so finding a bell also proves that
        // `it` points at a camera, which the ring upload below depends on.
        if (auto bell = m_doorbells.find(id); bell != m_doorbells.end()) {
            bell->second->control(*command, nowMs() / 1000, answer);
            // Every ring is a door-bell event the cloud keeps as a message;
            // a plain bell's also brings its picture of the visitor, unless
            // the command names one.
            const std::string kind = (*command)["ring"].stringValue();
            if (m_uploads && answer["rang"].boolValue() && (kind == "doorbell" || kind == "ac_doorbell"))
                m_uploads->postRing((*it)->profile(), std::uint8_t(it - m_cameras.begin()), std::uint64_t(nowMs()),
                    kind == "doorbell" && !(*command).contains("snapshot"));
        }
        if (auto sleeper = m_sleepers.find(id); sleeper != m_sleepers.end() && answer["error"].isNil())
            sleeper->second->control(*command, nowMs(), answer);
        if ((*command)["ignorePoints"].isArray() && answer["error"].isNil()) {
            std::vector<std::string> points;
            for (const auto& dp : (*command)["ignorePoints"].arrayValue())
                points.push_back(dp.stringValue());
            std::lock_guard lock(m_ignoredLock);
            // The new list replaces the old one: ["178"] followed by [] leaves nothing ignored. It
            // is built before the lock is taken, which keeps the MQTT thread's wait short.
            m_ignoredPoints[id] = std::move(points);
        }
        if ((*command).contains("signal") && answer["error"].isNil()) {
            // The Wi-Fi signal its MQTT device answers a query with; null: silent.
            const Value& signal = (*command)["signal"];
            for (const auto& mqtt : m_mqtt)
                if (mqtt->profile().gwId == id)
                    mqtt->setSignal(signal.isNumber() ? std::optional<int>(int(signal.intValue())) : std::nullopt);
        }
        // Whether its MQTT device listens on its command topic yet: a wake
        // sent before then is lost.
        if (answer["error"].isNil())
            for (const auto& mqtt : m_mqtt)
                if (mqtt->profile().gwId == id) {
                    answer.set("mqttReady", mqtt->isReady());
                    answer.set("dps", mqtt->dps());
                }
        if ((*command).contains("tag"))
            answer.set("tag", (*command)["tag"]);
    }
    std::string text = answer.toJSON() + "\n";
    writeAll(fd, Bytes(text.begin(), text.end()));
}
