/*
 * Carries signalling between the camera SDK and the message channel. Outgoing text is parsed,
 * logged in summary and published through the replaceable publisher or, without one, the device
 * object; incoming dictionaries are turned back into JSON text for the SDK. A failed offer is
 * retried on the main queue for as long as the SDK reports it pending.
 */
#include "sdk/camera/kit/p2p/JVCameraSignalling.h"

#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

std::mutex& publisherLock()
{
    static std::mutex lock;
    return lock;
}

JVCameraSignalling::Publisher& publisherSlot()
{
    static JVCameraSignalling::Publisher publisher;
    return publisher;
}

void publishThroughDevice(const std::string& devId, const Value& data,
    std::function<void(const std::optional<NSError>&)> done)
{
    // The device lookup and the publish both run on the main queue, so send returns before either
    // has happened.
    DispatchQueue::main()->async([devId, data, done] {
        auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
        // No device object: nothing is published and no result is logged.
        if (!device)
            return;
        device->publishCustomMessageWithData(data, JVCameraSignalling::kProtocol, [done] { done(std::nullopt); },
            [done](const NSError& error) { done(error); });
    });
}

using Done = std::function<void(const std::optional<NSError>&)>;

// An offer made while the app's MQTT connection is down (still coming up
// after the start, or coming back) fails to publish at once; the camera
// would then wait out its whole connect deadline for an answer that cannot
// come. It is published again each second while its session still waits.
void publishUntilTaken(const std::string& devId, const Value& data, JVCameraSignalling::Publisher publisher, Done done)
{
    auto attempt = [devId, data, publisher, done](const Done& result) {
        if (publisher)
            publisher(devId, data, result);
        else
            publishThroughDevice(devId, data, result);
    };
    // Only an offer gets a session id here. For other messages it stays empty, which makes the
    // first result final.
    std::string sid = data["t"].stringValue() == "offer" ? data["sid"].stringValue() : std::string();
    attempt([devId, data, publisher, done, sid](const std::optional<NSError>& error) {
        // A failure that will be retried isn't passed on, so the log gets no line for each failed
        // try.
        if (!error || sid.empty() || !JVCameraSdk::isOfferPending(sid)) {
            done(error);
            return;
        }
        DispatchQueue::main()->after(JVCameraSignalling::kOfferResendSeconds, [devId, data, publisher, done, sid] {
            // Asked again because the session may have ended during the wait. In that case the
            // chain stops here and done is not called.
            if (JVCameraSdk::isOfferPending(sid))
                publishUntilTaken(devId, data, publisher, done);
        });
    });
}

} // namespace

// Logs see only the length and the type of a signal, never its content. For a 300-byte offer that
// is length 300 and t "offer".
Value JVCameraSignalling::logSummary(const std::string& text, const Value& parsed)
{
    Value summary = Value::dict({ { "length", Value(std::int64_t(text.size())) } });
    if (parsed["t"].isString())
        summary.set("t", parsed["t"]);
    return summary;
}

void JVCameraSignalling::setPublisher(Publisher publisher)
{
    std::lock_guard guard(publisherLock());
    publisherSlot() = std::move(publisher);
}

void JVCameraSignalling::send(const std::string& devId, const std::string& text)
{
    if (text.empty())
        return;
    // Text that isn't JSON becomes a null Value, which then fails the dictionary test below and is
    // logged as illegal.
    Value parsed = Value::fromJSON(text).value_or(Value());
    Value summary = logSummary(text, parsed);
    auto& manager = JVCameraSDKManager::sharedInstance();
    manager.putLogWithEvent(kLogEvent, Value::dict({ { "p2p_3_0_mqtt_send", summary } }));
    if (!parsed.isDictionary()) {
        manager.putLogWithEvent(kLogEvent, Value::dict({ { "p2p_3_0_mqtt_signal_illegal", summary } }));
        return;
    }
    // Copied under the lock and called after it is released, so a publisher may itself call
    // setPublisher without deadlock. Retries keep this copy even if the publisher is replaced
    // meanwhile.
    Publisher publisher;
    {
        std::lock_guard guard(publisherLock());
        publisher = publisherSlot();
    }
    auto done = [summary](const std::optional<NSError>& error) {
        Value info = Value::dict({ { "p2p_3_0_mqtt_send_result", error ? "failure" : "ok" }, { "signal", summary } });
        if (error) {
            info.set("errCord", Value(std::int64_t(error->code())));
            info.set("errMsg", error->message());
        }
        JVCameraSDKManager::sharedInstance().putLogWithEvent(kLogEvent, info);
    };
    publishUntilTaken(devId, parsed, std::move(publisher), done);
}

// True means only that the text was handed to the SDK, not that a session accepted it.
bool JVCameraSignalling::receive(const Value& data)
{
    if (!data.isDictionary())
        return false;
    std::string text = data.toJSON();
    JVCameraSdk::SetMqttMsg(text.data(), text.size());
    return true;
}
