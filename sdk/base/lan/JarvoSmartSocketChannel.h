#pragma once
// JarvoSmartSocketChannel: the app's transport to gateways and Wi-Fi
// devices on the local network. One TCP client per gateway (port 6668),
// UDP servers for gateway broadcasts (ports 6666 and 6667), requests
// matched to their replies, and, for local protocol 3.4 and later, a
// session key negotiated on every new connection.
//
//   auto lan = JarvoSmartSocketChannel::sharedInstance();
//   lan->addDelegate(service);
//   lan->initUdpServerWithPort(6666);
//   lan->initTcpClientWithHost("192.168.1.20", Value::dict({{"gwId", gw}, {"localKey", key},
//       {"lpv", "3.4"}, {"encrypt", true}}));
//   ... once socketDidTcpConnected() says gw is ready:
//   auto request = std::make_shared<JarvoSmartSocketWriteModel>();
//   request->setGwId(gw); request->setType(9); request->setBody(Value::dict());
//   lan->sendTcpRequest(request, onReply, onFailed);
//
// Promises the callers can rely on:
// - hasTcpClientWithDevId() is true only for a link that is ready: for 3.4
//   and later, once a session key stands.
// - A key negotiation whose proof does not check, or that gets no answer
//   within the request time-out, closes the connection.
// - Every request that waits for a reply fails after the request time-out
//   (10 s unless set), and fails at once when its connection ends; no
//   caller waits for ever. A connect that does not complete in time ends
//   with a time-out error.
// - closeAllTcpClient() and closeTcpClientWithDevId() drop pending requests
//   without calling them back.
//
// The channel routes: frames between the sockets (platform/net), its
// parts and the delegates. Its parts each do one job: JVLanRequestBook
// (numbering, matching and timing out requests), JVLanKeyNegotiation (3.4
// session keys), JVLanRecordCipher (what those keys seal and open),
// JVLanUdpServers (the UDP servers and what broadcasts say) and
// JVLanLinkTable (gateway -> socket, device info, frame splitter, connect
// time-out).
//
// Thread-safety: every call is safe from any thread, though callers belong
// on the main thread; socket callbacks, reply matching, negotiation,
// delegate calls and reply completions run on the main queue. Immediate
// completions (written-only types, not connected) run on the caller's
// thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/net/JVAsyncTcpSocket.h"
#include "platform/net/JVAsyncUdpSocket.h"
#include "sdk/base/lan/JVLanFrameSplitter.h"
#include "sdk/base/lan/JVLanKeyNegotiation.h"
#include "sdk/base/lan/JVLanLinkTable.h"
#include "sdk/base/lan/JVLanRequestBook.h"
#include "sdk/base/lan/JVLanUdpServers.h"
#include "sdk/base/lan/JarvoAPMSocketModel.h"
#include "sdk/base/lan/JarvoSmartSocketChannelDelegate.h"
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"
#include "sdk/base/lan/JarvoSmartSocketWriteModel.h"

class JarvoSmartSocketChannel : public NSObject, public JVAsyncTcpSocketDelegate, public JVAsyncUdpSocketDelegate {
    JV_CLASS(JarvoSmartSocketChannel, NSObject)
public:
    using SuccessBlock = std::function<void(const Value& body)>;
    using FailureBlock = std::function<void()>;

    static constexpr std::uint16_t kGatewayPort = 6668;
    static constexpr TimeInterval kDefaultRequestTimeout = 10.0;
    static constexpr TimeInterval kDefaultConnectTimeout = 10.0;
    static constexpr const char* kLogModule = "JarvoSmartSocketChannelKit";
    static constexpr const char* kErrorDomain = "JarvoSmartSocketChannelErrorDomain";
    enum ErrorCode : long { NegotiationFailed = 1, NegotiationTimedOut = 2 };

    static std::shared_ptr<JarvoSmartSocketChannel> sharedInstance();
    // A channel of its own, apart from the shared one (tests and tools).
    static std::shared_ptr<JarvoSmartSocketChannel> create();
    // Only the app itself talks to the local network.
    static bool enbaleExtensionSocketChannel();

    void addDelegate(const std::shared_ptr<JarvoSmartSocketChannelDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<JarvoSmartSocketChannelDelegate>& delegate);

    bool hasTcpClientWithDevId(const std::string& gwId) const;
    // `devInfo`: "gwId", "localKey", "lpv" (text or number), "encrypt".
    void initTcpClientWithHost(const std::string& host, const Value& devInfo);
    // Needs the model's gwId, type and body. The blocks stored on the model
    // answer the reply; those passed here answer at once (written-only
    // types, no link). Blocks passed here also stand in for missing ones on
    // the model.
    void sendTcpRequest(const std::shared_ptr<JarvoSmartSocketWriteModel>& model, SuccessBlock success,
        FailureBlock failure);
    void closeTcpClientWithDevId(const std::string& gwId);
    void closeAllTcpClient();

    void initUdpServerWithPort(std::uint16_t port);
    void closeUdpServerWithPort(std::uint16_t port);
    void sendUdpRequestWithHost(const std::string& host, std::uint16_t port, std::int32_t type, const Value& body,
        std::function<void()> success, std::function<void()> failure);
    bool hasUdpServerWithPort(std::uint16_t port) const;

    // Gateway id -> the body of its last "active" 0 broadcast.
    Value inactiveDevices() const;
    void removeInactiveDevice(const std::string& gwId);
    void removeAllInactiveDevice();

    // Version 3.4 or later with a local key.
    static bool isNewEncryptedWithLpv(const Value& lpv, const std::string& localKey);
    // Digits and dots only; the empty text passes.
    static bool validateNumber(std::string_view text);

    // The gateways' TCP port (6668 unless set).
    void setGatewayPort(std::uint16_t port);
    std::uint16_t gatewayPort() const;
    void setRequestTimeout(TimeInterval seconds);
    void setConnectTimeout(TimeInterval seconds);
    // The request counter; the next request gets (tag + 1) mod 65535.
    std::int64_t tag() const;
    void setTag(std::int64_t tag);
    std::size_t pendingRequestCount(const std::string& gwId) const;

    // Socket callbacks, on the main queue.
    void socket_didConnectToHost(JVAsyncTcpSocket& socket, const std::string& host, std::uint16_t port) override;
    void socket_didReadData(JVAsyncTcpSocket& socket, const Bytes& data, long tag) override;
    void socketDidDisconnect(JVAsyncTcpSocket& socket, const std::optional<NSError>& error) override;
    void udpSocket_didReceiveData(JVAsyncUdpSocket& socket, const Bytes& data, const std::string& fromHost,
        std::uint16_t fromPort) override;
    void udpSocketDidClose(JVAsyncUdpSocket& socket, const std::optional<NSError>& error) override;

    // Use create() or sharedInstance().
    JarvoSmartSocketChannel() = default;
    ~JarvoSmartSocketChannel() override;

private:
    void startNegotiation(const std::string& gwId, const std::shared_ptr<JVAsyncTcpSocket>& socket,
        const std::string& localKey, const std::string& lpv);
    void finishNegotiation(const std::string& gwId, const std::shared_ptr<JVAsyncTcpSocket>& socket,
        const JarvoSmartSocketReadModel& record, const std::string& localKey, const std::string& lpv);
    void tcpRequest(const std::shared_ptr<JVAsyncTcpSocket>& socket, const std::string& gwId, std::int32_t type,
        const std::string& lpv, const Bytes& payload, const std::string& localKey);
    void clientReady(const std::string& gwId, const std::string& lpv, bool negotiated);
    void requestTimedOut(const std::string& gwId, const std::shared_ptr<JarvoSmartSocketWriteModel>& model);
    void putRecord(std::uint32_t type, const std::string& gwId, std::string des = {},
        std::shared_ptr<JarvoSmartSocketWriteModel> request = nullptr,
        std::vector<JarvoSmartSocketReadModel> replies = {});
    std::vector<std::shared_ptr<JarvoSmartSocketChannelDelegate>> delegatesSnapshot() const;

    mutable std::mutex m_lock;
    std::vector<std::weak_ptr<JarvoSmartSocketChannelDelegate>> m_delegates;
    std::shared_ptr<JVLanLinkTable> m_links { JVLanLinkTable::create() };
    std::shared_ptr<JVLanRequestBook> m_requests { JVLanRequestBook::create() };
    std::shared_ptr<JVLanKeyNegotiation> m_negotiation { JVLanKeyNegotiation::create() };
    JVLanUdpServers m_udpServers;
    std::uint16_t m_gatewayPort { kGatewayPort };
    TimeInterval m_requestTimeout { kDefaultRequestTimeout };
    TimeInterval m_connectTimeout { kDefaultConnectTimeout };
};
