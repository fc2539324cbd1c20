#pragma once
// DeviceSimBroker: a real mosquitto broker started as a child process, for
// tests, benchmarks and the local cloud's demo.
//
// It writes its configuration, password file and certificates into a
// working folder, starts `mosquitto` with fork/exec, and start() returns
// once mosquitto itself listens on the port (a port it chose and lost to
// another process before the bind is chosen again). stop() (or going away) ends it;
// start() again brings it back on the same port, as a broker restart.
//
//   DeviceSimBroker::Options options;
//   options.workDir = tmp.path();
//   options.certificatePem = server.certificatePem;   // TLS; empty for plain
//   options.privateKeyPem = server.privateKeyPem;
//   options.users = {{"app", "secret"}, {"device", "other"}};
//   DeviceSimBroker broker(options);
//   if (auto started = broker.start(); !started) FAIL() << started.error().description();
//   connect("127.0.0.1", broker.port());
//
// With `configFile` the broker runs on a configuration written elsewhere
// (the local cloud's), which must listen on `host` and `port`; the working
// folder then only takes the log.
//
// Waiting for the port runs the main run loop (NSRunLoop::runUntil), so
// start() belongs on the main thread.
//
// Thread-safety: one thread at a time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"

class DeviceSimBroker {
public:
    struct Options {
        std::filesystem::path workDir;
        std::string host { "127.0.0.1" };
        // 0: a free port, chosen once and kept across restarts.
        std::uint16_t port { 0 };
        // Both set: a TLS listener.
        std::string certificatePem;
        std::string privateKeyPem;
        // Empty: anonymous clients are let in.
        std::vector<std::pair<std::string, std::string>> users;
        // Empty: looked up in /usr/sbin, /usr/local/sbin and PATH.
        std::string mosquittoPath;
        double startTimeoutSeconds { 60.0 };
        // Set: start with this configuration instead of writing one.
        std::filesystem::path configFile;
    };

    explicit DeviceSimBroker(Options options);
    ~DeviceSimBroker();
    DeviceSimBroker(const DeviceSimBroker&) = delete;
    DeviceSimBroker& operator=(const DeviceSimBroker&) = delete;

    Status start();
    void stop();
    // The broker dies without a word to its clients (SIGKILL); start()
    // brings it back on the same port.
    void kill();
    // The broker hangs (SIGSTOP): its sockets stay open and take what is
    // sent, nothing is answered until resume() (SIGCONT).
    void freeze();
    void resume();
    bool isRunning() const { return m_pid > 0; }
    std::uint16_t port() const { return m_port; }
    const std::string& host() const { return m_options.host; }
    // The broker's own log, for failure messages.
    std::string log() const;
    // Before start(): queues without the default limits, as a broker tuned
    // for many devices would (the benchmarks). Off: mosquitto's limits.
    // Either way it sends without Nagle's delay.
    void setTunedForLoad(bool tuned) { m_tunedForLoad = tuned; }

    // A TCP port that nothing listens on now, below the kernel's range for
    // outgoing connections where it can be. This process keeps it bound
    // (sharing the address) so no other program takes it before the
    // broker's listener, which binds beside the hold.
    static std::uint16_t freePort(const std::string& host = "127.0.0.1");

private:
    bool m_tunedForLoad { false };
    Status writeFiles();
    std::string executable() const;
    bool accepts() const;
    bool ownsListener() const;
    Status launch(bool ownConfig);

    Options m_options;
    std::uint16_t m_port { 0 };
    pid_t m_pid { -1 };
    bool m_filesWritten { false };
    bool m_endedAtStart { false };
};
