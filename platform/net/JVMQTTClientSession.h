#pragma once
// JVMQTTClientSession: one MQTT 3.1.1 connection as the MQTT channel uses
// it. The channel makes a new session for every connect and drops the old
// one; a session never reconnects by itself.
//
// A session reports what happens to it as numbered client events on its
// callback queue: 0 connected, 1 refused by the broker, 2 closed by us,
// 3 connection error (socket, TLS, keep-alive), 4 protocol error, 5 closed
// by the broker. Each attempt ends in exactly one of 1-5 (after a 0 when it
// got that far); a delegate that should not hear the 2 of a close() is
// detached with setDelegate({}) first.
//
//   auto session = JVMosquittoClientSession::create(options, queue);
//   session->setDelegate(self);
//   session->connect();
//
// Messages reach the delegate in the order the broker sent them; a session
// may hand several over in one newMessages() call.
//
// Thread-safety: every call is safe from any thread; callbacks and
// completions run on the callback queue given at creation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVMQTTClientSession;

// One message as the broker delivered it.
struct JVMQTTInboundMessage {
    Bytes data;
    std::string topic;
    int qos { 0 };
    bool retained { false };
    std::uint16_t mid { 0 };
};

class JVMQTTClientSessionDelegate {
public:
    virtual ~JVMQTTClientSessionDelegate() = default;
    virtual void handleEvent(JVMQTTClientSession& session, int event, const std::optional<NSError>& error) = 0;
    virtual void newMessage(JVMQTTClientSession& session, const Bytes& data, const std::string& topic, int qos,
        bool retained, std::uint16_t mid) = 0;
    // Every message that arrived while the callback queue was busy, oldest
    // first, in one turn of that queue: under load a wake-up per message
    // would cost more than the messages. One at a time unless overridden.
    virtual void newMessages(JVMQTTClientSession& session, std::vector<JVMQTTInboundMessage>& batch)
    {
        for (auto& message : batch)
            newMessage(session, message.data, message.topic, message.qos, message.retained, message.mid);
    }
};

class JVMQTTClientSession {
public:
    // The live status numbers, as the channel reports them.
    enum class Status { Created = 0, Connecting = 1, Connected = 2, Disconnecting = 3, Closed = 4, Error = 5 };

    struct Options {
        // Where the socket goes: an address or a name.
        std::string host;
        int port { 0 };
        bool useTLS { true };
        // The name the server certificate must carry (`host` when empty).
        std::string serverName;
        // Certificates trusted besides the system's (PEM, any number).
        std::string extraTrustedCertificatesPEM;
        std::string clientId;
        std::string userName;
        std::string password;
        int keepAlive { 60 };
        bool cleanSession { true };
    };

    using Completion = std::function<void(const std::optional<NSError>& error)>;

    virtual ~JVMQTTClientSession() = default;

    virtual void setDelegate(std::weak_ptr<JVMQTTClientSessionDelegate> delegate) = 0;
    virtual void connect() = 0;
    // Ends the connection (event 2); pending completions fail.
    virtual void close() = 0;
    virtual Status status() const = 0;
    virtual const Options& options() const = 0;

    virtual void subscribe(const std::string& topic, int qos, Completion completion) = 0;
    virtual void unsubscribe(const std::string& topic, Completion completion) = 0;
    // The message id, or 0 when nothing was sent (the completion then has
    // the error).
    virtual std::uint16_t publish(const Bytes& data, const std::string& topic, int qos, bool retain,
        Completion completion) = 0;
};
