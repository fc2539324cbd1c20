/*
 * Turns each parsed request into one returned answer, from a profile value that stays fixed and
 * one choice that changes, the current SSID. handle() picks the branch by "reqType"; a connect
 * request goes through openPassword(), whose result is compared with the profile's password for
 * that network. answer() builds the replies and remembers the latest for lastAnswer(). m_lock
 * guards the current SSID and that remembered reply, and is released while the callbacks run.
 */
#include "tools/camsim/CamSimWifiSwitch.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

// m_current reads the member m_wifi because the parameter has been moved from by then; this relies
// on m_wifi being declared before m_current.
CamSimWifiSwitch::CamSimWifiSwitch(std::string devId, std::string localKey, Value wifi,
    std::function<void(bool)> setOnline, std::function<void(const Value&)> sendEarly)
    : m_devId(std::move(devId))
    , m_localKey(std::move(localKey))
    , m_wifi(std::move(wifi))
    , m_setOnline(std::move(setOnline))
    , m_sendEarly(std::move(sendEarly))
    , m_current(m_wifi["current"].stringValue())
{
}

// The AES-128 key is the first 16 bytes of an HMAC-SHA256 over tId, keyed with the local key, so a
// "pwd" made for one request does not open under another tId.
std::optional<std::string> CamSimWifiSwitch::openPassword(const std::string& pwd, const std::string& iv,
    const std::string& localKey, const std::string& tId, const std::string& version)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digestLength = 0;
    if (!HMAC(EVP_sha256(), localKey.data(), int(localKey.size()), reinterpret_cast<const unsigned char*>(tId.data()),
            tId.size(), digest, &digestLength)
        || digestLength < 16)
        return std::nullopt;
    std::vector<unsigned char> cipher(pwd.size());
    int decoded = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(pwd.data()), int(pwd.size()));
    if (decoded < 0 || pwd.size() % 4 != 0)
        return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes in its result: 24 characters ending in "=="
    // decode to 18, and taking off 2 leaves the 16 of one AES block.
    std::size_t padding = 0;
    for (auto it = pwd.rbegin(); it != pwd.rend() && *it == '='; ++it)
        ++padding;
    cipher.resize(std::size_t(decoded) - padding);
    // An empty version, "1" or "2" means CBC and needs a 16-byte IV; any other, such as "3", means
    // ECB and ignores the IV.
    bool cbc = version.empty() || version == "1" || version == "2";
    if (cbc && iv.size() != 16)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> plain(cipher.size() + 16);
    int length = 0, tail = 0;
    bool ok = EVP_DecryptInit_ex(ctx, cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb(), nullptr, digest,
                  cbc ? reinterpret_cast<const unsigned char*>(iv.data()) : nullptr)
        == 1;
    ok = ok && EVP_DecryptUpdate(ctx, plain.data(), &length, cipher.data(), int(cipher.size())) == 1;
    // The final step checks the block padding, which catches most wrong keys but not all, so
    // handle() still compares the text.
    ok = ok && EVP_DecryptFinal_ex(ctx, plain.data() + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(plain.data()), std::size_t(length + tail));
}

Value CamSimWifiSwitch::network(const std::string& ssid) const
{
    for (const auto& n : m_wifi["networks"].arrayValue())
        if (n["ssid"].stringValue() == ssid)
            return n;
    return Value();
}

// Call with m_lock held: it writes m_lastAnswer without locking.
Value CamSimWifiSwitch::answer(const std::string& type, const std::string& tId, Value data)
{
    Value message = Value::dict({ { "respType", type }, { "tId", tId }, { "data", std::move(data) } });
    m_lastAnswer = message;
    return message;
}

std::optional<Value> CamSimWifiSwitch::handle(const Value& request)
{
    std::string type = request["reqType"].stringValue();
    std::string tId = request["tId"].stringValue();
    const Value& data = request["data"];
    std::string version = m_wifi["version"].stringValue();
    std::unique_lock lock(m_lock);
    if (type == "wifiInfo") {
        Value current = network(m_current);
        Value info = Value::dict({ { "ssid", m_current }, { "signal", current["signal"] }, { "freq", current["freq"] },
            { "has_key", current["has_key"] }, { "network", 0 } });
        if (!version.empty())
            info.set("version", version);
        return answer(type, tId, info);
    }
    if (type == "wifiList") {
        Value list = Value::array();
        for (const auto& n : m_wifi["networks"].arrayValue())
            list.append(Value::dict({ { "ssid", n["ssid"] }, { "signal", n["signal"] }, { "freq", n["freq"] },
                { "has_key", n["has_key"] } }));
        return answer(type, tId, Value::dict({ { "devId", m_devId }, { "list", list } }));
    }
    if (type != "wifiConnect")
        return std::nullopt;
    std::string ssid = data["ssid"].stringValue();
    Value target = network(ssid);
    auto password = openPassword(data["pwd"].stringValue(), data["iv"].stringValue(), m_localKey, tId, version);
    bool joins = !target.isNil() && password && *password == target["password"].stringValue();
    if (!joins)
        return answer(type, tId, Value::dict({ { "devId", m_devId }, { "ssid", ssid }, { "resCode", 2 } }));
    // A real camera says it is on its way before it drops off the broker.
    Value connecting = answer(type, tId, Value::dict({ { "devId", m_devId }, { "ssid", ssid }, { "resCode", 0 } }));
    // Leaving the old network drops the camera off the broker for a while.
    lock.unlock();
    // The callbacks run unlocked because m_lock is not recursive: one that called lastAnswer() or
    // currentSsid() would otherwise deadlock. Until the final answer is built, lastAnswer() gives
    // the resCode 0 one.
    if (m_sendEarly)
        m_sendEarly(connecting);
    if (m_setOnline)
        m_setOnline(false);
    lock.lock();
    // The SSID changes between the two setOnline calls, so the old network is still current while
    // going offline and the new one is in place before coming back.
    m_current = ssid;
    lock.unlock();
    if (m_setOnline)
        m_setOnline(true);
    lock.lock();
    return answer(type, tId, Value::dict({ { "devId", m_devId }, { "ssid", ssid }, { "resCode", 1 } }));
}

std::optional<Value> CamSimWifiSwitch::lastAnswer() const
{
    std::lock_guard lock(m_lock);
    return m_lastAnswer;
}

std::string CamSimWifiSwitch::currentSsid() const
{
    std::lock_guard lock(m_lock);
    return m_current;
}
