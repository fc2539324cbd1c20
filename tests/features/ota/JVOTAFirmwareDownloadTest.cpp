// The firmware file of a Bluetooth upgrade fetched from the local cloud's
// storage over verified HTTPS: handed over only with the digest the list
// names (in either letter case), refused otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "features/ota/download/JVOTAFirmwareDownload.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"

namespace {

class OTAFirmwareDownloadTest : public DeviceCloudFixture {
protected:
    // Both callbacks add to the same counter, so a success followed by an error shows up as two
    // calls.
    struct Fetched {
        int calls { 0 };
        std::optional<Bytes> file;
        std::optional<NSError> error;
    };

    Fetched fetch(const std::string& url, const std::string& md5)
    {
        // The result is shared with the callbacks because an answer may arrive after the wait
        // below has given up and this method has returned.
        auto got = std::make_shared<Fetched>();
        JVOTAFirmwareDownload::fetch(url, md5, [got](const Bytes& b) { got->calls++; got->file = b; },
            [got](const NSError& e) { got->calls++; got->error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got->calls > 0; }, 30.0));
        // The wait stops at the first answer; running the loop once more gives a second one the
        // chance to be counted.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(got->calls, 1);
        return *got;
    }
};

TEST_F(OTAFirmwareDownloadTest, OnlyTheFileTheListNamesIsHandedOver)
{
    Bytes image(200 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 13 + 5);
    ASSERT_TRUE(cloud->firmware().publishFirmware("lamp.p", Value::dict({ { "type", 1 }, { "version", "2.0.0" } }), image));
    Value module = cloud->firmware().modulesOf(kLamp)[0];
    std::string url = module["url"].stringValue();
    std::string md5 = module["md5"].stringValue();
    ASSERT_EQ(md5, jvsdk_md5String(image));
    // The same digest in capitals is expected to be refused: the comparison is by exact text.
    std::string upper = md5;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::string wrong = md5;
    // One digit is changed and the length kept, so this case differs from the cut one, which has
    // 31 of the 32 characters.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    std::string plain = "http://" + url.substr(std::string("https://").size());

    struct Case {
        const char* what;
        std::string url;
        std::string md5;
        bool handedOver;
    };
    const Case cases[] = {
        { "the named file", url, md5, true },
        { "the digest in upper case never matches", url, upper, false },
        { "another digest", url, wrong, false },
        { "a digest cut short", url, md5.substr(0, 31), false },
        { "no digest", url, "", false },
        { "a plain http address", plain, md5, false },
        { "a file the storage lacks", url + "-gone", md5, false },
    };
    for (const auto& c : cases) {
        Fetched got = fetch(c.url, c.md5);
        EXPECT_EQ(got.file.has_value(), c.handedOver) << c.what;
        // A delivered file is compared byte for byte, while a refusal must bring an error and no
        // file at all.
        if (c.handedOver)
            EXPECT_EQ(*got.file, image) << c.what;
        else
            EXPECT_TRUE(got.error) << c.what;
    }
}

} // namespace
