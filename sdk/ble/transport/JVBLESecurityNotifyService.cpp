/*
 * Collects notification values from any thread and decodes them one at a time on a serial queue
 * private to the instance. Each added value queues one pass, which pops a single value, feeds the
 * decoder and, once a frame is whole, gives it to the delegate. The mutex covers the waiting list
 * and the delegate pointer; the decoder needs none because only the queue touches it.
 */
#include "sdk/ble/transport/JVBLESecurityNotifyService.h"

#include <atomic>
#include <cstdio>

#include "foundation/helpers/NSNumberJVSDKRandom.h"
#include "foundation/sdk/NSDateJVSDK.h"

JVBLESecurityNotifyService::JVBLESecurityNotifyService()
{
    // A label of its own per instance: the time and a random number.
    static std::atomic<unsigned> counter { 0 };
    char label[96];
    std::snprintf(label, sizeof label, "jv.ble.secure.notify.%.0f.%lld.%u", jvsdk_serverTimeIntervalSince1970(),
        static_cast<long long>(jvsdk_randomIntBetweenMin(0, 10000)), ++counter);
    m_queueName = label;
    m_queue = DispatchQueue::serial(m_queueName);
}

void JVBLESecurityNotifyService::setDelegate(std::weak_ptr<JVBLESecurityNotifyServiceDelegate> delegate)
{
    std::lock_guard guard(m_lock);
    m_delegate = std::move(delegate);
}

void JVBLESecurityNotifyService::addNotifyData(const Bytes& value)
{
    {
        std::lock_guard guard(m_lock);
        m_waiting.push_back(value);
    }
    // Weak, so queued passes do not keep the service alive. If no shared_ptr owns the service,
    // this is empty and nothing gets decoded.
    std::weak_ptr<JVBLESecurityNotifyService> weak = weak_from_this();
    m_queue->async([weak] {
        if (auto self = weak.lock())
            self->handleNotifyRequest();
    });
}

void JVBLESecurityNotifyService::sync(std::function<void()> done)
{
    m_queue->async(std::move(done));
}

void JVBLESecurityNotifyService::handleNotifyRequest()
{
    Bytes value;
    {
        std::lock_guard guard(m_lock);
        if (m_waiting.empty()) {
            m_decoder.reset();
            return;
        }
        value = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    auto code = m_decoder.decode(value);
    if (code != JVBLESubpackageDecoder::Complete && code != JVBLESubpackageDecoder::MoreToCome) {
        m_decoder.reset();
        return;
    }
    if (code != JVBLESubpackageDecoder::Complete)
        return;
    Bytes frame = m_decoder.frame();
    m_decoder.reset();
    std::shared_ptr<JVBLESecurityNotifyServiceDelegate> delegate;
    {
        std::lock_guard guard(m_lock);
        // The strong pointer keeps the delegate alive through the call, which is made without the
        // lock so that it may call setDelegate.
        delegate = m_delegate.lock();
    }
    if (delegate)
        delegate->didNotifyData(frame);
}
