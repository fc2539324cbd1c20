#pragma once
// JarvoSmartSingleTransfer: a client's view of per-device data channels
// ("m/m/i/<devId>"). It subscribes and unsubscribes them and hands what
// arrives on any of them to its delegate, with the device id it came for.
//
//   auto transfer = JarvoSmartSingleTransfer::create();
//   transfer->setDelegate(listener);
//   transfer->subscribeDeviceWithDevId(devId);
//
// Every instance hears every data channel; the device id tells them apart.
// The connection state is reported only when startConnect() is called.
//
// Thread-safety: main queue.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartSingleTransfer;

class JarvoSmartTransferDelegate {
public:
    virtual ~JarvoSmartTransferDelegate() = default;
    virtual bool respondsTo_transfer_didUpdateConnectState() const { return false; }
    // 1 connected, 2 not.
    virtual void transfer_didUpdateConnectState(JarvoSmartSingleTransfer& transfer, std::int64_t state)
    {
        (void)transfer, (void)state;
    }
    virtual bool respondsTo_transfer_didReciveDataWithDevId_data() const { return false; }
    virtual void transfer_didReciveDataWithDevId_data(JarvoSmartSingleTransfer& transfer, const std::string& devId,
        const Value& data)
    {
        (void)transfer, (void)devId, (void)data;
    }
};

class JarvoSmartSingleTransfer : public std::enable_shared_from_this<JarvoSmartSingleTransfer> {
public:
    static std::shared_ptr<JarvoSmartSingleTransfer> create();
    ~JarvoSmartSingleTransfer();

    void setDelegate(const std::shared_ptr<JarvoSmartTransferDelegate>& delegate) { m_delegate = delegate; }
    void startConnect();
    bool isConnected() const;
    void close() { }
    void subscribeDeviceWithDevId(const std::string& devId);
    void unsubscribeDeviceWithDevId(const std::string& devId);

    JarvoSmartSingleTransfer() = default;

private:
    std::weak_ptr<JarvoSmartTransferDelegate> m_delegate;
};
