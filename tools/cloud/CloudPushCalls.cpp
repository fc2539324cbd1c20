/*
 * Turns one message into a signed push per registered device and serves the calls by which phones
 * register, flip switches, and confirm or fetch what was sent. pushMessage applies the quiet check
 * and the switches, then records each push in three tables before delivery; the confirm and fetch
 * handlers later read those tables to judge a receipt. The handlers share one object through a
 * shared pointer, and its single non-recursive lock guards the tables. Callbacks are copied under
 * that lock and called after it is released, so they may call back into this object.
 */
#include "tools/cloud/CloudPushCalls.h"

#include <algorithm>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// The integer test comes first, so a value of another kind is refused before its number is looked
// at.
bool knownType(const Value& type)
{
    static const std::set<std::int64_t> types { 0, 1, 2, 4 };
    return type.isInteger() && types.contains(type.intValue());
}

std::string millisText(double seconds)
{
    // The cast cuts off fractions of a millisecond: 1.2345 seconds gives "1234".
    return std::to_string(static_cast<long long>(seconds * 1000.0));
}

} // namespace

CloudPushCalls::CloudPushCalls()
    : m_secret(CloudCrypto::randomBytes(32))
{
}

std::int64_t CloudPushCalls::switchTypeOf(std::int64_t msgType)
{
    // Every kind other than 1 and 2 falls under the notice switch, not just 3.
    return msgType == 1 ? 0 : msgType == 2 ? 1 : 2;
}

void CloudPushCalls::setDeliverySink(Sink sink)
{
    std::lock_guard guard(m_lock);
    m_sink = std::move(sink);
}

void CloudPushCalls::setTokenRegisteredHook(TokenHook hook)
{
    std::lock_guard guard(m_lock);
    m_tokenHook = std::move(hook);
}

void CloudPushCalls::setQuietCheck(QuietCheck check)
{
    std::lock_guard guard(m_lock);
    m_quiet = std::move(check);
}

// The line breaks keep the fields apart, so moving a character from one field to the next changes
// the signed text. This method takes no lock, and must not, because pushMessage calls it while
// holding m_lock; it reads only m_secret, which is set in the constructor and not changed
// afterwards.
std::string CloudPushCalls::signOf(const std::string& uid, const std::string& serial, const std::string& recordId) const
{
    return jvsdk_hexString(CloudCrypto::hmac(m_secret, bytesFromString(uid + "\n" + serial + "\n" + recordId)));
}

void CloudPushCalls::registerToken(const std::string& uid, const std::string& deviceId, const std::string& token)
{
    std::lock_guard guard(m_lock);
    // A second registration under the same device id replaces the earlier token, so a device gets
    // one push per message.
    m_tokens[uid][deviceId] = token;
}

std::map<std::string, std::string> CloudPushCalls::tokensOf(const std::string& uid) const
{
    std::lock_guard guard(m_lock);
    auto it = m_tokens.find(uid);
    return it == m_tokens.end() ? std::map<std::string, std::string> {} : it->second;
}

std::vector<Value> CloudPushCalls::unconfirmedOf(const std::string& uid) const
{
    std::lock_guard guard(m_lock);
    auto it = m_unconfirmed.find(uid);
    return it == m_unconfirmed.end() ? std::vector<Value> {} : it->second;
}

std::vector<CloudPushCalls::Push> CloudPushCalls::sent() const
{
    std::lock_guard guard(m_lock);
    return m_sent;
}

std::vector<CloudPushCalls::Push> CloudPushCalls::pushMessage(const std::string& uid, const Value& message)
{
    QuietCheck quiet;
    {
        std::lock_guard guard(m_lock);
        quiet = m_quiet;
    }
    // Asked without the lock: the check reads other tables of the cloud.
    if (quiet && quiet(uid, message))
        return {};
    std::vector<Push> out;
    Sink sink;
    {
        std::lock_guard guard(m_lock);
        sink = m_sink;
        std::int64_t msgType = message["msgType"].intValue();
        // Checked before any serial number is drawn, so a message of a switched-off kind leaves no
        // trace in the tables.
        if (m_typesOff.contains({ uid, switchTypeOf(msgType) }))
            return {};
        auto tokens = m_tokens.find(uid);
        if (tokens == m_tokens.end())
            return {};
        double now = m_now ? m_now() : 0;
        // "time" is seconds; a push carries milliseconds.
        std::string ts = message["time"].isInteger() ? std::to_string(message["time"].intValue() * 1000) : millisText(now);
        for (const auto& [device, token] : tokens->second) {
            // The switch is looked up by the id the token was registered under, so the phone must
            // use the same id for both calls. An empty token is what a registration without a push
            // token leaves behind.
            if (m_devicesOff.contains({ uid, device }) || token.empty())
                continue;
            // With the counter at 7 and a message id of "55", the serial is "ps-7" and the record
            // id "pr-7-55". The counter is shared by all accounts and guarded by the lock, so
            // serials do not repeat within this object.
            std::string serial = "ps-" + std::to_string(m_nextSerial++);
            std::string recordId = "pr-" + serial.substr(3) + "-" + message["id"].stringValue();
            std::string sign = signOf(uid, serial, recordId);
            std::string title = message["msgTypeContent"].stringValue();
            std::string body = message["msgContent"].stringValue();
            std::string link = message["actionURL"].stringValue();
            Value payload = Value::dict({
                { "aps", Value::dict({ { "alert", Value::dict({ { "title", title }, { "body", body } }) },
                             { "sound", "default" }, { "mutable-content", 1 } }) },
                { "uid", uid },
                { "link", link },
                { "ts", ts },
                { "msgType", std::to_string(msgType) },
                { "pushRecordId", recordId },
                { "pushSerialNum", serial },
                { "pushSign", sign },
                { "msgId", recordId },
            });
            // The three records have different lives: m_serials keeps the serial for good so that
            // repeated receipts are recognised, m_unconfirmed drops it on confirmation or fetch,
            // and m_sent keeps the full payload, from which a fetch reads the sign.
            m_serials[uid].insert(serial);
            m_unconfirmed[uid].push_back(Value::dict({ { "title", title }, { "msg", body }, { "sound", "default" },
                { "link", link }, { "msgId", recordId }, { "pushSerialNum", serial }, { "ts", ts } }));
            Push push { uid, token, payload };
            m_sent.push_back(push);
            out.push_back(std::move(push));
        }
    }
    // The pushes are already recorded here, so they can be fetched even when no sink is set.
    if (sink) {
        for (const auto& push : out)
            sink(push);
    }
    return out;
}

std::shared_ptr<CloudPushCalls> CloudPushCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudPushCalls>();
    // The clock refers to the cloud without owning it, so the cloud must outlive every use of this
    // object.
    self->m_now = [&cloud] { return cloud.now(); };
    // The calls hold the tables; the cloud owns both.
    auto tables = self;

    cloud.registerApi("b.m.device.register", CloudApiEntry { { "5.0" }, true, [tables](CloudCallContext& call) {
        const Value& p = call.params;
        std::string device = p["dmToken"].stringValue();
        if (device.empty() || p["pushProvider"].stringValue() != "apns")
            return CloudReply::error("PARAM_ERROR", "a device id and the provider \"apns\" are needed");
        TokenHook hook;
        {
            std::lock_guard guard(tables->m_lock);
            // An empty pushToken is stored as well and overwrites the earlier one, which stops
            // pushes to that device; only the hook is skipped for it.
            tables->m_tokens[call.session->uid][device] = p["pushToken"].stringValue();
            if (!p["pushToken"].stringValue().empty())
                hook = tables->m_tokenHook;
        }
        // Runs after the lock is released, so the hook may call pushMessage at once and find the
        // new token. It finishes before the reply is returned, so a slow hook delays the answer.
        if (hook)
            hook(call.session->uid);
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.device.push.status.get", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        std::lock_guard guard(tables->m_lock);
        bool off = tables->m_devicesOff.contains({ call.session->uid, call.params["deviceId"].stringValue() });
        return CloudReply::ok(Value::dict({ { "isPushEnable", off ? 0 : 1 } }));
    } });

    cloud.registerApi("jarvo.m.device.push.status.switch", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        const Value& status = call.params["status"];
        if (!status.isInteger() || (status.intValue() != 0 && status.intValue() != 1))
            return CloudReply::error("PARAM_ERROR", "status is 0 or 1");
        std::lock_guard guard(tables->m_lock);
        // Only switched-off devices have an entry, so repeating either setting changes nothing.
        std::pair key { call.session->uid, call.params["deviceId"].stringValue() };
        if (status.intValue() == 1)
            tables->m_devicesOff.erase(key);
        else
            tables->m_devicesOff.insert(key);
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.msg.notice.switch.status", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        if (!knownType(call.params["type"]))
            return CloudReply::error("PARAM_ERROR", "type is 0, 1, 2 or 4");
        std::lock_guard guard(tables->m_lock);
        // The table lists what is off, hence the negation: a type without an entry answers true.
        return CloudReply::ok(!tables->m_typesOff.contains({ call.session->uid, call.params["type"].intValue() }));
    } });

    cloud.registerApi("jarvo.m.msg.notice.switch.setting", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        if (!knownType(call.params["type"]) || !call.params["close"].isBool())
            return CloudReply::error("PARAM_ERROR", "type is 0, 1, 2 or 4 and close a boolean");
        std::lock_guard guard(tables->m_lock);
        std::pair key { call.session->uid, call.params["type"].intValue() };
        if (call.params["close"].boolValue())
            tables->m_typesOff.insert(key);
        else
            tables->m_typesOff.erase(key);
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.push.msg.confirm", CloudApiEntry { { "2.0" }, true, [tables](CloudCallContext& call) {
        const Value& p = call.params;
        const std::string& uid = call.session->uid;
        std::string serial = p["pushSerialNum"].stringValue();
        std::string recordId = p["msgId"].stringValue();
        // The sign is computed again from the session's own account, so a serial and sign issued
        // to another account do not match. A mismatch is a successful call answering false, not an
        // error.
        if (serial.empty() || !CloudCrypto::equalConstantTime(p["pushSign"].stringValue(), tables->signOf(uid, serial, recordId)))
            return CloudReply::ok(false);
        std::lock_guard guard(tables->m_lock);
        auto& list = tables->m_unconfirmed[uid];
        auto erased = std::erase_if(list, [&](const Value& r) { return r["pushSerialNum"].stringValue() == serial; });
        // A second receipt of the same delivery is taken too: the phone may retry.
        return CloudReply::ok(erased > 0 || tables->m_serials[uid].contains(serial));
    } });

    cloud.registerApi("jarvo.m.push.msg.fetch", CloudApiEntry { { "2.0" }, true, [tables](CloudCallContext& call) {
        const Value& p = call.params;
        const std::string& uid = call.session->uid;
        std::string serial = p["pushSerialNum"].stringValue();
        std::string sign = p["pushSign"].stringValue();
        std::lock_guard guard(tables->m_lock);
        // With both fields empty the check is skipped and the session alone selects the account;
        // with just one of them given, the check runs and the pair must match.
        if (!serial.empty() || !sign.empty()) {
            bool issued = tables->m_serials[uid].contains(serial);
            // The record id is not sent with the fetch: look it up by serial.
            bool signed_ = false;
            for (const auto& r : tables->m_sent) {
                if (r.uid == uid && r.payload["pushSerialNum"].stringValue() == serial)
                    signed_ = CloudCrypto::equalConstantTime(sign, r.payload["pushSign"].stringValue());
            }
            if (!issued || !signed_)
                return CloudReply::error("PUSH_SIGN_INVALID", "the push's serial number and sign do not match");
        }
        // Handed over: the phone posts them itself now.
        Value out = Value::array();
        // Copying and clearing happen under the same lock, so a push added by another thread is
        // either in this answer or still waiting for the next one.
        for (auto& r : tables->m_unconfirmed[uid])
            out.append(r);
        tables->m_unconfirmed[uid].clear();
        return CloudReply::ok(out);
    } });
    return self;
}
