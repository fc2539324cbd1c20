#pragma once
// CloudPushCalls: the local cloud's push registration, push switches and
// push delivery, kept in memory per account:
//
//   "b.m.device.register" 5.0 (session)               the phone's push token
//   "jarvo.m.device.push.status.get" 1.0 (session)    -> {"isPushEnable": 0 or 1}
//   "jarvo.m.device.push.status.switch" 1.0 (session) "status" 0 or 1
//   "jarvo.m.msg.notice.switch.status" 1.0 (session)  -> true when type's messages are on
//   "jarvo.m.msg.notice.switch.setting" 1.0 (session) "type", "close"
//   "jarvo.m.push.msg.confirm" 2.0 (session)          "pushSerialNum", "pushSign", "msgId" -> true when taken
//   "jarvo.m.push.msg.fetch" 2.0 (session)            "pushSerialNum", "pushSign" -> unconfirmed pushes
//
// Everything is on until switched off. docs/protocols.md, sections 14.5
// and 25.
//
// pushMessage() plays the push service: a message of the message centre
// becomes one push for every token the account registered, unless its
// kind is switched off, the phone's master switch is off, or a quiet check
// (the do-not-disturb periods) holds it back. Each push carries a record
// id, a serial number and a sign (an HMAC under a secret of this cloud over
// the account, serial and record id); the cloud keeps it as unconfirmed
// until the phone confirms it with a matching sign or fetches it. The push
// goes to the delivery sink, the stand-in for the platform's push service.
//
// Thread-safety: handlers run on server threads; one lock over the tables.
// The sink is called without the lock held.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudPushCalls {
public:
    static std::shared_ptr<CloudPushCalls> registerInto(LocalCloud& cloud);

    struct Push {
        std::string uid;
        std::string token;
        Value payload;
    };
    using Sink = std::function<void(const Push&)>;
    // true: the message is held back (a quiet period); it is still listed.
    using QuietCheck = std::function<bool(const std::string& uid, const Value& message)>;

    void setDeliverySink(Sink sink);
    void setQuietCheck(QuietCheck check);
    // Told, after the answer is made, of each "b.m.device.register" with a token.
    using TokenHook = std::function<void(const std::string& uid)>;
    void setTokenRegisteredHook(TokenHook hook);

    // `message` is a record of the message centre ("id", "msgType" 1 alarm,
    // 2 home message, 3 notice, "msgTypeContent" the title, "msgContent",
    // "time" in seconds, "actionURL" the link, "msgSrcId" the device of an
    // alarm). Answers the pushes sent.
    std::vector<Push> pushMessage(const std::string& uid, const Value& message);

    // As "b.m.device.register" does (the demo and tests).
    void registerToken(const std::string& uid, const std::string& deviceId, const std::string& token);
    std::map<std::string, std::string> tokensOf(const std::string& uid) const;
    std::vector<Value> unconfirmedOf(const std::string& uid) const;
    // Every push handed to the sink so far (tests).
    std::vector<Push> sent() const;
    std::string signOf(const std::string& uid, const std::string& serial, const std::string& recordId) const;

    CloudPushCalls();

private:
    // The switch type of a message kind: alarms 0, home messages 1, notices 2.
    static std::int64_t switchTypeOf(std::int64_t msgType);

    mutable std::mutex m_lock;
    Bytes m_secret;
    std::uint64_t m_nextSerial { 1 };
    // uid -> push token by the SDK device id ("dmToken").
    std::map<std::string, std::map<std::string, std::string>> m_tokens;
    std::set<std::pair<std::string, std::string>> m_devicesOff;
    std::set<std::pair<std::string, std::int64_t>> m_typesOff;
    // uid -> fetched-record form of each push not yet confirmed, oldest first.
    std::map<std::string, std::vector<Value>> m_unconfirmed;
    // uid -> serial numbers this cloud issued.
    std::map<std::string, std::set<std::string>> m_serials;
    std::vector<Push> m_sent;
    Sink m_sink;
    QuietCheck m_quiet;
    TokenHook m_tokenHook;
    std::function<double()> m_now;
};
