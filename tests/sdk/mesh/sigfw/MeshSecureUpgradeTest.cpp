// The secure, resumable firmware upgrade against the simulated node's
// "1910" service in this process: whole upgrades, a resume after a lost
// link, a corrupt, an unencrypted and a missing answer, the refusals; the
// frames' cipher and checksums against the openssl command line and zlib.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/codec/JVBLETransmitter.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAFrame.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAService.h"
#include "sdk/mesh/sig/JVMeshSecurityOTASettings.h"
#include "sdk/mesh/sig/JVMeshOTAPacket.h"
#include "tools/sigmeshsim/SimFirmware.h"
#include "tools/sigmeshsim/SimNode.h"
#include "tools/sigmeshsim/SimNodeFirmware.h"

namespace {

const char* kSecDevKey = "00112233445566778899aabbccddeeff";
const char* kSecPid = "sigl0001";

Bytes secImage(std::size_t n)
{
    Bytes image(n);
    for (std::size_t i = 0; i < n; ++i)
        image[i] = std::uint8_t((i * 31 + 5) ^ (i >> 8));
    return image;
}

// The proxy's "1910" as the app's link sees it: frames go out in
// subpackages, the node's answer subpackages come back as notifications.
class SecLink : public JVMeshSecurityOTALink {
public:
    explicit SecLink(sim::SimSecureFirmware& node)
        : m_node(node)
    {
    }
    bool isConnected() const override { return connected; }
    bool prepare(std::function<void(const Bytes&)> onValue) override
    {
        m_onValue = std::move(onValue);
        return hasCharacteristic;
    }
    void writeFrame(const Bytes& frame) override
    {
        frames.push_back(frame);
        if (!connected)
            return;
        JVBLESubpackageEncoder encoder(frame, 0, 0);
        while (auto sub = encoder.next())
            for (const Bytes& answer : m_node.write(*sub))
                if (connected && m_onValue)
                    m_onValue(answer);
        if (m_node.takeLinkLoss())
            connected = false;
    }

    bool connected { true };
    bool hasCharacteristic { true };
    std::vector<Bytes> frames;

private:
    sim::SimSecureFirmware& m_node;
    std::function<void(const Bytes&)> m_onValue;
};

struct SecOutcome {
    int successes { 0 };
    int failures { 0 };
    long code { 0 };
    std::vector<double> progress;
    int callbacks() const { return successes + failures; }
};

std::shared_ptr<JVMeshSecurityOTAService> startSecure(const std::shared_ptr<SecLink>& link, const Bytes& image,
    SecOutcome& out, const std::string& devKey = kSecDevKey)
{
    auto ota = std::make_shared<JVMeshSecurityOTAService>(link, devKey, kSecPid, image);
    ota->setProgressHandler([&out](double p) { out.progress.push_back(p); });
    ota->prepare();
    ota->startOtaWithSuccess([&out] { ++out.successes; },
        [&out](const NSError& e) {
            ++out.failures;
            out.code = e.code();
        });
    return ota;
}

// Moves past the start delay, then lets answers come until the run ends or
// a round of answers brings no new frame.
void secSettle(const std::shared_ptr<ManualClock>& clock, const std::shared_ptr<JVMeshSecurityOTAService>& ota,
    const std::shared_ptr<SecLink>& link, const SecOutcome& out)
{
    clock->advance(JVMeshSecurityOTAService::kStartDelay);
    std::size_t frames = std::size_t(-1);
    while (out.callbacks() == 0 && link->frames.size() != frames) {
        frames = link->frames.size();
        bool handled = false;
        ota->afterAnswers([&handled] { handled = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return handled; }, 10.0));
    }
    NSRunLoop::runUntilIdle();
}

std::string secRun(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

class MeshSecureUpgrade : public ::testing::Test {
protected:
    void SetUp() override { clock = ManualClock::install(); }
    void TearDown() override { JVMeshSecurityOTASettings::sharedInstance()->reset(); }
    std::shared_ptr<ManualClock> clock;
    Bytes devKey = *hexDecode(kSecDevKey);
};

} // namespace

TEST_F(MeshSecureUpgrade, WholeUpgradesOfSeveralSizes)
{
    struct Case {
        std::size_t length;
        std::uint16_t packetSize;
    };
    const Case cases[] = { { 1000, 128 }, { 4096, 100 }, { 1, 50 }, { 256, 128 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        sim::SimSecureFirmware node(devKey, kSecPid, c.packetSize);
        auto link = std::make_shared<SecLink>(node);
        SecOutcome out;
        Bytes image = secImage(c.length);
        auto ota = startSecure(link, image, out);
        secSettle(clock, ota, link, out);
        EXPECT_EQ(out.successes, 1);
        EXPECT_EQ(out.failures, 0);
        EXPECT_EQ(node.installs(), 1);
        EXPECT_EQ(node.installed(), image);
        EXPECT_EQ(ota->packetSize(), c.packetSize);
        EXPECT_EQ(node.dataPackets(), int((c.length + c.packetSize - 1) / c.packetSize));
        ASSERT_FALSE(out.progress.empty());
        EXPECT_EQ(out.progress.front(), 0.0);
        // The node never sees another IV than the setting's.
        for (const Bytes& iv : node.ivs())
            EXPECT_EQ(hexEncode(iv, true), JVMeshSecurityOTASettings::kDefaultIV);
        clock->advance(30.0);
        EXPECT_EQ(out.callbacks(), 1);
    }
}

TEST_F(MeshSecureUpgrade, ResumesAfterALostLink)
{
    sim::SimSecureFirmware node(devKey, kSecPid, 100, "drop:9");
    Bytes image = secImage(4096);
    auto link = std::make_shared<SecLink>(node);
    SecOutcome first;
    auto ota = startSecure(link, image, first);
    secSettle(clock, ota, link, first);
    EXPECT_EQ(first.failures, 1);
    EXPECT_EQ(first.code, JVMeshSecurityOTAService::LinkLost);
    EXPECT_EQ(node.held().size(), 1000u);
    EXPECT_EQ(node.installs(), 0);

    // The node comes back; a new run picks up at 1,000 bytes.
    node.setFault("");
    node.reconnect();
    auto again = std::make_shared<SecLink>(node);
    SecOutcome second;
    auto resumed = startSecure(again, image, second);
    secSettle(clock, resumed, again, second);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(resumed->dataOffset(), 1000);
    EXPECT_EQ(node.dataPackets(), 31);
    EXPECT_EQ(node.installed(), image);
    // Progress counts the packets before each one: from the 10 held of 41
    // up to 40 of 41.
    ASSERT_FALSE(second.progress.empty());
    EXPECT_DOUBLE_EQ(second.progress.front(), 10 * 100.0 / 41);
    EXPECT_DOUBLE_EQ(second.progress.back(), 40 * 100.0 / 41);
}

TEST_F(MeshSecureUpgrade, AnotherImageStartsOver)
{
    sim::SimSecureFirmware node(devKey, kSecPid, 100, "drop:4");
    auto link = std::make_shared<SecLink>(node);
    SecOutcome first;
    auto ota = startSecure(link, secImage(2000), first);
    secSettle(clock, ota, link, first);
    ASSERT_EQ(node.held().size(), 500u);

    node.setFault("");
    node.reconnect();
    Bytes other = secImage(2000);
    other[10] ^= 0xFF;
    auto again = std::make_shared<SecLink>(node);
    SecOutcome second;
    auto fresh = startSecure(again, other, second);
    secSettle(clock, fresh, again, second);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(fresh->dataOffset(), 0);
    EXPECT_EQ(node.installed(), other);
}

TEST_F(MeshSecureUpgrade, FaultsEndInOneFailure)
{
    struct Case {
        const char* fault;
        long code;
        bool needsTimeout;
    };
    const Case cases[] = {
        { "corrupt:15", JVMeshSecurityOTAService::Timeout, true },
        { "corrupt:0", JVMeshSecurityOTAService::Timeout, true },
        { "silent:3", JVMeshSecurityOTAService::Timeout, true },
        { "plain", JVMeshSecurityOTAService::Timeout, true },
        { "refuse:2", JVMeshSecurityOTAService::PacketRefused, false },
        { "pid", JVMeshSecurityOTAService::ProductMismatch, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        sim::SimSecureFirmware node(devKey, kSecPid, 128, c.fault);
        auto link = std::make_shared<SecLink>(node);
        SecOutcome out;
        auto ota = startSecure(link, secImage(1000), out);
        secSettle(clock, ota, link, out);
        if (c.needsTimeout) {
            EXPECT_EQ(out.callbacks(), 0);
            clock->advance(JVMeshSecurityOTAService::kAnswerTimeout - 0.1);
            EXPECT_EQ(out.callbacks(), 0);
            clock->advance(0.2);
        }
        EXPECT_EQ(out.failures, 1);
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(node.installs(), 0);
        std::size_t written = link->frames.size();
        clock->advance(30.0);
        EXPECT_EQ(out.callbacks(), 1);
        EXPECT_EQ(link->frames.size(), written);
    }
}

TEST_F(MeshSecureUpgrade, TargetsThatCannotStartFailAtOnce)
{
    struct Case {
        const char* name;
        std::string devKey;
        bool connected;
        bool characteristic;
        long code;
    };
    const Case cases[] = {
        { "no device key", "", true, true, JVMeshSecurityOTAService::NoDeviceKey },
        { "device key not 16 bytes", "0011", true, true, JVMeshSecurityOTAService::NoDeviceKey },
        { "not connected", kSecDevKey, false, true, JVMeshSecurityOTAService::NotConnected },
        { "no 2B11", kSecDevKey, true, false, JVMeshSecurityOTAService::NotConnected },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimSecureFirmware node(devKey, kSecPid, 128);
        auto link = std::make_shared<SecLink>(node);
        link->connected = c.connected;
        link->hasCharacteristic = c.characteristic;
        SecOutcome out;
        auto ota = startSecure(link, secImage(100), out, c.devKey);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(out.failures, 1);
        EXPECT_EQ(out.code, c.code);
        clock->advance(20.0);
        EXPECT_EQ(out.callbacks(), 1);
        EXPECT_TRUE(link->frames.empty());
    }
}

TEST_F(MeshSecureUpgrade, FirstFrameAgainstOpenSSL)
{
    sim::SimSecureFirmware node(devKey, kSecPid, 128, "silent:0");
    auto link = std::make_shared<SecLink>(node);
    SecOutcome out;
    auto ota = startSecure(link, secImage(10), out);
    clock->advance(JVMeshSecurityOTAService::kStartDelay);
    ASSERT_GE(link->frames.size(), 1u);
    const Bytes& first = link->frames.front();
    ASSERT_EQ(first.size(), 49u);
    EXPECT_EQ(first[0], 4);
    EXPECT_EQ(hexEncode(Bytes(first.begin() + 1, first.begin() + 17), true), JVMeshSecurityOTASettings::kDefaultIV);

    auto dir = std::filesystem::temp_directory_path() / ("sigfw-openssl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream f(dir / "cipher.bin", std::ios::binary);
        f.write(reinterpret_cast<const char*>(first.data() + 17), std::streamsize(first.size() - 17));
    }
    std::string key = hexEncode(JVMeshSecurityOTAFrame::keyOf(devKey));
    // The key is the MD5 of the device key, as md5sum-like tools print it.
    {
        std::ofstream f(dir / "devkey.bin", std::ios::binary);
        f.write(reinterpret_cast<const char*>(devKey.data()), std::streamsize(devKey.size()));
    }
    std::string digest = secRun("openssl dgst -md5 -r " + (dir / "devkey.bin").string());
    EXPECT_EQ(digest.substr(0, 32), key);
    std::string plainHex = secRun("openssl enc -d -aes-128-cbc -nopad -K " + key + " -iv "
        + JVMeshSecurityOTASettings::kDefaultIV + " -in " + (dir / "cipher.bin").string() + " | od -An -v -tx1 | tr -d ' \\n'");
    std::filesystem::remove_all(dir);
    Bytes expected = JVMeshSecurityOTAFrame::encode({ 1, 0, JVMeshSecurityOTACommand::DeviceInfo, {} });
    expected.resize(32, 0);
    EXPECT_EQ(plainHex, hexEncode(expected));
    // sn 1, ack 0, command 0, no data.
    EXPECT_EQ(hexEncode(Bytes(expected.begin(), expected.begin() + 12)), "000000010000000000000000");
}

TEST_F(MeshSecureUpgrade, ChecksumsAgainstZlibAndTheFileInformation)
{
    for (std::size_t n : { 0, 1, 17, 4096, 100000 }) {
        Bytes data = secImage(n);
        EXPECT_EQ(jvBLECrc32(data.data(), data.size()), std::uint32_t(crc32(0, data.data(), uInt(data.size())))) << n;
        EXPECT_EQ(sim::crc32Of(data, data.size()), std::uint32_t(crc32(0, data.data(), uInt(data.size())))) << n;
    }
    Bytes image = secImage(5000);
    Bytes info = JVMeshSecurityOTAFrame::fileInfo(kSecPid, image);
    ASSERT_EQ(info.size(), 37u);
    EXPECT_EQ(info[0], 0x00);
    EXPECT_EQ(std::string(info.begin() + 1, info.begin() + 9), kSecPid);
    EXPECT_EQ(Bytes(info.begin() + 9, info.begin() + 13), (Bytes { 0xFF, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ(hexEncode(Bytes(info.begin() + 29, info.begin() + 33)), "00001388");
    std::uint32_t crc = std::uint32_t(crc32(0, image.data(), uInt(image.size())));
    EXPECT_EQ(Bytes(info.begin() + 33, info.end()),
        (Bytes { std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc) }));

    Bytes packet = JVMeshSecurityOTAFrame::dataPacket(3, { 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39 });
    EXPECT_EQ(hexEncode(Bytes(packet.begin(), packet.begin() + 7)), "00000300094b37");
}

TEST_F(MeshSecureUpgrade, FrameSizesAndAnswerReading)
{
    Bytes iv = JVMeshSecurityOTASettings::sharedInstance()->iv();
    struct SizeCase {
        std::size_t dataLength;
        std::size_t wire;
    };
    for (SizeCase c : { SizeCase { 0, 49 }, SizeCase { 2, 49 }, SizeCase { 3, 65 }, SizeCase { 18, 65 } })
        EXPECT_EQ(JVMeshSecurityOTAFrame::seal({ 1, 0, 13, Bytes(c.dataLength, 7) }, 5, devKey, iv).size(), c.wire)
            << c.dataLength;

    Bytes session = devKey;
    session.insert(session.end(), { 1, 2, 3, 4, 5, 6 });
    Bytes sealed = JVMeshSecurityOTAFrame::seal({ 9, 0, 16, { 0x00, 0x00 } }, 5, session, iv);
    auto opened = JVMeshSecurityOTAFrame::open(sealed, devKey, session);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->type, 16);
    EXPECT_EQ(opened->data, (Bytes { 0x00, 0x00 }));

    using Drop = JVMeshSecurityOTAFrame::Drop;
    Bytes wrongKey = JVMeshSecurityOTAFrame::seal({ 9, 0, 16, { 0x00, 0x00 } }, 5, devKey, iv);
    Bytes plainFrame { 0x00 };
    Bytes encoded = JVMeshSecurityOTAFrame::encode({ 9, 0, 16, { 0x00, 0x00 } });
    plainFrame.insert(plainFrame.end(), encoded.begin(), encoded.end());
    Bytes cut(sealed.begin(), sealed.end() - 1);
    Bytes otherKind = sealed;
    otherKind[0] = 3;
    struct DropCase {
        const char* name;
        Bytes value;
        Drop drop;
    };
    const DropCase drops[] = {
        { "kind 0", plainFrame, Drop::Plain },
        { "kind 3", otherKind, Drop::UnknownKind },
        { "not whole blocks", cut, Drop::BadLength },
        { "empty", {}, Drop::TooShort },
    };
    for (const DropCase& d : drops) {
        auto r = JVMeshSecurityOTAFrame::open(d.value, devKey, session);
        ASSERT_FALSE(r) << d.name;
        EXPECT_EQ(r.error(), d.drop) << d.name;
    }

    // Under the wrong key the plain bytes are noise: a length past the end
    // or a CRC that does not check.
    auto noise = JVMeshSecurityOTAFrame::open(wrongKey, devKey, session);
    ASSERT_FALSE(noise);
    EXPECT_TRUE(noise.error() == Drop::BadCrc || noise.error() == Drop::TooShort);

    struct TypeCase {
        std::uint16_t code;
        std::uint16_t type;
    };
    for (TypeCase t : { TypeCase { 7, 0 }, TypeCase { 6, 6 }, TypeCase { 0x11, 0 }, TypeCase { 0x12, 0x12 },
             TypeCase { 0x8001, 0x8001 }, TypeCase { 0x8002, 0 }, TypeCase { 0xFFFF, 0 } })
        EXPECT_EQ(JVMeshSecurityOTAFrame::mapType(t.code), t.type) << t.code;
}

TEST_F(MeshSecureUpgrade, TheIVIsASetting)
{
    const char* other = "000102030405060708090A0B0C0D0E0F";
    JVMeshSecurityOTASettings::sharedInstance()->setIV(other);
    sim::SimSecureFirmware node(devKey, kSecPid, 128);
    auto link = std::make_shared<SecLink>(node);
    SecOutcome out;
    auto ota = startSecure(link, secImage(300), out);
    secSettle(clock, ota, link, out);
    EXPECT_EQ(out.successes, 1);
    ASSERT_FALSE(node.ivs().empty());
    EXPECT_EQ(hexEncode(node.ivs().front(), true), other);
    JVMeshSecurityOTASettings::sharedInstance()->setIV("00");
    EXPECT_TRUE(JVMeshSecurityOTASettings::sharedInstance()->iv().empty());
}

namespace {

// The app's link over a simulated node's own GATT table (SimWorld), as the
// radio would carry it.
class SecGattLink : public JVMeshSecurityOTALink {
public:
    SecGattLink(sim::SimWorld& world, std::size_t node)
        : m_world(world)
        , m_node(node)
    {
        world.setNotifier([this](std::size_t, const std::string& central, const std::string& service,
                              const std::string& characteristic, const Bytes& value) {
            if (central == "phone" && service == "1910" && characteristic == "2B10" && m_onValue)
                m_onValue(value);
        });
    }
    bool isConnected() const override { return true; }
    bool prepare(std::function<void(const Bytes&)> onValue) override
    {
        if (m_world.node(m_node).servedGattTable().find("1910:2B11") == std::string::npos)
            return false;
        m_onValue = std::move(onValue);
        m_world.node(m_node).notifyEnabled("phone", "2B10", true);
        return true;
    }
    void writeFrame(const Bytes& frame) override
    {
        JVBLESubpackageEncoder encoder(frame, 0, 0);
        while (auto sub = encoder.next())
            m_world.node(m_node).gattWrite("phone", "2B11", *sub);
    }

private:
    sim::SimWorld& m_world;
    std::size_t m_node;
    std::function<void(const Bytes&)> m_onValue;
};

} // namespace

TEST_F(MeshSecureUpgrade, TheSimulatedNodeServesBothFirmwareServicesOnItsGatt)
{
    struct Case {
        const char* firmware;
        bool secure;
        bool plain;
    };
    const Case cases[] = { { "both", true, true }, { "secure", true, false }, { "plain", false, true }, { "", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        sim::SimWorld world;
        sim::SimNodeRecord record;
        record.name = "fwnode";
        record.provisioned = true;
        record.netKey = Bytes(16, 0x31);
        record.appKey = Bytes(16, 0x32);
        record.devKey = devKey;
        record.address = 0x0100;
        record.productId = kSecPid;
        record.firmware = c.firmware;
        record.firmwarePacketSize = 96;
        sim::SimNode& node = world.add(record);
        node.centralConnected("phone");
        std::string table = node.servedGattTable();
        EXPECT_EQ(table.find("1910:2B11/wW,2B10/n") != std::string::npos, c.secure) << table;
        EXPECT_EQ(table.find(sim::SimNodeFirmware::kPlainCharacteristic) != std::string::npos, c.plain) << table;

        auto link = std::make_shared<SecGattLink>(world, 0);
        Bytes image = secImage(700);
        SecOutcome out;
        auto ota = std::make_shared<JVMeshSecurityOTAService>(link, kSecDevKey, kSecPid, image);
        ota->prepare();
        ota->startOtaWithSuccess([&out] { ++out.successes; },
            [&out](const NSError& e) {
                ++out.failures;
                out.code = e.code();
            });
        clock->advance(JVMeshSecurityOTAService::kStartDelay);
        for (int round = 0; round < 50 && out.callbacks() == 0; ++round) {
            bool handled = false;
            ota->afterAnswers([&handled] { handled = true; });
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return handled; }, 10.0));
        }
        if (c.secure) {
            EXPECT_EQ(out.successes, 1);
            ASSERT_NE(node.firmware().secure(), nullptr);
            EXPECT_EQ(node.firmware().secure()->installed(), image);
            EXPECT_EQ(ota->packetSize(), 96u);
        } else {
            EXPECT_EQ(out.failures, 1);
            EXPECT_EQ(out.code, JVMeshSecurityOTAService::NotConnected);
        }

        node.gattWrite("phone", sim::SimNodeFirmware::kPlainCharacteristic, JVMeshOTAPacket::start());
        for (std::size_t i = 0; i * 16 < image.size(); ++i)
            node.gattWrite("phone", sim::SimNodeFirmware::kPlainCharacteristic,
                JVMeshOTAPacket::data(Bytes(image.begin() + std::ptrdiff_t(i * 16),
                                          image.begin() + std::ptrdiff_t(std::min(image.size(), i * 16 + 16))),
                    std::int64_t(i)));
        node.gattWrite("phone", sim::SimNodeFirmware::kPlainCharacteristic,
            JVMeshOTAPacket::end(std::int64_t((image.size() + 15) / 16 - 1)));
        if (c.plain) {
            ASSERT_NE(node.firmware().plain(), nullptr);
            EXPECT_EQ(node.firmware().plain()->installs(), 1);
        } else {
            EXPECT_EQ(node.firmware().plain(), nullptr);
        }
    }
}
