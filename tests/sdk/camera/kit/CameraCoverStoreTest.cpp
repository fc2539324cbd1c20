// The cover store: one sealed file per camera, opened only by this
// installation's key and under the camera's own name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/NSFileManager.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "tests/support/TestSupport.h"

namespace {

UIImagePtr frame(std::uint32_t argb)
{
    return UIImage::imageWithPixels(4, 4, std::vector<std::uint32_t>(16, argb));
}

class CameraCoverStore : public ::testing::Test {
protected:
    void SetUp() override { useKeychain("install-a"); }
    void TearDown() override { JVCameraPanelUtil::setStores({}, nullptr); }
    void useKeychain(const std::string& name)
    {
        JVCameraPanelUtil::setStores(dir.path().string(), std::make_shared<JVLoginKeychain>((dir / name).string()));
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(CameraCoverStore, ACoverIsKeptPerCameraAndTheNewestWins)
{
    const std::string a = "cam1234567890abcdefXYZ", b = "cam1234567890abcdefQQQ"; // share their first 16
    ASSERT_TRUE(JVCameraPanelUtil::saveSnapShoot_forDevice(frame(0xFFFF0000), a));
    ASSERT_TRUE(JVCameraPanelUtil::saveSnapShoot_forDevice(frame(0xFF0000FF), b));
    EXPECT_EQ(JVCameraPanelUtil::imageFilePathForDevice(a), (dir / (a + "_pic")).string());
    auto coverA = JVCameraPanelUtil::snapShootForDeivice(a), coverB = JVCameraPanelUtil::snapShootForDeivice(b);
    ASSERT_TRUE(coverA && coverB);
    EXPECT_GT((coverA->pixelAt(1, 1) >> 16) & 0xFF, 0xF0u) << "red, JPEG-near";
    EXPECT_GT(coverB->pixelAt(1, 1) & 0xFF, 0xF0u) << "blue";

    ASSERT_TRUE(JVCameraPanelUtil::saveSnapShoot_forDevice(frame(0xFF00FF00), a));
    EXPECT_GT((JVCameraPanelUtil::snapShootForDeivice(a)->pixelAt(1, 1) >> 8) & 0xFF, 0xF0u) << "the second frame";
    // No picture leaves the cover in place.
    EXPECT_FALSE(JVCameraPanelUtil::saveSnapShoot_forDevice(nullptr, a));
    EXPECT_NE(JVCameraPanelUtil::snapShootForDeivice(a), nullptr);
    EXPECT_EQ(JVCameraPanelUtil::snapShootForDeivice("never-stored"), nullptr);
}

TEST_F(CameraCoverStore, TheFileIsSealedNotAPictureAndOpensOnlyHereUnderItsName)
{
    const std::string id = "cam-door";
    ASSERT_TRUE(JVCameraPanelUtil::saveSnapShoot_forDevice(frame(0xFF336699), id));
    const auto path = *JVCameraPanelUtil::imageFilePathForDevice(id);
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path).value();
    EXPECT_FALSE(UIImage::decode(bytes).has_value() && *UIImage::decode(bytes)) << "no picture in the clear";
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
        std::filesystem::perms::none);

    // Copied to another camera's name: it does not open there.
    std::filesystem::copy_file(path, dir / "cam-back_pic");
    EXPECT_EQ(JVCameraPanelUtil::snapShootForDeivice("cam-back"), nullptr);
    // Another installation's key does not open it either.
    useKeychain("install-b");
    EXPECT_EQ(JVCameraPanelUtil::snapShootForDeivice(id), nullptr);
    useKeychain("install-a");
    EXPECT_NE(JVCameraPanelUtil::snapShootForDeivice(id), nullptr);

    // Damaged or short files give nothing.
    for (std::size_t keep : { std::size_t(10), bytes.size() - 1 }) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(keep));
        EXPECT_EQ(JVCameraPanelUtil::snapShootForDeivice(id), nullptr) << keep;
    }
}

TEST_F(CameraCoverStore, NamesThatAreNoDeviceIdNeverBecomePaths)
{
    for (const std::string& bad : std::vector<std::string> { "", ".", "..", "../escape", "a/b", "dev id", std::string(129, 'a'), "x\n" }) {
        EXPECT_FALSE(JVCameraPanelUtil::imageFilePathForDevice(bad)) << bad;
        auto saved = JVCameraPanelUtil::saveSnapShoot_forDevice(frame(0xFFFFFFFF), bad);
        ASSERT_FALSE(saved) << bad;
        EXPECT_EQ(saved.error().code(), JVCameraCoverErrorBadDevice);
        EXPECT_EQ(JVCameraPanelUtil::snapShootForDeivice(bad), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape_pic"));
    EXPECT_TRUE(JVCameraPanelUtil::imageFilePathForDevice("6c0f.d_1-x"));
}
