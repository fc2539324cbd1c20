#include "sdk/base/lan/JarvoSmartSocketChannel.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JarvoSocketLogService.h"
#include "sdk/base/log/JVSDKLog.h"

JV_REGISTER_CLASS(JarvoSmartSocketChannel);

#define LAN_LOG(level, ...) \
    JVSDKLog(level, JarvoSmartSocketChannel::kLogModule, __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

constexpr const char* kEventConnected = "71cc4def3e0d6cb2acb1a4d8358c2e38";
constexpr const char* kEventBrokenFrame = "8dc9d76ba329fcf8f474487fa4e3286c";
constexpr const char* kEventDisconnected = "62fd12abceb6f2b27838edc3494cf4ac";
constexpr std::int32_t kIndexModulus = 65535;
constexpr std::size_t kNonceLength = 16;
constexpr std::size_t kProofLength = 32;
// "3.4", 4 zero bytes, s, o.
constexpr std::size_t kReportHeaderLength = 15;

bool isWrittenOnly(std::int32_t type)
{
    switch (type) {
    case 2:
    case 3:
    case 5:
    case 7:
    case 13:
    case 17:
        return true;
    default:
        return false;
    }
}

bool isBroadcast(std::int32_t type)
{
    return type == 0 || type == 19 || type == 35;
}

std::string textOf(const Value& value)
{
    return jvsdk_toString(value).value_or("");
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

void appendU32(Bytes& out, std::uint32_t value)
{
    JVCoreCrypto::appendU32(out, value);
}

// The cleartext of a 3.4 command before the session key seals it.
Bytes commandPayload(std::int32_t type, const Value& body, double version)
{
    if (type != 7 && type != 13)
        return bytesFromString(body.toJSON());
    char versionText[16];
    std::snprintf(versionText, sizeof versionText, "%.1f", version);
    Bytes out = bytesFromString(versionText);
    out.insert(out.end(), 4, 0);
    appendU32(out, std::uint32_t(body["s"].intValue()));
    appendU32(out, std::uint32_t(body["o"].intValue()));
    Value rest = body;
    rest.remove("s");
    rest.remove("o");
    JVCoreCrypto::append(out, rest.toJSON());
    return out;
}

} // namespace

std::shared_ptr<JarvoSmartSocketChannel> JarvoSmartSocketChannel::sharedInstance()
{
    static std::shared_ptr<JarvoSmartSocketChannel> instance = create();
    return instance;
}

std::shared_ptr<JarvoSmartSocketChannel> JarvoSmartSocketChannel::create()
{
    return std::make_shared<JarvoSmartSocketChannel>();
}

JarvoSmartSocketChannel::~JarvoSmartSocketChannel()
{
    for (const auto& [gw, socket] : m_tcpConnectedList.snapshot()) {
        socket->setDelegate({});
        socket->disconnect();
    }
    for (const auto& [gw, socket] : m_tcpConnectingList.snapshot()) {
        socket->setDelegate({});
        socket->disconnect();
    }
    for (const auto& [port, socket] : m_udpServiceDic.snapshot()) {
        socket->setDelegate({});
        socket->closeAfterSending();
    }
    for (auto& [gw, timer] : m_negotiationTimers)
        timer->invalidate();
    for (auto& [gw, timer] : m_connectTimers)
        timer->invalidate();
    for (auto& [gw, requests] : m_requestList)
        for (auto& [index, pending] : requests)
            if (pending.timer)
                pending.timer->invalidate();
}

bool JarvoSmartSocketChannel::enbaleExtensionSocketChannel()
{
    return JVSDKUtil::jvsdk_isHostApp();
}

bool JarvoSmartSocketChannel::isNewEncryptedWithLpv(const Value& lpv, const std::string& localKey)
{
    return JarvoSmartSocketWriteModel::versionNumber(textOf(lpv)) >= 3.4 && !localKey.empty();
}

bool JarvoSmartSocketChannel::validateNumber(std::string_view text)
{
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.')
            return false;
    return true;
}

template<class Map> std::string JarvoSmartSocketChannel::keyOfSocket(const Map& list, const void* socket)
{
    for (const auto& [key, candidate] : list.snapshot())
        if (candidate.get() == socket)
            return key;
    return {};
}

void JarvoSmartSocketChannel::addDelegate(const std::shared_ptr<JarvoSmartSocketChannelDelegate>& delegate)
{
    if (!delegate)
        return;
    std::lock_guard lock(m_lock);
    std::erase_if(m_delegates, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void JarvoSmartSocketChannel::removeDelegate(const std::shared_ptr<JarvoSmartSocketChannelDelegate>& delegate)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_delegates, [&](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong == delegate;
    });
}

std::vector<std::shared_ptr<JarvoSmartSocketChannelDelegate>> JarvoSmartSocketChannel::delegatesSnapshot() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::shared_ptr<JarvoSmartSocketChannelDelegate>> strong;
    for (const auto& weak : m_delegates)
        if (auto delegate = weak.lock())
            strong.push_back(std::move(delegate));
    return strong;
}

bool JarvoSmartSocketChannel::hasTcpClientWithDevId(const std::string& gwId) const
{
    auto socket = m_tcpConnectedList.objectForKey(gwId);
    if (!socket || !socket->isConnected())
        return false;
    Value info = m_gwInfoDic.objectForKey(gwId);
    if (!isNewEncryptedWithLpv(info["lpv"], textOf(info["localKey"])))
        return true;
    return m_realKeyDic.objectForKey(gwId).has_value();
}

void JarvoSmartSocketChannel::putRecord(std::uint32_t type, const std::string& gwId, std::string des,
    std::shared_ptr<JarvoSmartSocketWriteModel> request, std::vector<JarvoSmartSocketReadModel> replies)
{
    JarvoAPMSocketModel record;
    record.setType(type);
    record.setDevId(gwId);
    record.setDes(std::move(des));
    record.setWriteModel(std::move(request));
    record.setReadModels(std::move(replies));
    JarvoSocketLogService::sharedInstance()->putAPMSocketService(record);
}

void JarvoSmartSocketChannel::cancelTimer(std::map<std::string, std::shared_ptr<NSTimer>>& timers,
    const std::string& gwId)
{
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard lock(m_lock);
        auto it = timers.find(gwId);
        if (it == timers.end())
            return;
        timer = std::move(it->second);
        timers.erase(it);
    }
    timer->invalidate();
}

void JarvoSmartSocketChannel::initTcpClientWithHost(const std::string& host, const Value& devInfo)
{
    if (!enbaleExtensionSocketChannel())
        return;
    std::string gw = textOf(devInfo["gwId"]);
    if (m_tcpConnectingList.objectForKey(gw))
        return;
    m_gwInfoDic.setObject_forKey(devInfo, gw);
    auto socket = m_tcpConnectedList.objectForKey(gw);
    if (!socket)
        socket = JVAsyncTcpSocket::create(
            std::static_pointer_cast<JVAsyncTcpSocketDelegate>(sharedFromThis<JarvoSmartSocketChannel>()),
            DispatchQueue::main());
    if (!socket->isDisconnected())
        return;
    LAN_LOG(1, "startTcpConnecting:%s", host.c_str());
    std::uint16_t port = 0;
    TimeInterval timeout = 0;
    {
        std::lock_guard lock(m_lock);
        m_startTime = Clock::current().wallNow();
        m_splitters[socket.get()].reset();
        port = m_gatewayPort;
        timeout = m_connectTimeout;
    }
    m_tcpConnectingList.setObject_forKey(socket, gw);
    if (!socket->connectToHost(host, port)) {
        m_tcpConnectingList.removeObjectForKey(gw);
        return;
    }
    putRecord(1, gw);
    std::weak_ptr<JarvoSmartSocketChannel> weak = weakFromThis<JarvoSmartSocketChannel>();
    std::weak_ptr<JVAsyncTcpSocket> weakSocket = socket;
    auto timer = NSTimer::scheduledTimer(timeout, false, DispatchQueue::main(), [weak, weakSocket, gw] {
        auto self = weak.lock();
        auto socket = weakSocket.lock();
        if (!self || !socket || self->m_tcpConnectingList.objectForKey(gw) != socket)
            return;
        socket->disconnectWithError(
            NSError(JVAsyncTcpSocket::kErrorDomain, JVAsyncTcpSocket::ConnectTimeoutError, "connect timed out"));
    });
    std::shared_ptr<NSTimer> previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::exchange(m_connectTimers[gw], timer);
    }
    if (previous)
        previous->invalidate();
}

void JarvoSmartSocketChannel::socket_didConnectToHost(JVAsyncTcpSocket& socketRef, const std::string&, std::uint16_t)
{
    std::string gw = keyOfSocket(m_tcpConnectingList, &socketRef);
    auto socket = m_tcpConnectingList.objectForKey(gw);
    // Closed while connecting: its disconnect report follows.
    if (gw.empty() || !socket)
        return;
    m_tcpConnectingList.removeObjectForKey(gw);
    cancelTimer(m_connectTimers, gw);
    Value info = m_gwInfoDic.objectForKey(gw);
    std::string lpv = textOf(info["lpv"]);
    std::string localKey = textOf(info["localKey"]);
    if (!socket->isConnected()) {
        putRecord(7, gw, "socket is not connected");
        return;
    }
    m_tcpConnectedList.setObject_forKey(socket, gw);
    if (isNewEncryptedWithLpv(info["lpv"], localKey)) {
        startNegotiation(gw, socket, localKey, lpv);
        return;
    }
    clientReady(gw, lpv, false);
}

void JarvoSmartSocketChannel::clientReady(const std::string& gwId, const std::string& lpv, bool negotiated)
{
    for (const auto& delegate : delegatesSnapshot())
        if (delegate->respondsTo_socketDidTcpConnected())
            delegate->socketDidTcpConnected(*this, gwId);
    double startTime = 0;
    {
        std::lock_guard lock(m_lock);
        startTime = m_startTime;
    }
    std::string elapsed = secondsText(Clock::current().wallNow() - startTime);
    if (negotiated)
        LAN_LOG(1, "v3.4 tcpConnected : %s, time : %s", gwId.c_str(), elapsed.c_str());
    else
        LAN_LOG(1, "tcpConnected:%s, time : %s", gwId.c_str(), elapsed.c_str());
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventConnected,
        Value::dict({ { "devId", gwId }, { "t", elapsed }, { "v", lpv } }));
}

void JarvoSmartSocketChannel::tcpRequest(const std::shared_ptr<JVAsyncTcpSocket>& socket, const std::string& gwId,
    std::int32_t type, const std::string& lpv, const Bytes& payload, const std::string& localKey)
{
    JarvoSmartSocketWriteModel request;
    request.setGwId(gwId);
    request.setType(type);
    request.setIndex(nextIndex());
    request.setLpv(lpv);
    request.setLocalKey(localKey);
    request.setData(payload);
    request.setLocalKeyData(bytesFromString(localKey));
    socket->writeData(request.buildRequestData(), type);
}

void JarvoSmartSocketChannel::startNegotiation(const std::string& gwId, const std::shared_ptr<JVAsyncTcpSocket>& socket,
    const std::string& localKey, const std::string& lpv)
{
    Bytes nonce = JVCoreCrypto::randomBytes(kNonceLength);
    m_realKeyDic.removeObjectForKey(gwId);
    m_handshakeDic.setObject_forKey(nonce, gwId);
    auto sealed = jvsdk_aes128EncryptWithKeyData(nonce, bytesFromString(localKey));
    if (!sealed) {
        socket->disconnectWithError(NSError(kErrorDomain, NegotiationFailed, "key negotiation failed"));
        return;
    }
    tcpRequest(socket, gwId, 3, lpv, *sealed, localKey);
    LAN_LOG(1, "send rand A");
    TimeInterval timeout = 0;
    {
        std::lock_guard lock(m_lock);
        timeout = m_requestTimeout;
    }
    std::weak_ptr<JarvoSmartSocketChannel> weak = weakFromThis<JarvoSmartSocketChannel>();
    std::weak_ptr<JVAsyncTcpSocket> weakSocket = socket;
    // A gateway that never answers must not leave a link that is neither
    // ready nor closed.
    auto timer = NSTimer::scheduledTimer(timeout, false, DispatchQueue::main(), [weak, weakSocket, gwId] {
        auto self = weak.lock();
        auto socket = weakSocket.lock();
        if (!self || !socket || self->m_tcpConnectedList.objectForKey(gwId) != socket
            || self->m_realKeyDic.objectForKey(gwId))
            return;
        LAN_LOG(2, "key negotiation timed out: %s", gwId.c_str());
        socket->disconnectWithError(NSError(kErrorDomain, NegotiationTimedOut, "key negotiation timed out"));
    });
    std::shared_ptr<NSTimer> previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::exchange(m_negotiationTimers[gwId], timer);
    }
    if (previous)
        previous->invalidate();
}

void JarvoSmartSocketChannel::finishNegotiation(const std::string& gwId,
    const std::shared_ptr<JVAsyncTcpSocket>& socket, const JarvoSmartSocketReadModel& record,
    const std::string& localKey, const std::string& lpv)
{
    LAN_LOG(1, "recv rand B");
    Bytes key = bytesFromString(localKey);
    auto nonceA = m_handshakeDic.objectForKey(gwId);
    auto opened = jvsdk_aes128DecryptWithKeyData(record.data(), key);
    std::optional<Bytes> expected = nonceA ? jvsdk_hmacSHA256DataWithKey(*nonceA, localKey) : std::nullopt;
    bool valid = opened && expected && opened->size() >= kNonceLength + kProofLength
        && nonceA->size() == kNonceLength
        && JVCoreCrypto::constantTimeEquals(
            Bytes(opened->begin() + kNonceLength, opened->begin() + kNonceLength + kProofLength), *expected);
    if (!valid) {
        // A gateway that cannot prove it holds the local key is not ours.
        socket->disconnectWithError(NSError(kErrorDomain, NegotiationFailed, "key negotiation failed"));
        return;
    }
    Bytes nonceB(opened->begin(), opened->begin() + kNonceLength);
    auto proofB = jvsdk_hmacSHA256DataWithKey(nonceB, localKey);
    auto reply = proofB ? jvsdk_aes128EncryptWithKeyData(*proofB, key) : std::nullopt;
    Bytes mixed(kNonceLength);
    for (std::size_t i = 0; i < kNonceLength; ++i)
        mixed[i] = std::uint8_t((*nonceA)[i] ^ nonceB[i]);
    auto sessionKey = jvsdk_aes128EncryptWithKeyData(mixed, key);
    if (!reply || !sessionKey || sessionKey->size() < kNonceLength) {
        socket->disconnectWithError(NSError(kErrorDomain, NegotiationFailed, "key negotiation failed"));
        return;
    }
    tcpRequest(socket, gwId, 5, lpv, *reply, localKey);
    LAN_LOG(1, "key agreement success");
    m_realKeyDic.setObject_forKey(Bytes(sessionKey->begin(), sessionKey->begin() + kNonceLength), gwId);
    cancelTimer(m_negotiationTimers, gwId);
    clientReady(gwId, lpv, true);
}

std::int32_t JarvoSmartSocketChannel::nextIndex()
{
    std::lock_guard lock(m_lock);
    m_tag += 1;
    return std::int32_t(m_tag % kIndexModulus);
}

void JarvoSmartSocketChannel::sendTcpRequest(const std::shared_ptr<JarvoSmartSocketWriteModel>& model,
    SuccessBlock success, FailureBlock failure)
{
    if (!enbaleExtensionSocketChannel() || !model) {
        if (failure)
            failure();
        return;
    }
    if (!model->successBlock() && success)
        model->setSuccessBlock(success);
    if (!model->failureBlock() && failure)
        model->setFailureBlock(failure);
    const std::string gw = model->gwId();
    auto socket = m_tcpConnectedList.objectForKey(gw);
    Value info = m_gwInfoDic.objectForKey(gw);
    std::string lpv = textOf(info["lpv"]);
    std::string localKey = textOf(info["localKey"]);
    bool newEncryption = isNewEncryptedWithLpv(info["lpv"], localKey);
    auto sessionKey = m_realKeyDic.objectForKey(gw);
    // Before its session key a 3.4 link cannot carry a request the gateway
    // would read.
    if (!socket || !socket->isConnected() || (newEncryption && !sessionKey)) {
        putRecord(8, gw, "tcp is not connect", model->copy());
        if (failure)
            failure();
        return;
    }
    model->setLpv(lpv);
    model->setLocalKey(localKey);
    model->setEncrypt(jvsdk_toBool(info["encrypt"]));
    model->setIndex(nextIndex());
    if (newEncryption) {
        if (model->type() != 3 && model->type() != 5) {
            model->setLocalKeyData(*sessionKey);
            if (!model->body().isEmpty()) {
                Bytes clear = commandPayload(model->type(), model->body(), JarvoSmartSocketWriteModel::versionNumber(lpv));
                model->setData(jvsdk_aes128EncryptWithKeyData(clear, *sessionKey).value_or(Bytes()));
            }
        } else {
            model->setLocalKeyData(bytesFromString(localKey));
        }
    }
    std::string bodyText = model->body().toJSON();
    LAN_LOG(1, "tcp send type : %d, gwId : %s, body : %s", int(model->type()), gw.c_str(), bodyText.c_str());
    Bytes frame = model->buildRequestData();
    bool writtenOnly = isWrittenOnly(model->type());
    if (!writtenOnly) {
        std::weak_ptr<JarvoSmartSocketChannel> weak = weakFromThis<JarvoSmartSocketChannel>();
        std::weak_ptr<JarvoSmartSocketWriteModel> weakModel = model;
        TimeInterval timeout = 0;
        {
            std::lock_guard lock(m_lock);
            timeout = m_requestTimeout;
        }
        auto timer = NSTimer::scheduledTimer(timeout, false, DispatchQueue::main(), [weak, weakModel, gw] {
            auto self = weak.lock();
            auto model = weakModel.lock();
            if (self && model)
                self->requestTimedOut(gw, model);
        });
        std::optional<Pending> displaced;
        {
            std::lock_guard lock(m_lock);
            auto& requests = m_requestList[gw];
            auto it = requests.find(model->index());
            if (it != requests.end())
                displaced = std::move(it->second);
            requests[model->index()] = Pending { model, ++m_order, timer };
        }
        // An index came round again while its first request still waited.
        if (displaced) {
            if (displaced->timer)
                displaced->timer->invalidate();
            if (displaced->model->failureBlock())
                displaced->model->failureBlock()();
        }
    }
    socket->writeData(std::move(frame), model->type());
    putRecord(3, gw, {}, model->copy());
    if (writtenOnly && success)
        success(Value());
}

void JarvoSmartSocketChannel::requestTimedOut(const std::string& gwId,
    const std::shared_ptr<JarvoSmartSocketWriteModel>& model)
{
    bool found = false;
    {
        std::lock_guard lock(m_lock);
        auto list = m_requestList.find(gwId);
        if (list != m_requestList.end()) {
            auto it = list->second.find(model->index());
            if (it != list->second.end() && it->second.model == model) {
                list->second.erase(it);
                found = true;
            }
        }
    }
    if (!found)
        return;
    LAN_LOG(2, "tcp request timed out: %s, type = %d, index = %d", gwId.c_str(), int(model->type()),
        int(model->index()));
    putRecord(7, gwId, "request timed out", model->copy());
    if (model->failureBlock())
        model->failureBlock()();
}

std::optional<JarvoSmartSocketChannel::Pending> JarvoSmartSocketChannel::takeMatchingRequest(
    const std::string& gwId, const JarvoSmartSocketReadModel& record, bool newEncryption)
{
    std::lock_guard lock(m_lock);
    auto list = m_requestList.find(gwId);
    if (list == m_requestList.end())
        return std::nullopt;
    auto& requests = list->second;
    auto match = requests.end();
    if (!newEncryption && record.index() != 0) {
        match = requests.find(record.index());
    } else {
        // By type: the one waiting longest.
        for (auto it = requests.begin(); it != requests.end(); ++it)
            if (it->second.model->type() == record.type()
                && (match == requests.end() || it->second.order < match->second.order))
                match = it;
    }
    if (match == requests.end())
        return std::nullopt;
    Pending pending = std::move(match->second);
    requests.erase(match);
    return pending;
}

bool JarvoSmartSocketChannel::decryptRecord(JarvoSmartSocketReadModel& record, const Bytes& sessionKey)
{
    auto clear = jvsdk_aes128DecryptWithKeyData(record.data(), sessionKey);
    if (!clear)
        return true;
    if (record.code() != 0) {
        record.setError(stringFromBytes(*clear));
        LAN_LOG(1, "v3.4 encrypted error : %s, type : %d", record.error().c_str(), int(record.type()));
    } else if (record.type() == 8) {
        if (clear->size() < kReportHeaderLength)
            return false;
        std::uint32_t s = JVCoreCrypto::readU32(clear->data() + 7);
        std::uint32_t o = JVCoreCrypto::readU32(clear->data() + 11);
        auto json = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(clear->data()) + kReportHeaderLength,
            clear->size() - kReportHeaderLength));
        if (!json || !json->isDictionary())
            return false;
        Value body = (*json)["data"].isDictionary() ? (*json)["data"] : Value::dict();
        body.set("s", std::int64_t(s));
        body.set("o", std::int64_t(o));
        record.setBody(std::move(body));
    } else {
        auto json = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(clear->data()), clear->size()));
        record.setBody(json && json->isDictionary() ? *json : Value());
    }
    record.setData(std::move(*clear));
    return true;
}

void JarvoSmartSocketChannel::socket_didReadData(JVAsyncTcpSocket& socketRef, const Bytes& data, long tag)
{
    std::string gw = keyOfSocket(m_tcpConnectedList, &socketRef);
    auto socket = m_tcpConnectedList.objectForKey(gw);
    if (gw.empty() || !socket)
        return;
    Bytes frames;
    {
        std::lock_guard lock(m_lock);
        frames = m_splitters[&socketRef].append(data);
    }
    if (frames.empty())
        return;
    Value info = m_gwInfoDic.objectForKey(gw);
    std::string lpv = textOf(info["lpv"]);
    std::string localKey = textOf(info["localKey"]);
    bool newEncryption = isNewEncryptedWithLpv(info["lpv"], localKey);
    auto sessionKey = m_realKeyDic.objectForKey(gw);
    Bytes frameKey;
    if (newEncryption)
        frameKey = sessionKey ? *sessionKey : bytesFromString(localKey);
    auto records = JarvoSmartSocketReadModel::tcpResponseWithData(frames, gw, lpv, localKey, frameKey);
    for (auto& record : records) {
        if (record.code() == -1 && !record.error().empty()) {
            JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventBrokenFrame,
                Value::dict({ { "devId", gw }, { "error", record.error() }, { "v", lpv } }));
            break;
        }
        if (record.type() == 4) {
            finishNegotiation(gw, socket, record, localKey, lpv);
            break;
        }
        if (newEncryption) {
            if (!sessionKey) {
                LAN_LOG(1, "v3.4 no real key");
                break;
            }
            if (!decryptRecord(record, *sessionKey)) {
                LAN_LOG(2, "v3.4 report too short or unreadable, type = %d", int(record.type()));
                continue;
            }
        }
        std::string bodyText = record.body().toJSON();
        LAN_LOG(1, "tcp receiveResponse: %s, type = %d, body = %s, index = %d", gw.c_str(), int(record.type()),
            bodyText.c_str(), int(record.index()));
        if (auto pending = takeMatchingRequest(gw, record, newEncryption)) {
            if (pending->timer)
                pending->timer->invalidate();
            std::string des;
            if (record.code() == 0) {
                if (pending->model->successBlock())
                    pending->model->successBlock()(record.body());
            } else if (record.code() >= 1) {
                des = "hardware response error: " + record.error();
                LAN_LOG(2, "hardware response error: %s", record.error().c_str());
                if (pending->model->failureBlock())
                    pending->model->failureBlock()();
            }
            putRecord(4, gw, des, nullptr, records);
        }
        for (const auto& delegate : delegatesSnapshot())
            if (delegate->respondsTo_socket_didReceiveTcpData_tag_devId())
                delegate->socket_didReceiveTcpData_tag_devId(*this, record, tag, gw);
    }
}

std::map<std::int32_t, JarvoSmartSocketChannel::Pending> JarvoSmartSocketChannel::takePendingRequests(
    const std::string& gwId)
{
    std::map<std::int32_t, Pending> taken;
    {
        std::lock_guard lock(m_lock);
        auto it = m_requestList.find(gwId);
        if (it != m_requestList.end()) {
            taken = std::move(it->second);
            m_requestList.erase(it);
        }
    }
    for (auto& [index, pending] : taken)
        if (pending.timer)
            pending.timer->invalidate();
    return taken;
}

void JarvoSmartSocketChannel::socketDidDisconnect(JVAsyncTcpSocket& socketRef, const std::optional<NSError>& error)
{
    {
        std::lock_guard lock(m_lock);
        m_splitters.erase(&socketRef);
    }
    std::string gw = keyOfSocket(m_tcpConnectedList, &socketRef);
    if (gw.empty())
        gw = keyOfSocket(m_tcpConnectingList, &socketRef);
    if (gw.empty())
        return;
    auto socket = m_tcpConnectedList.objectForKey(gw);
    if (!socket)
        socket = m_tcpConnectingList.objectForKey(gw);
    m_tcpConnectedList.removeObjectForKey(gw);
    m_tcpConnectingList.removeObjectForKey(gw);
    m_realKeyDic.removeObjectForKey(gw);
    cancelTimer(m_negotiationTimers, gw);
    cancelTimer(m_connectTimers, gw);
    for (const auto& delegate : delegatesSnapshot())
        if (delegate->respondsTo_socketDidTcpDisconnect())
            delegate->socketDidTcpDisconnect(*this, gw, error);
    auto pending = takePendingRequests(gw);
    for (auto& [index, request] : pending) {
        putRecord(7, gw, error ? error->description() : std::string(), request.model->copy());
        if (request.model->failureBlock())
            request.model->failureBlock()();
    }
    if (socket)
        socket->setDelegate({});
    m_gwInfoDic.removeObjectForKey(gw);
    if (error) {
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventDisconnected,
            Value::dict({ { "devId", gw }, { "error", error->description() }, { "errorCode", error->code() } }));
    } else {
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventDisconnected, Value::dict({ { "devId", gw } }));
        putRecord(6, gw);
    }
    std::string errorText = error ? error->description() : "(null)";
    LAN_LOG(2, "TCP socket client is disconnected------key is %s----->error:%s", gw.c_str(), errorText.c_str());
}

void JarvoSmartSocketChannel::closeTcpClientWithDevId(const std::string& gwId)
{
    if (!enbaleExtensionSocketChannel())
        return;
    LAN_LOG(1, "close tcp client with devId : %s", gwId.c_str());
    m_gwInfoDic.removeObjectForKey(gwId);
    m_realKeyDic.removeObjectForKey(gwId);
    takePendingRequests(gwId);
    cancelTimer(m_negotiationTimers, gwId);
    cancelTimer(m_connectTimers, gwId);
    if (auto socket = m_tcpConnectedList.objectForKey(gwId)) {
        socket->disconnect();
        putRecord(5, gwId);
    }
    if (auto socket = m_tcpConnectingList.objectForKey(gwId)) {
        socket->disconnect();
        putRecord(5, gwId);
    }
}

void JarvoSmartSocketChannel::closeAllTcpClient()
{
    if (!enbaleExtensionSocketChannel())
        return;
    for (const auto& [gw, socket] : m_tcpConnectedList.snapshot()) {
        socket->disconnect();
        putRecord(5, gw);
    }
    m_tcpConnectedList.removeAllObjects();
    m_realKeyDic.removeAllObjects();
    for (const auto& [gw, socket] : m_tcpConnectingList.snapshot()) {
        socket->disconnect();
        putRecord(5, gw);
    }
    m_tcpConnectingList.removeAllObjects();
    std::map<std::string, std::map<std::int32_t, Pending>> dropped;
    std::map<std::string, std::shared_ptr<NSTimer>> negotiations;
    std::map<std::string, std::shared_ptr<NSTimer>> connects;
    {
        std::lock_guard lock(m_lock);
        dropped.swap(m_requestList);
        negotiations.swap(m_negotiationTimers);
        connects.swap(m_connectTimers);
    }
    for (auto* timers : { &negotiations, &connects })
        for (auto& [gw, timer] : *timers)
            timer->invalidate();
    for (auto& [gw, requests] : dropped)
        for (auto& [index, pending] : requests)
            if (pending.timer)
                pending.timer->invalidate();
}

void JarvoSmartSocketChannel::initUdpServerWithPort(std::uint16_t port)
{
    if (!enbaleExtensionSocketChannel())
        return;
    std::string key = std::to_string(port);
    if (auto existing = m_udpServiceDic.objectForKey(key); existing && !existing->isClosed())
        return;
    auto socket = JVAsyncUdpSocket::create(
        std::static_pointer_cast<JVAsyncUdpSocketDelegate>(sharedFromThis<JarvoSmartSocketChannel>()),
        DispatchQueue::main());
    if (auto status = socket->enableReusePort(true); !status) {
        LAN_LOG(3, "reuse port error : %s", status.error().description().c_str());
        socket->setDelegate({});
        return;
    }
    if (auto status = socket->bindToPort(port); !status) {
        LAN_LOG(3, "bind error : %s", status.error().description().c_str());
        socket->setDelegate({});
        return;
    }
    if (auto status = socket->enableBroadcast(true); !status) {
        LAN_LOG(3, "broadcast error : %s", status.error().description().c_str());
        socket->setDelegate({});
        return;
    }
    if (auto status = socket->beginReceiving(); !status) {
        LAN_LOG(3, "receive error : %s", status.error().description().c_str());
        socket->setDelegate({});
        return;
    }
    m_udpServiceDic.setObject_forKey(socket, key);
}

void JarvoSmartSocketChannel::closeUdpServerWithPort(std::uint16_t port)
{
    if (!enbaleExtensionSocketChannel())
        return;
    if (auto socket = m_udpServiceDic.objectForKey(std::to_string(port))) {
        LAN_LOG(1, "close udp port : %d", int(port));
        socket->closeAfterSending();
    }
}

bool JarvoSmartSocketChannel::hasUdpServerWithPort(std::uint16_t port) const
{
    auto socket = m_udpServiceDic.objectForKey(std::to_string(port));
    return socket && !socket->isClosed();
}

void JarvoSmartSocketChannel::sendUdpRequestWithHost(const std::string& host, std::uint16_t port, std::int32_t type,
    const Value& body, std::function<void()> success, std::function<void()> failure)
{
    if (!enbaleExtensionSocketChannel())
        return;
    auto socket = m_udpServiceDic.objectForKey(std::to_string(port));
    if (!socket || socket->isClosed()) {
        if (failure)
            failure();
        return;
    }
    std::string bodyText = body.toJSON();
    LAN_LOG(1, "udp send type : %d, port : %d, body : %s, host: %s", int(type), int(port), bodyText.c_str(),
        host.c_str());
    socket->sendData(JVCoreLanModel::buildDatagram(type, body, type != 1), host, port);
    if (success)
        success();
}

void JarvoSmartSocketChannel::udpSocket_didReceiveData(JVAsyncUdpSocket&, const Bytes& data, const std::string&,
    std::uint16_t)
{
    for (const auto& record : JarvoSmartSocketReadModel::udpResponseWithData(data)) {
        if (record.body().isEmpty() || !record.body().isDictionary())
            continue;
        if (isBroadcast(record.type())) {
            std::string gwId = textOf(record.body()["gwId"]);
            if (gwId.empty() || !validateNumber(textOf(record.body()["ip"])))
                continue;
            const Value& active = record.body()["active"];
            if (!active.isNilOrNull() && jvsdk_toInt(active) == 0) {
                std::string bodyText = record.body().toJSON();
                LAN_LOG(1, "receiveBroadcast inavtive : %s", bodyText.c_str());
                m_inactiveDevices.setObject_forKey(record.body(), gwId);
            }
        }
        for (const auto& delegate : delegatesSnapshot())
            if (delegate->respondsTo_socket_didReceiveUdpData())
                delegate->socket_didReceiveUdpData(*this, record);
    }
}

void JarvoSmartSocketChannel::udpSocketDidClose(JVAsyncUdpSocket& socketRef, const std::optional<NSError>& error)
{
    std::string key = keyOfSocket(m_udpServiceDic, &socketRef);
    if (!key.empty())
        m_udpServiceDic.removeObjectForKey(key);
    socketRef.setDelegate({});
    for (const auto& delegate : delegatesSnapshot())
        if (delegate->respondsTo_socketDidUdpClose())
            delegate->socketDidUdpClose(*this, error);
}

Value JarvoSmartSocketChannel::inactiveDevices() const
{
    Value out = Value::dict();
    for (const auto& [gw, body] : m_inactiveDevices.snapshot())
        out.set(gw, body);
    return out;
}

void JarvoSmartSocketChannel::removeInactiveDevice(const std::string& gwId)
{
    m_inactiveDevices.removeObjectForKey(gwId);
}

void JarvoSmartSocketChannel::removeAllInactiveDevice()
{
    m_inactiveDevices.removeAllObjects();
}

void JarvoSmartSocketChannel::setGatewayPort(std::uint16_t port)
{
    std::lock_guard lock(m_lock);
    m_gatewayPort = port;
}

std::uint16_t JarvoSmartSocketChannel::gatewayPort() const
{
    std::lock_guard lock(m_lock);
    return m_gatewayPort;
}

void JarvoSmartSocketChannel::setRequestTimeout(TimeInterval seconds)
{
    std::lock_guard lock(m_lock);
    m_requestTimeout = seconds;
}

void JarvoSmartSocketChannel::setConnectTimeout(TimeInterval seconds)
{
    std::lock_guard lock(m_lock);
    m_connectTimeout = seconds;
}

std::int64_t JarvoSmartSocketChannel::tag() const
{
    std::lock_guard lock(m_lock);
    return m_tag;
}

void JarvoSmartSocketChannel::setTag(std::int64_t tag)
{
    std::lock_guard lock(m_lock);
    m_tag = tag;
}

std::size_t JarvoSmartSocketChannel::pendingRequestCount(const std::string& gwId) const
{
    std::lock_guard lock(m_lock);
    auto it = m_requestList.find(gwId);
    return it == m_requestList.end() ? 0 : it->second.size();
}
