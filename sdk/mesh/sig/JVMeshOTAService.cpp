/*
 * Sends an image as a chain of main-queue callbacks: each packet schedules a pause, the pause ends
 * in a link check, and a good link leads to a wait for the ready signal, which sends the next
 * packet. m_offset and m_otaIndex hold the position between callbacks, m_waiting tells whether a
 * packet is held back for the link, and m_run cuts off timers that outlived their upload. The
 * ready count is the one state touched off the main queue, so it has its own lock.
 */
#include "sdk/mesh/sig/JVMeshOTAService.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/JVMeshOTAPacket.h"

#define OTA_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {
constexpr double kReadyWait = 0.060;
constexpr double kPacketPause = 0.006;
constexpr double kEighthPause = 0.020;
constexpr double kSecondPause = 0.300;
constexpr double kSettle = 1.0;
}

void JVMeshOTAService::executeWithOTAData(Bytes image, LinkCheck linkCheck, Writer writer, Progress progress,
    Success success, Failure failure)
{
    auto refuse = [&](Error code, const char* text) {
        if (failure)
            failure(NSError(kErrorDomain, code, text));
    };
    // All checks come before any member changes, so a refused start leaves a running upload as it
    // was. These refusals reach the failure block before the call returns; later failures are
    // queued.
    if (image.empty())
        return refuse(EmptyImage, "ota data is invalid, empty");
    if (!writer)
        return refuse(NoWriter, "ota write handler is nil, the callback must impl and write to the peripheral.");
    if (!linkCheck)
        return refuse(NoLinkCheck, "ota connect status check function is not impl.");
    // Rounds up to whole packets: 1,048,576 bytes make 65,536 packets and pass, one byte more
    // makes 65,537 and is refused.
    if ((image.size() + JVMeshOTAPacket::kChunk - 1) / JVMeshOTAPacket::kChunk > JVMeshOTAPacket::kMaxPackets)
        return refuse(ImageTooLarge, "ota data is too large, more than 65536 packets");

    m_image = std::move(image);
    m_linkCheck = std::move(linkCheck);
    m_writer = std::move(writer);
    m_progress = std::move(progress);
    m_success = std::move(success);
    m_failure = std::move(failure);
    m_otaIndex = -1;
    m_offset = 0;
    ++m_run;
    if (!m_linkCheck())
        return finish();
    waitForLink();
}

void JVMeshOTAService::signalLinkReady()
{
    {
        std::lock_guard lock(m_readyLock);
        ++m_ready;
    }
    DispatchQueue::main()->async([weak = weak_from_this()] {
        auto self = weak.lock();
        // m_waiting is tested first so that a signal nobody waits for stays counted; the next
        // waitForLink then takes it and sends at once.
        if (self && self->m_waiting && self->takeReady()) {
            self->m_waiting = false;
            self->sendNext();
        }
    });
}

bool JVMeshOTAService::takeReady()
{
    std::lock_guard lock(m_readyLock);
    if (m_ready == 0)
        return false;
    --m_ready;
    return true;
}

void JVMeshOTAService::waitForLink()
{
    if (takeReady())
        return sendNext();
    m_waiting = true;
    DispatchQueue::main()->after(kReadyWait, [weak = weak_from_this(), run = m_run] {
        auto self = weak.lock();
        // The link stayed busy: the packet goes out anyway.
        if (self && self->m_run == run && self->m_waiting) {
            // Signal and timer both clear m_waiting before sending, so whichever comes first sends
            // the packet and the other finds nothing to do.
            self->m_waiting = false;
            self->sendNext();
        }
    });
}

void JVMeshOTAService::sendNext()
{
    auto length = std::int64_t(m_image.size());
    if (m_offset == length)
        return finish();
    ++m_otaIndex;
    auto take = std::min<std::int64_t>(JVMeshOTAPacket::kChunk, length - m_offset);
    Bytes chunk(m_image.begin() + m_offset, m_image.begin() + m_offset + take);
    m_writer(JVMeshOTAPacket::data(chunk, m_otaIndex));
    m_offset += take;
    // Full chunks meet a multiple of 60 every 240 bytes, so a 480-byte image reports 50 and then
    // 100.
    if (m_offset % 60 == 0 && m_progress)
        m_progress(long(m_offset * 100 / length));

    double pause = kPacketPause;
    // The index counts from 0, so the longer pause follows indexes 7, 15 and so on.
    if ((m_otaIndex + 1) % 8 == 0)
        pause += kEighthPause;
    if (m_otaIndex == 1)
        pause += kSecondPause;
    DispatchQueue::main()->after(pause, [weak = weak_from_this(), run = m_run] {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        if (self->m_linkCheck())
            self->waitForLink();
        else
            self->finish();
    });
}

void JVMeshOTAService::finish()
{
    if (!m_linkCheck())
        return fail(NSError(kErrorDomain, LinkLost, "ota target peripheral is lose connection from us"));
    OTA_LOG(1, "ota upload sent %lld packets, settling", static_cast<long long>(m_otaIndex + 1));
    DispatchQueue::main()->after(kSettle, [weak = weak_from_this(), run = m_run] {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        ++self->m_run;
        // The block is moved out before it runs, so it can start another upload here without
        // disturbing that upload's blocks.
        auto success = std::move(self->m_success);
        if (success)
            success(self->m_otaIndex);
    });
}

void JVMeshOTAService::fail(NSError error)
{
    // The new run number disables timers still pending, and the queued block lets the caller
    // return before it hears of the failure.
    ++m_run;
    auto failure = std::move(m_failure);
    m_writer = nullptr;
    m_success = nullptr;
    DispatchQueue::main()->async([failure = std::move(failure), error = std::move(error)] {
        if (failure)
            failure(error);
    });
}
