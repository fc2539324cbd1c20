/*
 * Plays a robot vacuum on top of a simulated MQTT device. Orders reach apply() through the main
 * queue, which checks them, hands them to the floor model and changes the status; a one-second
 * timer then calls tick(), which moves the robot, drains or charges the battery and reports points
 * according to that status. Map files go to the store by signed upload and are announced over MQTT
 * only once stored. Voice orders run beside this, read from the device's command list and fetched
 * a part per tick. Work that finishes later holds a weak handle to m_alive, so it does nothing
 * once the robot is gone.
 */
#include "tools/devicesim/DeviceSimRobot.h"

#include <cmath>
#include <cstdio>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSURLSession.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

Bytes robotText(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string hostOfUrl(const std::string& url)
{
    std::string rest = url.substr(url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
    rest = rest.substr(0, rest.find('/'));
    return rest.substr(0, rest.rfind(':'));
}

// Builds a message towards the app. The version goes out as text with one decimal (2.2 becomes
// "2.2"), and "t" is the plain wall clock: the clockOffset option shifts run ids and upload times
// but not this.
JVCoreMQModel::Envelope robotEnvelope(const DeviceSimProfile& profile, std::int64_t protocol, Value body)
{
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", profile.gwId }, { "protocol", protocol }, { "pv", pv },
        { "t", std::int64_t(Clock::current().wallNow()) } });
    envelope.body = std::move(body);
    return envelope;
}

} // namespace

DeviceSimRobot::DeviceSimRobot(DeviceSimMqttDevice& mqtt, Options options)
    : m_mqtt(mqtt)
    , m_options(std::move(options))
    , m_floor(m_options.seed)
{
    // A division is reported once the floor took it, with its cuts, never
    // as the bare order: a report of the order before the robot had taken
    // it answered the app, and a robot that stopped in between came back
    // without the division (or, for an order it refused, lost the earlier
    // ones, whose cuts the bare order replaced).
    m_mqtt.setPointAnswerer([this, alive = std::weak_ptr<bool>(m_alive)](const std::string& dp,
                                const Value& value) -> std::optional<Value> {
        // Only a division is answered here; the other points are left to the device's own
        // handling.
        if (dp != "24")
            return std::nullopt;
        // apply() must run on the main queue, where the timer and the upload callbacks also touch
        // the floor, so the order is posted there and not carried out inside the answerer.
        DispatchQueue::main()->async([this, alive, value] {
            if (alive.lock())
                apply(Value::dict({ { "24", value } }));
        });
        // The empty value stands in for the order; the real report of point 24 comes from apply()
        // if the floor accepts the line.
        return Value();
    });
}

DeviceSimRobot::~DeviceSimRobot()
{
    // The answerer captures this object, and the device is only referenced and may live on, so it
    // is taken back first.
    m_mqtt.setPointAnswerer({});
    *m_alive = false;
    if (m_timer)
        m_timer->invalidate();
}

std::string DeviceSimRobot::layoutPath() const { return "/" + m_mqtt.profile().gwId + "/layout/lay.bin"; }

std::string DeviceSimRobot::routePath() const { return "/" + m_mqtt.profile().gwId + "/route/rou.bin"; }

// Call once after construction, when the device already holds its saved points. Saved state is put
// back before the timer starts, so the first tick works on the restored floor.
void DeviceSimRobot::start()
{
    // What the user saved before a restart (the cloud keeps the robot's
    // last report in its file) holds again from the first run on.
    if (Value saved = m_mqtt.dps()["20"]; saved.isString())
        if (auto forbidden = parseForbidden(saved)) {
            m_floor.setForbidden(std::move(forbidden->first), std::move(forbidden->second));
            m_forbiddenText = saved.stringValue();
        }
    // The rooms it divided, in order, from the last division it reported.
    if (Value divided = m_mqtt.dps()["24"]; divided.isString())
        if (auto taken = Value::fromJSON(divided.stringValue()); taken && (*taken)["cuts"].isArray())
            for (const Value& cut : (*taken)["cuts"].arrayValue()) {
                // A saved cut is [room, "x" or "y", position]: [0, "x", 12] cuts room 0 upright at
                // 12. The first malformed or refused cut ends the replay, and those before it stay
                // in force.
                if (!cut.isArray() || cut.count() != 3 || !cut[0].isNumber() || !cut[1].isString() || !cut[2].isNumber())
                    break;
                if (!m_floor.cutRoom({ int(cut[0].intValue()), cut[1].stringValue() == "x", int(cut[2].intValue()) }))
                    break;
            }
    m_timer = NSTimer::scheduledTimer(1.0, true, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock())
            tick();
    });
    // Area, minutes and fault code start at zero, so values left from a run before the restart do
    // not linger in the app.
    report(Value::dict({ { "5", m_status }, { "8", m_battery }, { "6", 0 }, { "7", 0 }, { "11", 0 } }));
}

// Returns at once; the order takes effect when the main queue gets to it. The change is captured
// by value because the caller's reference may be gone by then.
void DeviceSimRobot::commanded(const Value& changed)
{
    DispatchQueue::main()->async([this, changed, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock())
            apply(changed);
    });
}

void DeviceSimRobot::report(Value dps)
{
    if (!dps.isEmpty())
        (void)m_mqtt.publishReport(dps);
}

// Reports only a real change, so callers may set the same status again. The stuck fault in tick()
// bypasses this to send status and fault code in one report.
void DeviceSimRobot::setStatus(const std::string& status)
{
    if (status == m_status)
        return;
    m_status = status;
    report(Value::dict({ { "5", status } }));
}

// "20": {"zones": [[x0, y0, x1, y1], ...], "walls": [[x0, y0, x1, y1], ...]}
// in cells, as JSON text; anything unreadable is refused (nothing changes).
std::optional<std::pair<std::vector<DeviceSimRobotFloor::Cells>, std::vector<DeviceSimRobotFloor::Cells>>>
DeviceSimRobot::parseForbidden(const Value& text)
{
    if (!text.isString())
        return std::nullopt;
    auto parsed = Value::fromJSON(text.stringValue());
    if (!parsed || !parsed->isDictionary())
        return std::nullopt;
    // Reads one of the two lists. A missing list is allowed, but one bad entry refuses the whole
    // text, so a half-read set of zones never replaces the one in force.
    auto list = [&](const char* key) -> std::optional<std::vector<DeviceSimRobotFloor::Cells>> {
        std::vector<DeviceSimRobotFloor::Cells> out;
        const Value& items = (*parsed)[key];
        if (!items.isNil() && !items.isArray())
            return std::nullopt;
        for (const Value& item : items.arrayValue()) {
            if (!item.isArray() || item.count() != 4)
                return std::nullopt;
            for (const Value& n : item.arrayValue())
                if (!n.isNumber() || n.intValue() < 0 || n.intValue() > 4096)
                    return std::nullopt;
            out.push_back({ int(item[0].intValue()), int(item[1].intValue()), int(item[2].intValue()),
                int(item[3].intValue()) });
        }
        return out;
    };
    auto zones = list("zones"), walls = list("walls");
    // The limit of 32 counts zones and walls together: 20 zones with 13 walls are refused.
    if (!zones || !walls || zones->size() + walls->size() > 32)
        return std::nullopt;
    return std::make_pair(std::move(*zones), std::move(*walls));
}

// The order machine. One command can carry several points, but apart from the no-go areas at most
// one order is carried out, in the order 24, 21, 22, 23, 1, 2, 3. The branch is chosen by which
// point is present, so an unreadable room list does not fall through to a spot in the same
// command. Division and the three targeted runs need an idle robot. From "fault", only point 3
// leads out.
void DeviceSimRobot::apply(const Value& changed)
{
    // Taken in every status, even in mid-run. The report is sent only after the text was read, and
    // the raw text is kept for the run's record.
    if (changed.contains("20")) {
        if (auto forbidden = parseForbidden(changed["20"])) {
            m_floor.setForbidden(std::move(forbidden->first), std::move(forbidden->second));
            m_forbiddenText = changed["20"].stringValue();
            report(Value::dict({ { "20", changed["20"] } }));
        }
    }
    bool idle = m_status == "standby" || m_status == "charging";
    if (idle && changed.contains("24")) {
        // A room divided along a line: {"room": "Kitchen", "line": [x0, y0, x1, y1]}.
        auto split = parseSplit(changed["24"]);
        if (split && m_floor.splitRoom(split->first, split->second)) {
            // The report needs the floor's updated cuts, so it is built after splitRoom()
            // succeeded. The new layout is uploaded at once, without waiting for a run.
            report(Value::dict({ { "24", splitReport(changed["24"]) } }));
            uploadAndAnnounce();
        }
        return;
    }
    if (idle && changed.contains("21")) {
        // Rooms by name, as JSON text: ["Kitchen", "Hallway"].
        auto names = parseRooms(changed["21"]);
        // Three outcomes: the floor accepts and a run begins; the list is readable but the floor
        // refuses, and point 25 says why; the text is unreadable and nothing is reported.
        if (names && m_floor.startRooms(*names)) {
            // The two other targets are blanked, so the points show only what this run was ordered
            // to do.
            beginRun(Value::dict({ { "21", changed["21"] }, { "22", "" }, { "23", "" } }));
            setStatus("cleaning");
        } else if (names) {
            refuse(21);
        }
    } else if (idle && changed.contains("22")) {
        // A spot's cell, as JSON text: {"x": 12, "y": 20}.
        auto spot = parseSpot(changed["22"]);
        if (spot && m_floor.startSpot(*spot)) {
            beginRun(Value::dict({ { "21", "" }, { "22", changed["22"] }, { "23", "" } }));
            setStatus("cleaning");
        } else if (spot) {
            refuse(22);
        }
    } else if (idle && changed.contains("23")) {
        // A cleaning zone's inclusive cells, as JSON text: [x0, y0, x1, y1].
        auto zone = parseZone(changed["23"]);
        if (zone && m_floor.startZone(*zone)) {
            beginRun(Value::dict({ { "21", "" }, { "22", "" }, { "23", changed["23"] } }));
            // Must follow beginRun(), which clears the zone text of the run before.
            m_runZoneText = changed["23"].stringValue();
            setStatus("cleaning");
        } else if (zone) {
            refuse(23);
        }
    } else if (changed["1"].boolValue() && (idle || m_status == "paused")) {
        // Start while paused resumes the same run: the run id, counters and floor progress stay.
        // From idle it begins a new run over the whole floor.
        if (m_status != "paused") {
            m_floor.startRun();
            beginRun(Value::dict({ { "21", "" }, { "22", "" }, { "23", "" } }));
        }
        setStatus("cleaning");
    } else if (changed.contains("2") && changed["2"].boolValue() && m_status == "cleaning") {
        setStatus("paused");
    } else if (changed.contains("2") && !changed["2"].boolValue() && m_status == "paused") {
        setStatus("cleaning");
    } else if (changed["3"].boolValue() && m_status != "charging" && m_status != "standby") {
        // Going home early still ends the run and records it. A robot already docking has had its
        // run recorded, so a second order must not record it twice.
        if (m_status != "docking")
            finishRun();
        setStatus("docking");
        report(Value::dict({ { "1", false }, { "3", false } }));
    }
}

std::string DeviceSimRobot::refusalName(DeviceSimRobotFloor::Refusal why)
{
    switch (why) {
    case DeviceSimRobotFloor::Refusal::UnknownRoom:
        return "unknown_room";
    case DeviceSimRobotFloor::Refusal::NotFloor:
        return "not_floor";
    case DeviceSimRobotFloor::Refusal::NoGo:
        return "no_go";
    case DeviceSimRobotFloor::Refusal::Unreachable:
        return "unreachable";
    case DeviceSimRobotFloor::Refusal::None:
        break;
    }
    return "";
}

// An order read but not taken says why; the run under way (or none) goes on.
void DeviceSimRobot::refuse(int order)
{
    // Reads the floor's last refusal, so it has to be called before another order is tried on the
    // floor. Example: {"order": 22, "reason": "no_go"}.
    Value why = Value::dict({ { "order", order }, { "reason", refusalName(m_floor.refusal()) } });
    report(Value::dict({ { "25", why.toJSON() } }));
}

// Resets the counters of a run and reports the order with zeroed area, minutes and fault code. The
// floor must have accepted the run first, since nothing here can fail.
void DeviceSimRobot::beginRun(Value dps)
{
    // The start time in seconds doubles as the run's id: it is the mapId in announcements and the
    // file name of the record.
    m_runId = std::to_string(static_cast<long long>(Clock::current().wallNow() + m_options.clockOffset));
    m_cleanSeconds = 0;
    // No real area is -1, so the first tick of the run reports point 6 even when it is 0.
    m_reportedArea = -1;
    m_stuckDone = false;
    m_runZoneText.clear();
    dps.set("6", 0);
    dps.set("7", 0);
    dps.set("11", 0);
    report(dps);
}

std::optional<std::vector<std::string>> DeviceSimRobot::parseRooms(const Value& text)
{
    if (!text.isString())
        return std::nullopt;
    auto parsed = Value::fromJSON(text.stringValue());
    // An empty list is refused rather than read as the whole home; at most 16 names are accepted.
    if (!parsed || !parsed->isArray() || parsed->count() == 0 || parsed->count() > 16)
        return std::nullopt;
    std::vector<std::string> names;
    for (const Value& name : parsed->arrayValue()) {
        if (!name.isString())
            return std::nullopt;
        names.push_back(name.stringValue());
    }
    return names;
}

std::optional<DeviceSimRobotFloor::Point> DeviceSimRobot::parseSpot(const Value& text)
{
    if (!text.isString())
        return std::nullopt;
    auto parsed = Value::fromJSON(text.stringValue());
    if (!parsed || !parsed->isDictionary() || !(*parsed)["x"].isNumber() || !(*parsed)["y"].isNumber())
        return std::nullopt;
    std::int64_t x = (*parsed)["x"].intValue(), y = (*parsed)["y"].intValue();
    // Checked as 64-bit numbers before narrowing, so a huge value cannot wrap into a valid cell.
    // This only bounds the numbers; whether the cell is floor is the floor's decision.
    if (x < 0 || y < 0 || x > 4096 || y > 4096)
        return std::nullopt;
    return DeviceSimRobotFloor::Point { int(x), int(y) };
}

// Four cells from 0 to 4096, for zones and, through parseSplit(), for dividing lines. The order of
// the corners is not checked here.
std::optional<DeviceSimRobotFloor::Cells> DeviceSimRobot::parseZone(const Value& text)
{
    if (!text.isString())
        return std::nullopt;
    auto parsed = Value::fromJSON(text.stringValue());
    if (!parsed || !parsed->isArray() || parsed->count() != 4)
        return std::nullopt;
    int n[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const Value& v = (*parsed)[i];
        if (!v.isNumber() || v.intValue() < 0 || v.intValue() > 4096)
            return std::nullopt;
        n[i] = int(v.intValue());
    }
    return DeviceSimRobotFloor::Cells { n[0], n[1], n[2], n[3] };
}

std::string DeviceSimRobot::splitReport(const Value& text) const
{
    // The division as sent, with every cut the floor took so far, so a
    // robot that starts again divides its rooms as they were.
    Value took = Value::fromJSON(text.stringValue()).value_or(Value::dict({}));
    Value cuts = Value::array({});
    // Adds all cuts so far, not just the newest, because this report replaces the one before and
    // start() restores the rooms from it alone.
    for (const auto& cut : m_floor.cuts())
        cuts.append(Value::array({ cut.room, cut.upright ? "x" : "y", cut.at }));
    took.set("cuts", cuts);
    return took.toJSON();
}

std::optional<std::pair<std::string, DeviceSimRobotFloor::Cells>> DeviceSimRobot::parseSplit(const Value& text)
{
    if (!text.isString())
        return std::nullopt;
    auto parsed = Value::fromJSON(text.stringValue());
    if (!parsed || !parsed->isDictionary() || !(*parsed)["room"].isString() || !(*parsed)["line"].isArray())
        return std::nullopt;
    // The line has the shape of a zone, so it is turned back into text to reuse the same count and
    // range checks.
    auto line = parseZone(Value((*parsed)["line"].toJSON()));
    if (!line)
        return std::nullopt;
    return std::make_pair((*parsed)["room"].stringValue(), *line);
}

// One second of the robot's life, scaled by timeScale. Voice work comes first and runs in every
// status; "paused", "fault" and "standby" do nothing further.
void DeviceSimRobot::tick()
{
    hearVoiceOrders();
    playVoice();
    double scale = std::max(0.1, m_options.timeScale);
    // A scale below 0.1 counts as 0.1, and at least one step is made, so a slow simulation still
    // moves.
    int steps = std::max(1, int(std::lround(kStepsPerSecond * scale)));
    if (m_status == "cleaning") {
        for (int i = 0; i < steps; ++i)
            if (!m_floor.step())
                break;
        m_cleanSeconds += scale;
        // One percent a minute; five a second with a failing battery.
        m_drain += m_options.faults.contains("low-battery") ? 5 : scale / 60;
        // The battery holds whole percents, so the fraction stays in m_drain for later ticks. At
        // scale 30 each tick adds 0.5, and every second tick takes one percent.
        m_battery = std::max(0, m_battery - int(m_drain));
        m_drain -= int(m_drain);
        Value dps = Value::dict({ { "8", m_battery }, { "7", int(m_cleanSeconds / 60) } });
        int area = areaTenths();
        if (area != m_reportedArea) {
            m_reportedArea = area;
            dps.set("6", area);
        }
        report(dps);
        sendPose();
        // The first room's coverage stands for "halfway". It is asked for only after something was
        // cleaned.
        bool half = m_floor.cleanedArea() > 0 && m_floor.roomCoverage().front() >= 50;
        if (m_options.faults.contains("stuck") && half && !m_stuckDone) {
            // Set once per run, so the robot gets stuck a single time. The early return skips the
            // periodic upload and the finish check; the run stays open until the robot is sent
            // home.
            m_stuckDone = true;
            m_status = "fault";
            report(Value::dict({ { "5", "fault" }, { "11", 1 } }));
            return;
        }
        if (++m_sinceUpload >= kUploadEvery) {
            m_sinceUpload = 0;
            uploadAndAnnounce();
        }
        // With the low-battery fault a run also ends at 20 percent: from 100, at 5 a tick, that is
        // after 16 ticks.
        if (m_floor.finished() || (m_options.faults.contains("low-battery") && m_battery <= 20)) {
            // Record first, then change status, so the uploaded files describe the finished run
            // before the way home adds to the floor's state.
            finishRun();
            setStatus("docking");
            report(Value::dict({ { "1", false } }));
        }
    } else if (m_status == "docking") {
        for (int i = 0; i < steps; ++i)
            if (!m_floor.stepHome()) {
                // The route home is announced too, so maps show the robot on its charger.
                uploadAndAnnounce();
                setStatus("charging");
                break;
            }
        sendPose();
    } else if (m_status == "charging") {
        // Rounded up, so a small scale still charges: scale 1 adds 2 percent a tick, scale 0.1
        // adds 1. Standby follows at 100.
        m_battery = std::min(100, m_battery + int(std::ceil(2 * scale)));
        report(Value::dict({ { "8", m_battery } }));
        if (m_battery >= 100)
            setStatus("standby");
    }
}

// Point 6 counts tenths of a square metre: a spot is under one.
int DeviceSimRobot::areaTenths() const { return int(m_floor.cleanedArea() * 10 + 1e-6); }

void DeviceSimRobot::sendPose()
{
    // The pose frame has eight bytes: a leading 0x01, then x, y and heading with the low byte
    // first, then the battery. An x of 300 is sent as 0x2C 0x01.
    auto p = m_floor.robot();
    int heading = m_floor.heading();
    Bytes frame = { 0x01, std::uint8_t(p.x), std::uint8_t(p.x >> 8), std::uint8_t(p.y), std::uint8_t(p.y >> 8),
        std::uint8_t(heading), std::uint8_t(heading >> 8), std::uint8_t(m_battery) };
    (void)m_mqtt.publishDataChannel(frame);
}

// Sends the live layout and route as two independent uploads, each announced by its own callback,
// so either may be announced first or alone.
void DeviceSimRobot::uploadAndAnnounce()
{
    // Copied now, because a new run may replace m_runId before the upload ends, and the
    // announcement must name the run the map was drawn in.
    std::string runId = m_runId;
    auto announce = [this, runId, alive = std::weak_ptr<bool>(m_alive)](std::int64_t mapType, std::string path) {
        return [this, runId, mapType, path, alive](bool stored) {
            if (!alive.lock() || !stored)
                return;
            ++m_announced;
            (void)m_mqtt.publishEnvelope("smart/mb/in/" + m_mqtt.profile().gwId,
                robotEnvelope(m_mqtt.profile(), kMapProtocol,
                    Value::dict({ { "mapId", runId }, { "mapType", mapType }, { "mapPath", path } })),
                m_mqtt.profile().localKey);
        };
    };
    upload(layoutPath(), m_floor.layoutFile(), {}, {}, announce(0, layoutPath()));
    upload(routePath(), m_floor.routeFile(), {}, {}, announce(1, routePath()));
}

// Uploads the live maps once more and files the run's record. It reads the run id, times and zone
// text, so it must come before the next beginRun().
void DeviceSimRobot::finishRun()
{
    ++m_runs;
    uploadAndAnnounce();
    Value rooms = Value::array({});
    auto coverage = m_floor.roomCoverage();
    for (std::size_t i = 0; i < coverage.size(); ++i)
        rooms.append(Value::dict({ { "name", m_floor.rooms()[i].name }, { "coverage", coverage[i] } }));
    // The run's map with its route, the no-go zones and walls it kept out
    // of and the zone it cleaned, so a history shows the run as it went.
    std::string path = "/" + m_mqtt.profile().gwId + "/record/" + m_runId + ".bin";
    std::string route = "/" + m_mqtt.profile().gwId + "/record/" + m_runId + "-route.bin";
    Value extend = Value::dict({ { "area", areaTenths() / 10.0 }, { "minutes", int(m_cleanSeconds / 60) },
        { "seconds", int(m_cleanSeconds) }, { "rooms", rooms }, { "route", route } });
    if (!m_forbiddenText.empty())
        extend.set("forbidden", m_forbiddenText);
    if (!m_runZoneText.empty())
        extend.set("zone", m_runZoneText);
    // Taken now, as the record goes out only after the route upload ends and the floor may have
    // changed by then.
    Bytes layout = m_floor.layoutFile();
    // The route goes first because the record's details name its path. The result is ignored: a
    // failed route upload does not hold back the record itself.
    upload(route, m_floor.routeFile(), {}, {},
        [this, path, layout, extend = extend.toJSON(), alive = std::weak_ptr<bool>(m_alive)](bool) {
            if (alive.lock())
                upload(path, layout, "pic", extend, [](bool) {});
        });
}

// Signs and sends one file. The callback runs on the main queue with true only for a reply of 200
// without an error; if the robot is gone by then, it is not called.
void DeviceSimRobot::upload(const std::string& path, Bytes body, const std::string& fileType,
    const std::string& extend, std::function<void(bool)> done)
{
    std::string time = std::to_string(static_cast<long long>(Clock::current().wallNow() + m_options.clockOffset));
    std::string key = m_mqtt.profile().localKey;
    if (m_options.faults.contains("upload-refused"))
        key = "not-the-device-key";
    std::string bodyHash = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, body));
    // The signature covers method, path, time and body hash, joined by newlines. The same time
    // string must go into the header, and the hash must be taken before the body is moved into the
    // request.
    std::string signature = hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256, robotText(key),
        robotText("PUT\n" + path + "\n" + time + "\n" + bodyHash)));
    auto request = NSMutableURLRequest::requestWithURL(m_options.storeUrl + path);
    request->setHTTPMethod("PUT");
    request->setValue(m_mqtt.profile().gwId, "X-Kalvor-Device");
    request->setValue(time, "X-Kalvor-Time");
    request->setValue(signature, "X-Kalvor-Signature");
    request->setValue("application/octet-stream", "Content-Type");
    if (!fileType.empty()) {
        request->setValue(fileType, "X-Kalvor-File-Type");
        request->setValue(extend, "X-Kalvor-Extend");
    }
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setAdditionalTrustedCertificatesPEM(m_options.caPem);
    // The URL keeps the store's host name while the connection goes to the configured address.
    config.setHostAddressOverrides({ { hostOfUrl(m_options.storeUrl), m_options.storeAddress } });
    auto session = NSURLSession::sessionWithConfiguration(config);
    session
        ->uploadTaskWithRequest_fromData_completionHandler(request, std::move(body),
            [this, done, alive = std::weak_ptr<bool>(m_alive)](const Bytes&, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                bool stored = !error && http && http->statusCode() == 200;
                DispatchQueue::main()->async([this, done, stored, alive] {
                    if (!alive.lock())
                        return;
                    if (stored)
                        ++m_uploads;
                    done(stored);
                });
            })
        ->resume();
}

void DeviceSimRobot::hearVoiceOrders()
{
    // m_seenCommands remembers how far the list was read, so each command is looked at once. If
    // several voice orders arrive between ticks, the last one wins.
    auto commands = m_mqtt.commands();
    for (; m_seenCommands < commands.size(); ++m_seenCommands) {
        const auto& command = commands[m_seenCommands];
        if (command.protocol != kVoiceOrderProtocol || !command.body.isDictionary())
            continue;
        m_voiceId = command.body["id"].stringValue();
        m_voiceUrl = command.body["url"].stringValue();
        m_voiceSize = std::size_t(std::max<std::int64_t>(0, command.body["size"].intValue()));
        m_voiceSha = command.body["sha256"].stringValue();
        m_voiceBytes.clear();
        m_voiceFetching = false;
        // -1 differs from every real rate, so the opening 0 percent is reported too. Setting
        // m_voiceRate to 0 is what wakes playVoice().
        m_voiceReported = -1;
        m_voiceRate = 0;
        // Packs come from the robot's own store and nowhere else.
        std::string storeRoot = m_options.storeUrl + "/voice/";
        // A bad order is only marked here; playVoice() reports the failure. The name must follow
        // "/voice/" directly: "/voice/en.bin" passes, "/voice/a/en.bin" does not.
        m_voiceFailed = m_voiceSize == 0 || m_voiceSha.empty() || !m_voiceUrl.starts_with(storeRoot)
            || m_voiceUrl.find("/", storeRoot.size()) != std::string::npos;
    }
}

void DeviceSimRobot::endVoice()
{
    m_voiceRate = -1;
    m_voiceBytes.clear();
    m_voiceFetching = false;
}

// Moves the voice order one step per tick: report a failure, wait for a running fetch, check a
// whole pack, or report the rate and ask for the next part. A rate below 0 means there is no
// order. Status 1 is progress, 2 is done and -1 is failed.
void DeviceSimRobot::playVoice()
{
    if (m_voiceRate < 0)
        return;
    const auto& profile = m_mqtt.profile();
    auto send = [&](Value data) {
        (void)m_mqtt.publishEnvelope("smart/mb/in/" + profile.gwId,
            robotEnvelope(profile, kVoiceStateProtocol, Value::dict({ { "type", "voice" }, { "data", data } })),
            profile.localKey);
    };
    if (m_voiceFailed) {
        send(Value::dict({ { "status", -1 } }));
        return endVoice();
    }
    if (m_voiceFetching)
        return;
    if (m_voiceBytes.size() >= m_voiceSize) {
        // Whole: the pack is taken only when its bytes pass the order's check.
        bool good = m_voiceBytes.size() == m_voiceSize
            && hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, m_voiceBytes)) == m_voiceSha;
        if (good)
            m_voicePack = m_voiceId;
        send(Value::dict({ { "status", good ? 2 : -1 } }));
        return endVoice();
    }
    // For 1000 bytes the rates are 0, 25, 50 and 75; 100 is never sent, as the whole pack ends in
    // status 2 or -1. The size cannot be 0 here, since such an order was marked as failed.
    m_voiceRate = int(m_voiceBytes.size() * 100 / m_voiceSize);
    if (m_options.faults.contains("voice-fail") && m_voiceRate >= 50) {
        send(Value::dict({ { "status", -1 } }));
        return endVoice();
    }
    if (m_voiceRate != m_voiceReported) {
        send(Value::dict({ { "status", 1 }, { "rate", m_voiceRate } }));
        m_voiceReported = m_voiceRate;
    }
    fetchVoicePart();
}

// Asks for the next quarter, rounded up. A pack of 10 bytes comes as 3, 3, 3 and 1. Needs fewer
// bytes held than the pack's size, which playVoice() has checked; otherwise the length would
// underflow.
void DeviceSimRobot::fetchVoicePart()
{
    std::size_t from = m_voiceBytes.size(), part = (m_voiceSize + 3) / 4;
    std::size_t to = std::min(m_voiceSize, from + part) - 1;
    auto request = NSMutableURLRequest::requestWithURL(
        m_voiceUrl + "?offset=" + std::to_string(from) + "&length=" + std::to_string(to - from + 1));
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setAdditionalTrustedCertificatesPEM(m_options.caPem);
    config.setHostAddressOverrides({ { hostOfUrl(m_options.storeUrl), m_options.storeAddress } });
    m_voiceFetching = true;
    std::string id = m_voiceId;
    NSURLSession::sessionWithConfiguration(config)
        ->dataTaskWithRequest_completionHandler(request,
            [this, id, expected = to - from + 1, alive = std::weak_ptr<bool>(m_alive)](const Bytes& body,
                const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                // A reply of the wrong length counts as failed, since the next offset is worked
                // out from the bytes held.
                bool got = !error && http && http->statusCode() == 200 && body.size() == expected;
                DispatchQueue::main()->async([this, id, got, body, alive] {
                    // A newer order or a finished one may have taken over meanwhile, and its bytes
                    // must not be mixed with a late part.
                    if (!alive.lock() || id != m_voiceId || !m_voiceFetching)
                        return;
                    m_voiceFetching = false;
                    if (got)
                        m_voiceBytes.insert(m_voiceBytes.end(), body.begin(), body.end());
                    else
                        m_voiceFailed = true;
                });
            })
        ->resume();
}
