/*
 * Runs a group of simulated pairing devices that take their Wi-Fi and registration data from a QR
 * picture. make() starts the devices and one worker thread. control() and tick() both lead to
 * show(), which reads a picture and queues a hear() call for each waiting camera, so the caller
 * does not wait for it to finish. takeReports() tells state changes since the last call. m_lock
 * guards only the job queue and the stop flag; the cameras' lastCode and reportedState have no
 * lock, so the methods using them must be called from one thread.
 */
#include "tools/camsim/CamSimQRCameras.h"

#include <cstdio>
#include <ctime>

#include "tools/camsim/CamSimQRReader.h"

namespace {

constexpr const char* kQRCamerasDomain = "CamSimQRCameras";

const char* qrStateName(DeviceSimPairingDevice::State state)
{
    // Without a default case, compilers can warn when a new state has no name here.
    switch (state) {
    case DeviceSimPairingDevice::State::Waiting: return "waiting";
    case DeviceSimPairingDevice::State::JoinFailed: return "joinFailed";
    case DeviceSimPairingDevice::State::Activating: return "activating";
    case DeviceSimPairingDevice::State::Refused: return "refused";
    case DeviceSimPairingDevice::State::Activated: return "activated";
    case DeviceSimPairingDevice::State::Online: return "online";
    }
    return "";
}

bool qrSplitUrl(const std::string& url, std::string& host, int& port)
{
    const std::string scheme = "https://";
    if (!url.starts_with(scheme))
        return false;
    std::string rest = url.substr(scheme.size());
    rest = rest.substr(0, rest.find('/'));
    auto colon = rest.rfind(':');
    host = rest.substr(0, colon);
    port = colon == std::string::npos ? 443 : std::atoi(rest.c_str() + colon + 1);
    return !host.empty() && port > 0;
}

} // namespace

Result<std::unique_ptr<CamSimQRCameras>> CamSimQRCameras::make(const Value& list, Options options)
{
    if (!list.isArray())
        return makeError(kQRCamerasDomain, 1, "the QR camera list is not a JSON array");
    std::string host;
    int port = 0;
    if (!qrSplitUrl(options.cloudUrl, host, port))
        return makeError(kQRCamerasDomain, 2, "QR cameras need the cloud's https address (--cloud-url)");
    // An early return below destroys this object, and its destructor stops the devices already
    // added.
    std::unique_ptr<CamSimQRCameras> out(new CamSimQRCameras());
    for (const auto& entry : list.arrayValue()) {
        DeviceSimPairingDevice::Options device;
        device.uuid = entry["uuid"].stringValue();
        device.productId = entry["productId"].stringValue();
        device.factoryKey = entry["factoryKey"].stringValue();
        if (device.uuid.empty() || device.factoryKey.empty())
            return makeError(kQRCamerasDomain, 3, "a QR camera needs its uuid and factory key");
        for (const auto& net : entry["world"].arrayValue())
            device.world.push_back({ net["ssid"].stringValue(), net["password"].stringValue(), net["band"].stringValue() });
        device.cloudHost = host;
        device.cloudPort = port;
        device.cloudAddress = options.cloudAddress;
        device.caFile = options.cloudCaFile;
        // It hears nothing on the air: it only looks.
        device.ez = false;
        device.brokerAddress = options.brokerAddress;
        device.brokerPort = options.brokerPort;
        // Without a CA file of its own, the broker is checked against the cloud's.
        device.brokerCaFile = options.brokerCaFile.empty() ? options.cloudCaFile : options.brokerCaFile;
        Camera camera;
        // The uuid has to be copied before the next line moves the options away.
        camera.uuid = device.uuid;
        camera.device = std::make_unique<DeviceSimPairingDevice>(std::move(device));
        if (auto started = camera.device->start(); !started)
            return std::unexpected(started.error());
        // The state after the start counts as told, so takeReports() begins with the first change
        // after it.
        camera.reportedState = qrStateName(camera.device->state());
        out->m_cameras.push_back(std::move(camera));
    }
    out->m_options = std::move(options);
    // Started last, when the camera list is complete and nothing can fail any more. The thread
    // keeps a plain pointer to the object, which is why the destructor has to join it.
    out->m_worker = std::thread([self = out.get()] { self->work(); });
    return out;
}

// The order matters: the flag is set under the lock so that the worker cannot miss it between its
// test and its sleep, the join waits for a running job, and only then are the devices stopped that
// the job may be using.
CamSimQRCameras::~CamSimQRCameras()
{
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    for (auto& camera : m_cameras)
        camera.device->stop();
}

void CamSimQRCameras::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [&] { return m_stop || !m_jobs.empty(); });
            // Stop is tested before the queue, so jobs still waiting are dropped.
            if (m_stop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so show() can queue more while a device is busy. Jobs run one
        // after another, in the order queued.
        job();
    }
}

Value CamSimQRCameras::show(const std::string& path)
{
    auto text = CamSimQRReader::readFile(path);
    // Code 2 is an ordinary answer and not an "error"; tick() relies on this difference to decide
    // whether to read the same file again.
    if (!text)
        return text.error().code() == 2 ? Value::dict({ { "screen", "no code" } })
                                         : Value::dict({ { "error", text.error().message() } });
    auto config = CamSimQRReader::configuration(*text);
    if (!config)
        return Value::dict({ { "screen", "no configuration" } });
    // Only a digest is kept: the code holds the Wi-Fi password.
    std::size_t code = std::hash<std::string> {}(*text);
    Value took = Value::array({});
    bool seen = false;
    for (auto& camera : m_cameras) {
        auto state = camera.device->state();
        bool waiting = state == DeviceSimPairingDevice::State::Waiting || state == DeviceSimPairingDevice::State::JoinFailed
            || state == DeviceSimPairingDevice::State::Refused;
        // A camera takes the same code once: after a refusal it needs a different one. Testing
        // this before `waiting` lets the answer be "seen" even when the camera is busy with that
        // code.
        if (camera.lastCode == code) {
            seen = true;
            continue;
        }
        if (!waiting)
            continue;
        // Marked when queued, not when heard, so a second look before the worker gets to it does
        // not queue the code twice.
        camera.lastCode = code;
        took.append(camera.uuid);
        DeviceSimPairingDevice* device = camera.device.get();
        {
            std::lock_guard guard(m_lock);
            // The job has its own copy of the configuration. The device pointer stays valid
            // because the destructor joins the worker before the cameras are freed.
            m_jobs.push_back([device, c = *config] { device->hear(c.ssid, c.password, c.registerString); });
        }
        m_wake.notify_one();
    }
    if (took.arrayValue().empty())
        return Value::dict({ { "screen", seen ? "seen" : "no camera waits" } });
    return Value::dict({ { "screen", "read" }, { "cameras", took } });
}

// The first key that fits decides; nullopt means that the command is none of these.
std::optional<Value> CamSimQRCameras::control(const Value& command)
{
    if (command["screen"].isString())
        return show(command["screen"].stringValue());
    if (command["qrClock"].isNumber()) {
        // Passed on as a difference from the present time: asking for 1000 when the time is 940
        // gives an offset of 60.
        auto offset = command["qrClock"].intValue() - std::int64_t(std::time(nullptr));
        for (auto& camera : m_cameras)
            camera.device->setClockOffset(offset);
        return Value::dict({ { "qrClock", command["qrClock"].intValue() } });
    }
    if (command["qrCameras"].boolValue())
        return Value::dict({ { "qrCameras", states() } });
    return std::nullopt;
}

void CamSimQRCameras::tick(std::int64_t nowMs)
{
    if (m_options.screenFile.empty() || nowMs < m_nextLook)
        return;
    // At most one look in 100 ms, however often tick() is called.
    m_nextLook = nowMs + 100;
    std::error_code error;
    auto time = std::filesystem::last_write_time(m_options.screenFile, error);
    // A file that is not there yet ends the look quietly; the error_code overloads do not throw
    // for it.
    if (error)
        return;
    auto size = std::filesystem::file_size(m_options.screenFile, error);
    if (error || (time == m_seenTime && size == m_seenSize))
        return;
    // A picture half written reads as none; the rest of it changes the file again.
    Value verdict = show(m_options.screenFile);
    // After an "error" the time and size are not remembered, so the next look tries the same file
    // again. Both were taken before the reading, so a later write that alters either one is
    // noticed.
    if (verdict["error"].isNil()) {
        m_seenTime = time;
        m_seenSize = size;
    }
    std::fprintf(stderr, "camsim: the QR cameras looked at the screen: %s\n", verdict.toJSON().c_str());
}

// Compares with the state last told, so of several changes between two calls only the latest is
// reported.
std::vector<Value> CamSimQRCameras::takeReports()
{
    std::vector<Value> out;
    for (auto& camera : m_cameras) {
        std::string now = qrStateName(camera.device->state());
        if (now == camera.reportedState)
            continue;
        camera.reportedState = now;
        Value r = Value::dict({ { "report", "qr" }, { "uuid", camera.uuid }, { "state", now } });
        if (auto why = camera.device->failure(); !why.empty())
            r.set("failure", why);
        if (auto id = camera.device->devId(); !id.empty())
            r.set("devId", id);
        out.push_back(std::move(r));
    }
    return out;
}

// Reads the devices directly and leaves reportedState alone, so asking for the states does not
// swallow a report still due.
Value CamSimQRCameras::states() const
{
    Value list = Value::array({});
    for (const auto& camera : m_cameras) {
        Value one = Value::dict({ { "uuid", camera.uuid }, { "state", qrStateName(camera.device->state()) } });
        if (auto why = camera.device->failure(); !why.empty())
            one.set("failure", why);
        if (auto id = camera.device->devId(); !id.empty())
            one.set("devId", id);
        list.append(std::move(one));
    }
    return list;
}

// Keeps the order of the list given to make().
Value CamSimQRCameras::uuids() const
{
    Value list = Value::array({});
    for (const auto& camera : m_cameras)
        list.append(camera.uuid);
    return list;
}
