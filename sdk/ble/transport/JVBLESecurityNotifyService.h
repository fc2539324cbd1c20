#pragma once
// JVBLESecurityNotifyService: joins the notification values a secure
// peripheral sends (subpackages of at most 20 bytes) back into whole
// frames, in arrival order, on a serial queue of its own, and hands each to
// its delegate there. A bad, too long or out-of-order subpackage drops the
// frame in progress; a repeat of the previous subpackage adds nothing;
// subpackage 0 always starts a new frame. The SIG mesh's secure upgrade
// uses one per transfer.
//
//   auto joiner = std::make_shared<JVBLESecurityNotifyService>();
//   joiner->setDelegate(self);
//   joiner->addNotifyData(value);      // from any thread
//
// Thread-safety: addNotifyData from any thread; decoding and the delegate
// run on the instance's queue.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/ble/codec/JVBLETransmitter.h"

class JVBLESecurityNotifyServiceDelegate {
public:
    virtual ~JVBLESecurityNotifyServiceDelegate() = default;
    virtual void didNotifyData(const Bytes& frame) = 0;
};

class JVBLESecurityNotifyService : public std::enable_shared_from_this<JVBLESecurityNotifyService> {
public:
    JVBLESecurityNotifyService();

    void setDelegate(std::weak_ptr<JVBLESecurityNotifyServiceDelegate> delegate);
    void addNotifyData(const Bytes& value);
    // A flag for the owner; the service never reads it.
    bool isOTA() const { return m_isOTA.load(); }
    void setIsOTA(bool on) { m_isOTA = on; }
    const std::string& queueName() const { return m_queueName; }
    // Runs `done` on the queue after every value added before it (tests).
    void sync(std::function<void()> done);

private:
    void handleNotifyRequest();

    std::string m_queueName;
    std::shared_ptr<DispatchQueue> m_queue;
    std::mutex m_lock;
    std::weak_ptr<JVBLESecurityNotifyServiceDelegate> m_delegate;
    std::deque<Bytes> m_waiting;
    // Queue only.
    JVBLESubpackageDecoder m_decoder;
    std::atomic<bool> m_isOTA { false };
};
