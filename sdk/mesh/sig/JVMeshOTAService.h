#pragma once
// JVMeshOTAService: the plain firmware upload to a SIG mesh node, numbered
// 20-byte packets written without response to the proxy's OTA
// characteristic. It knows nothing of Bluetooth: the caller gives a link
// test, a packet writer and the result blocks, and calls signalLinkReady()
// whenever the link can take the next write. Before each packet it waits
// for that signal at most 60 ms, then pauses 6 ms after every packet, 20 ms
// more after every eighth and 300 ms once after the second, all on the
// platform clock, so no thread waits. Exactly one of success (the last
// index) and failure ends each start.
//
//   auto ota = std::make_shared<JVMeshOTAService>();
//   ota->executeWithOTAData(image, [m]{ return m->isLogin(); },
//       [node](const Bytes& p){ node->writeOTAData(p); }, progress, success, failure);
//
// Errors (domain kErrorDomain): 1 empty image, 2 no writer, 3 no link test,
// 4 link lost, 5 an image of more than 65,536 packets (indexes would repeat).
//
// Thread-safety: start and the blocks on the main queue; signalLinkReady
// from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVMeshOTAService : public std::enable_shared_from_this<JVMeshOTAService> {
public:
    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.ota";
    enum Error : long { EmptyImage = 1, NoWriter = 2, NoLinkCheck = 3, LinkLost = 4, ImageTooLarge = 5 };

    using LinkCheck = std::function<bool()>;
    using Writer = std::function<void(const Bytes&)>;
    using Progress = std::function<void(long percent)>;
    using Success = std::function<void(std::int64_t lastIndex)>;
    using Failure = std::function<void(const NSError&)>;

    void executeWithOTAData(Bytes image, LinkCheck linkCheck, Writer writer, Progress progress, Success success,
        Failure failure);
    void signalLinkReady();
    std::int64_t otaIndex() const { return m_otaIndex; }
    std::int64_t offset() const { return m_offset; }

private:
    void waitForLink();
    void sendNext();
    void finish();
    void fail(NSError error);
    bool takeReady();

    Bytes m_image;
    LinkCheck m_linkCheck;
    Writer m_writer;
    Progress m_progress;
    Success m_success;
    Failure m_failure;
    std::int64_t m_offset { 0 };
    std::int64_t m_otaIndex { -1 };
    // Bumped by every start and end: a timer of an earlier run does nothing.
    std::uint64_t m_run { 0 };
    bool m_waiting { false };
    std::mutex m_readyLock;
    int m_ready { 1 };
};
