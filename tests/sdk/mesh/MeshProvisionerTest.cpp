// Provisioning: the derivations against the Mesh Profile's sample
// provisioning data, and the state chain against a scripted device that
// answers in 20-byte segments, with the standard's checks and time-outs.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/sig/MeshECDH.h"
#include "sdk/mesh/sig/MeshProvisioner.h"
#include "sdk/mesh/sig/MeshProvisioningData.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

using meshtest::hx;

namespace {

// Private keys are 32-byte scalars. Public keys are 64 bytes, X followed by Y with no leading
// format byte, so index 63 is the last byte of Y.
const Bytes kProvisionerPrivate = hx("06a516693c9aa31a6084545d0c5db641b48572b97203ddffb7ac73f7d0457663");
const Bytes kProvisionerPublic = hx("2c31a47b5779809ef44cb5eaaf5c3e43d5f8faad4a8794cb987e9b03745c78dd"
                                    "919512183898dfbecd52e2408e43871fd021109117bd3ed4eaf8437743715d4f");
const Bytes kDevicePrivate = hx("529aa0670d72cd6497502ed473502b037e8803b5c60829a5a3caa219505530ba");
const Bytes kDevicePublic = hx("f465e43ff23d3f1b9dc7dfc04da8758184dbc966204796eccf0d6cf5e16500cc"
                               "0201d048bcbbd899eeefc424164e33c201c2b010ca6b4d43a8a155cad8ecb279");

TEST(MeshProvisioningSampleTest, DerivationsMatchTheSampleProvisioning)
{
    // fromKeyPair takes both halves and refuses a pair that does not belong together, as the
    // mismatched call near the end of this test shows. The two sides are built separately so that
    // the secret can be reached from each direction.
    auto provisioner = MeshECDH::fromKeyPair(kProvisionerPrivate, kProvisionerPublic);
    auto device = MeshECDH::fromKeyPair(kDevicePrivate, kDevicePublic);
    ASSERT_TRUE(provisioner.has_value());
    ASSERT_TRUE(device.has_value());
    auto secret = (*provisioner)->sharedSecret(kDevicePublic);
    ASSERT_TRUE(secret.has_value());
    EXPECT_EQ((*device)->sharedSecret(kProvisionerPublic), *secret) << "both sides reach one secret";

    // The inputs are joined in a fixed order: invite (1 byte), capabilities (11), start (5),
    // provisioner key (64), device key (64), which gives the 145 checked below. The PDU type bytes
    // are left out; including them, or swapping the keys, would change the salt and every value
    // derived from it.
    Bytes inputs = MeshProvisioningCrypto::confirmationInputs(hx("00"), hx("0100010000000000000000"), hx("0000000000"),
        kProvisionerPublic, kDevicePublic);
    ASSERT_EQ(inputs.size(), 145u);
    Bytes salt = MeshProvisioningCrypto::confirmationSalt(inputs);
    EXPECT_EQ(hexEncode(salt), "5faabe187337c71cc6c973369dcaa79a");
    Bytes key = MeshProvisioningCrypto::confirmationKey(*secret, salt);
    EXPECT_EQ(hexEncode(key), "e31fe046c68ec339c425fc6629f0336f");

    // With No OOB the authentication value is 16 zero bytes on both sides.
    const Bytes auth(16, 0);
    const Bytes randomProvisioner = hx("8b19ac31d58b124c946209b5db1021b9");
    const Bytes randomDevice = hx("55a2a2bca04cd32ff6f346bd0a0c1a3a");
    // Both confirmations use the same key and authentication value and differ only in the random,
    // so each side can recompute the other's once that random is revealed.
    EXPECT_EQ(hexEncode(MeshProvisioningCrypto::confirmation(key, randomProvisioner, auth)),
        "b38a114dfdca1fe153bd2c1e0dc46ac2");
    EXPECT_EQ(hexEncode(MeshProvisioningCrypto::confirmation(key, randomDevice, auth)),
        "eeba521c196b52cc2e37aa40329f554e");

    // This salt is built on the confirmation salt plus both randoms, provisioner first. Session
    // key, nonce and device key all come from it and the shared secret, so a change in any earlier
    // message reaches all three.
    Bytes provisioningSalt = MeshProvisioningCrypto::provisioningSalt(salt, randomProvisioner, randomDevice);
    EXPECT_EQ(hexEncode(provisioningSalt), "a21c7d45f201cf9489a2fb57145015b4");
    MeshSessionKeys session = MeshProvisioningCrypto::sessionKeys(*secret, provisioningSalt);
    EXPECT_EQ(hexEncode(session.sessionKey), "c80253af86b33dfa450bbdb2a191fea3");
    EXPECT_EQ(hexEncode(session.sessionNonce), "da7ddbe78b5f62b81d6847487e");
    // Only the length is checked here; the scripted run below compares the device key of both
    // sides by value.
    EXPECT_EQ(session.deviceKey.size(), 16u);

    // The fields add up to the 25-byte plaintext: network key 16, key index 2, flags 1, IV index
    // 4, address 2. The last member is a name and does not go into the PDU.
    ProvisioningData data { hx("efb2255e6422d330088e09bb015ed707"), hx("0567"), hx("00"), hx("01020304"), hx("0b0c"),
        "sample" };
    auto plain = data.plaintext();
    ASSERT_TRUE(plain.has_value());
    auto encrypted = MeshProvisioningCrypto::encryptProvisioningData(*plain, session);
    ASSERT_TRUE(encrypted.has_value());
    // The first literal is the 25 encrypted bytes, the second the 8-byte integrity tag appended to
    // them, 33 in all.
    EXPECT_EQ(hexEncode(*encrypted), "d0bd7f4a89a2ff6222af59a90a60ad58acfe3123356f5cec29" "73e0ec50783b10c7");

    EXPECT_FALSE(MeshECDH::fromKeyPair(kProvisionerPrivate, kDevicePublic).has_value()) << "a pair that does not match";
    EXPECT_TRUE(MeshECDH::isValidPublicKey(kDevicePublic));
    Bytes offCurve = kDevicePublic;
    // X is unchanged, and a given X has at most two matching Y values, Y and its negation modulo
    // the field prime. Flipping the lowest bit therefore leaves the curve while the length and
    // format still look right.
    offCurve[63] ^= 0x01;
    EXPECT_FALSE(MeshECDH::isValidPublicKey(offCurve));
    // The point check has to hold inside sharedSecret too, not only in isValidPublicKey, because a
    // peer's key may reach it directly.
    EXPECT_FALSE((*provisioner)->sharedSecret(offCurve).has_value());
    EXPECT_FALSE((*provisioner)->sharedSecret(Bytes(64, 0)).has_value());
}

TEST(MeshProvisioningSampleTest, CapabilitiesAndActionLists)
{
    // The string is split by field, 11 bytes in total: elements, algorithms, public key type,
    // static OOB, output size, output actions, input size, input actions.
    auto caps = InviteCapabilities::parse(hx("02" "0001" "00" "01" "04" "0018" "02" "000c"));
    ASSERT_TRUE(caps.has_value());
    EXPECT_EQ(caps->elementCount, 2);
    EXPECT_EQ(caps->algorithm, 1);
    EXPECT_EQ(caps->staticOOBAvailability, 1);
    EXPECT_EQ(caps->outputOOBSize, 4);
    // Actions are listed as bit values, not bit positions, with 0 for "no action" in front. 0x0018
    // has bits 3 and 4 set and gives 0, 8, 16; 0x000c below has bits 2 and 3 and gives 0, 4, 8.
    EXPECT_EQ(caps->supportedOutputActions, (std::vector<std::uint16_t> { 0, 8, 16 }));
    EXPECT_EQ(caps->supportedInputActions, (std::vector<std::uint16_t> { 0, 4, 8 }));
    EXPECT_EQ(InviteCapabilities::calculateOutputActionsFromBitMask(0), (std::vector<std::uint16_t> { 0 }));
    // Ten bytes is one short of the fixed length, so parsing gives no value instead of reading a
    // partial record.
    EXPECT_FALSE(InviteCapabilities::parse(Bytes(10, 0)).has_value());
    // The network key is 15 bytes instead of 16 while the other fields have their proper size, so
    // the key length alone makes plaintext() refuse.
    ProvisioningData shortKey { Bytes(15, 0), hx("0000"), hx("00"), hx("00000000"), hx("0002"), "" };
    EXPECT_FALSE(shortKey.plaintext().has_value());
}

// The device's side of provisioning, answering through the main queue in
// 20-byte notifications.
class ScriptedDevice {
public:
    // Each value makes the device depart from the protocol at one point; up to there it behaves
    // like None. Keep it to one departure per value, because the failure table ties each to a
    // single error code.
    enum class Misbehaviour {
        None,
        Silent,
        EchoPublicKey,
        OffCurveKey,
        KeyFirstThenLast,
        ReflectConfirmation,
        WrongConfirmation,
        FailAtCapabilities,
        FailAtPublicKey,
        FailAtData,
        ShortCapabilities,
        ShortConfirmation,
        OtherPDUAtData,
        SilentAfterConfirmation,
    };

    ScriptedDevice(std::shared_ptr<meshtest::RecordingBearer> bearer, Misbehaviour misbehaviour)
        : m_bearer(std::move(bearer))
        , m_misbehaviour(misbehaviour)
    {
        // append() yields a message only when the last segment has arrived. Handling is then
        // posted to the main queue, so the device never answers from inside the provisioner's own
        // write call. Both lambdas hold a raw this, so the device has to outlive the bearer's
        // writes and the queued messages.
        m_bearer->onWrite = [this](const Bytes& value) {
            if (auto message = m_in.append(value))
                DispatchQueue::main()->async([this, pdu = message->data] { received(pdu); });
        };
        // Each device gets a fresh key pair, so shared secrets and device keys differ from run to
        // run.
        m_pair = *MeshECDH::generate();
    }

    // Must be called before start(); without it the weak pointer stays empty and every answer is
    // dropped.
    void connect(std::shared_ptr<MeshProvisioner> provisioner) { m_provisioner = provisioner; }

    // Filled only after the data PDU has been decrypted, so a test can compare it with the
    // plaintext that was sent.
    Bytes receivedData;
    std::vector<std::size_t> pieceSizes;
    Bytes deviceKey;

private:
    void notify(const Bytes& pdu)
    {
        // One header byte leaves 19 bytes of payload per value. A 65-byte public key answer thus
        // goes out as 19 + 19 + 19 + 8 in four notifications.
        for (const Bytes& value : MeshProxyPDU::segment(MeshProxyPDU::Provisioning, pdu, 20))
            notifyValue(value);
    }
    void notifyValue(const Bytes& value)
    {
        // Every value is its own task, so segments arrive in the order they were posted. The weak
        // pointer lets a queued notification lapse if the provisioner is gone by then.
        DispatchQueue::main()->async([weak = std::weak_ptr<MeshProvisioner>(m_provisioner), value] {
            if (auto provisioner = weak.lock())
                provisioner->handleRecivedData(value);
        });
    }

    void received(const Bytes& pdu)
    {
        // The empty check has to come before the switch, which reads pdu[0].
        if (m_misbehaviour == Misbehaviour::Silent || pdu.empty())
            return;
        switch (pdu[0]) {
        case 0x00: {
            // Stored without the type byte, as are the capabilities, start and key below, because
            // the confirmation inputs take parameters only.
            m_invite = Bytes(pdu.begin() + 1, pdu.end());
            // A Provisioning Failed PDU is type 09 followed by one error byte, here 2. The
            // provisioner is expected to hand that byte on as the error's string code.
            if (m_misbehaviour == Misbehaviour::FailAtCapabilities)
                return notify(hx("0902"));
            // The type byte and only 5 of the 11 parameter bytes.
            if (m_misbehaviour == Misbehaviour::ShortCapabilities)
                return notify(hx("010100010000"));
            // Output OOB announced (Blink, size 4): the provisioner still uses No OOB.
            m_capabilities = hx("01" "0001" "00" "00" "04" "0001" "00" "0000");
            Bytes answer { 0x01 };
            answer.insert(answer.end(), m_capabilities.begin(), m_capabilities.end());
            return notify(answer);
        }
        case 0x02:
            // Start has no answer in the protocol; the provisioner follows it with its public key
            // unasked.
            m_start = Bytes(pdu.begin() + 1, pdu.end());
            return;
        case 0x03: {
            m_provisionerKey = Bytes(pdu.begin() + 1, pdu.end());
            if (m_misbehaviour == Misbehaviour::FailAtPublicKey)
                return notify(hx("0905"));
            Bytes key = m_pair->publicKey();
            if (m_misbehaviour == Misbehaviour::EchoPublicKey)
                key = m_provisionerKey;
            if (m_misbehaviour == Misbehaviour::OffCurveKey)
                key[63] ^= 0x01;
            Bytes answer { 0x03 };
            answer.insert(answer.end(), key.begin(), key.end());
            // The 65-byte PDU is cut by hand into a first segment with 40 bytes and a last one
            // with 25, with no continuation between. The top two bits of the header give the
            // position (0x40 first, 0xC0 last) and the low six the type, 3 for provisioning. These
            // values are longer than 20 bytes, so they bypass notify().
            if (m_misbehaviour == Misbehaviour::KeyFirstThenLast) {
                Bytes first { 0x43 };
                first.insert(first.end(), answer.begin(), answer.begin() + 40);
                Bytes last { 0xC3 };
                last.insert(last.end(), answer.begin() + 40, answer.end());
                notifyValue(first);
                notifyValue(last);
            } else {
                notify(answer);
            }
            // Computing the secret after the answer is fine because notify() only queues. It must
            // be in place before the confirmation message, which derives its key from m_secret.
            auto secret = m_pair->sharedSecret(m_provisionerKey);
            if (secret)
                m_secret = *secret;
            return;
        }
        case 0x05: {
            m_provisionerConfirmation = Bytes(pdu.begin() + 1, pdu.end());
            // The device's real public key goes in here, even when a misbehaviour sent another
            // one; in those cases the provisioner is expected to stop at the key step.
            Bytes inputs = MeshProvisioningCrypto::confirmationInputs(m_invite, m_capabilities, m_start,
                m_provisionerKey, m_pair->publicKey());
            m_salt = MeshProvisioningCrypto::confirmationSalt(inputs);
            m_key = MeshProvisioningCrypto::confirmationKey(m_secret, m_salt);
            m_random = OpenSSLHelper::randomBytes(16);
            Bytes confirmation = MeshProvisioningCrypto::confirmation(m_key, m_random, Bytes(16, 0));
            // A reflected confirmation would verify if its sender could also reflect the random,
            // so the provisioner has to refuse it on arrival.
            if (m_misbehaviour == Misbehaviour::ReflectConfirmation)
                confirmation = m_provisionerConfirmation;
            // The length stays right and one bit is wrong. The provisioner cannot notice until it
            // holds the device's random, so this fails one step later than the reflected or
            // shortened value.
            if (m_misbehaviour == Misbehaviour::WrongConfirmation)
                confirmation[0] ^= 0x01;
            if (m_misbehaviour == Misbehaviour::ShortConfirmation)
                confirmation.resize(8);
            if (m_misbehaviour == Misbehaviour::SilentAfterConfirmation)
                return;
            Bytes answer { 0x05 };
            answer.insert(answer.end(), confirmation.begin(), confirmation.end());
            return notify(answer);
        }
        case 0x06: {
            Bytes provisionerRandom(pdu.begin() + 1, pdu.end());
            // The device checks the provisioner as the provisioner checks it.
            if (MeshProvisioningCrypto::confirmation(m_key, provisionerRandom, Bytes(16, 0)) != m_provisionerConfirmation)
                return notify(hx("0904"));
            // Reached only when the recomputed confirmation matches the stored one. The device
            // reveals its own random after that check, never before.
            m_provisionerRandom = provisionerRandom;
            Bytes answer { 0x06 };
            answer.insert(answer.end(), m_random.begin(), m_random.end());
            return notify(answer);
        }
        case 0x07: {
            Bytes salt = MeshProvisioningCrypto::provisioningSalt(m_salt, m_provisionerRandom, m_random);
            MeshSessionKeys keys = MeshProvisioningCrypto::sessionKeys(m_secret, salt);
            Bytes body(pdu.begin() + 1, pdu.end());
            // 25 encrypted bytes plus the 8-byte tag. The check also protects the split at offset
            // 25 below.
            if (body.size() != 33)
                return notify(hx("0902"));
            auto plain = OpenSSLHelper::calculateDecryptedCCM(Bytes(body.begin(), body.begin() + 25), keys.sessionKey,
                keys.sessionNonce, Bytes(body.begin() + 25, body.end()));
            if (!plain)
                return notify(hx("0902"));
            // Both results are stored before the misbehaviours are looked at, so they are set even
            // when the device then reports a failure.
            receivedData = *plain;
            deviceKey = keys.deviceKey;
            if (m_misbehaviour == Misbehaviour::FailAtData)
                return notify(hx("0907"));
            // A Random PDU where Complete is due. The provisioner is expected to ignore it and end
            // by its data time-out.
            if (m_misbehaviour == Misbehaviour::OtherPDUAtData)
                return notify(hx("0601"));
            return notify(hx("08"));
        }
        default:
            return;
        }
    }

    std::shared_ptr<meshtest::RecordingBearer> m_bearer;
    Misbehaviour m_misbehaviour;
    // Keeps partial segments between writes, so the writes must be fed to it in order.
    MeshProxyReassembler m_in;
    // Weak because the test fixture owns the provisioner; the device only borrows it.
    std::weak_ptr<MeshProvisioner> m_provisioner;
    std::shared_ptr<MeshECDH> m_pair;
    Bytes m_invite, m_capabilities, m_start, m_provisionerKey, m_secret, m_salt, m_key, m_random;
    Bytes m_provisionerConfirmation, m_provisionerRandom;
};

class MeshProvisionerTest : public ::testing::Test {
protected:
    // Time moves only when a test calls advance(), so time-outs are reached without real waiting.
    void SetUp() override { clock = ManualClock::install(); }

    ProvisioningData provisioningData() const
    {
        return { hx("efb2255e6422d330088e09bb015ed707"), hx("0000"), hx("00"), hx("00000000"), hx("0017"),
            "JV Mesh Node" };
    }

    // Plays one whole provisioning and returns every result the completion delivered, so callers
    // can check that it came exactly once. Bearer, device and provisioner are replaced on each
    // call; anything needed from an earlier run must be copied first.
    std::vector<Result<Bytes>> run(ScriptedDevice::Misbehaviour misbehaviour, double wait = 0,
        MeshProvisioner::KeyFactory keys = {}, std::size_t maxWrite = 20)
    {
        bearer = std::make_shared<meshtest::RecordingBearer>(maxWrite);
        device = std::make_unique<ScriptedDevice>(bearer, misbehaviour);
        // The handler records the parsed capabilities and answers from a later queue task, as an
        // address lookup would.
        provisioner = MeshProvisioner::create(bearer,
            [this](const InviteCapabilities& caps, MeshProvisioner::DataAnswer answer) {
                capabilities = caps;
                DispatchQueue::main()->async([answer, data = provisioningData()] { answer(data); });
            },
            std::move(keys));
        device->connect(provisioner);
        std::vector<Result<Bytes>> results;
        provisioner->start([&results](Result<Bytes> r) { results.push_back(r); });
        // Lets the queued messages run before the clock moves; otherwise a time-out could overtake
        // an answer that is already waiting.
        NSRunLoop::runUntilIdle();
        if (wait > 0)
            clock->advance(wait);
        // Long enough for the invite, confirmation and data time-outs the failure table expects.
        // After a finished run it also shows that no leftover timer delivers a second result.
        clock->advance(30);
        return results;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<meshtest::RecordingBearer> bearer;
    std::unique_ptr<ScriptedDevice> device;
    std::shared_ptr<MeshProvisioner> provisioner;
    // Stays empty until the data handler has run, so a value proves that the capabilities step was
    // passed.
    std::optional<InviteCapabilities> capabilities;
};

TEST_F(MeshProvisionerTest, ProvisionsAScriptedDeviceInTwentyByteWrites)
{
    meshtest::MeshLogCapture logs;
    auto results = run(ScriptedDevice::Misbehaviour::None);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value()) << results[0].error().description();
    EXPECT_EQ(*results[0], device->deviceKey) << "both sides derive the same device key";
    EXPECT_EQ(device->receivedData, *provisioningData().plaintext());
    EXPECT_EQ(provisioner->state(), MeshProvisioner::State::Complete);
    ASSERT_TRUE(capabilities.has_value());
    EXPECT_EQ(capabilities->outputOOBSize, 4);

    std::vector<std::size_t> sizes;
    std::vector<std::uint8_t> headers;
    for (const Bytes& write : bearer->writes) {
        sizes.push_back(write.size());
        headers.push_back(write[0]);
    }
    // Invite, Start, Public Key in four pieces, Confirmation, Random, Data in two.
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 3, 7, 20, 20, 20, 9, 18, 18, 20, 16 }));
    // The headers mark each write's place: 0x03 a complete message, 0x43 first, 0x83 continuation,
    // 0xC3 last. For the data PDU, 34 bytes split into 19 + 15, which with a header each gives the
    // 20 and 16 above.
    EXPECT_EQ(headers, (std::vector<std::uint8_t> { 0x03, 0x03, 0x43, 0x83, 0x83, 0xC3, 0x03, 0x03, 0x43, 0xC3 }));
    // Proxy header 03, invite type 00, and an attention duration of 5 seconds.
    EXPECT_EQ(bearer->writes[0], hx("030005"));
    EXPECT_EQ(bearer->writes[1], hx("03020000000000")) << "No OOB although the device offers Output OOB";
    // Without this check the two below would also pass if nothing had been logged at all.
    EXPECT_GT(logs.count(), 0u);
    EXPECT_TRUE(logs.linesHolding(*results[0]).empty()) << "the device key is never logged";
    EXPECT_TRUE(logs.linesHolding(provisioningData().netKey).empty()) << "nor the network key";
}

TEST_F(MeshProvisionerTest, LargeWritesSendEachPDUWhole)
{
    auto results = run(ScriptedDevice::Misbehaviour::None, 0, {}, 100);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    std::vector<std::size_t> sizes;
    for (const Bytes& write : bearer->writes)
        sizes.push_back(write.size());
    // One header byte on top of each PDU: the key is 1 + 65 = 66 and the data 1 + 34 = 35, so
    // nothing is split at a limit of 100.
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 3, 7, 66, 18, 18, 35 }));
}

TEST_F(MeshProvisionerTest, EveryFailureEndsOnceWithTheStatesError)
{
    using M = ScriptedDevice::Misbehaviour;
    // deviceCode is the error byte of a Provisioning Failed PDU in decimal text. It is empty when
    // the provisioner found the fault itself or timed out.
    struct Row {
        const char* what;
        M misbehaviour;
        long code;
        std::string deviceCode;
    } rows[] = {
        { "silent device", M::Silent, MeshProvisioner::InviteTimeout, "" },
        { "Provisioning Failed for the invite", M::FailAtCapabilities, MeshProvisioner::InviteUnexpected, "2" },
        { "short capabilities", M::ShortCapabilities, MeshProvisioner::InviteUnexpected, "" },
        { "Provisioning Failed for the public key", M::FailAtPublicKey, MeshProvisioner::PublicKeyFailed, "5" },
        { "our own public key echoed", M::EchoPublicKey, MeshProvisioner::PublicKeyFailed, "" },
        { "public key off the curve", M::OffCurveKey, MeshProvisioner::PublicKeyFailed, "" },
        { "our confirmation reflected", M::ReflectConfirmation, MeshProvisioner::ConfirmationFailed, "" },
        { "short confirmation", M::ShortConfirmation, MeshProvisioner::ConfirmationFailed, "" },
        { "confirmation that does not verify", M::WrongConfirmation, MeshProvisioner::RandomFailed, "" },
        { "silent after our confirmation", M::SilentAfterConfirmation, MeshProvisioner::ConfirmationTimeout, "" },
        { "Provisioning Failed for the data", M::FailAtData, MeshProvisioner::DataFailed, "7" },
        { "another PDU at the data step keeps waiting", M::OtherPDUAtData, MeshProvisioner::DataTimeout, "" },
    };
    for (const Row& row : rows) {
        auto results = run(row.misbehaviour);
        // run() has already advanced the clock by 30 seconds, so a time-out firing after the
        // failure would show up as a second result.
        ASSERT_EQ(results.size(), 1u) << row.what;
        ASSERT_FALSE(results[0].has_value()) << row.what;
        EXPECT_EQ(results[0].error().domain(), MeshProvisioner::kErrorDomain) << row.what;
        EXPECT_EQ(results[0].error().code(), row.code) << row.what << ": " << results[0].error().message();
        EXPECT_EQ(results[0].error().stringCode(), row.deviceCode) << row.what;
        EXPECT_EQ(provisioner->state(), MeshProvisioner::State::Failed) << row.what;
    }
}

TEST_F(MeshProvisionerTest, KeyFirstThenLastSegmentIsAccepted)
{
    auto results = run(ScriptedDevice::Misbehaviour::KeyFirstThenLast);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].has_value()) << results[0].error().description();
}

TEST_F(MeshProvisionerTest, FailedKeyGenerationEndsWithAnError)
{
    // The injected factory fails in place of key generation. Its own domain and code 1 do not
    // reach the caller as the code; the step's PublicKeyFailed does.
    auto results = run(ScriptedDevice::Misbehaviour::None, 0, [] {
        return Result<std::shared_ptr<MeshECDH>>(std::unexpected(NSError("test", 1, "no entropy")));
    });
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].has_value());
    EXPECT_EQ(results[0].error().code(), MeshProvisioner::PublicKeyFailed);
    EXPECT_EQ(bearer->writes.size(), 2u) << "invite and start only";
}

TEST_F(MeshProvisionerTest, ShortAndForeignNotificationsGiveTheStatesError)
{
    struct Row {
        const char* what;
        Bytes value;
        long code;
    } rows[] = {
        { "empty notification", Bytes {}, MeshProvisioner::InviteUnexpected },
        { "a network PDU on the provisioning link", hx("00aabb"), MeshProvisioner::InviteUnexpected },
        { "capabilities one byte short", hx("0301" "01000100000000000000"), MeshProvisioner::InviteUnexpected },
        { "a bare PDU type", hx("0301"), MeshProvisioner::InviteUnexpected },
    };
    for (const Row& row : rows) {
        // No scripted device is attached, so the writes go unanswered and the only input is the
        // value handed in directly.
        bearer = std::make_shared<meshtest::RecordingBearer>(20);
        provisioner = MeshProvisioner::create(bearer, [](const InviteCapabilities&, MeshProvisioner::DataAnswer) {});
        std::vector<Result<Bytes>> results;
        provisioner->start([&results](Result<Bytes> r) { results.push_back(r); });
        provisioner->handleRecivedData(row.value);
        // The second delivery reaches a chain that has already failed; it must not complete again.
        provisioner->handleRecivedData(row.value);
        NSRunLoop::runUntilIdle();
        clock->advance(10);
        ASSERT_EQ(results.size(), 1u) << row.what;
        ASSERT_FALSE(results[0].has_value()) << row.what;
        EXPECT_EQ(results[0].error().code(), row.code) << row.what;
    }

    // A continuation before any first segment is ignored: the state ends by time-out.
    bearer = std::make_shared<meshtest::RecordingBearer>(20);
    provisioner = MeshProvisioner::create(bearer, [](const InviteCapabilities&, MeshProvisioner::DataAnswer) {});
    std::vector<Result<Bytes>> results;
    provisioner->start([&results](Result<Bytes> r) { results.push_back(r); });
    // Header 0x83 is a continuation of type 3. With no first segment before it there is nothing to
    // append to, so it must neither fail the state nor stop its timer.
    provisioner->handleRecivedData(hx("83aabbcc"));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(results.empty());
    // Advancing by exactly the limit is enough; the time-out is due at that moment, not after it.
    clock->advance(MeshProvisioner::kInviteTimeout);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error().code(), MeshProvisioner::InviteTimeout);
}

TEST_F(MeshProvisionerTest, MissingAddressEndsWith604)
{
    bearer = std::make_shared<meshtest::RecordingBearer>(20);
    device = std::make_unique<ScriptedDevice>(bearer, ScriptedDevice::Misbehaviour::None);
    // The answer is called straight from the handler here, not from a later task as in run(), so
    // the provisioner has to cope with both.
    provisioner = MeshProvisioner::create(bearer, [](const InviteCapabilities&, MeshProvisioner::DataAnswer answer) {
        answer(std::unexpected(NSError("cloud", 1, "number is invalid")));
    });
    device->connect(provisioner);
    std::vector<Result<Bytes>> results;
    provisioner->start([&results](Result<Bytes> r) { results.push_back(r); });
    NSRunLoop::runUntilIdle();
    clock->advance(30);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].has_value());
    // The handler's own code is replaced by the provisioner's, while its message is kept for the
    // caller.
    EXPECT_EQ(results[0].error().code(), MeshProvisioner::NoProvisioningData);
    EXPECT_EQ(results[0].error().message(), "number is invalid");
}

TEST_F(MeshProvisionerTest, TwoRunsUseDifferentKeysAndRandoms)
{
    auto first = run(ScriptedDevice::Misbehaviour::None);
    ASSERT_TRUE(first.size() == 1 && first[0].has_value());
    // Read before the second run, which replaces both provisioner and bearer.
    Bytes firstKey = provisioner->provisionerPublicKey();
    // Index 6 is the confirmation: invite, start and four public key pieces take 0 to 5 at a write
    // limit of 20.
    Bytes firstConfirmation = bearer->writes[6];
    auto second = run(ScriptedDevice::Misbehaviour::None);
    ASSERT_TRUE(second.size() == 1 && second[0].has_value());
    EXPECT_NE(provisioner->provisionerPublicKey(), firstKey);
    EXPECT_NE(bearer->writes[6], firstConfirmation);
    EXPECT_NE(*first[0], *second[0]);
}

} // namespace
