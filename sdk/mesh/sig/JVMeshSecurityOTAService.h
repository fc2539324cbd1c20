#pragma once
// JVMeshSecurityOTAService: the secure, resumable firmware upgrade of the
// SIG mesh node the phone is connected to, over the node's service "1910".
// Device information (under the device key), start, file information, the
// offset the node resumes from, the data packets one answer at a time, the
// end; every frame sealed under keys of the device key and the node's
// random (JVMeshSecurityOTAFrame). Answer values pass the secure notify
// reassembler, which joins them into frames.
//
// Where the design leaves holes this service closes them: a target without
// a 16-byte device key or a product id fails at once; answers sent
// unencrypted (kind 0) are dropped like forged ones; a data packet left
// unanswered 5 s fails the upgrade instead of counting as sent; answers too
// short for their fields and a resume offset past the image fail it. Every
// wait is on the platform clock. The keys never reach a log line.
//
//   auto ota = std::make_shared<JVMeshSecurityOTAService>(link, devKeyHex, pid, image);
//   ota->prepare();
//   ota->startOtaWithSuccess([]{ ... }, [](const NSError& e){ ... });
//
// Thread-safety: start and the result blocks on the main queue; answers
// may arrive on any thread and are moved to the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/ble/transport/JVBLESecurityNotifyService.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAFrame.h"

class NSTimer;

// The node's end of the upgrade: the GATT characteristics "2B11" (write)
// and "2B10" (notify) of service "1910" on the connected proxy node.
class JVMeshSecurityOTALink {
public:
    virtual ~JVMeshSecurityOTALink() = default;
    virtual bool isConnected() const = 0;
    // Finds "2B11" and subscribes to "2B10"; every value the node notifies
    // goes to `onValue`, from any thread. False without "2B11".
    virtual bool prepare(std::function<void(const Bytes&)> onValue) = 0;
    // Writes one frame to "2B11" (in subpackages).
    virtual void writeFrame(const Bytes& frame) = 0;
};

class JVMeshSecurityOTAService : public JVBLESecurityNotifyServiceDelegate,
                                 public std::enable_shared_from_this<JVMeshSecurityOTAService> {
public:
    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.secureota";
    enum Error : long {
        NotConnected = 1,
        NoDeviceKey = 2,
        Timeout = 3,
        BadAnswer = 4,
        ProductMismatch = 5,
        OffsetRefused = 6,
        LinkLost = 7,
        PacketRefused = 8,
        NothingToSend = 9,
        EndRefused = 10,
        Busy = 11,
    };
    static constexpr double kStartDelay = 1.0;
    static constexpr double kAnswerTimeout = 5.0;

    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;
    using Progress = std::function<void(double percent)>;

    JVMeshSecurityOTAService(std::shared_ptr<JVMeshSecurityOTALink> link, std::string devKeyHex,
        std::string productId, Bytes image);

    void prepare();
    void setProgressHandler(Progress progress) { m_progress = std::move(progress); }
    void startOtaWithSuccess(Success success, Failure failure);

    // A whole answer frame, from the reassembler's queue.
    void didNotifyData(const Bytes& frame) override;

    // Runs `done` on the main queue once every answer value given so far
    // has been handled (tests).
    void afterAnswers(std::function<void()> done);

    std::uint32_t packetSize() const { return m_packetSize; }
    std::int64_t dataOffset() const { return m_dataOffset; }

private:
    void sendFrame(std::uint16_t command, const Bytes& data, int kind);
    void arm(std::uint16_t command);
    void disarm();
    void received(const JVMeshSecurityOTAAnswer& answer);
    void onDeviceInfo(const Bytes& data);
    void onStart(const Bytes& data);
    void onFileCheck(const Bytes& data);
    void onOffset(const Bytes& data);
    void onData(const Bytes& data);
    void onEnd(const Bytes& data);
    void sendPacket();
    void fail(Error code, std::string message);

    std::shared_ptr<JVMeshSecurityOTALink> m_link;
    std::shared_ptr<JVBLESecurityNotifyService> m_notifyService;
    Bytes m_devKey;
    std::string m_productId;
    Bytes m_image;
    Bytes m_srand;
    bool m_prepared { false };
    bool m_running { false };
    Success m_success;
    Failure m_failure;
    Progress m_progress;
    std::uint32_t m_sn { 0 };
    // The command whose answer is awaited (0xFFFF: none).
    std::uint16_t m_awaiting { 0xFFFF };
    std::shared_ptr<NSTimer> m_timer;
    std::uint32_t m_packetSize { 0 };
    std::int64_t m_dataOffset { 0 };
    std::uint32_t m_location { 0 };
    std::uint32_t m_number { 0 };
    std::uint64_t m_total { 0 };
    std::uint64_t m_held { 0 };
    double m_lastPosted { -1 };
};
