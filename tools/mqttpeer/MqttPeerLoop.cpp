#include "tools/mqttpeer/MqttPeerLoop.h"

#include <mosquitto.h>
#include <openssl/crypto.h>
#include <openssl/err.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace {

// One turn of the library's loop waits at most this for the socket, so a
// stop() or a connect that hangs is noticed soon.
constexpr int kTurnMilliseconds = 500;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

MqttPeerLoop::MqttPeerLoop(mosquitto* client, Options options)
    : m_client(client)
    , m_options(std::move(options))
{
    // Publishes and subscriptions come from other threads than the loop's.
    mosquitto_threaded_set(m_client, true);
}

MqttPeerLoop::~MqttPeerLoop() { stop(); }

void MqttPeerLoop::start()
{
    std::lock_guard guard(m_lock);
    if (m_thread.joinable() || m_stopping)
        return;
    m_thread = std::thread([this] { run(); });
}

void MqttPeerLoop::stop()
{
    {
        std::lock_guard guard(m_lock);
        if (m_stopping && !m_thread.joinable())
            return;
        m_stopping = true;
    }
    m_wake.notify_all();
    // Wakes the loop's wait on the socket; "not connected" is fine.
    (void)mosquitto_disconnect(m_client);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void MqttPeerLoop::noteConnected()
{
    m_failures = 0;
    m_connected = true;
}

double MqttPeerLoop::delayAfter(std::size_t failures, const Options& options, double unitRandom)
{
    double delay = options.firstDelay * std::pow(2.0, double(std::max<std::size_t>(failures, 1) - 1));
    delay = std::min(delay, options.maxDelay);
    return delay * (1.0 + options.jitter * std::clamp(unitRandom, 0.0, 1.0));
}

bool MqttPeerLoop::waitBeforeRetry()
{
    static thread_local std::mt19937 random { std::random_device {}() };
    double unit = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    double delay = delayAfter(++m_failures, m_options, unit);
    std::unique_lock lock(m_lock);
    return !m_wake.wait_for(lock, std::chrono::duration<double>(delay), [this] { return m_stopping; });
}

int MqttPeerLoop::connectOnce()
{
    // The library sets up its TLS globals on a first connect without a lock;
    // two loops of one process doing that at once leak one set, so connects
    // in a process take turns.
    static std::mutex connecting;
    std::lock_guard turn(connecting);
    return mosquitto_connect_async(m_client, m_options.host.c_str(), m_options.port, m_options.keepAlive);
}

void MqttPeerLoop::run()
{
    // A broker that takes the socket but never answers (stopped, or
    // swamped) gets this long to let the client in.
    double connectDeadline = std::max(3.0, 1.5 * m_options.keepAlive);
    while (true) {
        {
            std::lock_guard guard(m_lock);
            if (m_stopping)
                break;
        }
        ++m_attempts;
        m_connected = false;
        auto began = std::chrono::steady_clock::now();
        if (m_options.beforeConnect)
            m_options.beforeConnect();
        int rc = connectOnce();
        while (rc == MOSQ_ERR_SUCCESS) {
            rc = mosquitto_loop(m_client, kTurnMilliseconds, 1);
            std::lock_guard guard(m_lock);
            if (m_stopping)
                break;
            if (!m_connected && secondsSince(began) > connectDeadline)
                break;
        }
        m_connected = false;
        // A failed TLS attempt leaves its errors queued on this thread.
        ERR_clear_error();
        if (!waitBeforeRetry())
            break;
    }
    // What a stop() handed the library (its DISCONNECT) goes out.
    for (int turn = 0; turn < 4 && mosquitto_loop(m_client, 50, 1) == MOSQ_ERR_SUCCESS; ++turn) {
    }
    // The thread's own OpenSSL state goes with it.
    OPENSSL_thread_stop();
}
