#pragma once
// A client session the test drives by hand: it reports the client events
// the test asks for and answers subscribes and publishes as configured.
// For the channel's own logic (event table, back-off, app state); the
// broker tests cover the real library.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

class MqttFakeSession : public JVMQTTClientSession, public std::enable_shared_from_this<MqttFakeSession> {
public:
    MqttFakeSession(Options options, std::shared_ptr<DispatchQueue> queue)
        : m_options(std::move(options))
        , m_queue(std::move(queue))
    {
    }

    // The event connect() reports at once, if any.
    std::optional<int> eventOnConnect;
    std::optional<NSError> errorOnConnect;
    // What the broker answers subscriptions with (set under setSubscribeError).
    void setSubscribeError(std::optional<NSError> error)
    {
        std::lock_guard guard(m_lock);
        subscribeError = std::move(error);
    }
    std::uint16_t nextMid { 7 };
    std::atomic<bool> holdPublishAcks { false };

    std::atomic<int> connects { 0 };
    std::atomic<int> closes { 0 };

    std::vector<std::string> subscribed() const
    {
        std::lock_guard guard(m_lock);
        return m_subscribed;
    }
    std::vector<std::string> unsubscribed() const
    {
        std::lock_guard guard(m_lock);
        return m_unsubscribed;
    }
    std::vector<std::pair<std::string, Bytes>> published() const
    {
        std::lock_guard guard(m_lock);
        return m_published;
    }

    void setDelegate(std::weak_ptr<JVMQTTClientSessionDelegate> delegate) override { m_delegate = std::move(delegate); }
    void connect() override
    {
        ++connects;
        // A test may report the connect before the channel got to call
        // connect(); the later call must not take that state back.
        Status fresh = Status::Created;
        m_status.compare_exchange_strong(fresh, Status::Connecting);
        if (eventOnConnect)
            emit(*eventOnConnect, errorOnConnect);
    }
    void close() override
    {
        ++closes;
        emit(2, std::nullopt);
    }
    Status status() const override { return m_status; }
    const Options& options() const override { return m_options; }

    void subscribe(const std::string& topic, int, Completion completion) override
    {
        std::optional<NSError> error;
        {
            std::lock_guard guard(m_lock);
            m_subscribed.push_back(topic);
            error = subscribeError;
        }
        complete(std::move(completion), error);
    }
    void unsubscribe(const std::string& topic, Completion completion) override
    {
        {
            std::lock_guard guard(m_lock);
            m_unsubscribed.push_back(topic);
        }
        complete(std::move(completion), std::nullopt);
    }
    std::uint16_t publish(const Bytes& data, const std::string& topic, int, bool, Completion completion) override
    {
        if (m_status != Status::Connected)
            return 0;
        std::uint16_t mid = 0;
        {
            std::lock_guard guard(m_lock);
            m_published.emplace_back(topic, data);
            mid = nextMid++;
            // A frozen broker: the acknowledgement waits until released.
            if (holdPublishAcks) {
                m_heldAcks.push_back(std::move(completion));
                return mid;
            }
        }
        complete(std::move(completion), std::nullopt);
        return mid;
    }

    void releaseHeldAcks()
    {
        std::vector<Completion> held;
        {
            std::lock_guard guard(m_lock);
            held.swap(m_heldAcks);
        }
        for (auto& completion : held)
            complete(std::move(completion), std::nullopt);
    }

    // Reports a client event the way the library would: the status first,
    // the delegate on the session's queue.
    void emit(int event, std::optional<NSError> error)
    {
        switch (event) {
        case 0:
            m_status = Status::Connected;
            break;
        case 1:
        case 3:
        case 4:
            m_status = Status::Error;
            break;
        case 2:
        case 5:
            m_status = Status::Closed;
            break;
        default:
            break;
        }
        m_queue->async([weak = weak_from_this(), event, error] {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto delegate = self->m_delegate.lock())
                delegate->handleEvent(*self, event, error);
        });
    }

    void deliver(const std::string& topic, const Bytes& payload)
    {
        m_queue->async([weak = weak_from_this(), topic, payload] {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto delegate = self->m_delegate.lock())
                delegate->newMessage(*self, payload, topic, 1, false, 1);
        });
    }

    // Several messages in one turn of the session's queue, as a session
    // hands over what arrived while that queue was busy.
    void deliverBatch(std::vector<std::pair<std::string, Bytes>> messages)
    {
        m_queue->async([weak = weak_from_this(), messages = std::move(messages)] {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<JVMQTTInboundMessage> batch;
            for (const auto& [topic, payload] : messages)
                batch.push_back(JVMQTTInboundMessage { payload, topic, 1, false, 1 });
            if (auto delegate = self->m_delegate.lock())
                delegate->newMessages(*self, batch);
        });
    }

private:
    void complete(Completion completion, std::optional<NSError> error)
    {
        if (completion)
            m_queue->async([completion = std::move(completion), error] { completion(error); });
    }

    mutable std::mutex m_lock;
    std::optional<NSError> subscribeError;
    std::vector<std::string> m_subscribed;
    std::vector<std::string> m_unsubscribed;
    std::vector<std::pair<std::string, Bytes>> m_published;
    std::vector<Completion> m_heldAcks;
    Options m_options;
    std::shared_ptr<DispatchQueue> m_queue;
    std::weak_ptr<JVMQTTClientSessionDelegate> m_delegate;
    std::atomic<Status> m_status { Status::Created };
};

// Makes fake sessions for a channel and keeps them for the test.
struct MqttFakeSessions {
    // Set before the sessions are made.
    std::optional<int> eventOnConnect;
    std::optional<NSError> errorOnConnect;

    JarvoSmartMQTTChannel::SessionFactory factory()
    {
        return [this](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            auto session = std::make_shared<MqttFakeSession>(std::move(options), std::move(queue));
            std::lock_guard guard(m_lock);
            session->eventOnConnect = eventOnConnect;
            session->errorOnConnect = errorOnConnect;
            m_made.push_back(session);
            return session;
        };
    }

    void setEventOnConnect(std::optional<int> event, std::optional<NSError> error = std::nullopt)
    {
        std::lock_guard guard(m_lock);
        eventOnConnect = event;
        errorOnConnect = std::move(error);
    }
    std::size_t count() const
    {
        std::lock_guard guard(m_lock);
        return m_made.size();
    }
    std::shared_ptr<MqttFakeSession> last() const
    {
        std::lock_guard guard(m_lock);
        return m_made.empty() ? nullptr : m_made.back();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<MqttFakeSession>> m_made;
};
