// The local camera album on its own: unique names on the manual clock, day
// catalogues that python's plistlib reads, listing and removal, and the
// MP4 length table; hostile catalogues read as nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/camera/kit/album/JVMP4Duration.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/support/TestSupport.h"

namespace {

// The fixture points the shared album at a fresh temporary folder and pins the time zone, so names
// and dates follow from the manual clock alone. The album tests make an item, write its files,
// save it into its day's catalogue, then list or remove it and look at the disk to see what is
// left. The catalogue decoder is also fed archives built by hand, without files. The length tests
// stand apart: they build a small MP4 in memory and read its seconds back from the header.
class CameraAlbum : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected names and days below are written in UTC; in another zone 13:05 would come
        // out as a different hour, and perhaps a different day.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("UTC"));
        album.setDocumentsDirectory(dir.path().string());
    }
    void TearDown() override
    {
        // The storage is shared by the whole process, while the temporary folder goes with the
        // fixture, so the album lets go of it first.
        album.setDocumentsDirectory({});
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }
    // A snapshot item with its two files written, as a camera page does.
    JarvoCameraPhotoItem snapshot(const std::string& devId)
    {
        // With false the item is a picture with a thumbnail; the listing test passes true and gets
        // a recording without one.
        auto item = album.makePhotoItemForCamera(devId, false);
        // EXPECT and not ASSERT, because this helper returns a value and gtest's ASSERT needs a
        // void function.
        EXPECT_TRUE(NSFileManager::writeAtomically(album.absolutePath(item.filePath), bytesFromString("png")));
        EXPECT_TRUE(NSFileManager::writeAtomically(album.absolutePath(item.thumbnail), bytesFromString("thumb")));
        return item;
    }
    testsupport::TempDir dir;
    JarvoCameraPhotoStorage& album = JarvoCameraPhotoStorage::sharedStorage();
};

// A minimal MP4: ftyp, then moov holding an mvhd of that version.
Bytes mp4(std::uint32_t timescale, std::uint64_t duration, int version, std::size_t cut = 0)
{
    // Writes the low n bytes of v, highest first, as MP4 wants them: be(out, 16, 4) gives 00 00 00
    // 10.
    auto be = [](Bytes& out, std::uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    Bytes mvhd;
    // The version is the top byte of the four that also hold the flags, so version 1 is written 01
    // 00 00 00.
    be(mvhd, std::uint32_t(version) << 24, 4);
    // Version 1 has two times of 8 bytes and version 0 two of 4, so the timescale lands at offset
    // 20 or 12 of the payload.
    mvhd.insert(mvhd.end(), version == 1 ? 16 : 8, 0); // creation and modification times
    be(mvhd, timescale, 4);
    be(mvhd, duration, version == 1 ? 8 : 4);
    Bytes out;
    // A box's size counts its own header: 4 bytes of size and the 12 that follow make 16.
    be(out, 16, 4);
    // The explicit length keeps the four zero bytes, where a plain C string would end at the
    // first.
    for (char c : std::string("ftypisom\0\0\0\0", 12))
        out.push_back(std::uint8_t(c));
    // The outer box counts both headers and the payload: version 0 has a payload of 20, so 36 here
    // and 28 for the inner box.
    be(out, 8 + 8 + mvhd.size(), 4);
    for (char c : std::string("moov"))
        out.push_back(std::uint8_t(c));
    be(out, 8 + mvhd.size(), 4);
    for (char c : std::string("mvhd"))
        out.push_back(std::uint8_t(c));
    out.insert(out.end(), mvhd.begin(), mvhd.end());
    // The cut comes off the end while the sizes still claim the full length; a cut of 3 leaves one
    // byte of a version 0 duration.
    out.resize(out.size() - cut);
    return out;
}

} // namespace

TEST_F(CameraAlbum, TwoSnapshotsInOneTenthOfASecondAreBothKept)
{
    // 2026-12-27 13:05:09.42 UTC
    auto clock = ManualClock::install(1798376709.42);
    auto first = snapshot("cam1");
    // From .42 to .45 the clock stays in the same tenth, so a name made from the time alone would
    // end in _4 twice.
    clock->advance(0.03);
    auto second = snapshot("cam1");
    EXPECT_EQ(first.filePath, "2026_12_27_13_05_09_4.png");
    EXPECT_NE(second.filePath, first.filePath) << "no file is overwritten";
    EXPECT_NE(second.thumbnail, first.thumbnail);
    EXPECT_EQ(first.time, "01:05") << "twelve-hour clock";
    EXPECT_EQ(first.date, "2026-12-27");
    EXPECT_EQ(first.timeStamp, 1798376709u);
    ASSERT_TRUE(album.saveItem(first));
    ASSERT_TRUE(album.saveItem(second));
    auto day = album.itemsAtDate("2026-12-27");
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(testsupport::readFile(album.absolutePath(first.filePath)), "png");
    EXPECT_TRUE(std::filesystem::exists(album.absolutePath(second.filePath)));

    // python's plistlib reads the catalogue, oldest first.
    std::string catalogue = album.photoDirectoryPath() + "/ipc_photo_date_catalog/2026-12-27";
    std::string out = (dir / "plist.txt").string();
    // The backslash reaches the shell, which would otherwise put a variable of its own in place of
    // $class inside the double quotes.
    std::string command = "python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                          "print(d['\\$class'], ' '.join(i['filePath'] for i in d['root']))\" '"
        + catalogue + "' > '" + out + "'";
    // std::system gives back a status and no text, hence the output file; a catalogue plistlib
    // cannot parse makes python exit with an error.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(testsupport::readFile(out), std::string("Kalvor_JarvoCameraPhotoItem ") + first.filePath + " " +
            second.filePath + "\n");
}

TEST_F(CameraAlbum, ListingIsByDayNewestFirstAndRemovalForgetsEmptyDays)
{
    auto clock = ManualClock::install(1798376709.0);
    auto a = snapshot("cam1");
    ASSERT_TRUE(album.saveItem(a));
    clock->advance(86400);
    auto b = snapshot("cam2");
    ASSERT_TRUE(album.saveItem(b));
    // The clock has not moved since b, so the time cannot rank the two: the one saved last has to
    // come first.
    auto c = snapshot("cam1");
    ASSERT_TRUE(album.saveItem(c));
    auto all = album.fetchAllResources();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].dateString, "2026-12-28");
    ASSERT_EQ(all[0].dataItems.size(), 2u);
    EXPECT_EQ(all[0].dataItems[0], c) << "newest first";
    auto cam2 = album.fetchAllResourcesWithDevId("cam2");
    // The first day holds nothing of cam2 and is left out altogether, not listed with no items.
    ASSERT_EQ(cam2.size(), 1u);
    ASSERT_EQ(cam2[0].dataItems.size(), 1u);
    EXPECT_EQ(cam2[0].dataItems[0], b);
    EXPECT_TRUE(album.fetchAllResourcesWithDevId("nobody").empty());
    // An item names its files where the album keeps them.
    EXPECT_EQ(testsupport::readFile(a.absolute_filePath()), "png");
    EXPECT_EQ(testsupport::readFile(a.absolute_thumbnail()), "thumb");
    auto recording = album.makePhotoItemForCamera("cam1", true);
    ASSERT_TRUE(album.saveItem(recording));
    EXPECT_EQ(recording.absolute_thumbnail(), "") << "a recording keeps no thumbnail";
    EXPECT_EQ(std::filesystem::path(recording.absolute_filePath()).parent_path(), album.photoDirectoryPath());
    JarvoCameraPhotoItem outside = a;
    outside.filePath = "../escape.png";
    EXPECT_EQ(outside.absolute_filePath(), "") << "names outside the album have no path";

    // This was the sole item of its day, so the catalogue file has to go along with the picture
    // and the thumbnail.
    album.removeItemsInArray({ a });
    EXPECT_FALSE(std::filesystem::exists(album.absolutePath(a.filePath)));
    EXPECT_FALSE(std::filesystem::exists(album.absolutePath(a.thumbnail)));
    EXPECT_FALSE(std::filesystem::exists(album.photoDirectoryPath() + "/ipc_photo_date_catalog/2026-12-27"));
    EXPECT_EQ(album.fetchAllResources().size(), 1u);
}

TEST_F(CameraAlbum, RemovingDaysTakesTheirItemsAndFilesAndLeavesOtherDays)
{
    auto clock = ManualClock::install(1798376709.0);
    std::vector<JarvoCameraPhotoItem> items;
    for (int day = 0; day < 3; ++day) {
        items.push_back(snapshot("cam1"));
        ASSERT_TRUE(album.saveItem(items.back()));
        clock->advance(86400);
    }
    // Two days that exist, a date no calendar has and a name leading out of the catalogue folder;
    // the last two must change nothing.
    album.removeItemsInDateArray({ "2026-12-27", "2026-12-29", "2026-13-40", "../elsewhere" });
    auto all = album.fetchAllResources();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].dateString, "2026-12-28");
    for (std::size_t i : { 0u, 2u }) {
        EXPECT_FALSE(std::filesystem::exists(album.absolutePath(items[i].filePath))) << i;
        EXPECT_FALSE(std::filesystem::exists(album.absolutePath(items[i].thumbnail))) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(album.absolutePath(items[1].filePath)));
    album.removeItemsInDateArray({});
    EXPECT_EQ(album.fetchAllResources().size(), 1u);
}

TEST_F(CameraAlbum, CataloguesNamingOtherPlacesOrOfAnotherKindReadAsNothing)
{
    JarvoCameraPhotoItem good;
    good.devId = "cam1";
    good.filePath = "a.png";
    good.thumbnail = "a_thumb.png";
    good.date = "2026-12-27";
    auto bytes = JarvoCameraPhotoStorage::encodeCatalogue({ good });
    ASSERT_TRUE(bytes);
    // The untouched item reads back, so a zero in the table below comes from what that case
    // changed.
    EXPECT_EQ(JarvoCameraPhotoStorage::decodeCatalogue(*bytes).size(), 1u);
    struct Case {
        const char* what;
        Value archive;
        std::size_t items;
    } cases[] = {
        { "another class", Value::dict({ { "$class", "Other" }, { "root", Value::array({ good.archived() }) } }), 0 },
        { "no list", Value::dict({ { "$class", JarvoCameraPhotoStorage::kArchivedClass }, { "root", "x" } }), 0 },
        { "a path out of the album",
            Value::dict({ { "$class", JarvoCameraPhotoStorage::kArchivedClass },
                { "root", Value::array({ Value::dict({ { "filePath", "../../etc/passwd" } }), good.archived() }) } }),
            1 },
        { "a thumbnail in a folder",
            Value::dict({ { "$class", JarvoCameraPhotoStorage::kArchivedClass },
                { "root", Value::array({ Value::dict({ { "filePath", "b.png" }, { "thumbnail", "x/y.png" } }) }) } }),
            0 },
        { "names that are not texts",
            Value::dict({ { "$class", JarvoCameraPhotoStorage::kArchivedClass },
                { "root", Value::array({ Value::dict({ { "filePath", 7 } }) }) } }),
            0 },
    };
    // Entries are judged one by one: the bad path loses its own entry while its good neighbour
    // still counts, hence the 1.
    for (const auto& c : cases)
        EXPECT_EQ(JarvoCameraPhotoStorage::decodeCatalogue(c.archive.toPlist(Value::PlistFormat::Binary).value()).size(),
            c.items)
            << c.what;
    EXPECT_TRUE(JarvoCameraPhotoStorage::decodeCatalogue(bytesFromString("not a plist")).empty());
}

TEST(CameraRecordingLength, TheMovieHeaderGivesMinutesAndSeconds)
{
    struct Case {
        std::uint32_t timescale;
        std::uint64_t duration;
        int version;
        std::size_t cut;
        std::optional<std::int64_t> seconds;
        const char* text;
    } cases[] = {
        { 1000, 75'500, 0, 0, 75, "01:15" },
        { 90000, 3725ull * 90000, 1, 0, 3725, "62:05" },
        { 0, 100, 0, 0, 0, "00:00" },
        { 1000, 75'000, 0, 3, std::nullopt, "00:00" },
    };
    for (const auto& c : cases) {
        // A fraction is dropped, 75500 / 1000 giving 75. A timescale of zero answers 0 seconds,
        // while a header cut short answers nothing at all.
        auto seconds = JVMP4Duration::secondsOfBytes(mp4(c.timescale, c.duration, c.version, c.cut));
        EXPECT_EQ(seconds, c.seconds) << c.duration;
        // Minutes do not roll over into hours: 3725 s is 62 * 60 + 5, so 62:05.
        EXPECT_EQ(JVMP4Duration::text(seconds.value_or(0)), c.text);
    }
    EXPECT_FALSE(JVMP4Duration::secondsOfBytes(bytesFromString("short")));
}
