#pragma once
// MqttPeerLoop: runs one libmosquitto client's network loop on a thread of
// its own and keeps it connected. After a refused connect, a lost socket
// or a broker that stopped answering (its keep-alive), it tries again
// after a delay that doubles from `firstDelay` up to `maxDelay`, each
// lengthened by up to `jitter` of itself, so a restarted broker is not met
// by every peer in the same second. noteConnected() (from the client's
// connect callback, on a CONNACK that let it in) brings the delay back.
//
// The library's own threaded loop is not used: it ends for good on some
// losses (a TLS connection to a broker killed under it), and the peer
// then stays away until restarted by hand.
//
//   MqttPeerLoop::Options options { .host = "127.0.0.1", .port = 8883, .keepAlive = 30 };
//   m_loop = std::make_unique<MqttPeerLoop>(m_mosq, options);
//   m_loop->start();                     // connects in the background
//   ...  void onConnect(..., int rc) { if (rc == 0) m_loop->noteConnected(); }
//   m_loop.reset();                      // disconnects and joins
//
// Thread-safety: start(), stop() and the counters from any thread; the
// client's callbacks run on the loop's thread. The client is put in the
// library's threaded mode, so publish and subscribe are safe from any
// thread too. Going away stops the loop before the client may be freed.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct mosquitto;

class MqttPeerLoop {
public:
    struct Options {
        std::string host { "127.0.0.1" };
        int port { 8883 };
        int keepAlive { 30 };
        double firstDelay { 1.0 };
        double maxDelay { 16.0 };
        // A fraction of each delay, drawn anew for every wait.
        double jitter { 0.25 };
        // Runs on the loop's thread before every connect attempt (a fresh
        // last will: one sealed once would be the same bytes every time,
        // which an app drops as a replay).
        std::function<void()> beforeConnect;
    };

    MqttPeerLoop(mosquitto* client, Options options);
    ~MqttPeerLoop();
    MqttPeerLoop(const MqttPeerLoop&) = delete;
    MqttPeerLoop& operator=(const MqttPeerLoop&) = delete;

    void start();
    // Sends DISCONNECT when connected and ends the thread; callbacks that
    // are running finish first.
    void stop();
    void noteConnected();

    // Connect attempts so far (the first included).
    std::size_t attempts() const { return m_attempts; }

    // The wait before the try after `failures` failed ones in a row (1 is
    // the first wait), `unitRandom` in [0, 1) scaling the jitter.
    static double delayAfter(std::size_t failures, const Options& options, double unitRandom);

private:
    void run();
    int connectOnce();
    // False when stop() came during the wait.
    bool waitBeforeRetry();

    mosquitto* m_client;
    Options m_options;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping { false };
    std::atomic<std::size_t> m_attempts { 0 };
    std::atomic<std::size_t> m_failures { 0 };
    std::atomic<bool> m_connected { false };
};
