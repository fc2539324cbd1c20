/*
 * Holds the state of all modules in one locked record and pairs signalling offers with their
 * answers. An offer's callback waits in a map under its session until an answer message, the
 * module's shutdown or a withdrawal takes it out. Callbacks and senders are copied or moved out
 * under the lock and called after it is released, so they may call back into this class.
 */
#include "sdk/camera/framework/JVCameraSdk.h"

#include <map>
#include <mutex>

#include "sdk/camera/framework/JVLinkClient.h"
#include "sdk/camera/framework/link/JVLinkPacket.h"

namespace {
struct Modules {
    // Guards every field below. It is not recursive, so nothing that might re-enter this class may
    // be called while it is held.
    std::mutex lock;
    bool v1 { false };
    std::string serverString;
    bool v2 { false };
    std::string localId;
    JVCameraSdk::MqttSendBlock send;
    bool media { false };
    bool cloud { false };
    bool logs { false };
    JVCameraSdk::NativeLogSender native;
    JVCameraSdk::ApmLogSender apm;
    JVCameraSdk::FullLinkLogSender fullLink;
    std::map<std::string, std::function<void(int, const Value&)>> offers;
};

Modules& modules()
{
    static Modules& m = *new Modules();
    return m;
}
} // namespace

int JVCameraSdk::initP2pModuleV1WithServerString(const std::string& serverString)
{
    std::lock_guard lock(modules().lock);
    modules().v1 = true;
    modules().serverString = serverString;
    // A string that does not parse is still stored and the module still counts as up; the caller
    // learns of it from the code, and moduleServer parses the same string again when asked.
    return JVLinkServer::parse(serverString) ? 0 : JVLinkCode::kBadData;
}

int JVCameraSdk::deinitP2pModuleV1()
{
    std::lock_guard lock(modules().lock);
    modules().v1 = false;
    modules().serverString.clear();
    return 0;
}

int JVCameraSdk::initP2pModuleV2WithLocalId(const std::string& localId, MqttSendBlock sendBlock)
{
    std::lock_guard lock(modules().lock);
    modules().v2 = true;
    modules().localId = localId;
    modules().send = std::move(sendBlock);
    return 0;
}

int JVCameraSdk::deinitP2pModuleV2()
{
    std::map<std::string, std::function<void(int, const Value&)>> offers;
    {
        std::lock_guard lock(modules().lock);
        modules().v2 = false;
        modules().send = nullptr;
        // Swapping empties the map in one step under the lock, so an answer message arriving from
        // now on gets kNotFound and each waiting callback hears kClosed from here alone.
        offers.swap(modules().offers);
    }
    for (auto& [sid, answer] : offers)
        answer(JVLinkCode::kClosed, Value());
    return 0;
}

int JVCameraSdk::SetMqttMsg(const char* message, std::size_t length)
{
    if (!message)
        return JVLinkCode::kBadData;
    auto parsed = Value::fromJSON(std::string_view(message, length));
    if (!parsed || !parsed->isDictionary() || (*parsed)["t"].stringValue() != "answer")
        return JVLinkCode::kBadData;
    std::function<void(int, const Value&)> answer;
    {
        std::lock_guard lock(modules().lock);
        auto it = modules().offers.find((*parsed)["sid"].stringValue());
        if (it == modules().offers.end())
            return JVLinkCode::kNotFound;
        // Taken out and erased under the same lock, so a repeated message for this session finds
        // nothing and the callback runs once.
        answer = std::move(it->second);
        modules().offers.erase(it);
    }
    std::int64_t code = (*parsed)["code"].intValue();
    // Only codes below 0 pass as failures: -3 arrives as -3, while 5 arrives as 0. The callback
    // runs on the thread that fed the message.
    answer(code < 0 ? int(code) : 0, (*parsed)["candidates"]);
    return 0;
}

int JVCameraSdk::initJvmedia()
{
    std::lock_guard lock(modules().lock);
    modules().media = true;
    return 0;
}

int JVCameraSdk::deinitJvmedia()
{
    std::lock_guard lock(modules().lock);
    modules().media = false;
    return 0;
}

int JVCameraSdk::initCloudModule()
{
    std::lock_guard lock(modules().lock);
    modules().cloud = true;
    return 0;
}

int JVCameraSdk::deinitCloudModule()
{
    std::lock_guard lock(modules().lock);
    modules().cloud = false;
    return 0;
}

int JVCameraSdk::initLogModuleWithApmLogSender(ApmLogSender apm, NativeLogSender native, FullLinkLogSender fullLink)
{
    std::lock_guard lock(modules().lock);
    // The first call's senders stay for the life of the process; later calls answer 0 and their
    // senders are dropped.
    if (modules().logs)
        return 0;
    modules().logs = true;
    modules().native = std::move(native);
    modules().apm = std::move(apm);
    modules().fullLink = std::move(fullLink);
    return 0;
}

void JVCameraSdk::fullLink(const std::string& trackType, const Value& attribute, const Value& infos,
    const std::string& identifier)
{
    if (identifier.empty())
        return;
    FullLinkLogSender sender;
    {
        std::lock_guard lock(modules().lock);
        sender = modules().fullLink;
    }
    if (sender)
        sender(kFullLinkEvent, attribute.toJSON(), infos.toJSON(), trackType, identifier);
}

void JVCameraSdk::apm(const std::string& event, const Value& info)
{
    ApmLogSender apm;
    {
        std::lock_guard lock(modules().lock);
        apm = modules().apm;
    }
    if (apm)
        apm(event, info.toJSON());
}

bool JVCameraSdk::isP2pModuleV1Up()
{
    std::lock_guard lock(modules().lock);
    return modules().v1;
}

bool JVCameraSdk::isP2pModuleV2Up()
{
    std::lock_guard lock(modules().lock);
    return modules().v2;
}

bool JVCameraSdk::isMediaUp()
{
    std::lock_guard lock(modules().lock);
    return modules().media;
}

std::optional<JVLinkServer> JVCameraSdk::moduleServer()
{
    std::lock_guard lock(modules().lock);
    if (!modules().v1)
        return std::nullopt;
    return JVLinkServer::parse(modules().serverString);
}

bool JVCameraSdk::offer(const std::string& devId, const std::string& sessionHex,
    std::function<void(int code, const Value& candidates)> answer)
{
    MqttSendBlock send;
    std::string localId;
    {
        std::lock_guard lock(modules().lock);
        // On false the callback is neither kept nor called, so the caller has to carry on by
        // itself.
        if (!modules().v2 || !modules().send)
            return false;
        send = modules().send;
        localId = modules().localId;
        // Stored before the offer is sent, because the answer can arrive on another thread before
        // send returns and would otherwise find no entry. A second offer under the same session
        // replaces the first callback without calling it, so sessions need distinct names.
        modules().offers[sessionHex] = std::move(answer);
    }
    send(devId, Value::dict({ { "t", "offer" }, { "sid", sessionHex }, { "from", localId } }).toJSON());
    return true;
}

bool JVCameraSdk::isOfferPending(const std::string& sessionHex)
{
    std::lock_guard lock(modules().lock);
    return modules().offers.contains(sessionHex);
}

void JVCameraSdk::withdrawOffer(const std::string& sessionHex)
{
    std::lock_guard lock(modules().lock);
    // Drops the callback without calling it, and does nothing for an unknown session. A callback
    // that SetMqttMsg has already taken out can still run after this returns.
    modules().offers.erase(sessionHex);
}

void JVCameraSdk::log(int level, const std::string& message)
{
    JVCameraSdk::NativeLogSender native;
    {
        std::lock_guard lock(modules().lock);
        native = modules().native;
    }
    if (native)
        native(level, "JVCameraSdk", "JVCamera.cpp", "link", 0, message);
}

void JVCameraSdk::resetSockets()
{
    JVLinkClient::resetAll();
}
