/*
 * Runs one libmosquitto client on the library's own network thread and lets a test read what
 * arrived. The constructor sets the login, TLS and callbacks before it starts that thread; a
 * successful connect then triggers the subscription, whose answer sets the granted QoS, and
 * messages are appended as they come. The test's thread only polls the accessors, so the QoS is
 * atomic and the payload list is guarded by a mutex.
 */
#pragma once
// A bare MQTT client for broker tests: logs in over TLS, subscribes one
// topic and keeps every payload as the broker delivered it, byte for byte,
// with the QoS the broker granted (0x80 when it refused).

#include <mosquitto.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

class BrokerRawSubscriber {
public:
    BrokerRawSubscriber(const std::string& host, int port, const std::string& caFile, const std::string& user,
        const std::string& password, std::string topic)
        : m_topic(std::move(topic))
    {
        mosquitto_lib_init();
        // With no client id given the library makes one up, which it allows only for a clean
        // session. The last argument is the self pointer each callback receives.
        m_mosq = mosquitto_new(nullptr, true, this);
        mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        mosquitto_username_pw_set(m_mosq, user.c_str(), password.c_str());
        mosquitto_tls_set(m_mosq, caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        mosquitto_connect_callback_set(m_mosq, [](mosquitto* mosq, void* self, int rc) {
            // Subscribing here rather than after the connect call also covers a reconnect, since a
            // clean session keeps no subscriptions at the broker.
            if (rc == 0)
                mosquitto_subscribe(mosq, nullptr, static_cast<BrokerRawSubscriber*>(self)->m_topic.c_str(), 1);
        });
        mosquitto_subscribe_callback_set(m_mosq, [](mosquitto*, void* self, int, int count, const int* granted) {
            static_cast<BrokerRawSubscriber*>(self)->m_granted = count > 0 ? granted[0] : -1;
        });
        mosquitto_message_callback_set(m_mosq, [](mosquitto*, void* self, const mosquitto_message* message) {
            auto* me = static_cast<BrokerRawSubscriber*>(self);
            // The library frees the message once the callback returns, so the bytes are copied
            // into the list.
            const auto* bytes = static_cast<const std::uint8_t*>(message->payload);
            std::lock_guard guard(me->m_lock);
            me->m_payloads.emplace_back(bytes, bytes + std::max(0, message->payloadlen));
        });
        mosquitto_connect_async(m_mosq, host.c_str(), port, 30);
        mosquitto_loop_start(m_mosq);
    }
    ~BrokerRawSubscriber()
    {
        // Disconnecting first lets the network thread finish, so the unforced stop can join it;
        // only then may the client be destroyed.
        mosquitto_disconnect(m_mosq);
        mosquitto_loop_stop(m_mosq, false);
        mosquitto_destroy(m_mosq);
    }
    BrokerRawSubscriber(const BrokerRawSubscriber&) = delete;
    BrokerRawSubscriber& operator=(const BrokerRawSubscriber&) = delete;

    // -1 until the SUBACK came.
    int granted() const { return m_granted; }
    std::vector<Bytes> payloads() const
    {
        std::lock_guard guard(m_lock);
        return m_payloads;
    }

private:
    std::string m_topic;
    mosquitto* m_mosq { nullptr };
    std::atomic<int> m_granted { -1 };
    mutable std::mutex m_lock;
    std::vector<Bytes> m_payloads;
};
