#pragma once
// JVSIGMeshModelSubscriptionManager: puts one element of a node into a
// group (or takes it out) by one Config Model Subscription Add (Delete) per
// model, each waiting for its status before the next goes. The first error
// status, or a status for another element or model, ends the run with an
// error; the rest of the models are not sent.
//
//   subscriptions.start({ node, element, devKey, group, models, true }, [](std::optional<NSError> e) { ... });
//
// Each message is a configuration message of the proxy link, which waits 5 s
// per try and gives up with an error, so a node that never answers ends the
// run too. One run at a time: a start while one runs is refused at once.
//
// Thread-safety: main queue.

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/MeshProxyConnection.h"

class JVSIGMeshModelSubscriptionManager : public std::enable_shared_from_this<JVSIGMeshModelSubscriptionManager> {
public:
    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.subscription";

    using Sender = std::function<void(const Bytes& deviceKey, const Bytes& nodeAddress, const JVSIGMeshCommondModel&,
        MeshProxyConnection::StatusCompletion)>;
    using Completion = std::function<void(std::optional<NSError>)>;

    struct Run {
        Bytes nodeAddress;        // where the configuration server listens
        Bytes elementAddress;
        Bytes deviceKey;
        Bytes subscriptionAddress;
        std::deque<Bytes> models;
        bool isAdd { true };
    };

    explicit JVSIGMeshModelSubscriptionManager(Sender sender) : m_sender(std::move(sender)) {}

    void start(Run run, Completion completion);
    bool isRunning() const { return bool(m_completion); }

    static NSError error(std::string message, long code = -1) { return NSError(kErrorDomain, code, std::move(message)); }
    // A refusing status: 0x05 (insufficient resources: the node's list of
    // groups is full) is kGroupTableFull, so the user reads why; any other
    // is kRefused.
    static constexpr std::uint8_t kInsufficientResources = 0x05;
    static constexpr long kGroupTableFull = 3;
    static constexpr long kRefused = 0;
    static NSError refusal(std::uint8_t status);

private:
    void next();
    void received(Result<std::shared_ptr<StatusMessageProtocol>> result);
    void finish(std::optional<NSError> error);

    Sender m_sender;
    Run m_run;
    Completion m_completion;
};
