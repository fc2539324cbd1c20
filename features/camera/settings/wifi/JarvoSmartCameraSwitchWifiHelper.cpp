/*
 * Sends one camera's Wi-Fi requests through its device object and passes the answers to whichever
 * delegate is set. A request takes the current transaction id, is noted in m_waiting under that
 * id, and is published. An answer returns through device_didReceiveCustomMessage to handleAnswer,
 * which matches it against m_waiting before it parses the data. An accepted answer ends the
 * current transaction id, so the next request makes a new one, while types still waiting under the
 * old id can be answered.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiHelper.h"

#include <algorithm>
#include <map>

#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiCrypto.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SecRandom.h"

namespace {

// Only the newest requests wait; an answer to an older one is stale.
constexpr std::size_t kWifiWaitingLimit = 8;

void wifiLog(const std::string& text)
{
    JVLogger_impl(1, "OtherModule", __FILE__, __func__, __LINE__, "%s", text.c_str());
}

} // namespace

// Registration happens here and not in the constructor, because addDelegate is given the shared
// pointer that make_shared has yet to return at that point. With no device the helper is still
// returned, and its requests then try the lookup again.
std::shared_ptr<JarvoSmartCameraSwitchWifiHelper> JarvoSmartCameraSwitchWifiHelper::make(const std::string& devId)
{
    auto helper = std::make_shared<JarvoSmartCameraSwitchWifiHelper>(devId);
    if (auto device = helper->ensureDevice())
        device->addDelegate(helper, kProtocol);
    return helper;
}

JarvoSmartCameraSwitchWifiHelper::JarvoSmartCameraSwitchWifiHelper(std::string devId)
    : m_devId(std::move(devId))
    , m_random([](std::size_t count) { return SecRandomCopyBytes(count); })
{
}

// Only a found device is kept; after a failed lookup the next call asks again.
std::shared_ptr<JarvoSmartDevice> JarvoSmartCameraSwitchWifiHelper::ensureDevice()
{
    if (!m_device)
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_device;
}

const std::string& JarvoSmartCameraSwitchWifiHelper::transactionId()
{
    if (m_transactionId.empty())
        m_transactionId = JarvoSmartCameraSwitchWifiCrypto::createTransactionID(m_devId,
            JarvoSmartCameraSwitchWifiCrypto::nowMilliseconds());
    return m_transactionId;
}

void JarvoSmartCameraSwitchWifiHelper::fetchCurrentWifiInfoSuccess(SuccessBlock success, FailureBlock failure)
{
    std::string tId = transactionId();
    send("wifiInfo", Value::dict({ { "devId", m_devId } }), tId, std::move(success), std::move(failure));
}

void JarvoSmartCameraSwitchWifiHelper::fetchAvaliableWifiListSuccess(SuccessBlock success, FailureBlock failure)
{
    std::string tId = transactionId();
    send("wifiList", Value::dict({ { "devId", m_devId } }), tId, std::move(success), std::move(failure));
}

void JarvoSmartCameraSwitchWifiHelper::connectWifiWithssid(const std::string& ssid,
    const std::optional<std::string>& pwd, SuccessBlock success, FailureBlock failure)
{
    // Early failures are queued on the main queue, so the caller's block runs after this method
    // has returned, not inside it. The lambda holds its own copy of failure, which leaves the
    // original free to be moved into send.
    auto fail = [failure](long code, const std::string& message) {
        wifiLog("connect failed: " + message);
        DispatchQueue::main()->async([failure, code, message] {
            if (failure)
                failure(NSError(kErrorDomain, code, message));
        });
    };
    auto device = ensureDevice();
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return fail(kErrorNoDevice, "the camera is not in the home");
    std::string localKey = model->localKey();
    if (localKey.empty())
        return fail(kErrorNoLocalKey, "the camera has no local key");
    // An unset random source becomes an error result here, because calling an empty std::function
    // would throw.
    auto random = m_random ? m_random(16) : Result<Bytes>(std::unexpected(NSError(kErrorDomain, kErrorRandom, "none")));
    std::optional<std::string> iv = random ? JarvoSmartCameraSwitchWifiCrypto::AES_IV(*random) : std::nullopt;
    if (!iv) {
        wifiLog("SecRandomCopyBytes failed for some reason");
        return fail(kErrorRandom, "no random bytes for the IV");
    }
    // The key is made from the local key and this id, so the message must carry the same id. It is
    // copied once and used for both.
    std::string tId = transactionId();
    Bytes key = JarvoSmartCameraSwitchWifiCrypto::AES_SecretKey(localKey, tId);
    // A missing password is enciphered as an empty string, so the message has a "pwd" entry for an
    // open network too.
    auto cipher = JarvoSmartCameraSwitchWifiCrypto::aesCryptoPassword(pwd.value_or(""), key, *iv, m_cryptoMode);
    if (!cipher)
        return fail(kErrorCipher, "the password could not be enciphered");
    m_currentIV = *iv;
    wifiLog("wifi connect iv " + m_currentIV);
    Value data = Value::dict({ { "devId", m_devId }, { "ssid", ssid }, { "pwd", *cipher }, { "iv", m_currentIV } });
    send("wifiConnect", std::move(data), tId, std::move(success), std::move(failure));
}

void JarvoSmartCameraSwitchWifiHelper::send(const std::string& reqType, Value data, const std::string& tId,
    SuccessBlock success, FailureBlock failure)
{
    auto device = ensureDevice();
    if (!device) {
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(NSError(kErrorDomain, kErrorNoDevice, "the camera is not in the home"));
        });
        return;
    }
    // Requests sent before an answer arrives share one id and therefore one entry. For example,
    // wifiInfo and then wifiList under T1 give T1 with both types. The same type sent twice is
    // held once, so its first final answer settles it.
    auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == tId; });
    if (waiting == m_waiting.end()) {
        m_waiting.push_back({ tId, {} });
        waiting = std::prev(m_waiting.end());
    }
    waiting->second.insert(reqType);
    // A request that is never answered stays in the list, so the limit is what bounds it. A ninth
    // id drops the first entry, never the one just appended at the end. The erase invalidates the
    // iterator, so it has to follow the insert.
    if (m_waiting.size() > kWifiWaitingLimit)
        m_waiting.erase(m_waiting.begin());
    static const std::map<std::string, std::string> kDone { { "wifiInfo", " wifi_info success" },
        { "wifiList", "wifi_list success" }, { "wifiConnect", "connect success" } };
    // The lookup throws for a type missing from the map, so a new request type needs a line in
    // kDone as well.
    std::string done = kDone.at(reqType);
    Value message = Value::dict({ { "reqType", reqType }, { "data", std::move(data) }, { "tId", tId } });
    // The blocks capture copies and not the helper, so they can still run after it is gone.
    device->publishCustomMessageWithData(message, kProtocol,
        [success, done] {
            wifiLog(done);
            if (success)
                success();
        },
        [failure](const NSError& error) {
            wifiLog(error.description());
            if (failure)
                failure(error);
        });
}

void JarvoSmartCameraSwitchWifiHelper::device_didReceiveCustomMessage(JarvoSmartDevice&,
    const JarvoSmartMQTTMessageModel& message)
{
    if (message.protocol != kProtocol || message.devId != m_devId || !message.data.isDictionary())
        return;
    handleAnswer(message.data);
}

void JarvoSmartCameraSwitchWifiHelper::handleAnswer(const Value& body)
{
    if (!body["data"].isDictionary())
        return;
    std::string respType = body["respType"].stringValue();
    std::string tId = body["tId"].stringValue();
    auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == tId; });
    // This also drops a repeated answer, since its type was removed when the first one was taken.
    if (waiting == m_waiting.end() || !waiting->second.contains(respType))
        return;
    const Value& data = body["data"];
    // Only the id for future requests is cleared. After a connect answer of 0 the entry in
    // m_waiting remains, so the outcome sent later under the same id is still accepted.
    m_transactionId.clear();
    if (respType == "wifiConnect") {
        auto result = JarvoSmartCameraWifiConnectResultModel::fromValue(data);
        // A connect answers "still connecting" (0) before its outcome.
        if (result.resCode != 0)
            waiting->second.erase(respType);
        // The entry is removed before the delegate is called, because a delegate that sends a new
        // request changes m_waiting and would leave this iterator invalid.
        if (waiting->second.empty())
            m_waiting.erase(waiting);
        if (auto d = delegate())
            d->wifihelper_didReceiveWifiConnectResult(*this, result);
        return;
    }
    waiting->second.erase(respType);
    if (waiting->second.empty())
        m_waiting.erase(waiting);
    auto d = delegate();
    if (!d)
        return;
    if (respType == "wifiInfo") {
        d->wifihelper_didReceiveWifiInfo(*this, JarvoSmartCameraWifiListItemModel::fromValue(data));
    } else if (respType == "wifiList") {
        auto list = JarvoSmartCameraWifiListModel::fromValue(data);
        if (!m_originSsid.empty())
            list.removeNetworksNamed(m_originSsid);
        d->wifihelper_didReceiveWifiList(*this, list);
    }
}
