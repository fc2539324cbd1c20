// Adding to the photo library: pictures and videos as files of their own,
// an app album as a folder the desktop user opens, the same file linked
// into it, and nothing changed without the user's permission.

#include <gtest/gtest.h>

#include "platform/foundation/PHAssetCollection.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

// Points the photo library at a temporary folder and grants access before each test. Both settings
// are static, shared by the whole process, so they are put back afterwards and no later test
// inherits them.
class PHAssetChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PHPhotoLibrary::setPicturesDirectory(dir.path());
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    }
    void TearDown() override
    {
        // Runs while dir still exists, as members go only with the fixture itself, so the library
        // is never left pointing at a removed folder.
        PHPhotoLibrary::setPicturesDirectory({});
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    }
    static Bytes png()
    {
        // The signature and an IHDR head: enough for the kind.
        const unsigned char head[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
        return Bytes(std::begin(head), std::end(head));
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(PHAssetChangesTest, AssetsAreNewFilesAndTheAlbumHoldsTheSameBytes)
{
    auto first = PHAssetChanges::creationRequestForAssetFromImageData(png());
    auto second = PHAssetChanges::creationRequestForAssetFromImageData(png());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->file, second->file) << "two saves of the same picture are two assets";
    EXPECT_EQ(first->file.parent_path(), dir.path());
    EXPECT_EQ(first->file.extension(), ".png");
    EXPECT_EQ(first->uniformTypeIdentifier, kUTTypePNG);

    auto video = dir / "outside.mp4";
    // The content is plain text, so the video kind expected below can only come from the file's
    // name.
    testsupport::writeFile(video, "not really a video, but a file of one");
    auto clip = PHAssetChanges::creationRequestForAssetFromFile(video);
    ASSERT_TRUE(clip) << clip.error().description();
    EXPECT_EQ(clip->mediaType, PHAssetMediaType::Video);
    EXPECT_TRUE(std::filesystem::exists(video)) << "the source stays";

    // Looking up a title must not create the album; only the request below does.
    EXPECT_FALSE(PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart"));
    auto album = PHAssetChanges::creationRequestForAssetCollectionWithTitle("KalvorSmart");
    ASSERT_TRUE(album);
    EXPECT_EQ(album->folder, dir / "KalvorSmart");
    ASSERT_TRUE(PHAssetChanges::insertAsset(*first, *album));
    ASSERT_TRUE(PHAssetChanges::insertAsset(*clip, *album));
    ASSERT_TRUE(PHAssetChanges::insertAsset(*clip, *album)) << "inserting twice keeps one";
    auto files = album->files();
    // Three inserts leave two files, one for first and one for clip. The second picture was never
    // inserted and is not in the album.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(testsupport::readFile(dir / "KalvorSmart" / clip->file.filename()), testsupport::readFile(video));
    // Asking for a title that exists succeeds and gives the same album again, as the single entry
    // and the equal identifiers show.
    auto again = PHAssetChanges::creationRequestForAssetCollectionWithTitle("KalvorSmart");
    ASSERT_TRUE(again);
    EXPECT_EQ(PHAssetCollection::fetchUserAlbums().size(), 1u) << "no second album of that title";
    EXPECT_EQ(PHAssetCollection::fetchUserAlbumWithTitle("KalvorSmart")->localIdentifier, album->localIdentifier);
}

TEST_F(PHAssetChangesTest, WhatIsNotAPictureOrAPlaceIsRefused)
{
    // Each change is a function, so it runs only inside the loop, and gives back just whether the
    // request succeeded.
    struct Case {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        { "bytes that are no picture", [] { return bool(PHAssetChanges::creationRequestForAssetFromImageData(bytesFromString("text"))); } },
        { "a missing file", [this] { return bool(PHAssetChanges::creationRequestForAssetFromFile(dir / "gone.mp4")); } },
        { "a file of no media kind", [this] {
             // The file is written first, so that the refusal is due to its kind and not to its
             // absence as in the row above.
             testsupport::writeFile(dir / "notes.txt", "x");
             return bool(PHAssetChanges::creationRequestForAssetFromFile(dir / "notes.txt"));
         } },
        { "a title that climbs out", [] { return bool(PHAssetChanges::creationRequestForAssetCollectionWithTitle("..")); } },
        { "a title with a folder", [] { return bool(PHAssetChanges::creationRequestForAssetCollectionWithTitle("a/b")); } },
        { "an empty title", [] { return bool(PHAssetChanges::creationRequestForAssetCollectionWithTitle("")); } },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.change()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "b"));
}

TEST_F(PHAssetChangesTest, WithoutPermissionNothingChanges)
{
    // Both are made while access is still granted. The refusals in the loop then come from the
    // status alone, not from a bad asset or album.
    auto album = PHAssetChanges::creationRequestForAssetCollectionWithTitle("KalvorSmart");
    auto asset = PHAssetChanges::creationRequestForAssetFromImageData(png());
    ASSERT_TRUE(album && asset);
    for (auto status : { PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Denied,
             PHAuthorizationStatus::Restricted }) {
        // The status is read at the time of each request, so changing it here affects an album and
        // an asset that already exist.
        PHPhotoLibrary::setAuthorizationStatus(status);
        auto refused = PHAssetChanges::creationRequestForAssetFromImageData(png());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), PHAssetChanges::kErrorAccessDenied);
        EXPECT_FALSE(PHAssetChanges::insertAsset(*asset, *album));
        EXPECT_FALSE(PHAssetChanges::creationRequestForAssetCollectionWithTitle("Other"));
    }
    // The three refused inserts left nothing behind in the folder.
    EXPECT_TRUE(album->files().empty());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Limited);
    EXPECT_TRUE(PHAssetChanges::insertAsset(*asset, *album)) << "limited access may add";
}
