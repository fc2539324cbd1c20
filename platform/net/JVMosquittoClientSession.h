#pragma once
// JVMosquittoClientSession: JVMQTTClientSession on libmosquitto, with TLS
// through an OpenSSL context of our own so that the server certificate is
// checked against Options::serverName (the broker's name) even when the
// socket goes to an address. The system's trusted roots plus
// Options::extraTrustedCertificatesPEM are trusted; nothing else.
//
// Each session runs its connection on a thread of its own and posts every
// event, message and completion to the callback queue. The library's own
// reconnect is never used: one session, one connection.
//
// Thread-safety: every call is safe from any thread. The session must not
// be destroyed from its own callback thread's library callbacks (it is not
// reachable there).

#include <memory>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVMQTTClientSession.h"

class JVMosquittoClientSession final : public JVMQTTClientSession,
                                       public std::enable_shared_from_this<JVMosquittoClientSession> {
public:
    // Library failures (the codes of the MQTT library).
    static constexpr const char* kErrorDomain = "JVMQTTClientErrorDomain";
    // A broker's refusal; the code is the CONNACK return code.
    static constexpr const char* kRefusedErrorDomain = "JVMQTTConnectRefusedErrorDomain";
    // In kErrorDomain: the broker's name did not resolve.
    static constexpr long kLookupErrorCode = 15;

    static std::shared_ptr<JVMosquittoClientSession> create(Options options,
        std::shared_ptr<DispatchQueue> callbackQueue);
    ~JVMosquittoClientSession() override;

    void setDelegate(std::weak_ptr<JVMQTTClientSessionDelegate> delegate) override;
    void connect() override;
    void close() override;
    Status status() const override;
    const Options& options() const override;

    void subscribe(const std::string& topic, int qos, Completion completion) override;
    void unsubscribe(const std::string& topic, Completion completion) override;
    std::uint16_t publish(const Bytes& data, const std::string& topic, int qos, bool retain,
        Completion completion) override;

    struct Core;

private:
    JVMosquittoClientSession() = default;

    std::shared_ptr<Core> m_core;
    std::mutex m_threadLock;
    std::thread m_thread;
};
