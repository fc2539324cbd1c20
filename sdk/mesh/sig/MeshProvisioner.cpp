/*
 * Takes one device through PB-GATT provisioning as a state machine: an answer is checked against
 * what the current state awaits, the next PDU is derived from it and written, and a time-out is
 * armed. Incoming values go through the reassembler and then to the handler of the current state.
 * The steps store the exact bytes that later derivations consume, so they only work in this order.
 * A generation counter retires old timers, and a failure of the run leaves through one exit that
 * takes the completion with it. An object runs once: after success or failure it does not start
 * again.
 */
#include "sdk/mesh/sig/MeshProvisioner.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"

#define PROVISIONER_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

// The first byte of a provisioning PDU. The gap at 0x04 is the standard's Input Complete, which
// belongs to input OOB and has no place in a No OOB exchange.
enum ProvisioningPDU : std::uint8_t {
    PduInvite = 0x00,
    PduCapabilities = 0x01,
    PduStart = 0x02,
    PduPublicKey = 0x03,
    PduConfirmation = 0x05,
    PduRandom = 0x06,
    PduData = 0x07,
    PduComplete = 0x08,
    PduFailed = 0x09,
};

} // namespace

// Empty callables are replaced by the real key generator and random source. The object has to be
// owned by a shared_ptr, because the timers and the data source's answer hold weak references from
// weak_from_this().
std::shared_ptr<MeshProvisioner> MeshProvisioner::create(std::shared_ptr<MeshBearer> bearer, DataSource dataSource,
    KeyFactory keyFactory, RandomSource randomSource, MeshScheduler scheduler)
{
    if (!keyFactory)
        keyFactory = [] { return MeshECDH::generate(); };
    if (!randomSource)
        randomSource = [](std::size_t count) { return OpenSSLHelper::randomBytes(count); };
    return std::make_shared<MeshProvisioner>(std::move(bearer), std::move(dataSource), std::move(keyFactory),
        std::move(randomSource), std::move(scheduler));
}

MeshProvisioner::MeshProvisioner(std::shared_ptr<MeshBearer> bearer, DataSource dataSource, KeyFactory keyFactory,
    RandomSource randomSource, MeshScheduler scheduler)
    : m_bearer(std::move(bearer))
    , m_dataSource(std::move(dataSource))
    , m_keyFactory(std::move(keyFactory))
    , m_randomSource(std::move(randomSource))
    , m_scheduler(std::move(scheduler))
{
}

// Splits the PDU into values that fit the bearer's current write length. Without a bearer nothing
// is sent, and the time-out armed by the caller ends the run.
void MeshProvisioner::write(const Bytes& provisioningPDU)
{
    if (!m_bearer)
        return;
    for (const Bytes& value : MeshProxyPDU::segment(MeshProxyPDU::Provisioning, provisioningPDU,
             m_bearer->maximumWriteLength()))
        m_bearer->writeData(value);
}

void MeshProvisioner::arm(double seconds, Error error, const char* message)
{
    // Taking a new generation retires the timer armed before, as its callback compares the number
    // it captured. A callback that is already scheduled is not removed; it finds a different
    // number and does nothing.
    std::uint64_t generation = ++m_generation;
    // The weak reference keeps a pending timer from prolonging the provisioner's life.
    std::weak_ptr<MeshProvisioner> weak = weak_from_this();
    std::string text = message;
    m_scheduler(seconds, [weak, generation, error, text] {
        auto self = weak.lock();
        if (self && self->m_generation == generation)
            self->fail(error, text);
    });
}

// Ends the run from any active state. Calls in Idle, Complete or Failed do nothing, so a late
// time-out or a second error cannot report twice. A deviceCode of -1 means the device gave none; a
// code of 4 appends " (device error 4)" to the message and puts "4" in the error's string code.
void MeshProvisioner::fail(Error error, std::string message, int deviceCode)
{
    if (m_state == State::Complete || m_state == State::Failed || m_state == State::Idle)
        return;
    ++m_generation;
    m_state = State::Failed;
    PROVISIONER_LOG(3, "provisioning failed: %ld %s", long(error), message.c_str());
    std::string stringCode;
    if (deviceCode >= 0) {
        stringCode = std::to_string(deviceCode);
        message += " (device error " + stringCode + ")";
    }
    // The completion is taken out of the member first and runs later on the main queue, so it sees
    // the Failed state and cannot run in the middle of a handler.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion) {
        NSError nsError(kErrorDomain, error, message, stringCode);
        DispatchQueue::main()->async([completion, nsError] { completion(std::unexpected(nsError)); });
    }
}

// The error for input that is unusable before its type can be judged. The default serves the Data
// state.
MeshProvisioner::Error MeshProvisioner::stateError() const
{
    switch (m_state) {
    case State::Invite: return InviteUnexpected;
    case State::PublicKey: return PublicKeyFailed;
    case State::Confirmation: return ConfirmationFailed;
    case State::Random: return RandomFailed;
    default: return DataFailed;
    }
}

void MeshProvisioner::start(Completion completion, std::uint8_t attentionDuration)
{
    // A second start is answered through its own completion and leaves the running one untouched.
    if (m_state != State::Idle) {
        if (completion)
            DispatchQueue::main()->async([completion] {
                completion(std::unexpected(NSError(kErrorDomain, DataFailed, "Provisioning already ran")));
            });
        return;
    }
    m_completion = std::move(completion);
    m_state = State::Invite;
    PROVISIONER_LOG(0, "InviteProvisioningState Executing");
    // The byte is kept as sent, after 0 has been turned into 5, because the confirmation inputs
    // begin with it and both sides must hash the same value.
    m_invite = Bytes { attentionDuration == 0 ? std::uint8_t(5) : attentionDuration };
    write(Bytes { PduInvite, m_invite[0] });
    arm(kInviteTimeout, InviteTimeout, "ProvisioningInviteTimeoutError");
}

void MeshProvisioner::cancel()
{
    fail(DataFailed, "Cancelled");
}

void MeshProvisioner::handleRecivedData(const Bytes& value)
{
    // Nothing is due from the device in these states. In AwaitingData the next move is ours, so a
    // value that arrives then is dropped instead of failing the run.
    if (m_state == State::Idle || m_state == State::Complete || m_state == State::Failed
        || m_state == State::AwaitingData)
        return;
    if (value.empty()) {
        fail(stateError(), m_state == State::Random ? "ERROR: Received no data for Random PDU.." : "Recived data is nil");
        return;
    }
    // The low six bits hold the message type and the top two the segmentation, so 0x43 and 0x03
    // both give type 0x03.
    if ((value[0] & 0x3F) != MeshProxyPDU::Provisioning) {
        fail(stateError(), "Received unexpected PDU");
        return;
    }
    // The reassembler returns a message once its last segment is in; until then the state and its
    // timer stay as they are.
    if (auto message = m_in.append(value))
        received(message->data);
}

// Dispatches by state and not by PDU type, so each handler checks the type itself. The empty check
// here is what lets them read pdu[0].
void MeshProvisioner::received(const Bytes& pdu)
{
    if (pdu.empty()) {
        fail(stateError(), "Received an empty provisioning PDU");
        return;
    }
    switch (m_state) {
    case State::Invite: receivedCapabilities(pdu); break;
    case State::PublicKey: receivedPublicKey(pdu); break;
    case State::Confirmation: receivedConfirmation(pdu); break;
    case State::Random: receivedRandom(pdu); break;
    case State::Data: receivedDataAnswer(pdu); break;
    default: break;
    }
}

void MeshProvisioner::receivedCapabilities(const Bytes& pdu)
{
    if (pdu[0] == PduFailed) {
        fail(InviteUnexpected, "Provisioning failed", pdu.size() > 1 ? pdu[1] : -1);
        return;
    }
    auto caps = pdu[0] == PduCapabilities ? InviteCapabilities::parse(Bytes(pdu.begin() + 1, pdu.end())) : std::nullopt;
    // The type byte and 11 parameters make 12. The size is tested here as well because parse
    // accepts longer input.
    if (!caps || pdu.size() != 12) {
        PROVISIONER_LOG(2, "Unexpected message type received, Expected: 0301, Received %s", hexEncode(pdu).c_str());
        fail(InviteUnexpected, "Unexpected message type received, Expected: 0301");
        return;
    }
    // Stops the invite timer. No other is armed until the public key goes out, so the data source
    // may take its time.
    ++m_generation;
    // The raw parameters are kept beside the parsed ones, since the confirmation inputs need the
    // bytes exactly as received.
    m_capabilitiesData = Bytes(pdu.begin() + 1, pdu.end());
    m_capabilities = *caps;
    PROVISIONER_LOG(0, "ElementCount: %d Algorithm: %d PublicKeyAvailable: %d StaticOOBAvailable: %d "
                       "OutputOOBSize: %d InputOOBSize: %d",
        caps->elementCount, caps->algorithm, caps->publicKeyAvailability, caps->staticOOBAvailability,
        caps->outputOOBSize, caps->inputOOBSize);
    // Set before the data source is called, because the source may answer from inside that call.
    m_state = State::AwaitingData;
    if (!m_dataSource) {
        fail(NoProvisioningData, "No source of the node's address");
        return;
    }
    std::weak_ptr<MeshProvisioner> weak = weak_from_this();
    // The flag is shared by all copies of the answer callback, so only the first answer counts,
    // whichever copy gives it.
    auto answered = std::make_shared<bool>(false);
    m_dataSource(m_capabilities, [weak, answered](Result<ProvisioningData> data) {
        if (*answered)
            return;
        *answered = true;
        if (auto self = weak.lock())
            self->provisioningDataAnswered(std::move(data));
    });
}

void MeshProvisioner::provisioningDataAnswered(Result<ProvisioningData> data)
{
    // An answer that comes after a cancel finds another state and is dropped.
    if (m_state != State::AwaitingData)
        return;
    if (!data) {
        fail(NoProvisioningData, data.error().message());
        return;
    }
    // Checked before the data is stored, so receivedRandom can dereference plaintext() without a
    // test of its own.
    if (!data->plaintext()) {
        fail(NoProvisioningData, "The provisioning data is malformed");
        return;
    }
    m_data = std::move(*data);

    PROVISIONER_LOG(0, "StartProvisioningPDUState Executing");
    // Kept without the type byte, as confirmationInputs expects exactly these five parameters.
    m_start = Bytes { 0x00, 0x00, 0x00, 0x00, 0x00 };
    Bytes startPDU { PduStart };
    meshAppend(startPDU, m_start);
    write(startPDU);
    PROVISIONER_LOG(0, "Provision Start PDU Sent: %s", hexEncode(startPDU).c_str());

    m_state = State::PublicKey;
    PROVISIONER_LOG(0, "PublicKeyProvisioningState Executing");
    auto pair = m_keyFactory ? m_keyFactory() : MeshECDH::generate();
    // The Result, the pointer and the width are tested in turn. The 64 bytes are the X and Y
    // coordinates, 32 each; with the type byte the PDU has 65.
    if (!pair || !*pair || (*pair)->publicKey().size() != 64) {
        fail(PublicKeyFailed, "The provisioner's key pair could not be made");
        return;
    }
    m_keyPair = *pair;
    m_provisionerPublicKey = m_keyPair->publicKey();
    Bytes keyPDU { PduPublicKey };
    meshAppend(keyPDU, m_provisionerPublicKey);
    write(keyPDU);
    arm(kPublicKeyTimeout, PublicKeyTimeout, "ProvisioningPublicKeyTimeoutError");
}

void MeshProvisioner::receivedPublicKey(const Bytes& pdu)
{
    if (pdu[0] == PduFailed) {
        fail(PublicKeyFailed, "Received unexpected PDU, Expected: 0x03, 0x03", pdu.size() > 1 ? pdu[1] : -1);
        return;
    }
    if (pdu[0] != PduPublicKey || pdu.size() != 65) {
        fail(PublicKeyFailed, "Received unexpected PDU, Expected: 0x03, 0x03");
        return;
    }
    ++m_generation;
    m_devicePublicKey = Bytes(pdu.begin() + 1, pdu.end());
    PROVISIONER_LOG(0, "Received device public key %s", hexEncode(m_devicePublicKey).c_str());
    // A device that echoes our key would make the secret one we chose.
    if (m_devicePublicKey == m_provisionerPublicKey) {
        fail(PublicKeyFailed, "The device's public key equals ours");
        return;
    }
    auto secret = m_keyPair->sharedSecret(m_devicePublicKey);
    // A P-256 shared secret is 32 bytes.
    if (!secret || secret->size() != 32) {
        fail(PublicKeyFailed, "ecdh length error");
        return;
    }
    m_ecdh = std::move(*secret);

    m_state = State::Confirmation;
    PROVISIONER_LOG(0, "ConfirmationProvisioningState Executing");
    // The transcript of the exchange so far. Both sides derive the salt from it, so a single byte
    // that differs makes the confirmations disagree later.
    Bytes inputs = MeshProvisioningCrypto::confirmationInputs(m_invite, m_capabilitiesData, m_start,
        m_provisionerPublicKey, m_devicePublicKey);
    m_confirmationSalt = MeshProvisioningCrypto::confirmationSalt(inputs);
    m_confirmationKey = MeshProvisioningCrypto::confirmationKey(m_ecdh, m_confirmationSalt);
    m_authValue = Bytes(16, 0);
    m_provisionerRandom = m_randomSource(16);
    if (m_provisionerRandom.size() != 16 || m_confirmationKey.size() != 16) {
        fail(ConfirmationFailed, "No provisioner random");
        return;
    }
    // Commits us to our random without showing it; the random itself is not sent until the device
    // has committed to its own.
    m_provisionerConfirmation = MeshProvisioningCrypto::confirmation(m_confirmationKey, m_provisionerRandom, m_authValue);
    Bytes confirmationPDU { PduConfirmation };
    meshAppend(confirmationPDU, m_provisionerConfirmation);
    write(confirmationPDU);
    PROVISIONER_LOG(0, "Confirmation PDU sent: %s", hexEncode(confirmationPDU).c_str());
    arm(kStepTimeout, ConfirmationTimeout, "ProvisioningConfirmationTimeoutError");
}

void MeshProvisioner::receivedConfirmation(const Bytes& pdu)
{
    if (pdu[0] == PduFailed) {
        fail(ConfirmationFailed, "Received wrong PDU, expected 0x03 0x05", pdu.size() > 1 ? pdu[1] : -1);
        return;
    }
    if (pdu[0] != PduConfirmation || pdu.size() != 17) {
        fail(ConfirmationFailed, "Received wrong PDU, expected 0x03 0x05");
        return;
    }
    ++m_generation;
    m_deviceConfirmation = Bytes(pdu.begin() + 1, pdu.end());
    // A device that reflects our confirmation could then reflect our random.
    if (m_deviceConfirmation == m_provisionerConfirmation) {
        fail(ConfirmationFailed, "The device's confirmation equals ours");
        return;
    }
    m_state = State::Random;
    PROVISIONER_LOG(0, "RandomConfirmationProvisioningState Executing");
    // The device's confirmation is stored by now, so it can no longer choose its random to suit
    // ours.
    Bytes randomPDU { PduRandom };
    meshAppend(randomPDU, m_provisionerRandom);
    write(randomPDU);
    arm(kStepTimeout, RandomTimeout, "ProvisioningRandomConfirmationTimeoutError");
}

void MeshProvisioner::receivedRandom(const Bytes& pdu)
{
    if (pdu[0] == PduFailed) {
        fail(RandomFailed, "Wrong PDU, expected 0306", pdu.size() > 1 ? pdu[1] : -1);
        return;
    }
    if (pdu[0] != PduRandom || pdu.size() != 17) {
        fail(RandomFailed, "Wrong PDU, expected 0306");
        return;
    }
    ++m_generation;
    Bytes deviceRandom(pdu.begin() + 1, pdu.end());
    // Repeats the device's computation with the random it has just revealed. The result matches
    // its earlier confirmation only if it used the same key and AuthValue.
    Bytes expected = MeshProvisioningCrypto::confirmation(m_confirmationKey, deviceRandom, m_authValue);
    if (!JVCoreCrypto::constantTimeEquals(expected, m_deviceConfirmation)) {
        PROVISIONER_LOG(3, "Confirmation values did not match");
        fail(RandomFailed, "Confirmation values did not match!, disconnect.");
        return;
    }
    m_state = State::Data;
    PROVISIONER_LOG(0, "DataDistributionProvisioningState Executing");
    // Provisioner random first, device random second: swapped, they would give a salt and keys the
    // device does not have.
    Bytes provisioningSalt = MeshProvisioningCrypto::provisioningSalt(m_confirmationSalt, m_provisionerRandom,
        deviceRandom);
    MeshSessionKeys keys = MeshProvisioningCrypto::sessionKeys(m_ecdh, provisioningSalt);
    auto encrypted = MeshProvisioningCrypto::encryptProvisioningData(*m_data->plaintext(), keys);
    if (!encrypted) {
        fail(DataFailed, "Provisioning data could not be encrypted");
        return;
    }
    // Held back until the device answers Complete, so the caller gets no key for a node that did
    // not accept its data.
    m_deviceKey = keys.deviceKey;
    // The PDU has 34 bytes: the type, 25 encrypted bytes and the 8-byte MIC.
    Bytes dataPDU { PduData };
    meshAppend(dataPDU, *encrypted);
    write(dataPDU);
    arm(kStepTimeout, DataTimeout, "ProvisioningDistributionTimeoutError");
}

void MeshProvisioner::receivedDataAnswer(const Bytes& pdu)
{
    if (pdu[0] == PduFailed) {
        fail(DataFailed, "Provisioning failed", pdu.size() > 1 ? pdu[1] : -1);
        return;
    }
    // Another PDU leaves the time-out armed: the device still owes an answer.
    if (pdu[0] != PduComplete)
        return;
    ++m_generation;
    m_state = State::Complete;
    PROVISIONER_LOG(1, "Provisioning succeeded");
    Bytes deviceKey = std::move(m_deviceKey);
    // The secret is overwritten in place with zeros and the key pair released, as nothing is
    // derived from them after this.
    m_ecdh.assign(m_ecdh.size(), 0);
    m_keyPair.reset();
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        DispatchQueue::main()->async([completion, deviceKey] { completion(deviceKey); });
}
