/*
 * Carries requests, replies and broadcasts between the app and gateways on the local network. A
 * connect moves a socket from the connecting links to the connected ones; from version 3.4 with a
 * local key, an exchange of types 3, 4 and 5 follows before delegates hear that the link is ready.
 * A request gets its index, enters the request book unless its type is written only, and goes to
 * the socket; incoming bytes are gathered, decoded, matched against the book and passed to
 * delegates. The socket's disconnect report clears a link's state and fails its waiting requests.
 * m_lock guards the delegate list, the port and the time-outs, and is released before any callback
 * runs.
 */
#include "sdk/base/lan/JarvoSmartSocketChannel.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JVLanLog.h"
#include "sdk/base/lan/JVLanRecordCipher.h"
#include "sdk/base/lan/JarvoSocketLogService.h"

JV_REGISTER_CLASS(JarvoSmartSocketChannel);

namespace {

constexpr const char* kEventConnected = "71cc4def3e0d6cb2acb1a4d8358c2e38";
constexpr const char* kEventBrokenFrame = "8dc9d76ba329fcf8f474487fa4e3286c";
constexpr const char* kEventDisconnected = "62fd12abceb6f2b27838edc3494cf4ac";
// A link's heartbeat and a device's status report.
constexpr std::int32_t kHeartbeatType = 9;
// Both numbers only lower the log level of routine traffic; matching and routing do not depend on
// them.
constexpr std::int32_t kReportType = 8;

// These types never enter the request book: sendTcpRequest() reports success once the frame is
// handed to the socket, and no time-out runs for them. Type 9 is not listed, so a heartbeat waits
// for its answer like an ordinary request.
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

// A value that has no text form becomes the empty text. A local key that fails to convert
// therefore counts as no key in isNewEncryptedWithLpv().
std::string socketTextOf(const Value& value)
{
    return jvsdk_toString(value).value_or("");
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

} // namespace

std::shared_ptr<JarvoSmartSocketChannel> JarvoSmartSocketChannel::sharedInstance()
{
    // The pointer lives on the heap and is not deleted, so the shared channel is not torn down
    // among other static objects at exit.
    static std::shared_ptr<JarvoSmartSocketChannel>& instance = *new std::shared_ptr<JarvoSmartSocketChannel>(create());
    return instance;
}

std::shared_ptr<JarvoSmartSocketChannel> JarvoSmartSocketChannel::create()
{
    // The channel must be owned by a shared_ptr, because it hands itself to sockets and timers
    // through sharedFromThis() and weakFromThis().
    return std::make_shared<JarvoSmartSocketChannel>();
}

JarvoSmartSocketChannel::~JarvoSmartSocketChannel()
{
    auto [connected, connecting] = m_links->takeAll();
    for (auto* links : { &connected, &connecting })
        for (const auto& [gw, socket] : *links) {
            // The delegate is cleared before the disconnect, so that the socket's close report
            // cannot reach a channel that is being destroyed.
            socket->setDelegate({});
            socket->disconnect();
        }
}

bool JarvoSmartSocketChannel::enbaleExtensionSocketChannel()
{
    return JVSDKUtil::jvsdk_isHostApp();
}

// Both conditions count: "3.4" with a key gives true, while "3.3" with a key, or "3.4" with an
// empty one, gives false. A false answer means that the link is ready as soon as TCP connects,
// without a key exchange.
bool JarvoSmartSocketChannel::isNewEncryptedWithLpv(const Value& lpv, const std::string& localKey)
{
    return JarvoSmartSocketWriteModel::versionNumber(socketTextOf(lpv)) >= 3.4 && !localKey.empty();
}

bool JarvoSmartSocketChannel::validateNumber(std::string_view text)
{
    return JVLanUdpServers::validateNumber(text);
}

void JarvoSmartSocketChannel::addDelegate(const std::shared_ptr<JarvoSmartSocketChannelDelegate>& delegate)
{
    if (!delegate)
        return;
    std::lock_guard lock(m_lock);
    // Delegates are held weakly, so entries whose object is gone are swept out here and in
    // removeDelegate(). Adding the same delegate twice keeps one entry, and it hears each callback
    // once.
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

// Takes strong references under the lock and gives them back for use without it. A delegate can
// thus add or remove delegates inside a callback without blocking on m_lock; the change counts
// from the next snapshot, so a delegate just removed may still get the call in progress.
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
    auto socket = m_links->connected(gwId);
    if (!socket || !socket->isConnected())
        return false;
    Value info = m_links->deviceInfo(gwId);
    if (!isNewEncryptedWithLpv(info["lpv"], socketTextOf(info["localKey"])))
        return true;
    // The socket counts as connected before the key exchange is over, so a new-style link also
    // needs its session key.
    return m_negotiation->sessionKey(gwId).has_value();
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

void JarvoSmartSocketChannel::initTcpClientWithHost(const std::string& host, const Value& devInfo)
{
    if (!enbaleExtensionSocketChannel())
        return;
    std::string gw = socketTextOf(devInfo["gwId"]);
    // One attempt per gateway: a second call while the first is still connecting changes nothing,
    // not even the stored device info.
    if (m_links->connecting(gw))
        return;
    // Stored before the socket is checked, so a call for a gateway that is already linked still
    // replaces the key, version and encrypt flag that later sends and reads look up.
    m_links->setDeviceInfo(gw, devInfo);
    auto socket = m_links->connected(gw);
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
        port = m_gatewayPort;
        timeout = m_connectTimeout;
    }
    m_links->beginConnection(*socket);
    // Entered before the connect starts, because socket_didConnectToHost() finds the gateway
    // through this table and ignores a socket it cannot find there.
    m_links->setConnecting(gw, socket);
    if (!socket->connectToHost(host, port)) {
        // Without this removal the connecting() check above would turn away every later attempt
        // for this gateway.
        m_links->removeConnecting(gw);
        return;
    }
    putRecord(1, gw);
    // Ending the socket with an error sends a late connect through socketDidDisconnect(), which
    // clears the entry and tells the delegates, so the time-out needs no clean-up of its own.
    m_links->armConnectTimeout(gw, timeout, socket, [](JVAsyncTcpSocket& socket) {
        socket.disconnectWithError(
            NSError(JVAsyncTcpSocket::kErrorDomain, JVAsyncTcpSocket::ConnectTimeoutError, "connect timed out"));
    });
}

void JarvoSmartSocketChannel::socket_didConnectToHost(JVAsyncTcpSocket& socketRef, const std::string&, std::uint16_t)
{
    std::string gw = m_links->gatewayOfConnecting(socketRef);
    auto socket = m_links->connecting(gw);
    // Closed while connecting: its disconnect report follows.
    if (gw.empty() || !socket)
        return;
    m_links->removeConnecting(gw);
    // The time-out is stopped as soon as TCP is up, otherwise it would cut a working link. The key
    // exchange has a timer of its own.
    m_links->cancelConnectTimeout(gw);
    Value info = m_links->deviceInfo(gw);
    std::string lpv = socketTextOf(info["lpv"]);
    std::string localKey = socketTextOf(info["localKey"]);
    if (!socket->isConnected()) {
        putRecord(7, gw, "socket is not connected");
        return;
    }
    // Must come before the key exchange: the gateway's answer is looked up among the connected
    // links, and the exchange's time-out compares its socket with the one stored here.
    m_links->setConnected(gw, socket);
    if (isNewEncryptedWithLpv(info["lpv"], localKey)) {
        startNegotiation(gw, socket, localKey, lpv);
        return;
    }
    clientReady(gw, lpv, false);
}

// Reached straight from the connect for older links, and from finishNegotiation() for new ones. A
// delegate may send its first request inside the callback, since the link is already in the
// connected table.
void JarvoSmartSocketChannel::clientReady(const std::string& gwId, const std::string& lpv, bool negotiated)
{
    for (const auto& delegate : delegatesSnapshot())
        if (delegate->respondsTo_socketDidTcpConnected())
            delegate->socketDidTcpConnected(*this, gwId);
    std::string elapsed = secondsText(Clock::current().wallNow() - m_links->connectionStartTime());
    if (negotiated)
        LAN_LOG(1, "v3.4 tcpConnected : %s, time : %s", gwId.c_str(), elapsed.c_str());
    else
        LAN_LOG(1, "tcpConnected:%s, time : %s", gwId.c_str(), elapsed.c_str());
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventConnected,
        Value::dict({ { "devId", gwId }, { "t", elapsed }, { "v", lpv } }));
}

// Writes the exchange's own messages, types 3 and 5, without the request book: they have no reply
// block, request time-out or analytics record. They are keyed with the local key, but take their
// index from the same counter as ordinary requests.
void JarvoSmartSocketChannel::tcpRequest(const std::shared_ptr<JVAsyncTcpSocket>& socket, const std::string& gwId,
    std::int32_t type, const std::string& lpv, const Bytes& payload, const std::string& localKey)
{
    JarvoSmartSocketWriteModel request;
    request.setGwId(gwId);
    request.setType(type);
    request.setIndex(m_requests->nextIndex());
    request.setLpv(lpv);
    request.setLocalKey(localKey);
    request.setData(payload);
    request.setLocalKeyData(bytesFromString(localKey));
    socket->writeData(request.buildRequestData(), type);
}

void JarvoSmartSocketChannel::startNegotiation(const std::string& gwId, const std::shared_ptr<JVAsyncTcpSocket>& socket,
    const std::string& localKey, const std::string& lpv)
{
    // The result is the payload of the type 3 message; without one the exchange cannot start, and
    // the link is closed instead of being left half ready.
    auto sealed = m_negotiation->begin(gwId, localKey);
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
    m_negotiation->armTimeout(gwId, timeout, [weak, weakSocket, gwId] {
        // The timer holds only weak references, so it keeps neither the channel nor the socket
        // alive. Comparing sockets stops a timer from an earlier connection from closing a newer
        // one to the same gateway.
        auto self = weak.lock();
        auto socket = weakSocket.lock();
        if (!self || !socket || self->m_links->connected(gwId) != socket)
            return;
        LAN_LOG(2, "key negotiation timed out: %s", gwId.c_str());
        socket->disconnectWithError(NSError(kErrorDomain, NegotiationTimedOut, "key negotiation timed out"));
    });
}

void JarvoSmartSocketChannel::finishNegotiation(const std::string& gwId,
    const std::shared_ptr<JVAsyncTcpSocket>& socket, const JarvoSmartSocketReadModel& record,
    const std::string& localKey, const std::string& lpv)
{
    LAN_LOG(1, "recv rand B");
    // The type 4 payload is checked against the local key, and the result is the payload of the
    // type 5 message.
    auto reply = m_negotiation->finish(gwId, record.data(), localKey);
    if (!reply) {
        // A gateway that cannot prove it holds the local key is not ours.
        socket->disconnectWithError(NSError(kErrorDomain, NegotiationFailed, "key negotiation failed"));
        return;
    }
    // Handed to the socket before clientReady(), so that a request sent by a delegate in its
    // callback follows this message and does not overtake it.
    tcpRequest(socket, gwId, 5, lpv, *reply, localKey);
    LAN_LOG(1, "key agreement success");
    clientReady(gwId, lpv, true);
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
    auto socket = m_links->connected(gw);
    Value info = m_links->deviceInfo(gw);
    std::string lpv = socketTextOf(info["lpv"]);
    std::string localKey = socketTextOf(info["localKey"]);
    bool newEncryption = isNewEncryptedWithLpv(info["lpv"], localKey);
    auto sessionKey = m_negotiation->sessionKey(gw);
    // Before its session key a 3.4 link cannot carry a request the gateway
    // would read.
    if (!socket || !socket->isConnected() || (newEncryption && !sessionKey)) {
        // The request has not entered the book at this point, so the failure block passed in is
        // the answer and no time-out follows.
        putRecord(8, gw, "tcp is not connect", model->copy());
        if (failure)
            failure();
        return;
    }
    // The fields are filled in on the caller's own object, and the request book is given that same
    // object. Sending it again while it still waits would therefore change the index of the
    // waiting request too.
    model->setLpv(lpv);
    model->setLocalKey(localKey);
    model->setEncrypt(jvsdk_toBool(info["encrypt"]));
    // Taken after the link check, so refused requests use up no number. The counter wraps: after
    // 65534 comes 0.
    model->setIndex(m_requests->nextIndex());
    if (newEncryption) {
        // Ordinary commands use the session key for both the frame and the sealed body, while
        // types 3 and 5 belong to the exchange and keep the local key. An empty body is not
        // sealed. Older links skip this block, and the model carries just the version, local key
        // and encrypt flag set above.
        if (model->type() != 3 && model->type() != 5) {
            model->setLocalKeyData(*sessionKey);
            if (!model->body().isEmpty()) {
                model->setData(JVLanRecordCipher::sealCommand(model->type(), model->body(),
                    JarvoSmartSocketWriteModel::versionNumber(lpv), *sessionKey));
            }
        } else {
            model->setLocalKeyData(bytesFromString(localKey));
        }
    }
    std::string bodyText = model->body().toJSON();
    // Heartbeats go every few seconds to every linked gateway: the file
    // log hears only of their failures.
    LAN_LOG(model->type() == kHeartbeatType ? 0 : 1, "tcp send type : %d, gwId : %s, body : %s", int(model->type()),
        gw.c_str(), bodyText.c_str());
    // Built last, once index, keys and data are set, since the frame is made from the model as it
    // stands now.
    Bytes frame = model->buildRequestData();
    bool writtenOnly = isWrittenOnly(model->type());
    if (!writtenOnly) {
        TimeInterval timeout = 0;
        {
            std::lock_guard lock(m_lock);
            timeout = m_requestTimeout;
        }
        std::weak_ptr<JarvoSmartSocketChannel> weak = weakFromThis<JarvoSmartSocketChannel>();
        // Added before the write: the caller may be on another thread than the socket callbacks,
        // and a quick reply must find its request in the book. The weak reference lets the channel
        // go away while requests are waiting.
        auto displaced = m_requests->add(gw, model, timeout, [weak](const std::string& gwId, const auto& model) {
            if (auto self = weak.lock())
                self->requestTimedOut(gwId, model);
        });
        // An index came round again while its first request still waited.
        if (displaced && displaced->failureBlock())
            displaced->failureBlock()();
    }
    socket->writeData(std::move(frame), model->type());
    // The record gets a copy, because the caller keeps the model and may change it later.
    putRecord(3, gw, {}, model->copy());
    // Success here means handed to the socket, not received by the gateway, so the body is an
    // empty Value.
    if (writtenOnly && success)
        success(Value());
}

// Fails this one request and leaves the connection open; other requests on the link go on waiting
// for their replies.
void JarvoSmartSocketChannel::requestTimedOut(const std::string& gwId,
    const std::shared_ptr<JarvoSmartSocketWriteModel>& model)
{
    LAN_LOG(2, "tcp request timed out: %s, type = %d, index = %d", gwId.c_str(), int(model->type()),
        int(model->index()));
    putRecord(7, gwId, "request timed out", model->copy());
    if (model->failureBlock())
        model->failureBlock()();
}

void JarvoSmartSocketChannel::socket_didReadData(JVAsyncTcpSocket& socketRef, const Bytes& data, long tag)
{
    // Bytes from a socket that is no longer among the connected links are ignored, such as those
    // arriving after closeAllTcpClient() took the links.
    std::string gw = m_links->gatewayOfConnected(socketRef);
    auto socket = m_links->connected(gw);
    if (gw.empty() || !socket)
        return;
    // TCP keeps no message borders, so a read may end in the middle of a frame. Bytes are gathered
    // per socket, and an empty result means that there is nothing to decode yet.
    Bytes frames = m_links->appendBytes(socketRef, data);
    if (frames.empty())
        return;
    Value info = m_links->deviceInfo(gw);
    std::string lpv = socketTextOf(info["lpv"]);
    std::string localKey = socketTextOf(info["localKey"]);
    bool newEncryption = isNewEncryptedWithLpv(info["lpv"], localKey);
    auto sessionKey = m_negotiation->sessionKey(gw);
    Bytes frameKey;
    // Until the session key stands, frames are read with the local key, which covers the gateway's
    // type 4 answer. For older links the frame key stays empty.
    if (newEncryption)
        frameKey = sessionKey ? *sessionKey : bytesFromString(localKey);
    auto records = JarvoSmartSocketReadModel::tcpResponseWithData(frames, gw, lpv, localKey, frameKey);
    for (auto& record : records) {
        // A frame that cannot be decoded is reported and ends this batch, as what follows it is
        // not read. The link itself stays open.
        if (record.code() == -1 && !record.error().empty()) {
            JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventBrokenFrame,
                Value::dict({ { "devId", gw }, { "error", record.error() }, { "v", lpv } }));
            break;
        }
        // The gateway's answer in the key exchange. The loop ends here because this batch was
        // decoded before the session key was agreed, and the sessionKey read above is out of date.
        if (record.type() == 4) {
            finishNegotiation(gw, socket, record, localKey, lpv);
            break;
        }
        if (newEncryption) {
            if (!sessionKey) {
                LAN_LOG(1, "v3.4 no real key");
                break;
            }
            // Opens the body in place, so the log, the reply block and the delegates below see
            // plain content. A record that cannot be opened is skipped alone; a request waiting
            // for it stays in the book until its time-out.
            if (!JVLanRecordCipher::openRecord(record, *sessionKey)) {
                LAN_LOG(2, "v3.4 report too short or unreadable, type = %d", int(record.type()));
                continue;
            }
        }
        std::string bodyText = record.body().toJSON();
        // A heartbeat's answer, and a report the device service logs
        // itself when it takes it, reach the file log once at most.
        bool routine = record.type() == kHeartbeatType || record.type() == kReportType;
        LAN_LOG(routine ? 0 : 1, "tcp receiveResponse: %s, type = %d, body = %s, index = %d", gw.c_str(),
            int(record.type()), bodyText.c_str(), int(record.index()));
        // Taking the request out of the book means that it is answered once. Code 0 hands the body
        // to its success block, and a code of 1 or more calls its failure block, without the body.
        if (auto request = m_requests->takeMatching(gw, record, newEncryption)) {
            std::string des;
            if (record.code() == 0) {
                if (request->successBlock())
                    request->successBlock()(record.body());
            } else if (record.code() >= 1) {
                des = "hardware response error: " + record.error();
                LAN_LOG(2, "hardware response error: %s", record.error().c_str());
                if (request->failureBlock())
                    request->failureBlock()();
            }
            putRecord(4, gw, des, nullptr, records);
        }
        // Delegates hear of each record that gets this far, whether or not it answered a request,
        // and after the request's own block has run.
        for (const auto& delegate : delegatesSnapshot())
            if (delegate->respondsTo_socket_didReceiveTcpData_tag_devId())
                delegate->socket_didReceiveTcpData_tag_devId(*this, record, tag, gw);
    }
}

void JarvoSmartSocketChannel::socketDidDisconnect(JVAsyncTcpSocket& socketRef, const std::optional<NSError>& error)
{
    // Done before the gateway lookup, because a socket whose link was already taken out has no
    // gateway any more but may still have half a frame stored.
    m_links->dropSplitter(socketRef);
    std::string gw = m_links->gatewayOfConnected(socketRef);
    // A socket that fails before its connect completes is found only among the connecting links.
    if (gw.empty())
        gw = m_links->gatewayOfConnecting(socketRef);
    // Sockets closed by closeAllTcpClient() end here: their links are already gone, so delegates
    // get no disconnect call for them.
    if (gw.empty())
        return;
    // Held for the rest of the method, since the table gives up its own reference in remove() and
    // the socket's delegate must still be cleared further down.
    auto socket = m_links->connected(gw);
    if (!socket)
        socket = m_links->connecting(gw);
    // Link and session key go before the delegates are called, so that a delegate asking
    // hasTcpClientWithDevId() in its callback gets false.
    m_links->remove(gw);
    m_negotiation->forget(gw);
    m_links->cancelConnectTimeout(gw);
    for (const auto& delegate : delegatesSnapshot())
        if (delegate->respondsTo_socketDidTcpDisconnect())
            delegate->socketDidTcpDisconnect(*this, gw, error);
    // These requests can get no reply now, so they fail at once instead of waiting for their
    // time-outs. With two waiting requests, two type 7 records are put and each failure block
    // present is called.
    for (const auto& request : m_requests->takeAll(gw)) {
        putRecord(7, gw, error ? error->description() : std::string(), request->copy());
        if (request->failureBlock())
            request->failureBlock()();
    }
    if (socket)
        socket->setDelegate({});
    m_links->removeDeviceInfo(gw);
    if (error) {
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventDisconnected,
            Value::dict({ { "devId", gw }, { "error", error->description() }, { "errorCode", error->code() } }));
    } else {
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventDisconnected, Value::dict({ { "devId", gw } }));
        // Type 6 is put only for an end without an error; an ending with an error sends its
        // description and code in the event instead.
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
    m_links->removeDeviceInfo(gwId);
    m_negotiation->forget(gwId);
    // Emptied before the disconnect, and the returned requests are let go. The later disconnect
    // report then finds none to fail, which is how a close by the app drops them without a
    // callback.
    m_requests->takeAll(gwId);
    m_links->cancelConnectTimeout(gwId);
    if (auto socket = m_links->connected(gwId)) {
        // The link stays in its table here, so that socketDidDisconnect() can still find the
        // gateway, tell the delegates and remove it.
        socket->disconnect();
        putRecord(5, gwId);
    }
    if (auto socket = m_links->connecting(gwId)) {
        socket->disconnect();
        putRecord(5, gwId);
    }
}

void JarvoSmartSocketChannel::closeAllTcpClient()
{
    if (!enbaleExtensionSocketChannel())
        return;
    // Unlike the close of one gateway, this takes the links out of the tables first and then
    // disconnects each socket.
    auto [connected, connecting] = m_links->takeAll();
    for (auto* links : { &connected, &connecting })
        for (const auto& [gw, socket] : *links) {
            socket->disconnect();
            putRecord(5, gw);
        }
    m_negotiation->forgetAll();
    m_requests->clear();
    m_links->cancelAllConnectTimeouts();
}

void JarvoSmartSocketChannel::initUdpServerWithPort(std::uint16_t port)
{
    if (!enbaleExtensionSocketChannel())
        return;
    // The channel itself becomes the server's delegate. A failure to open is only logged, so a
    // caller that needs to know asks hasUdpServerWithPort().
    if (auto failure = m_udpServers.open(port,
            std::static_pointer_cast<JVAsyncUdpSocketDelegate>(sharedFromThis<JarvoSmartSocketChannel>())))
        LAN_LOG(3, "%s", failure->c_str());
}

void JarvoSmartSocketChannel::closeUdpServerWithPort(std::uint16_t port)
{
    if (!enbaleExtensionSocketChannel())
        return;
    if (m_udpServers.close(port))
        LAN_LOG(1, "close udp port : %d", int(port));
}

bool JarvoSmartSocketChannel::hasUdpServerWithPort(std::uint16_t port) const
{
    return m_udpServers.socket(port) != nullptr;
}

void JarvoSmartSocketChannel::sendUdpRequestWithHost(const std::string& host, std::uint16_t port, std::int32_t type,
    const Value& body, std::function<void()> success, std::function<void()> failure)
{
    if (!enbaleExtensionSocketChannel())
        return;
    // The port serves twice: the server open on it does the sending, and the datagram goes to the
    // same port number on the host. With no server open, failure is called; outside the host app
    // neither block is.
    auto socket = m_udpServers.socket(port);
    if (!socket) {
        if (failure)
            failure();
        return;
    }
    std::string bodyText = body.toJSON();
    LAN_LOG(1, "udp send type : %d, port : %d, body : %s, host: %s", int(type), int(port), bodyText.c_str(),
        host.c_str());
    // The last argument of buildDatagram() is false for type 1 and true for the rest. UDP confirms
    // nothing, so the success below means only that the datagram was handed to the socket.
    socket->sendData(JVCoreLanModel::buildDatagram(type, body, type != 1), host, port);
    if (success)
        success();
}

void JarvoSmartSocketChannel::udpSocket_didReceiveData(JVAsyncUdpSocket&, const Bytes& data, const std::string&,
    std::uint16_t)
{
    // One datagram can yield several records, and each is admitted or ignored by itself.
    for (const auto& record : JarvoSmartSocketReadModel::udpResponseWithData(data)) {
        if (!m_udpServers.admit(record))
            continue;
        for (const auto& delegate : delegatesSnapshot())
            if (delegate->respondsTo_socket_didReceiveUdpData())
                delegate->socket_didReceiveUdpData(*this, record);
    }
}

void JarvoSmartSocketChannel::udpSocketDidClose(JVAsyncUdpSocket& socketRef, const std::optional<NSError>& error)
{
    // The server is forgotten before the delegates hear of the close, so a delegate can open the
    // same port again from its callback.
    m_udpServers.forget(socketRef);
    socketRef.setDelegate({});
    for (const auto& delegate : delegatesSnapshot())
        if (delegate->respondsTo_socketDidUdpClose())
            delegate->socketDidUdpClose(*this, error);
}

Value JarvoSmartSocketChannel::inactiveDevices() const
{
    return m_udpServers.inactiveDevices();
}

void JarvoSmartSocketChannel::removeInactiveDevice(const std::string& gwId)
{
    m_udpServers.removeInactiveDevice(gwId);
}

void JarvoSmartSocketChannel::removeAllInactiveDevice()
{
    m_udpServers.removeAllInactiveDevices();
}

// Counts from the next connect; links that are already open keep the port they were made with.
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

// Read when a request is sent or a key exchange starts, so timers already running keep their old
// length.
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
    return m_requests->tag();
}

// After setTag(41) the next index is 42. Key exchange messages draw from this counter as well, so
// the indexes of a caller's requests may have gaps.
void JarvoSmartSocketChannel::setTag(std::int64_t tag)
{
    m_requests->setTag(tag);
}

// Written-only types are not counted, as they never enter the book.
std::size_t JarvoSmartSocketChannel::pendingRequestCount(const std::string& gwId) const
{
    return m_requests->count(gwId);
}
