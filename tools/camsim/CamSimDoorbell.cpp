/*
 * Sends a doorbell's snapshot, ring and call messages through an MQTT device and collects the call
 * events that come back. control() turns one command into up to three messages and writes into the
 * answer whether each one went out. Inbound call messages reach the handler that attach() sets,
 * are cut down by reportOf() and wait in m_reports until takeReports() empties it. The lock covers
 * that queue alone; sending does not take it.
 */
#include "tools/camsim/CamSimDoorbell.h"

#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

// A message of the device to the app on its report topic, sealed with its
// local key, as the device's own reports go.
bool publishToApp(DeviceSimMqttDevice& device, std::int64_t protocol, const Value& body, std::int64_t nowSeconds)
{
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    // "t" is when the message is sent; a ring's own time travels in the body and may differ or be
    // left out.
    envelope.meta = Value::dict({ { "devId", device.profile().gwId }, { "protocol", protocol }, { "pv", "2.2" }, { "t", nowSeconds } });
    envelope.body = body;
    return device.publishEnvelope("smart/mb/in/" + device.profile().gwId, envelope, device.profile().localKey).has_value();
}

} // namespace

CamSimDoorbell::CamSimDoorbell(std::string devId, DeviceSimMqttDevice& device)
    : m_devId(std::move(devId))
    , m_device(device)
{
}

void CamSimDoorbell::attach()
{
    // The handler holds a bare this, so the object must outlive the device's use of it. reportOf()
    // needs no state and runs before the lock is taken.
    m_device.setProtocolHandler(kCallProtocol, [this](const Value& body) -> std::optional<Value> {
        Value report = reportOf(body);
        if (!report.isNil()) {
            std::lock_guard lock(m_lock);
            m_reports.push_back(std::move(report));
        }
        return std::nullopt;
    });
}

std::vector<Value> CamSimDoorbell::takeReports()
{
    std::lock_guard lock(m_lock);
    // The exchange leaves an empty queue behind, so a report is handed out once.
    return std::exchange(m_reports, {});
}

std::string CamSimDoorbell::hexOf(const std::string& text)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The byte must be unsigned: a negative char would shift to a negative index into digits. "A"
    // (0x41) becomes "41".
    for (unsigned char c : text) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

Value CamSimDoorbell::ringBody(const std::string& kind, const Value& time, std::int64_t nowSeconds)
{
    Value body = Value::dict({ { "etype", kind } });
    // A number is used as given and null leaves the field out; a value of another type falls back
    // to now.
    if (time.isNumber())
        body.set("time", time.intValue());
    else if (!time.isNull())
        body.set("time", nowSeconds);
    return body;
}

Value CamSimDoorbell::reportOf(const Value& body)
{
    // Only the type and the shape are checked; the event's name is passed on as it came.
    if (!body.isDictionary() || body["type"].stringValue() != "ac_doorbell" || !body["data"].isDictionary())
        return Value();
    const Value& data = body["data"];
    return Value::dict({ { "report", "call" }, { "event", data["event"].stringValue() }, { "devId", data["devId"].stringValue() } });
}

bool CamSimDoorbell::control(const Value& command, std::int64_t nowSeconds, Value& answer)
{
    // The three parts are independent, so one command may carry them all, with the snapshot sent
    // before the ring. The result says that a part was recognised, even if sending it failed.
    bool handled = false;
    if (command["snapshot"].isString()) {
        handled = true;
        auto sent = m_device.publishReport(Value::dict({ { "154", hexOf(command["snapshot"].stringValue()) } }));
        answer.set("snapshot", sent.has_value());
    }
    if (command["ring"].isString()) {
        handled = true;
        const std::string kind = command["ring"].stringValue();
        // A missing time and a null one differ: the first becomes now, the second stays null so
        // that ringBody() omits it.
        Value time = command.contains("time") ? command["time"] : Value(nowSeconds);
        if (command.contains("time") && command["time"].isNull())
            time = Value::null();
        answer.set("rang", publishToApp(m_device, kRingProtocol, ringBody(kind, time, nowSeconds), nowSeconds));
    }
    if (command["answeredElsewhere"].boolValue()) {
        handled = true;
        answer.set("answeredElsewhere", publishToApp(m_device, kCallProtocol,
            Value::dict({ { "type", "ac_doorbell" }, { "data", Value::dict({ { "event", "accept" }, { "devId", m_devId } }) } }),
            nowSeconds));
    }
    return handled;
}
