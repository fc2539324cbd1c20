// The plain firmware upload: packet bytes, pacing on the manual clock, the
// argument and link errors, and a whole upload into the simulated node.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/mesh/sig/JVMeshOTAPacket.h"
#include "sdk/mesh/sig/JVMeshOTAService.h"
#include "tools/sigmeshsim/SimFirmware.h"

namespace {

Bytes plainImage(std::size_t n, std::uint8_t seed = 1)
{
    Bytes image(n);
    for (std::size_t i = 0; i < n; ++i)
        image[i] = std::uint8_t(seed + i * 7);
    return image;
}

struct PlainRun {
    std::vector<Bytes> packets;
    std::vector<long> progress;
    std::optional<std::int64_t> success;
    std::optional<NSError> failure;
    int callbacks { 0 };
    bool linkUp { true };
};

void startPlain(const std::shared_ptr<JVMeshOTAService>& ota, PlainRun& run, Bytes image,
    std::function<void(const Bytes&)> also = {})
{
    ota->executeWithOTAData(
        std::move(image), [&run] { return run.linkUp; },
        [&run, also](const Bytes& p) {
            run.packets.push_back(p);
            if (also)
                also(p);
        },
        [&run](long p) { run.progress.push_back(p); },
        [&run](std::int64_t i) {
            run.success = i;
            ++run.callbacks;
        },
        [&run](const NSError& e) {
            run.failure = e;
            ++run.callbacks;
        });
}

} // namespace

TEST(MeshPlainUpload, PacketBytes)
{
    Bytes chunk { 0xA0, 0xA1, 0xA2, 0xA3 };
    Bytes p = JVMeshOTAPacket::data(chunk, 258);
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(p[0], 0x02);
    EXPECT_EQ(p[1], 0x01);
    EXPECT_EQ(Bytes(p.begin() + 2, p.begin() + 6), chunk);
    for (std::size_t i = 6; i < 18; ++i)
        EXPECT_EQ(p[i], 0xFF) << i;
    std::uint16_t crc = OTACalcCRC(p.data(), 18);
    EXPECT_EQ(p[18], crc & 0xFF);
    EXPECT_EQ(p[19], crc >> 8);

    Bytes indexOnly = JVMeshOTAPacket::data({}, 5);
    ASSERT_EQ(indexOnly.size(), 4u);
    EXPECT_EQ(OTACalcCRC(indexOnly.data(), 2), std::uint16_t(indexOnly[2] | (indexOnly[3] << 8)));

    EXPECT_EQ(JVMeshOTAPacket::end(0x1234), (Bytes { 0x02, 0xFF, 0x34, 0x12, 0xCB, 0xED }));
    EXPECT_EQ(JVMeshOTAPacket::end(65536 + 3), (Bytes { 0x02, 0xFF, 0x03, 0x00, 0xFC, 0xFF }));
}

TEST(MeshPlainUpload, CrcMatchesTheModbusCheckValue)
{
    Bytes check = bytesFromString("123456789");
    EXPECT_EQ(OTACalcCRC(check.data(), int(check.size())), 0x4B37);
}

TEST(MeshPlainUpload, ImagesAndTheirPacketsAndProgress)
{
    struct Case {
        std::size_t length;
        std::size_t packets;
        std::vector<long> progress;
    };
    const Case cases[] = {
        { 20, 2, {} },
        { 17, 2, {} },
        { 240, 15, { 100 } },
        { 480, 30, { 50, 100 } },
        { 16, 1, {} },
    };
    for (const Case& c : cases) {
        auto clock = ManualClock::install();
        auto ota = std::make_shared<JVMeshOTAService>();
        PlainRun run;
        Bytes image = plainImage(c.length);
        startPlain(ota, run, image);
        clock->advance(60.0);
        NSRunLoop::runUntilIdle();
        SCOPED_TRACE(c.length);
        ASSERT_EQ(run.packets.size(), c.packets);
        EXPECT_EQ(run.callbacks, 1);
        ASSERT_TRUE(run.success);
        EXPECT_EQ(*run.success, std::int64_t(c.packets - 1));
        EXPECT_EQ(run.progress, c.progress);
        Bytes joined;
        for (std::size_t i = 0; i < run.packets.size(); ++i) {
            EXPECT_EQ(run.packets[i][0] | (run.packets[i][1] << 8), int(i));
            joined.insert(joined.end(), run.packets[i].begin() + 2, run.packets[i].begin() + 18);
        }
        EXPECT_EQ(Bytes(joined.begin(), joined.begin() + std::ptrdiff_t(c.length)), image);
        for (std::size_t i = c.length; i < joined.size(); ++i)
            EXPECT_EQ(joined[i], 0xFF);
    }
}

TEST(MeshPlainUpload, PacingWaitsOnTheClock)
{
    auto clock = ManualClock::install();
    auto ota = std::make_shared<JVMeshOTAService>();
    PlainRun run;
    startPlain(ota, run, plainImage(64));
    // The first packet takes the semaphore's initial count at once.
    EXPECT_EQ(run.packets.size(), 1u);
    clock->advance(0.006 + 0.059);
    EXPECT_EQ(run.packets.size(), 1u);
    clock->advance(0.002);
    EXPECT_EQ(run.packets.size(), 2u);
    // After the second packet the pause is 306 ms; a ready link then goes at once.
    clock->advance(0.300);
    ota->signalLinkReady();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(run.packets.size(), 2u);
    clock->advance(0.010);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(run.packets.size(), 3u);
    clock->advance(10.0);
    EXPECT_EQ(run.packets.size(), 4u);
    EXPECT_EQ(run.callbacks, 1);
}

TEST(MeshPlainUpload, RefusalsAndTheLostLink)
{
    auto clock = ManualClock::install();
    struct Case {
        const char* name;
        Bytes image;
        bool writer;
        bool check;
        bool linkUp;
        long code;
        bool synchronous;
    };
    const Case cases[] = {
        { "empty image before a missing writer", {}, false, true, true, JVMeshOTAService::EmptyImage, true },
        { "no writer", plainImage(20), false, true, true, JVMeshOTAService::NoWriter, true },
        { "no link test", plainImage(20), true, false, true, JVMeshOTAService::NoLinkCheck, true },
        { "65,537 packets", Bytes(65536 * 16 + 1, 0x11), true, true, true, JVMeshOTAService::ImageTooLarge, true },
        { "link down from the start", plainImage(20), true, true, false, JVMeshOTAService::LinkLost, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ota = std::make_shared<JVMeshOTAService>();
        int written = 0, failures = 0, successes = 0;
        long code = 0;
        bool linkUp = c.linkUp;
        ota->executeWithOTAData(
            c.image, c.check ? JVMeshOTAService::LinkCheck([&] { return linkUp; }) : nullptr,
            c.writer ? JVMeshOTAService::Writer([&](const Bytes&) { ++written; }) : nullptr, nullptr,
            [&](std::int64_t) { ++successes; },
            [&](const NSError& e) {
                ++failures;
                code = e.code();
            });
        EXPECT_EQ(failures, c.synchronous ? 1 : 0);
        clock->advance(5.0);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(written, 0);
    }
    // 65,536 packets exactly is still allowed.
    auto ota = std::make_shared<JVMeshOTAService>();
    int failures = 0;
    ota->executeWithOTAData(
        Bytes(65536 * 16, 0x22), [] { return false; }, [](const Bytes&) {}, nullptr, nullptr,
        [&](const NSError& e) { failures += e.code() == JVMeshOTAService::LinkLost; });
    clock->advance(1.0);
    EXPECT_EQ(failures, 1);
}

TEST(MeshPlainUpload, LinkLostMidwayFailsOnceWithoutTheIndex)
{
    auto clock = ManualClock::install();
    auto ota = std::make_shared<JVMeshOTAService>();
    PlainRun run;
    startPlain(ota, run, plainImage(160), [&run](const Bytes&) {
        if (run.packets.size() == 4)
            run.linkUp = false;
    });
    clock->advance(30.0);
    EXPECT_EQ(run.packets.size(), 4u);
    EXPECT_EQ(run.callbacks, 1);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(run.failure->code(), JVMeshOTAService::LinkLost);
    EXPECT_EQ(run.failure->domain(), JVMeshOTAService::kErrorDomain);
}

TEST(MeshPlainUpload, SimulatedNodeInstallsTheImage)
{
    struct Case {
        const char* name;
        std::size_t length;
        int corruptPacket;
        bool installed;
    };
    const Case cases[] = {
        { "whole image", 1000, -1, true },
        { "one packet damaged on the way", 1000, 7, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = ManualClock::install();
        sim::SimPlainFirmware node;
        node.write(JVMeshOTAPacket::readVersion());
        node.write(JVMeshOTAPacket::start());
        auto ota = std::make_shared<JVMeshOTAService>();
        Bytes image = plainImage(c.length, 9);
        int index = 0;
        std::optional<std::int64_t> last;
        ota->executeWithOTAData(
            image, [] { return true; },
            [&](const Bytes& p) {
                Bytes sent = p;
                if (index++ == c.corruptPacket)
                    sent[5] ^= 0x01;
                node.write(sent);
            },
            nullptr, [&](std::int64_t i) { last = i; }, [](const NSError&) { ADD_FAILURE(); });
        clock->advance(120.0);
        ASSERT_TRUE(last);
        node.write(JVMeshOTAPacket::end(*last));
        EXPECT_EQ(node.installs(), c.installed ? 1 : 0);
        EXPECT_EQ(node.version(), c.installed ? 0x0103 : 0x0102);
        if (c.installed) {
            ASSERT_GE(node.installed().size(), image.size());
            EXPECT_EQ(Bytes(node.installed().begin(), node.installed().begin() + std::ptrdiff_t(image.size())), image);
        }
    }
}
