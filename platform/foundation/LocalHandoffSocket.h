#pragma once
// LocalHandoffSocket: one program instance per folder, and a short text
// handed to it by later launches. The first launch listens on a Unix
// socket at `path` (its folder made owner-only, the socket 0600); a later
// launch finds it live and sends its one message instead of starting.
//
// The exchange: the sender writes the message and "\n" and closes its
// side; the listener answers "ok\n" when the message fits `maxBytes`,
// holds no other line break, comes from a process of the same user and
// `accepts` it, else "refused\n". Accepted messages reach `receiver` on the
// main queue. A socket file nobody listens on (a crashed run) is replaced.
//
//   auto held = LocalHandoffSocket::listen(root / "Instance/app.sock", 2048, accepts, receive);
//   if (!held && held.error().code() == LocalHandoffSocket::kHeldElsewhere)
//       LocalHandoffSocket::send(root / "Instance/app.sock", url);
//
// Thread-safety: `accepts` runs on the listener's own thread and must be
// safe there; the object may be dropped from any thread but its own.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/foundation/NSError.h"

class LocalHandoffSocket {
public:
    static constexpr const char* kErrorDomain = "LocalHandoffSocket";
    enum Code : int { kHeldElsewhere = 1, kNoListener = 2, kRefused = 3, kFailed = 4 };

    using Accepts = std::function<bool(const std::string& message)>;
    using Receiver = std::function<void(const std::string& message)>;

    static Result<std::unique_ptr<LocalHandoffSocket>> listen(const std::filesystem::path& path, std::size_t maxBytes,
        Accepts accepts, Receiver receiver);
    // kNoListener when nobody listens there, kRefused when the listener said no.
    static Status send(const std::filesystem::path& path, const std::string& message);

    ~LocalHandoffSocket();
    LocalHandoffSocket(const LocalHandoffSocket&) = delete;
    LocalHandoffSocket& operator=(const LocalHandoffSocket&) = delete;

private:
    LocalHandoffSocket(int fd, std::filesystem::path path, std::size_t maxBytes, Accepts accepts, Receiver receiver);
    void serve();
    void answer(int client);

    int m_fd { -1 };
    std::filesystem::path m_path;
    std::size_t m_maxBytes { 0 };
    Accepts m_accepts;
    Receiver m_receiver;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};
