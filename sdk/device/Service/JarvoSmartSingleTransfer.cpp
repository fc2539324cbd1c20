#include "sdk/device/Service/JarvoSmartSingleTransfer.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

std::shared_ptr<JarvoSmartSingleTransfer> JarvoSmartSingleTransfer::create()
{
    auto transfer = std::make_shared<JarvoSmartSingleTransfer>();
    std::weak_ptr<JarvoSmartSingleTransfer> weak = transfer;
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(transfer.get(), kNotificationMQTTDataChannel);
    center.addObserver(transfer, kNotificationMQTTDataChannel, [weak](const NSNotification& n) {
        auto self = weak.lock();
        if (!self)
            return;
        auto delegate = self->m_delegate.lock();
        if (!delegate || !delegate->respondsTo_transfer_didReciveDataWithDevId_data())
            return;
        Value payload = JVNotificationPayload::valueOf(n);
        delegate->transfer_didReciveDataWithDevId_data(*self, payload["gwId"].stringValue(), payload["data"]);
    });
    return transfer;
}

JarvoSmartSingleTransfer::~JarvoSmartSingleTransfer()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

bool JarvoSmartSingleTransfer::isConnected() const
{
    return jvDeviceKitChannel()->connectState() == 2;
}

void JarvoSmartSingleTransfer::startConnect()
{
    auto delegate = m_delegate.lock();
    if (delegate && delegate->respondsTo_transfer_didUpdateConnectState())
        delegate->transfer_didUpdateConnectState(*this, isConnected() ? 1 : 2);
}

void JarvoSmartSingleTransfer::subscribeDeviceWithDevId(const std::string& devId)
{
    jvDeviceKitChannel()->subscribeToTopic("m/m/i/" + devId, Value::dict(), nullptr, nullptr);
}

void JarvoSmartSingleTransfer::unsubscribeDeviceWithDevId(const std::string& devId)
{
    jvDeviceKitChannel()->unsubscribeToTopic("m/m/i/" + devId, nullptr, nullptr);
}
