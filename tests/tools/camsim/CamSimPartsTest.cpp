// camsim's parts on their own: profiles, the SD card's days and spans, the
// time-code band, and its side of the link's keys against the published
// vectors.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "tools/camsim/CamSimCamera.h"
#include "tools/camsim/CamSimProfile.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimSdCard.h"
#include "tools/camsim/CamSimWire.h"
#include "tools/camsim/CamSimAudio.h"

namespace {
Bytes hex(const std::string& text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}
} // namespace

TEST(CamSimPartsTest, ProfilesAreCheckedWithAClearReason)
{
    struct Case {
        const char* json;
        const char* message; // empty: valid
    };
    const Case cases[] = {
        { R"({"devId":"a","p2pId":"P","kind":"ptz","transports":["tcp"]})", "" },
        { R"({"devId":"a","p2pType":4})", "" },
        { R"({"p2pId":"P"})", "needs a devId" },
        { R"({"devId":"a"})", "needs a p2pId" },
        { R"({"devId":"a","p2pId":"P","kind":"drone"})", "unknown kind \"drone\"" },
        { R"({"devId":"a","p2pId":"P","transports":["quic"]})", "has no transport" },
        { R"({"devId":"a","p2pId":"P","width":641})", "impossible picture size" },
        { R"({"devId":"a","p2pId":"P","udpPort":70000})", "impossible udpPort" },
        { R"({"devId":"s","p2pId":"P","kind":"station","channels":4})", "" },
        { R"({"devId":"s","p2pId":"P","kind":"station"})", "station s has 1 channels, not 2 to 4" },
        { R"({"devId":"s","p2pId":"P","kind":"station","channels":5})", "station s has 5 channels, not 2 to 4" },
        { R"([1])", "not a JSON object" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto list = CamSimProfile::listFromJSON(std::string("[") + c.json + "]");
        if (!*c.message) {
            ASSERT_TRUE(list.has_value()) << list.error().message();
            continue;
        }
        ASSERT_FALSE(list.has_value());
        EXPECT_NE(list.error().message().find(c.message), std::string::npos) << list.error().message();
    }
    EXPECT_FALSE(CamSimProfile::listFromJSON("{}").has_value());
}

TEST(CamSimPartsTest, AStationAnswersForItsChannelsOnly)
{
    auto p = CamSimProfile::fromValue(*Value::fromJSON(R"({"devId":"st","p2pId":"P1","channels":3})"));
    ASSERT_TRUE(p.has_value());
    struct Case {
        const char* id;
        bool answers;
        int channel;
    };
    for (const auto& c : { Case { "P1", true, 0 }, Case { "P1#1", true, 1 }, Case { "P1#3", true, 3 },
             Case { "P1#4", false, 0 }, Case { "P1#0", false, 0 }, Case { "P1#01", false, 0 }, Case { "st", false, 0 },
             Case { "P1#", false, 0 }, Case { "st#2", true, 2 }, Case { "st#4", false, 0 }, Case { "stx#1", false, 0 } }) {
        SCOPED_TRACE(c.id);
        int channel = -1;
        EXPECT_EQ(p->answersTo(c.id, channel), c.answers);
        if (c.answers) {
            EXPECT_EQ(channel, c.channel);
        }
    }
    EXPECT_EQ(p->credential().size(), 32u);
}

TEST(CamSimPartsTest, TheSdCardHoldsThirtyFiveDaysBarTheFifths)
{
    std::tm tm {};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 27;
    tm.tm_hour = 15;
    std::int64_t today = std::int64_t(timegm(&tm));
    CamSimSdCard card(today);
    // 35 days back from 27 Dec reach 23 Nov.
    std::uint32_t december = card.daysOfMonth("202612");
    std::uint32_t november = card.daysOfMonth("202611");
    for (int d = 1; d <= 27; ++d)
        EXPECT_EQ((december >> d) & 1, d % 5 ? 1u : 0u) << "December " << d;
    EXPECT_EQ(december >> 28, 0u);
    EXPECT_EQ(november, (1u << 23) | (1u << 24) | (1u << 26) | (1u << 27) | (1u << 28) | (1u << 29));
    EXPECT_EQ(card.daysOfMonth("2026-1"), 0u);
    EXPECT_EQ(card.daysOfMonth("202613"), 0u);
    auto spans = card.spansOfDay("20261227");
    ASSERT_EQ(spans.size(), 3u);
    std::int64_t midnight = today - today % 86400;
    EXPECT_EQ(spans[0].start, midnight + 8 * 3600);
    EXPECT_EQ(spans[2].end, midnight + 18 * 3600 + 1200);
    EXPECT_TRUE(card.spansOfDay("20261225").empty());
    EXPECT_TRUE(card.spansOfDay("2026122x").empty());
    EXPECT_TRUE(card.isRecorded(midnight + 8 * 3600 + 599));
    EXPECT_FALSE(card.isRecorded(midnight + 8 * 3600 + 600));
}

// A camera started before midnight and asked after it records the new day;
// a card a control wrote for a held day stays on that day.
TEST(CamSimPartsTest, ARunningCamerasCardFollowsTheCalendarUnlessPinned)
{
    auto profile = CamSimProfile::fromValue(*Value::fromJSON(R"({"devId":"c","p2pId":"P1"})"));
    ASSERT_TRUE(profile.has_value());
    const std::int64_t lastSecondOf28th = 1798502399; // 2026-12-28 23:59:59 UTC
    CamSimCamera camera(*profile, 0, lastSecondOf28th * 1000, [](const CamSimEndpoint&, const Bytes&) { },
        [](Value) { });
    EXPECT_EQ(camera.control(Value::dict(), lastSecondOf28th * 1000)["sdDay"].stringValue(), "20261228");
    EXPECT_EQ(camera.control(Value::dict(), (lastSecondOf28th + 2) * 1000)["sdDay"].stringValue(), "20261229");

    Value pinned = camera.control(Value::dict({ { "sdToday", std::int64_t(1798452000000) } }), (lastSecondOf28th + 2) * 1000);
    EXPECT_EQ(pinned["sdDay"].stringValue(), "20261228");
    EXPECT_EQ(camera.control(Value::dict(), (lastSecondOf28th + 86400) * 1000)["sdDay"].stringValue(), "20261228")
        << "a held day does not move";
}

TEST(CamSimPartsTest, AChannelsCardHoldsTheSameSpansLater)
{
    std::int64_t today = 1798452000; // 2026-12-28 10:00 UTC
    std::int64_t midnight = today - today % 86400;
    CamSimSdCard first(today), third(today, 240);
    auto a = first.spansOfDay("20261228"), c = third.spansOfDay("20261228");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(c.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i].start, a[i].start + 240) << i;
        EXPECT_EQ(c[i].end - c[i].start, a[i].end - a[i].start) << i;
    }
    EXPECT_TRUE(first.isRecorded(midnight + 8 * 3600));
    EXPECT_FALSE(third.isRecorded(midnight + 8 * 3600 + 239));
    EXPECT_TRUE(third.isRecorded(midnight + 8 * 3600 + 240));
    EXPECT_EQ(third.daysOfMonth("202612"), first.daysOfMonth("202612"));
}

TEST(CamSimPartsTest, TheBandCarriesTimeAndPoseWithItsSum)
{
    CamSimSceneState state { 0x0102030405060708, -2, 300, 3, 9 };
    auto bytes = CamSimScene::bandBytes(state);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 14), (Bytes { 0xff, 0xfe, 0x01, 0x2c, 3, 9 }));
    unsigned sum = 36 + 0xff + 0xfe + 0x01 + 0x2c + 3 + 9;
    EXPECT_EQ(bytes[14] << 8 | bytes[15], int(sum));

    CamSimScene scene(64, 48, "t");
    scene.draw(state);
    // Row 1's first cell is bit 63 of the time (0), cell 63 is bit 0 (0 of ...08).
    int band = 48 / 12 / 2 * 2, y = 48 - band + band / 4;
    EXPECT_LT(scene.plane(0)[y * 64 + 0], 40);
    EXPECT_GT(scene.plane(0)[y * 64 + 60], 200) << "bit 3 of 0x08";

    // Without the band, for a person's demo, the scene goes down to the
    // edge: no white cells, the flat ground one shade across the row.
    CamSimScene::setTimeCodeBand(false);
    for (bool fisheye : { false, true }) {
        SCOPED_TRACE(fisheye ? "fisheye" : "flat");
        CamSimScene plain(64, 48, "t");
        plain.setFisheye(fisheye);
        plain.draw(state);
        for (int x = 0; x < 64; ++x) {
            EXPECT_LT(plain.plane(0)[y * 64 + x], 200) << x;
            if (!fisheye) {
                EXPECT_NEAR(plain.plane(0)[y * 64 + x], plain.plane(0)[y * 64], 4) << x;
            }
        }
    }
    CamSimScene::setTimeCodeBand(true);
}

// A flipped camera films the other way up: the scene above the band is
// turned half round (the sky below, the ground above), the band as before,
// and the caption the camera lays over its picture stays upright.
TEST(CamSimPartsTest, AFlippedCameraTurnsThePictureAboveTheBandHalfRound)
{
    const int w = 128, h = 96, band = h / 12 / 2 * 2, scene = h - band;
    CamSimSceneState upright { 1'700'000'000'000, 0, 0, 1, 0 };
    CamSimSceneState flipped = upright;
    flipped.flipped = true;
    CamSimScene a(w, h, "t"), b(w, h, "t");
    a.draw(upright);
    b.draw(flipped);
    // Luma at a point; the turned picture holds at (x, y) what the upright
    // one holds at (w - 1 - x, scene - 1 - y).
    auto luma = [&](const CamSimScene& s, int x, int y) { return int(s.plane(0)[y * w + x]); };
    int brightSky = scene / 2, ground = scene - 3;
    EXPECT_GT(luma(a, w - 10, brightSky), luma(a, w - 10, ground) + 40) << "upright: the sky above the ground";
    // Rows clear of the caption (midway down) and of its mirror image.
    for (int y : { 2, scene / 5, ground })
        for (int x : { 10, w / 2, w - 10 }) {
            EXPECT_NEAR(luma(b, x, y), luma(a, w - 1 - x, scene - 1 - y), 8) << x << "," << y;
        }
    // The caption's white letters cover the same box in both pictures: on
    // the left, not mirrored to the right.
    auto captionBox = [&](const CamSimScene& s) {
        std::array<int, 4> box { w, scene, -1, -1 }; // left, top, right, bottom
        for (int y = 0; y < scene; ++y)
            for (int x = 0; x < w; ++x)
                if (luma(s, x, y) > 225)
                    box = { std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y) };
        return box;
    };
    auto straight = captionBox(a), turned = captionBox(b);
    ASSERT_GE(straight[2], 0) << "the caption is drawn";
    EXPECT_LT(straight[0], w / 4);
    // The letters' soft edges meet a different sky: a pixel either way.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(turned[i], straight[i], 2) << i;
    for (int y = scene; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(a.plane(0)[y * w + x], b.plane(0)[y * w + x]) << "the band stays: " << x << "," << y;
}

// The name and clock are written midway down on the left: the pages put
// their recording badge over the picture's top middle (down to about a
// third of a grid tile) and their tools along its bottom, which must leave
// them readable.
TEST(CamSimPartsTest, TheCaptionStaysClearOfTheTopMiddle)
{
    const int w = 320, h = 180, band = h / 12 / 2 * 2;
    CamSimScene scene(w, h, "Garden PTZ camera");
    scene.draw({ 1'700'000'000'000, 0, 0, 1, 0 });
    int top = h, bottom = -1, right = -1;
    for (int y = 0; y < h - band; ++y)
        for (int x = 0; x < w; ++x)
            if (scene.plane(0)[y * w + x] > 225) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "the caption is drawn";
    EXPECT_GT(top, h * 0.33) << "nothing of it in the top third";
    EXPECT_LT(bottom, h * 0.58) << "nothing of it in the lower part, which pages crop or lay tools on";
    EXPECT_GT(right, w / 2) << "the clock runs past the middle, so only its height keeps it clear";
}

// The lamp on lights the scene from the top right; the band stays.
TEST(CamSimPartsTest, TheLampLightsTheSceneAboveTheBand)
{
    const int w = 128, h = 96, band = h / 12 / 2 * 2, scene = h - band;
    CamSimSceneState dark { 1'700'000'000'000, 0, 0, 1, 0 };
    CamSimSceneState lit = dark;
    lit.lit = true;
    CamSimScene a(w, h, "t"), b(w, h, "t");
    a.draw(dark);
    b.draw(lit);
    auto luma = [&](const CamSimScene& s, int x, int y) { return int(s.plane(0)[y * w + x]); };
    EXPECT_GT(luma(b, w - 20, 4), luma(a, w - 20, 4) + 20) << "under the lamp";
    EXPECT_GT(luma(b, w - 20, scene - 3), luma(a, w - 20, scene - 3)) << "the ground below it too";
    for (int y = scene; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(a.plane(0)[y * w + x], b.plane(0)[y * w + x]) << "the band stays: " << x << "," << y;
}

TEST(CamSimPartsTest, ItsKeysMatchThePublishedVectors)
{
    Bytes clientPublic = hex("07a37cbc142093c8b755dc1b10e86cb426374ad16aa853ed0bdfc0b2b86d1c7c");
    Bytes cameraPublic = hex("64b101b1d0be5a8704bd078f9895001fc03e8e9f9522f188dd128d9846d48466");
    auto secret = camsim::sharedSecret(hex("4142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f60"), clientPublic);
    ASSERT_TRUE(secret.has_value());
    auto keys = camsim::sessionKeys(0x01020304, "JVCS-000001", clientPublic, hex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"),
        cameraPublic, hex("b0b1b2b3b4b5b6b7b8b9babbbcbdbebf"), *secret, "da30a400047389d3f256cbcd1d17a76c");
    EXPECT_EQ(keys.transcript, hex("6fe6356fc998a220569bc9a5185a8775ce3bb7b6c696f3c3a643ad6a773551c9"));
    EXPECT_EQ(keys.toCamera, hex("5f0d312587581548c2063598a40df4907cfc3ccd148e4107324ccd5a3f242eb4"));
    EXPECT_EQ(camsim::proofOf(keys, "camera"), hex("54cc7d2c21f20dbac46ea7b47d8449ad4e6e24386497850e417e25ce341bf326"));
    // It opens the client's sealed request of the vectors, once.
    camsim::WireSession session(keys);
    auto packet = camsim::parseWire(hex("4a4c01100102030400000001000102030405060708090a0b0c0d0e0f435cc9fac8a21c3375ca779c"
                                        "074fd780b6bc93687ce82a282676f5d1d4f9d1335c03ce3467bc61cff0c140bbd8439a720fd1b35c"
                                        "1a95bdd34194b2b60c4680a5a86abdbc9e5dd5c6503e3113f1cbb07e"));
    ASSERT_TRUE(packet.has_value());
    auto plain = session.open(*packet);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(std::string(plain->begin() + 3, plain->end()), R"({"clarity":4,"op":"preview.start"})");
    EXPECT_FALSE(session.open(*packet).has_value()) << "replayed";
}

TEST(CamSimPartsTest, TheSpeakerHearsClicksAndRefusesJunk)
{
    CamSimAudio audio;
    CamSimAudio listener;
    // The microphone's tone starts each second: after a second of quiet the
    // listener hears its start as one click (Opus's first packet ramps up).
    std::vector<std::uint64_t> heard;
    const std::uint64_t start = 1'700'000'000'000 - 500;
    for (std::uint64_t t = start; t < start + 1000; t += 20) {
        auto packet = audio.microphonePacket(t);
        ASSERT_FALSE(packet.empty());
        auto clicks = listener.hear(t, packet.data(), packet.size());
        ASSERT_TRUE(clicks.has_value());
        heard.insert(heard.end(), clicks->begin(), clicks->end());
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(double(heard.front()), 1'700'000'000'000.0, 10.0);
    std::uint8_t junk[3] = { 0xff, 0xff, 0xff };
    EXPECT_FALSE(listener.hear(0, junk, 0).has_value());
    EXPECT_FALSE(listener.hear(0, junk, 2000).has_value());
}

// A card that follows the calendar holds nothing of today still ahead: its
// spans end by now, the last one at now; early in the day its three spans
// come closer together, so a page opened at any hour finds three; a card
// written for a held day keeps that day's fixed spans.
TEST(CamSimPartsTest, TodaysRecordingsEndByNowOnACardThatRecordsAsItGoes)
{
    const std::int64_t midnight = 1798848000; // 2027-01-02 00:00 UTC, the test's zone
    {
        CamSimSdCard card(midnight + 15 * 3600, 0, true);
        auto spans = card.spansOfDay("20270102");
        const std::pair<std::int64_t, std::int64_t> afternoon[] = { { 12 * 3600, 12 * 3600 + 600 },
            { 13 * 3600 + 1800, 13 * 3600 + 2100 }, { 15 * 3600 - 1200, 15 * 3600 } };
        ASSERT_EQ(spans.size(), 3u) << "in the afternoon: the spans as they were recorded";
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(spans[i].start - midnight, afternoon[i].first) << i;
            EXPECT_EQ(spans[i].end - midnight, afternoon[i].second) << i;
        }
    }
    for (std::int64_t since : { std::int64_t(60), std::int64_t(31 * 60), std::int64_t(2 * 3600), std::int64_t(3 * 3600) }) {
        SCOPED_TRACE(since);
        std::int64_t now = midnight + since;
        CamSimSdCard card(now, 0, true);
        auto spans = card.spansOfDay("20270102");
        ASSERT_EQ(spans.size(), 3u);
        std::int64_t after = midnight;
        for (const auto& span : spans) {
            EXPECT_GE(span.start, after) << "in order, apart, none before midnight";
            EXPECT_GT(span.end, span.start);
            EXPECT_LE(span.end, now);
            after = span.end;
        }
        EXPECT_EQ(spans.back().end, now) << "the camera is recording now";
        EXPECT_EQ(card.spansOfDay("20270101").size(), 3u) << "yesterday keeps its fixed spans";
    }
    CamSimSdCard held(midnight + 31 * 60);
    auto fixed = held.spansOfDay("20270102");
    ASSERT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed[0].start - midnight, 8 * 3600) << "a held day's card keeps the fixed morning span";
}

// The picture's clock reads the zone the process runs in (TZ, the home's in
// a world run), the zone the app formats its alarm and message times in: a
// frame at 01:31 in New York shows the same caption as one drawn at 01:31 in
// UTC, and not the caption of the same instant in UTC (06:31).
TEST(CamSimPartsTest, TheCaptionsClockReadsTheProcesssZone)
{
    struct ScopedTZ {
        std::optional<std::string> old;
        explicit ScopedTZ(const char* value)
        {
            if (const char* was = std::getenv("TZ"))
                old = was;
            ::setenv("TZ", value, 1);
            ::tzset();
        }
        ~ScopedTZ()
        {
            if (old)
                ::setenv("TZ", old->c_str(), 1);
            else
                ::unsetenv("TZ");
            ::tzset();
        }
    };
    const int w = 320, h = 180, band = h / 12 / 2 * 2;
    const std::uint64_t instant = 1798871460000; // 2027-01-02 06:31 UTC, 01:31 in New York
    const std::uint64_t fiveHours = 5ull * 3600 * 1000;
    auto caption = [&](const char* zone, std::uint64_t timeMs) {
        ScopedTZ scoped(zone);
        CamSimScene scene(w, h, "Front door bell");
        scene.draw({ .timeMs = timeMs });
        return std::vector<std::uint8_t>(scene.plane(0), scene.plane(0) + w * (h - band));
    };
    auto newYork = caption("America/New_York", instant);
    EXPECT_EQ(newYork, caption("UTC", instant - fiveHours)) << "01:31 as the home's clock reads it";
    EXPECT_NE(newYork, caption("UTC", instant)) << "not the UTC hour of the same instant";
}
