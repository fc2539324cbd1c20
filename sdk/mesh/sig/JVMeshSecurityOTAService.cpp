/*
 * Runs the secure upload as a strict exchange of one command and one answer. sendFrame seals a
 * command, starts its time-out and writes it; didNotifyData opens what comes back, and received
 * hands it to the handler of the awaited command, which sends the next. The order is device
 * information, start, file information, offset, the data packets and end, and prepare must have
 * succeeded before the start. The first answer brings the random bytes that the session key of all
 * later commands needs. m_awaiting holds the command still unanswered, and every error path of a
 * running upload ends in fail.
 */
#include "sdk/mesh/sig/JVMeshSecurityOTAService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/sig/JVMeshSecurityOTASettings.h"

#define SECOTA_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

// mapType turns 0xFFFF into 0, so no answer can match this value and one that comes while nothing
// is awaited is ignored.
constexpr std::uint16_t kNone = 0xFFFF;

// Big-endian read without a bounds check; the handlers test the size of the answer first.
std::uint32_t secOtaU32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8)
        | std::uint32_t(b[at + 3]);
}

} // namespace

JVMeshSecurityOTAService::JVMeshSecurityOTAService(std::shared_ptr<JVMeshSecurityOTALink> link,
    std::string devKeyHex, std::string productId, Bytes image)
    : m_link(std::move(link))
    , m_notifyService(std::make_shared<JVBLESecurityNotifyService>())
    , m_productId(std::move(productId))
    , m_image(std::move(image))
{
    auto key = hexDecode(devKeyHex);
    // A device key of another length leaves m_devKey empty, which is reported as NoDeviceKey at
    // the start and not here.
    if (key && key->size() == 16)
        m_devKey = *key;
}

void JVMeshSecurityOTAService::prepare()
{
    if (!m_link || !m_link->isConnected())
        return;
    // weak_from_this gives nothing inside a constructor, so the delegate is set here; the object
    // must be owned by a shared_ptr.
    m_notifyService->setDelegate(weak_from_this());
    m_prepared = m_link->prepare([notify = std::weak_ptr(m_notifyService)](const Bytes& value) {
        if (auto n = notify.lock())
            n->addNotifyData(value);
    });
    if (!m_prepared)
        SECOTA_LOG(2, "peripheral not found the write charac");
}

void JVMeshSecurityOTAService::startOtaWithSuccess(Success success, Failure failure)
{
    // The refusal goes to the new caller's block; the blocks of the running upload stay in place.
    if (m_running) {
        if (failure)
            DispatchQueue::main()->async([failure] { failure(NSError(kErrorDomain, Busy, "upgrade already running")); });
        return;
    }
    // The blocks are stored before the checks because fail reports through m_failure.
    m_success = std::move(success);
    m_failure = std::move(failure);
    m_running = true;
    if (m_devKey.empty() || m_productId.empty())
        return fail(NoDeviceKey, "the target node has no device key or product id");
    if (m_image.empty())
        return fail(NothingToSend, "empty image");
    if (!m_link || !m_link->isConnected() || !m_prepared)
        return fail(NotConnected, "peripheral not connected or no write characteristic");
    DispatchQueue::main()->after(kStartDelay, [weak = weak_from_this()] {
        auto self = weak.lock();
        // An m_sn of 0 means no frame has gone out yet, so the delayed block can only open the
        // exchange, never interrupt one.
        if (self && self->m_running && self->m_awaiting == kNone && self->m_sn == 0)
            self->sendFrame(JVMeshSecurityOTACommand::DeviceInfo, {}, JVMeshSecurityOTAFrame::kKindDevice);
    });
}

void JVMeshSecurityOTAService::sendFrame(std::uint16_t command, const Bytes& data, int kind)
{
    Bytes iv = JVMeshSecurityOTASettings::sharedInstance()->iv();
    // seal would return an empty frame for such an IV; stopping here keeps it off the link and
    // spares the wait for a time-out.
    if (iv.empty())
        return fail(NotConnected, "the upgrade IV setting is not 16 bytes");
    // The session material is the 16-byte device key followed by the 6 random bytes, 22 in all, so
    // onDeviceInfo must have run before kind 5 is used.
    Bytes material = m_devKey;
    if (kind == JVMeshSecurityOTAFrame::kKindSession)
        material.insert(material.end(), m_srand.begin(), m_srand.end());
    ++m_sn;
    Bytes wire = JVMeshSecurityOTAFrame::seal({ m_sn, 0, command, data }, kind, material, iv);
    arm(command);
    m_link->writeFrame(wire);
}

void JVMeshSecurityOTAService::arm(std::uint16_t command)
{
    // All data packets share one command, so the test in the timer block cannot tell two of them
    // apart; invalidating the previous timer is what gives each packet its own full time-out.
    disarm();
    m_awaiting = command;
    m_timer = NSTimer::scheduledTimer(kAnswerTimeout, false, [weak = weak_from_this(), command] {
        auto self = weak.lock();
        if (self && self->m_running && self->m_awaiting == command)
            self->fail(Timeout, "no answer to command " + std::to_string(command));
    });
}

void JVMeshSecurityOTAService::disarm()
{
    m_awaiting = kNone;
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
}

void JVMeshSecurityOTAService::didNotifyData(const Bytes& frame)
{
    // Everything that reads or changes the upload's state is moved to the main queue, where the
    // timer and the handlers work; m_running is tested there because the upload may have ended in
    // between.
    DispatchQueue::main()->async([weak = weak_from_this(), frame] {
        auto self = weak.lock();
        if (!self || !self->m_running)
            return;
        Bytes session = self->m_devKey;
        session.insert(session.end(), self->m_srand.begin(), self->m_srand.end());
        auto answer = JVMeshSecurityOTAFrame::open(frame, self->m_devKey, session);
        if (!answer) {
            // The running time-out decides.
            SECOTA_LOG(2, "BLE SECRET ==> %s", JVMeshSecurityOTAFrame::dropText(answer.error()));
            return;
        }
        self->received(*answer);
    });
}

void JVMeshSecurityOTAService::afterAnswers(std::function<void()> done)
{
    // Queuing done on the main queue from inside the notify service's sync puts it behind the
    // answers didNotifyData has already queued there.
    m_notifyService->sync([done = std::move(done)] { DispatchQueue::main()->async(done); });
}

void JVMeshSecurityOTAService::received(const JVMeshSecurityOTAAnswer& answer)
{
    // A late or repeated answer to another command is passed over before disarm, so the time-out
    // of the awaited one keeps running.
    if (answer.type != m_awaiting)
        return;
    disarm();
    switch (answer.type) {
    case JVMeshSecurityOTACommand::DeviceInfo: return onDeviceInfo(answer.data);
    case JVMeshSecurityOTACommand::Start: return onStart(answer.data);
    case JVMeshSecurityOTACommand::FileInfo: return onFileCheck(answer.data);
    case JVMeshSecurityOTACommand::Offset: return onOffset(answer.data);
    case JVMeshSecurityOTACommand::Data: return onData(answer.data);
    case JVMeshSecurityOTACommand::End: return onEnd(answer.data);
    default: break;
    }
}

void JVMeshSecurityOTAService::onDeviceInfo(const Bytes& data)
{
    if (data.size() < 32)
        return fail(BadAnswer, "device information shorter than 32 bytes");
    // Bytes 6 to 11 are the node's random. They must be stored before Start goes out, since that
    // is the first frame sealed with the session key.
    m_srand.assign(data.begin() + 6, data.begin() + 12);
    SECOTA_LOG(1, "BLE SECRET ==> device information: software %02x%02x, protocol %02x%02x", data[0], data[1],
        data[2], data[3]);
    sendFrame(JVMeshSecurityOTACommand::Start, {}, JVMeshSecurityOTAFrame::kKindSession);
}

void JVMeshSecurityOTAService::onStart(const Bytes& data)
{
    if (data.size() < 3)
        return fail(BadAnswer, "start answer too short");
    // A 0 in byte 2 means the node names its packet size in bytes 7 and 8, high byte first: 00 C8
    // gives 200. With any other value 3 bytes are enough and the size is 50.
    if (data[2] == 0x00) {
        if (data.size() < 9)
            return fail(BadAnswer, "start answer too short for its packet size");
        m_packetSize = (std::uint32_t(data[7]) << 8) | data[8];
    } else {
        m_packetSize = 50;
    }
    // onOffset divides by this size, so 0 has to stop here.
    if (m_packetSize == 0)
        return fail(BadAnswer, "packet size 0");
    sendFrame(JVMeshSecurityOTACommand::FileInfo, JVMeshSecurityOTAFrame::fileInfo(m_productId, m_image),
        JVMeshSecurityOTAFrame::kKindSession);
}

void JVMeshSecurityOTAService::onFileCheck(const Bytes& data)
{
    if (data.size() < 10)
        return fail(BadAnswer, "file check answer too short");
    if (data[1] == 0x01) {
        SECOTA_LOG(2, "BLE SECRET ==> upgrade fail: the device's pid is not same as the file");
        return fail(ProductMismatch, "the node's product id differs from the image's");
    }
    if (data[1] != 0x00)
        return fail(BadAnswer, "file check refused");
    // The node reports how many bytes it holds and their CRC-32. The count is compared with the
    // image size first, so the CRC never reads past the image. For a 10,000-byte image, 4,096 held
    // bytes with a matching CRC propose offset 4,096; 12,000 held bytes propose 0.
    std::uint32_t held = secOtaU32(data, 2);
    std::uint32_t heldCrc = secOtaU32(data, 6);
    std::uint32_t propose = 0;
    if (held <= m_image.size() && jvBLECrc32(m_image.data(), held) == heldCrc)
        propose = held;
    else
        SECOTA_LOG(2, "BLE SECRET ==> resume refused: crc32 error, starting over");
    SECOTA_LOG(1, "BLE SECRET ==> file information check success");
    sendFrame(JVMeshSecurityOTACommand::Offset, JVMeshSecurityOTAFrame::offsetRequest(propose),
        JVMeshSecurityOTAFrame::kKindSession);
}

void JVMeshSecurityOTAService::onOffset(const Bytes& data)
{
    if (data.size() < 5 || data[0] != 0x00) {
        m_dataOffset = 0;
        SECOTA_LOG(2, "BLE SECRET ==> upgrade file initial transmission offset fail");
        return fail(OffsetRefused, "offset refused");
    }
    // The offset in the node's answer counts, not the one proposed, so it is checked against the
    // image again.
    std::uint32_t offset = secOtaU32(data, 1);
    if (offset > m_image.size())
        return fail(BadAnswer, "resume offset past the image");
    m_dataOffset = offset;
    SECOTA_LOG(1, "BLE SECRET ==> upgrade file initial transmission offset success, offset is %ld", long(offset));
    std::uint64_t remaining = m_image.size() - offset;
    // m_number counts the packets of this run, m_total those of the whole image, and m_held the
    // full packets before the offset. A 1,000-byte image resumed at 300 with packets of 200 has
    // 700 bytes left: m_number is 4, m_total 5 and m_held 1.
    m_number = std::uint32_t((remaining + m_packetSize - 1) / m_packetSize);
    m_location = 0;
    m_total = (m_image.size() + m_packetSize - 1) / m_packetSize;
    m_held = offset / m_packetSize;
    // A value below 0 makes the first accepted packet report progress whatever its percentage.
    m_lastPosted = -1;
    if (m_number == 0) {
        SECOTA_LOG(2, "----------ota fail has anthor pack");
        return fail(NothingToSend, "no data packet to send");
    }
    sendPacket();
}

void JVMeshSecurityOTAService::sendPacket()
{
    if (!m_link->isConnected()) {
        SECOTA_LOG(2, "----------ota fail with disconnect and has anthor pack");
        return fail(LinkLost, "the node disconnected during the upload");
    }
    // Packets are numbered from the resume offset, not from the start of the image. With offset
    // 300 and size 200, packet 3 runs from 900 to 1,000, the min cutting it to 100 bytes.
    std::size_t from = std::size_t(m_dataOffset) + std::size_t(m_location) * m_packetSize;
    std::size_t to = std::min(m_image.size(), from + m_packetSize);
    Bytes chunk(m_image.begin() + std::ptrdiff_t(from), m_image.begin() + std::ptrdiff_t(to));
    sendFrame(JVMeshSecurityOTACommand::Data, JVMeshSecurityOTAFrame::dataPacket(std::uint16_t(m_location), chunk),
        JVMeshSecurityOTAFrame::kKindSession);
}

void JVMeshSecurityOTAService::onData(const Bytes& data)
{
    // Byte 1 is the verdict, and a refusal ends the upload without a second try.
    if (data.size() < 2 || data[1] != 0x00) {
        SECOTA_LOG(2, "----------ota fail has anthor pack");
        return fail(PacketRefused, "data packet refused");
    }
    // m_held does not yet include the packet just accepted: with 1 of 5 held before the run, the
    // first answer reports 20.
    double p = m_total == 0 ? 100.0 : std::min(100.0, double(m_held) * 100.0 / double(m_total));
    // After the first reports, at least one full point must be gained, so an image of 1,000
    // packets reports about every tenth.
    if (m_lastPosted <= 0 || p >= 100.0 || p - m_lastPosted >= 1.0) {
        m_lastPosted = p;
        if (m_progress)
            m_progress(p);
        NSNotificationCenter::defaultCenter().postOnMain(kNotificationBLEUpgradeProgress,
            JVNotificationPayload::make(Value(std::int64_t(p))));
    }
    ++m_held;
    ++m_location;
    // The next packet leaves only after this one was accepted, so a single data packet is under
    // way at a time.
    if (m_location < m_number)
        return sendPacket();
    SECOTA_LOG(1, "----------ota success, reconnect.");
    sendFrame(JVMeshSecurityOTACommand::End, { 0x00 }, JVMeshSecurityOTAFrame::kKindSession);
}

void JVMeshSecurityOTAService::onEnd(const Bytes& data)
{
    // Exactly two zero bytes count as success; a longer answer that begins with them is refused
    // too.
    if (data != Bytes { 0x00, 0x00 })
        return fail(EndRefused, "end refused");
    // Cleared before the block runs, so notifications that still arrive are ignored.
    m_running = false;
    auto success = std::move(m_success);
    m_failure = nullptr;
    if (success)
        success();
}

void JVMeshSecurityOTAService::fail(Error code, std::string message)
{
    disarm();
    m_running = false;
    m_number = 0;
    m_location = 0;
    m_dataOffset = 0;
    // Without its image this object cannot upload again: a later start that passes the key check
    // ends as NothingToSend.
    m_image.clear();
    SECOTA_LOG(2, "secure mesh upgrade failed: %s", message.c_str());
    auto failure = std::move(m_failure);
    m_success = nullptr;
    // Queued rather than called, so a start that fails its checks returns before the caller's
    // block runs.
    DispatchQueue::main()->async([failure = std::move(failure), code, message = std::move(message)] {
        if (failure)
            failure(NSError(kErrorDomain, code, message));
    });
}
