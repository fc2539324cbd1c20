#pragma once
// JVLanKeyNegotiation: the session keys of local protocol 3.4 links, one per
// gateway, agreed on every new connection:
//
//   app -> gateway (type 3): nonce A, sealed with the local key
//   gateway -> app (type 4): nonce B and HMAC-SHA256(A), sealed with it
//   app -> gateway (type 5): HMAC-SHA256(B), sealed with it
//   session key: AES-128(local key, A xor B), its first 16 bytes
//
// A gateway whose proof does not check is not the one holding the local
// key: finish() refuses it and keeps no key. A negotiation that gets no
// answer in time calls its time-out.
//
//   auto first = negotiation->begin(gwId, localKey);             // send as type 3
//   negotiation->armTimeout(gwId, 10, [] { closeTheLink(); });
//   auto second = negotiation->finish(gwId, answer, localKey);   // send as type 5
//   Bytes key = *negotiation->sessionKey(gwId);
//
// Thread-safety: every call is safe from any thread; time-outs run on the
// main queue.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"

class JVLanKeyNegotiation : public std::enable_shared_from_this<JVLanKeyNegotiation> {
public:
    static std::shared_ptr<JVLanKeyNegotiation> create() { return std::make_shared<JVLanKeyNegotiation>(); }
    ~JVLanKeyNegotiation();

    // Forgets the gateway's key and returns sealed nonce A to send; nullopt
    // when it could not be sealed.
    std::optional<Bytes> begin(const std::string& gwId, const std::string& localKey);
    // Checks the gateway's answer to nonce A; when its proof holds, keeps the
    // session key, stops the time-out and returns the sealed reply to send.
    std::optional<Bytes> finish(const std::string& gwId, const Bytes& answer, const std::string& localKey);
    std::optional<Bytes> sessionKey(const std::string& gwId) const;

    // Runs `onTimeout` after `timeout` unless a key stands by then; replaces
    // the gateway's earlier time-out.
    void armTimeout(const std::string& gwId, TimeInterval timeout, std::function<void()> onTimeout);
    // The gateway's key and time-out go.
    void forget(const std::string& gwId);
    void forgetAll();

private:
    void cancelTimeout(const std::string& gwId);

    JVSDKSafeMutableDictionary<std::string, Bytes> m_nonces;
    JVSDKSafeMutableDictionary<std::string, Bytes> m_sessionKeys;
    std::mutex m_lock;
    std::map<std::string, std::shared_ptr<NSTimer>> m_timeouts;
};
