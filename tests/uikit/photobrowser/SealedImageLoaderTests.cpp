// Sealed pictures ("address@key") fetched from a real HTTPS peer and opened
// into a view: the view's current load wins, and a view freed while its
// picture is on the way leaves nothing behind.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestSupport.h"
#include "uikit/webimage/JVSealedImageLoader.h"

namespace {

// SetUp seals the picture with this key and the loads open it with the same one.
constexpr const char* kKey = "0123456789abcdef";
using testsupport::HttpTestResponse;

// One sealed picture is served at two paths: /now.jpg answers at once, while /late.jpg is held
// until releaseHeld(), which keeps a load in flight for as long as a test needs.
class SealedImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The SDK object is shared by the whole process, so TearDown takes the test authority out
        // again. Without it the server's certificate would not be accepted.
        JarvoSmartSDK::sharedInstance()->setAdditionalTrustedCertificatesPEM(ca.certificatePem());
        std::vector<std::uint32_t> argb(4 * 3, 0xff3366ccu);
        auto sealed = JVImageAESCoder::encryptImageWithImage_encryptKey(*UIImage::imageWithPixels(4, 3, argb), kKey);
        ASSERT_TRUE(sealed);
        body.assign(sealed->begin(), sealed->end());
        server.route("/now.jpg", HttpTestResponse::text(200, body));
        server.route("/late.jpg", HttpTestResponse::held(HttpTestResponse::text(200, body)));
    }
    void TearDown() override
    {
        server.releaseHeld();
        JarvoSmartSDK::sharedInstance()->setAdditionalTrustedCertificatesPEM({});
    }

    // Must stay above server, which is built from an identity this authority issues; members are
    // initialized in the order they are declared.
    testsupport::TestCertificateAuthority ca;
    testsupport::HttpsTestServer server { ca.issueServerIdentity({ "127.0.0.1" }) };
    std::string body;
};

TEST_F(SealedImageLoaderTest, TheViewShowsItsLastAskedPictureOnly)
{
    auto view = std::make_shared<UIImageView>();
    int answers = 0;
    jv_setSealedImage(view, server.url("/late.jpg"), kKey, [&](UIImagePtr, const std::optional<NSError>&) { ++answers; });
    // Waits until the request has reached the server, so the second call replaces a load that is
    // really under way.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return server.heldCount() == 1; }, 20.0));
    UIImagePtr shown;
    jv_setSealedImage(view, server.url("/now.jpg"), kKey, [&](UIImagePtr image, const std::optional<NSError>& error) {
        EXPECT_FALSE(error);
        shown = image;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return shown != nullptr; }, 20.0));
    EXPECT_EQ(view->image(), shown);
    EXPECT_EQ(shown->size().width, 4);
    EXPECT_EQ(answers, 0) << "the replaced load never answers";
    // The first answer is still held at this point, yet its replaced load no longer counts as
    // pending.
    EXPECT_EQ(jv_sealedImageLoadsPending(), 0u);
}

TEST_F(SealedImageLoaderTest, AViewFreedDuringItsLoadLeavesNothingBehind)
{
    int answers = 0;
    {
        auto view = std::make_shared<UIImageView>();
        jv_setSealedImage(view, server.url("/late.jpg"), kKey, [&](UIImagePtr, const std::optional<NSError>&) { ++answers; });
        EXPECT_EQ(jv_sealedImageLoadsPending(), 1u);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return server.heldCount() == 1; }, 20.0));
    }
    // The view went with the scope above, so this answer arrives with no view left to fill.
    server.releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return jv_sealedImageLoadsPending() == 0; }, 20.0));
    EXPECT_EQ(answers, 0);
}

} // namespace
