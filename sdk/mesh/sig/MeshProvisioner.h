#pragma once
// MeshProvisioner: the provisioner's side of PB-GATT provisioning of one
// device, as a chain of states (invite, start, public key, confirmation,
// random, data).
//
// One profile only: FIPS P-256, no OOB public key, No OOB authentication
// (an AuthValue of 16 zero bytes); the device's capabilities are kept but
// do not change it. The standard's checks end provisioning with the
// state's error: a device public key that is not on the curve or equals
// ours, a device confirmation equal to ours, a confirmation that does not
// verify, a PDU shorter than its type needs, a failed key generation, and
// the device's Provisioning Failed PDU (its error code kept in the error's
// string code). Every state has its time-out on the platform clock.
//
//   auto provisioner = MeshProvisioner::create(bearer, [](const InviteCapabilities& caps, auto answer) {
//       answer(ProvisioningData { netKey, {0,0}, {0}, iv, address, "JV Mesh Node" });
//   });
//   provisioner->start([](Result<Bytes> deviceKey) { ... });   // exactly one call
//   bearerNotified: provisioner->handleRecivedData(value);     // 0x2ADC
//
// The key pair and the randoms come through seams, so tests can replay the
// Mesh Profile's sample provisioning.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/MeshBearer.h"
#include "sdk/mesh/sig/MeshECDH.h"
#include "sdk/mesh/sig/MeshProvisioningData.h"
#include "sdk/mesh/sig/MeshProxyPDU.h"
#include "sdk/mesh/sig/MeshScheduler.h"

class MeshProvisioner : public std::enable_shared_from_this<MeshProvisioner> {
public:
    static constexpr const char* kErrorDomain = "com.kalvorsmart.sigmesh.provisioning";
    enum Error : long {
        ConnectTimeout = 601,
        InviteUnexpected = 602,
        InviteTimeout = 603,
        NoProvisioningData = 604,
        PublicKeyFailed = 605,
        PublicKeyTimeout = 606,
        ConfirmationFailed = 607,
        ConfirmationTimeout = 608,
        RandomFailed = 609,
        RandomTimeout = 610,
        DataFailed = 611,
        DataTimeout = 612,
    };
    enum class State { Idle, Invite, AwaitingData, PublicKey, Confirmation, Random, Data, Complete, Failed };

    using DataAnswer = std::function<void(Result<ProvisioningData>)>;
    using DataSource = std::function<void(const InviteCapabilities&, DataAnswer)>;
    using Completion = std::function<void(Result<Bytes>)>;
    using KeyFactory = std::function<Result<std::shared_ptr<MeshECDH>>()>;
    using RandomSource = std::function<Bytes(std::size_t)>;

    static constexpr double kInviteTimeout = 5.0;
    static constexpr double kPublicKeyTimeout = 8.0;
    static constexpr double kStepTimeout = 5.0;

    static std::shared_ptr<MeshProvisioner> create(std::shared_ptr<MeshBearer> bearer, DataSource dataSource,
        KeyFactory keyFactory = {}, RandomSource randomSource = {}, MeshScheduler scheduler = meshMainQueueScheduler());

    // The completion gets the new node's device key, or the error.
    void start(Completion completion, std::uint8_t attentionDuration = 5);
    void handleRecivedData(const Bytes& value);
    // Ends a running provisioning with error 611 "Cancelled".
    void cancel();

    State state() const { return m_state; }
    const InviteCapabilities& inviteCapabilities() const { return m_capabilities; }
    const Bytes& provisionerPublicKey() const { return m_provisionerPublicKey; }
    const Bytes& devicePublicKey() const { return m_devicePublicKey; }

    MeshProvisioner(std::shared_ptr<MeshBearer> bearer, DataSource dataSource, KeyFactory keyFactory,
        RandomSource randomSource, MeshScheduler scheduler);

private:
    void write(const Bytes& provisioningPDU);
    void arm(double seconds, Error error, const char* message);
    void fail(Error error, std::string message, int deviceCode = -1);
    void received(const Bytes& pdu);
    void receivedCapabilities(const Bytes& pdu);
    void provisioningDataAnswered(Result<ProvisioningData> data);
    void receivedPublicKey(const Bytes& pdu);
    void receivedConfirmation(const Bytes& pdu);
    void receivedRandom(const Bytes& pdu);
    void receivedDataAnswer(const Bytes& pdu);
    Error stateError() const;

    std::shared_ptr<MeshBearer> m_bearer;
    DataSource m_dataSource;
    KeyFactory m_keyFactory;
    RandomSource m_randomSource;
    MeshScheduler m_scheduler;
    Completion m_completion;
    MeshProxyReassembler m_in;
    State m_state { State::Idle };
    std::uint64_t m_generation { 0 };

    Bytes m_invite;
    Bytes m_capabilitiesData;
    InviteCapabilities m_capabilities;
    Bytes m_start;
    std::shared_ptr<MeshECDH> m_keyPair;
    Bytes m_provisionerPublicKey;
    Bytes m_devicePublicKey;
    Bytes m_ecdh;
    Bytes m_authValue;
    Bytes m_confirmationSalt;
    Bytes m_confirmationKey;
    Bytes m_provisionerRandom;
    Bytes m_provisionerConfirmation;
    Bytes m_deviceConfirmation;
    Bytes m_deviceKey;
    std::optional<ProvisioningData> m_data;
};
