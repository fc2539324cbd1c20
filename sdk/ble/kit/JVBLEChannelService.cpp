/*
 * Opens the channel on a peripheral by subscribing to its notify characteristic, then writes
 * requests and hands each later notification to the reply block. The lock guards the
 * characteristics and the block, which any thread may replace.
 */
#include "sdk/ble/kit/JVBLEChannelService.h"

void JVBLEChannelService::discoverBleChannelServices(const std::shared_ptr<JVBLEPeripheral>& peripheral,
    std::function<void(bool)> done)
{
    auto write = peripheral ? peripheral->characteristic("1920", "2B24") : nullptr;
    auto notify = peripheral ? peripheral->characteristic("1920", "2B23") : nullptr;
    if (!write || !notify) {
        if (done)
            done(false);
        return;
    }
    {
        std::lock_guard guard(m_lock);
        m_write = write;
        m_notify = notify;
    }
    std::weak_ptr<JVBLEChannelService> weak = weak_from_this();
    // One handler serves two purposes: its first call reports whether the subscription worked, and
    // later calls carry replies. The flag is shared so that copies of the handler agree on it.
    auto first = std::make_shared<bool>(true);
    notify->notifyValue(true, [weak, first, done](const Bytes& value, const std::optional<NSError>& error) {
        if (*first) {
            *first = false;
            if (done)
                done(!error);
            return;
        }
        auto self = weak.lock();
        if (!self || error)
            return;
        // Copied under the lock and called outside it, so a reply block may itself call send or
        // setCompletionBlock without deadlock.
        Reply reply;
        {
            std::lock_guard guard(self->m_lock);
            reply = self->m_reply;
        }
        if (reply)
            reply(stringFromBytes(value));
    });
}

bool JVBLEChannelService::isConnected() const
{
    std::lock_guard guard(m_lock);
    auto p = m_write ? m_write->peripheral() : nullptr;
    return p && p->isConnected();
}

void JVBLEChannelService::setCompletionBlock(Reply reply)
{
    std::lock_guard guard(m_lock);
    m_reply = std::move(reply);
}

bool JVBLEChannelService::send(const std::string& request)
{
    std::shared_ptr<JVBLECharacteristic> write;
    {
        std::lock_guard guard(m_lock);
        write = m_write;
    }
    // isConnected takes the same lock, so it must be called after the scope above has ended. A
    // request of 20 bytes passes, one of 21 does not.
    if (!write || request.empty() || request.size() > kMaxRequest || !isConnected())
        return false;
    write->writeData(bytesFromString(request), [](const std::optional<NSError>&) {});
    // True means the write was handed over; its result is not reported.
    return true;
}
