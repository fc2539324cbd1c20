#pragma once
// JVCameraSdk: the camera framework's process-wide modules. The first P2P
// module knows the rendezvous server (P2P type 2, "host,port:key"); the
// second carries signalling over the owner's MQTT channel (P2P type 4): the
// framework hands each offer to the send block and is fed the camera's
// answers with SetMqttMsg. The media and cloud modules only count as up or
// down; the log module forwards the framework's log lines once set.
//
//   JVCameraSdk::initP2pModuleV2WithLocalId(uid, [](auto devId, auto json) { publish302(devId, json); });
//   JVCameraSdk::SetMqttMsg(text.data(), text.size());   // a 302 message's data
//
// Thread-safety: every call is safe from any thread; the send block runs on
// the connecting camera's framework thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/camera/framework/JVLinkCandidate.h"

class JVCameraSdk {
public:
    using MqttSendBlock = std::function<void(const std::string& devId, const std::string& signal)>;
    using ApmLogSender = std::function<void(const std::string& event, const std::string& json)>;
    using NativeLogSender = std::function<void(int level, const std::string& module, const std::string& file,
        const std::string& function, int line, const std::string& message)>;
    using FullLinkLogSender = std::function<void(const std::string& type, const std::string& attribute,
        const std::string& infos, const std::string& trackType, const std::string& identifier)>;

    static int initP2pModuleV1WithServerString(const std::string& serverString);
    static int deinitP2pModuleV1();
    static int initP2pModuleV2WithLocalId(const std::string& localId, MqttSendBlock sendBlock);
    static int deinitP2pModuleV2();
    // One received signalling message (UTF-8 JSON, `length` bytes).
    static int SetMqttMsg(const char* message, std::size_t length);
    static int initJvmedia();
    static int deinitJvmedia();
    static int initCloudModule();
    static int deinitCloudModule();
    static int initLogModuleWithApmLogSender(ApmLogSender apm, NativeLogSender native, FullLinkLogSender fullLink);

    // For the connections.
    static bool isP2pModuleV1Up();
    static bool isP2pModuleV2Up();
    // Whether the offer of `sessionHex` still waits for its answer.
    static bool isOfferPending(const std::string& sessionHex);
    static bool isMediaUp();
    static std::optional<JVLinkServer> moduleServer();
    // Sends an offer for `sessionHex` to `devId` through the send block; the
    // answer (candidates, or a code below 0) comes to `answer` once, on
    // whatever thread fed it. False without the second module.
    static bool offer(const std::string& devId, const std::string& sessionHex,
        std::function<void(int code, const Value& candidates)> answer);
    static void withdrawOffer(const std::string& sessionHex);
    // Ends every live camera session and drops its sockets (JVLinkClient::resetAll).
    static void resetSockets();
    static void log(int level, const std::string& message);
    // One event to the APM sender of the log module (once set): its name
    // and a JSON object, no secrets in it.
    static void apm(const std::string& event, const Value& info);
    // The full-link trace that the app opens for a connection (under the
    // trace id given to connect): the framework follows it through the
    // link's set-up with steps of this event.
    static constexpr const char* kFullLinkEvent = "9940ca39689bc17c9bde34aeaa5c91b1";
    // One step of it to the full-link sender (once set), the attribute and
    // infos as JSON objects; nothing without an identifier.
    static void fullLink(const std::string& trackType, const Value& attribute, const Value& infos,
        const std::string& identifier);
};
