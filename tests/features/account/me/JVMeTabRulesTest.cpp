/*
 * Checks the rules behind the account pages without walking through those pages: time-zone search,
 * share routing and hand-over, thumbnails, share texts, help-center routes, the home entry and the
 * badge dot. The tests largely run a table of cases through one call and name the failing case in
 * the message. Several of them change process-wide state, such as the shared share service, the
 * main bundle, the picture paths or the preferred languages, and put it back through a local guard
 * struct or the fixture's TearDown. Answers that arrive on the main queue are read after the run
 * loop has been drained, so that step must come before the checks on them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "features/account/me/JVHelpcenterService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVSocialShareService.h"
#include "features/account/me/JVSocialConstants.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "tests/support/TestSupport.h"
#include <set>
#include "features/account/me/JVTimeZoneFilter.h"
#include "features/account/me/JVUserCenterRedPointView.h"
#include "features/home/JVSmartHouseIndexProtocol.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "modulekit/JVModuleServiceManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/graphics/UIImagePixels.h"
#include <cairo.h>
#include "tests/support/LogLinesCapture.h"

namespace {

// Random pixels do not compress, so their JPEG is large.
std::shared_ptr<UIImage> noiseImage(int width, int height, unsigned seed)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo requires a flush before the pixel bytes are touched directly, and mark_dirty
    // afterwards, so that it does not go on using what it knew of the old contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is the length of a row in bytes and may exceed four times the width. Rows are
    // therefore addressed through it, and the inner loop fills any padding as well.
    int stride = cairo_image_surface_get_stride(surface);
    unsigned state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) {
            // The unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same
            // picture on each run. Seed 7 gives 3429651764 after the first step; shifted by 16
            // that is 52332, whose low byte, 108, becomes the first byte of the picture.
            state = state * 1103515245u + 12345u;
            // Byte 3 of each pixel is the alpha on a little-endian machine. At 0xFF the pixel is
            // opaque, so any random colour bytes are valid premultiplied values.
            data[y * stride + x] = x % 4 == 3 ? 0xFF : static_cast<unsigned char>(state >> 16);
        }
    cairo_surface_mark_dirty(surface);
    auto image = std::make_shared<UIImage>(surface, 1.0);
    // Gives up the reference that the create call returned. The image is used after this, so it
    // has to hold the surface or its pixels by itself.
    cairo_surface_destroy(surface);
    return image;
}

// The filter answers with positions in the list it was built from, not with zones. The zones whose
// id differs from the display text are what tells a search of the display from a search of the id.
TEST(TimeZoneSearch, MatchesTheDisplayAnywhereWhateverTheCaseAndNeverTheId)
{
    std::vector<JVTimeZoneModel> zones = { { "(UTC+01:00) Berlin, Europe", "Europe/Berlin" },
        { "(UTC-03:00) Buenos Aires, America", "America/Argentina/Buenos_Aires" },
        { "(UTC+01:00) Zürich, Europe", "Europe/Zurich" }, { "", "Etc/Unknown" },
        { "(UTC+08:00) Shanghai, Asia", "Asia/Shanghai" } };
    JVTimeZoneFilter filter(zones);
    struct Case {
        const char* query;
        // Expected positions in list order. "utc+01" gives 0 and 2, so the plus sign is plain
        // text; "Argentina" gives none, as it stands just in the id of zone 1; zone 3 has an empty
        // display and is expected from no query here.
        std::vector<std::size_t> hits;
    } cases[] = {
        { "berlin", { 0 } },
        { "BERLIN", { 0 } },
        { "europe", { 0, 2 } },
        { "aIrEs", { 1 } },
        { "ZÜRICH", { 2 } },
        { "utc+01", { 0, 2 } },
        { "Asia/Shanghai", {} },
        { "Argentina", {} },
        { "", {} },
        { "Mars", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.matches(c.query), c.hits) << c.query;
}

// Types 0 and 1 share one service name, as do 2 and 3. A type without a platform name of its own,
// such as 9 or 42, falls back to the base name, so the name alone does not say whether the type
// can be used.
TEST(ShareTypes, EachTypeGoesToItsServiceName)
{
    struct Case {
        std::uint64_t type;
        const char* name;
        // The expected answer while no platform is registered: 7, 8 and 10 work without one. The
        // rows for 0 to 6 rely on other tests having removed the platforms they registered.
        bool available;
    } cases[] = { { 0, "JVWeChatService", false }, { 1, "JVWeChatService", false }, { 2, "JVQQService", false },
        { 3, "JVQQService", false }, { 4, "JVWeiboService", false }, { 5, "JVFacebookService", false },
        { 6, "JVTwitterService", false }, { 7, "JVSocialBaseService", true }, { 8, "JVSocialBaseService", true },
        { 10, "JVSocialBaseService", true }, { 9, "JVSocialBaseService", false }, { 42, "JVSocialBaseService", false } };
    for (const auto& c : cases) {
        EXPECT_EQ(JVSocialShareService::socialNameWithType(c.type), c.name) << c.type;
        EXPECT_EQ(JVSocialShareService::shared().avaliableForType(c.type), c.available) << c.type;
    }
}

TEST(ShareTypes, ARegisteredPlatformGetsItsKeysAndShares)
{
    struct Platform : JVSocialPlatformService {
        bool socialAvaliable() const override { return true; }
        void registerWithAppKey(const std::string& key, const std::string& secret) override { keys = key + "/" + secret; }
        void shareModel(std::uint64_t type, const std::shared_ptr<JVSocialShareModel>&, std::function<void()> success,
            std::function<void(const NSError&)>) override
        {
            shared = type;
            success();
        }
        std::string keys;
        // Starts at a value that the test never shares with, so a share that did not arrive cannot
        // pass for type 5.
        std::uint64_t shared { 99 };
    };
    auto platform = std::make_shared<Platform>();
    auto& service = JVSocialShareService::shared();
    service.registerService("JVFacebookService", platform);
    // The shared service outlives the test: no platform stays behind.
    struct Unregister {
        // A destructor runs on whichever way the test ends, so later tests find type 5 without a
        // platform again.
        ~Unregister() { JVSocialShareService::shared().removeService("JVFacebookService"); }
    } unregister;
    // Type 5 maps to the name the platform was registered under, so the call reaches this object
    // through the same table that the test above checks.
    service.registerWithType(5, "key", "");
    EXPECT_EQ(platform->keys, "") << "an empty secret registers nothing";
    service.registerWithType(5, "key", "secret");
    EXPECT_EQ(platform->keys, "key/secret");
    EXPECT_TRUE(service.avaliableForType(5));
    int done = 0;
    // A success adds 1 and a failure adds 10, so a total of 1 proves one success and no failure; 2
    // would be a double answer and 11 both kinds.
    service.shareTo(5, std::make_shared<JVSocialShareModel>(), [&] { ++done; }, [&](const NSError&) { done += 10; });
    EXPECT_EQ(platform->shared, 5u);
    EXPECT_EQ(done, 1);
}

// The platform offers a target of its own through shareForViewIcon. Its type, 5, sorts before the
// built-in 7, 8 and 10, so the merged list shows both that it was added and where.
TEST(ShareTypes, APlatformsOfferedTargetJoinsTheDesktopsOwnInTypeOrderWhileItIsAvailable)
{
    struct Platform : JVSocialPlatformService {
        bool socialAvaliable() const override { return available; }
        void registerWithAppKey(const std::string&, const std::string&) override {}
        void shareModel(std::uint64_t, const std::shared_ptr<JVSocialShareModel>&, std::function<void()>,
            std::function<void(const NSError&)> failure) override
        {
            failure(NSError("test", 1, "not here"));
        }
        std::vector<Value> shareForViewIcon() const override
        {
            return { Value::dict({ { JVSocialShareForViewTypeKey, 5 }, { JVSocialShareForViewIconKey, "fb" } }) };
        }
        // Changed in the middle of the test through the shared pointer that the service was also
        // given, so the same registered object becomes unavailable.
        bool available { true };
    };
    auto platform = std::make_shared<Platform>();
    auto& service = JVSocialShareService::shared();
    service.registerService("JVFacebookService", platform);
    struct Unregister {
        ~Unregister() { JVSocialShareService::shared().removeService("JVFacebookService"); }
    } unregister;
    // Asks the service for its targets anew on each call. A list taken once would not show the
    // change of availability.
    auto types = [&] {
        std::vector<long> seen;
        for (const auto& entry : service.shareTargets())
            seen.push_back(static_cast<long>(entry[JVSocialShareForViewTypeKey].intValue()));
        return seen;
    };
    EXPECT_EQ(types(), (std::vector<long> { 5, 7, 8, 10 }));
    EXPECT_EQ(service.shareTargets()[0][JVSocialShareForViewIconKey], Value("fb"));
    platform->available = false;
    EXPECT_EQ(types(), (std::vector<long> { 7, 8, 10 }));
}

// The same picture name is tried with the right bundle, a wrong one and none, so a hit proves that
// the lookup goes by bundle and not by name alone.
TEST(ShareTypes, APlatformsPictureComesFromItsOwnResourceBundle)
{
    UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
    struct Restore {
        // Clears the picture paths altogether, so a test that needs pictures has to add its own
        // path first.
        ~Restore() { UIImage::setResourcePaths({}); }
    } restore;
    struct Case {
        const char* name;
        const char* bundle;
        bool found;
    };
    const Case cases[] = {
        { "jv_share_mail", "JVSocialModule", true },
        { "jv_share_mail", "JVLoginModule", false },
        { "jv_share_mail", "", false },
        { "", "JVSocialModule", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSocialPlatformService::jv_socialImageNamed(c.name, c.bundle) != nullptr, c.found)
            << c.name << " in " << c.bundle;
}

// Sends the hand-overs to places the test can look at: files go to a temporary folder and opened
// addresses into a vector. A test calls share(), which waits for the one answer, and then reads
// the folder or the vector.
class ShareHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder,
        // and the removal below clears what an earlier run with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("jv-share-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        JVSocialShareService::shared().setShareFolder(folder);
        app = UIApplication::sharedApplication();
        ASSERT_TRUE(app);
        // The opener captures the fixture itself, so TearDown has to take it off the shared
        // application before the fixture is destroyed.
        app->setURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return handlerPresent;
        });
    }
    void TearDown() override
    {
        app->setURLOpener(nullptr);
        app->registerURLSchemeHandler("instagram", nullptr);
        std::filesystem::remove_all(folder);
    }

    // The share's one answer: "" for success, else the error text.
    std::string share(std::uint64_t type, const std::shared_ptr<JVSocialShareModel>& model)
    {
        int calls = 0;
        std::string outcome;
        // The callbacks write to locals by reference, so both the run of the main queue and the
        // count of answers belong before the return. An answer after the return would write to
        // dead variables.
        JVSocialShareService::shared().shareTo(type, model, [&] { ++calls; },
            [&](const NSError& e) {
                ++calls;
                // An error without a message is turned into a word, as an empty string would read
                // as a success to the caller.
                outcome = e.message().empty() ? "error" : e.message();
                EXPECT_EQ(e.code(), 1501);
            });
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls, 1);
        return outcome;
    }

    // The title holds a space and an ampersand and the address a question mark and an equals sign,
    // so missing encoding shows. Media type 2 serves as a link in these tests and 1 as a picture.
    static std::shared_ptr<JVSocialShareModel> link()
    {
        auto model = std::make_shared<JVSocialShareModel>();
        model->setTitle("Lamp & plug");
        model->setContent("My home");
        model->setUrl("https://example.com/a?b=1");
        model->setMediaType(2);
        return model;
    }

    std::filesystem::path folder;
    std::shared_ptr<UIApplication> app;
    std::vector<std::string> opened;
    // What the opener answers, read at the time of the call, so a test can take the handler away
    // between two shares.
    bool handlerPresent { true };
};

TEST_F(ShareHandOver, MailGoesToTheDesktopHandlerAsAnEncodedMailtoAddress)
{
    // The body is the content, a space and the address. The ampersand in the title has to become
    // %26, or it would end the subject and start a new mail field.
    EXPECT_EQ(share(7, link()), "");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:?subject=Lamp%20%26%20plug&body=My%20home%20https%3A%2F%2Fexample.com%2Fa%3Fb%3D1");
    auto noLink = link();
    // Without an address the joining space goes too: the expected body ends in "home" and not in
    // "%20".
    noLink->setUrl("");
    EXPECT_EQ(JVSocialShareService::mailtoURL(*noLink), "mailto:?subject=Lamp%20%26%20plug&body=My%20home");

    handlerPresent = false;
    EXPECT_NE(share(7, link()), "") << "no mail handler is an error";
}

TEST_F(ShareHandOver, TextAndSheetSaveTheirHandOverAndOtherTypesFail)
{
    auto textOnly = link();
    // With no content the message falls back to the title, followed by a space and the address.
    textOnly->setContent("");
    EXPECT_EQ(share(8, textOnly), "");
    auto message = NSFileManager::defaultManager()->contentsAtPath((folder / "Message.txt").string());
    ASSERT_TRUE(message);
    EXPECT_EQ(std::string(message->begin(), message->end()), "Lamp & plug https://example.com/a?b=1") << "title when no content";

    EXPECT_EQ(share(10, link()), "");
    auto sheet = NSFileManager::defaultManager()->contentsAtPath((folder / "Shared.txt").string());
    ASSERT_TRUE(sheet);
    // The sheet's text starts with the title although this model has content, and it ends in a
    // space, which is part of the expected text.
    EXPECT_EQ(std::string(sheet->begin(), sheet->end()), "Lamp & plug https://example.com/a?b=1 ");

    auto picture = link();
    picture->setMediaType(1);
    EXPECT_NE(share(10, picture), "") << "an image share without an image";
    picture->setImage(UIImage::imageWithColor(UIColor::colorWithRed(1, 0, 0, 1), { 20, 10 }));
    EXPECT_EQ(share(10, picture), "");
    auto jpeg = NSFileManager::defaultManager()->contentsAtPath((folder / "Image.jpg").string());
    ASSERT_TRUE(jpeg);
    // Guards the two reads below. The bytes 0xFF 0xD8 open a JPEG stream.
    ASSERT_GE(jpeg->size(), 3u);
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8) << "the attachment is the JPEG its name says";

    // Type 9 has no hand-over here, and media type 4 is refused even for mail, which otherwise
    // works with the opener of this fixture.
    EXPECT_NE(share(9, link()), "");
    auto odd = link();
    odd->setMediaType(4);
    EXPECT_NE(share(7, odd), "");
    // Covers the whole test: none of the shares above, the refused mail included, got as far as
    // opening an address.
    EXPECT_TRUE(opened.empty());
}

// The Instagram hand-over a platform service may use: every road ends in
// its failure block on this desktop, which has no open-in menu.
TEST_F(ShareHandOver, AnInstagramHandOverFailsOnceWhateverStopsIt)
{
    // The hand-over writes into the documents directory and not into the fixture's folder, so this
    // test has to remove the file itself.
    const auto file = std::filesystem::path(documentsDirectory()) / JVSocialPlatformService::kInstagramFileName;
    // Builds the link model and then overrides the media type, so the two arguments can disagree:
    // a picture may be attached to a link, or be absent from a picture share.
    auto picture = [](bool withImage, long mediaType) {
        auto model = link();
        model->setMediaType(mediaType);
        if (withImage)
            model->setImage(UIImage::imageWithColor(UIColor::colorWithRed(0, 0, 1, 1), { 12, 8 }));
        return model;
    };
    struct Case {
        const char* what;
        std::shared_ptr<JVSocialShareModel> model;
        bool instagramAnswers;
        std::string error;
        bool fileWritten;
    };
    // The rows follow the order of the checks. Each gets one step further than the row before, and
    // just the last one reaches the writing of the file before it fails.
    const Case cases[] = {
        { "Instagram not there", picture(true, 1), false, JVSocialConstants::jv_socialShareAppNotInstallTips(), false },
        { "a link, not a picture", picture(true, 2), true, "only a picture goes to Instagram", false },
        { "a picture share without its picture", picture(false, 1), true, "a picture share without a picture", false },
        { "no open-in menu for the written picture", picture(true, 1), true, "no open-in menu offers the picture here", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the row before, so that its presence below speaks for this row
        // alone.
        std::filesystem::remove(file);
        // Only a program that takes Instagram's own addresses answers yes.
        app->setURLOpener([](const std::string&) { return true; });
        // Passing null takes the handler off again, so the first row has no Instagram even though
        // the general opener says yes to any address.
        app->registerURLSchemeHandler("instagram",
            c.instagramAnswers ? UIApplication::URLOpener([](const std::string&) { return true; }) : nullptr);
        int successes = 0;
        std::vector<NSError> failures;
        JVSocialPlatformService::shareToInstagram(c.model, [&] { ++successes; },
            [&](const NSError& e) { failures.push_back(e); });
        // The failure must not arrive inside the call. A caller can therefore finish its own
        // set-up before its block runs.
        EXPECT_TRUE(failures.empty()) << "answered on a later turn of the main queue";
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(successes, 0);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].code(), 1501);
        EXPECT_EQ(failures[0].message(), c.error);
        auto written = NSFileManager::defaultManager()->contentsAtPath(file.string());
        EXPECT_EQ(written.has_value(), c.fileWritten);
        if (written) {
            ASSERT_GE(written->size(), 2u);
            EXPECT_EQ((*written)[0], 0xFF);
            EXPECT_EQ((*written)[1], 0xD8) << "a JPEG";
        }
    }
    std::filesystem::remove(file);
}

// The larger of the two ratios decides: 600 by 400 is 4 times too wide and 2 times too high, so
// both sides are divided by 4, giving 150 by 100. A picture with one side inside the box is kept,
// as 160 by 100 shows.
TEST(ShareThumbnail, FitsInto150By200AndStaysUnder32000Bytes)
{
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    struct Case {
        CGSize size;
        CGSize fitted;
    } cases[] = { { { 100, 100 }, { 100, 100 } }, { { 600, 400 }, { 150, 100 } }, { { 300, 800 }, { 75, 200 } },
        { { 160, 100 }, { 160, 100 } } };
    for (const auto& c : cases) {
        auto image = UIImage::imageWithColor(red, c.size);
        auto scaled = JVSocialShareService::imageWithImageSimple(image, 150, 200);
        EXPECT_DOUBLE_EQ(scaled->size().width, c.fitted.width) << c.size.width;
        EXPECT_DOUBLE_EQ(scaled->size().height, c.fitted.height) << c.size.width;
    }

    // Noise does not compress: a large noisy picture must be shrunk to pass.
    auto noisy = noiseImage(1200, 1600, 7);
    // Makes sure the input really is over the limit at the same quality; otherwise the checks
    // below would pass without any shrinking.
    ASSERT_GT(noisy->jpegData(0.8)->size(), JVSocialShareService::kThumbBytes);
    auto thumb = JVSocialShareService::thumbImage(noisy);
    ASSERT_TRUE(thumb);
    EXPECT_LE(thumb->size().width, 150);
    EXPECT_LE(thumb->size().height, 200);
    EXPECT_LE(thumb->jpegData(0.8)->size(), JVSocialShareService::kThumbBytes + 2000);
    auto small = JVSocialShareService::thumbImage(UIImage::imageWithColor(red, { 40, 40 }));
    ASSERT_TRUE(small);
    EXPECT_DOUBLE_EQ(small->size().width, 40) << "a small picture is kept as it is";
}

// Two ways to have no usable thumbnail, a null picture and one that stays too large, must both end
// in the icon, which is recognised by its pixels.
TEST(ShareThumbnail, NoPictureOrOneThatStaysTooLargeGivesTheAppsIcon)
{
    auto bundle = testsupport::sourceDir() / "app/bundle";
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));
    struct Restore {
        // Taken when the guard is made, so the guard has to stand before the bundle's path is
        // added below; otherwise the restore would keep that path.
        std::vector<std::filesystem::path> pictures = UIImage::resourcePaths();
        ~Restore()
        {
            UIImage::setResourcePaths(pictures);
            NSBundle::setMainBundle(nullptr);
        }
    } restore;
    UIImage::addResourcePath(bundle);
    auto icon = UIImage::imageNamed("AppIcon60x60");
    ASSERT_TRUE(icon);
    // Narrower than 150 points, so fitting leaves it as it is: still too large.
    auto narrow = noiseImage(140, 2000, 3);
    ASSERT_GT(narrow->jpegData(0.8)->size(), JVSocialShareService::kThumbBytes);
    for (const auto& picture : { UIImagePtr(), narrow }) {
        auto thumb = JVSocialShareService::thumbImage(picture);
        ASSERT_TRUE(thumb) << "a platform always gets a thumbnail";
        EXPECT_EQ(UIImageStraightPixels(*thumb), UIImageStraightPixels(*icon));
    }
}

// Pairs each key with the function that gives its text and runs the pairs once per language. An
// unknown key comes back unchanged, so a text equal to its key counts as missing, apart from the
// names listed below.
TEST(SocialConstants, TextsAndErrorsComeFromTheModulesTableInTheUsersLanguage)
{
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    // Back to the folder the process names, as the other tests expect.
    struct Restore {
        ~Restore()
        {
            NSBundle::setMainBundle(nullptr);
            NSLocale::setPreferredLanguages(std::nullopt);
        }
    } restore;
    using C = JVSocialConstants;
    const std::pair<const char*, std::string (*)()> texts[] = {
        { "QQ", &C::jv_socialNameQQ },
        { "Qzone", &C::jv_socialNameQzone },
        { "WeChat", &C::jv_socialNameWeChat },
        { "Weibo", &C::jv_socialNameWeibo },
        { "Facebook", &C::jv_socialNameFacebook },
        { "Instagram", &C::jv_socialNameInstagram },
        { "share_app_not_install_tips", &C::jv_socialShareAppNotInstallTips },
        { "Twitter account not connected. Please go to Settings and log in to Twitter", &C::jv_socialTwitterAccountNotConnected },
        { "weibo_share_unBind", &C::jv_socialWeiboShareUnbind },
        { "twitter_share_unBind", &C::jv_socialTwitterShareUnbind },
        { "facebook_share_unBind", &C::jv_socialFacebookShareUnbind },
    };
    const std::pair<const char*, NSError (*)()> errors[] = {
        { "Login_error", &C::jv_socialLoginError },
        { "Network_error", &C::jv_socialNetworkError },
        { "Single photo sharing is not supported by Qzone", &C::jv_socialQzoneShareNotSupported },
    };
    // Keys that are also their English text; every other key has a text.
    const std::set<std::string> ownText { "QQ", "Qzone", "WeChat", "Weibo", "Facebook", "Instagram" };
    for (const char* language : { "en", "zh-Hans" }) {
        SCOPED_TRACE(language);
        // Set before the getters run, and changed between the rounds, so a text remembered from
        // the first language would show up in the second.
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
        for (const auto& [key, get] : texts) {
            std::string shown = get();
            EXPECT_FALSE(shown.empty()) << key;
            if (!ownText.count(key)) {
                EXPECT_NE(shown, key) << "a text in the table for " << key;
            }
        }
        for (const auto& [key, make] : errors) {
            NSError error = make();
            EXPECT_EQ(error.code(), 1501) << key;
            // The expected text is looked up in the same round, so it is in the same language as
            // the error made just above.
            EXPECT_EQ(error.localizedDescription(), C::text(key)) << key;
            EXPECT_NE(error.localizedDescription(), key) << key;
        }
    }
    NSLocale::setPreferredLanguages(std::vector<std::string> { "zh-Hans" });
    EXPECT_EQ(C::jv_socialNameWeChat(), "\xE5\xBE\xAE\xE4\xBF\xA1") << "WeChat in Chinese";
    NSLocale::setPreferredLanguages(std::vector<std::string> { "en" });
    EXPECT_EQ(C::jv_socialNameWeChat(), "WeChat");
    EXPECT_EQ(C::text("no such key"), "no such key");
}

// The origin decides: the pair "faq" and "logoff" is refused from outside and accepted from the
// app. Parameters without an origin count as the app's own.
TEST(HelpCenter, OutsideRoutesPickOnlyKnownPagesAndTheAddressIsEncoded)
{
    struct Case {
        Value params;
        bool looked;
    } cases[] = {
        { Value::dict({ { "bizCode", "help_center" }, { "key", "main_page" }, { "jv_routeOrigin", "external" } }), true },
        { Value::dict({ { "bizCode", "faq" }, { "key", "logoff" }, { "jv_routeOrigin", "external" } }), false },
        { Value::dict({ { "jv_routeOrigin", "external" } }), false },
        { Value::dict({ { "bizCode", "faq" }, { "key", "logoff" }, { "jv_routeOrigin", "app" } }), true },
        { Value::dict(), true },
    };
    for (const auto& c : cases) {
        JVHelpcenterService service;
        // Stays empty if the lookup was not called. A call leaves at least the slash, so even an
        // empty code and key can be told from no call.
        std::string asked;
        service.setLookup([&](const std::string& biz, const std::string& key, auto, auto) { asked = biz + "/" + key; });
        EXPECT_EQ(service.gotoHelpCenterVC(c.params), c.looked) << c.params.toJSON();
        EXPECT_EQ(!asked.empty(), c.looked) << c.params.toJSON();
    }
    JVHelpcenterService plain;
    std::string asked;
    plain.setLookup([&](const std::string& biz, const std::string& key, auto, auto) { asked = biz + "/" + key; });
    plain.gotoHelpCenterVC(Value::dict());
    EXPECT_EQ(asked, "/feedback") << "no parameters: empty code, key feedback";

    // The code and key choose the page and are left out of the address, and the id travels under
    // the name "code".
    EXPECT_EQ(JVHelpcenterService::appendQuery(Value::dict({ { "bizCode", "b" }, { "key", "k" }, { "id", 5 } }),
                  "https://help.example.com/p"),
        "https://help.example.com/p?code=5");
    // The address already has a query, so the new part is joined with an ampersand. The value's
    // own ampersand and equals sign are encoded to stay inside it.
    EXPECT_EQ(JVHelpcenterService::appendQuery(Value::dict({ { "q", "a&b=c d" } }), "https://h.example.com/p?x=1"),
        "https://h.example.com/p?x=1&q=a%26b%3Dc%20d");
    // The whole address is encoded, so its own question mark and ampersand cannot be taken for
    // parameters of the browser route.
    EXPECT_EQ(JVHelpcenterService::browserRoute("https://h.example.com/p?x=1&y=2"),
        "browser?url=https%3A%2F%2Fh.example.com%2Fp%3Fx%3D1%26y%3D2");
}

// The stubbed lookup just stores its two callbacks, which lets the test look at the indicator
// while the question is open and answer afterwards.
TEST(HelpCenter, TheLoadingIndicatorShowsUntilTheAddressIsAnsweredAndTheAddressIsLogged)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    testsupport::LogLinesCapture capture;
    struct Case {
        const char* what;
        std::string url;
        bool found;
    } cases[] = {
        { "an address", "https://help.example.com/main", true },
        { "no address", "", true },
        { "a failed lookup", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the lines of the case before, so an address logged earlier cannot count for this
        // one.
        capture.clear();
        std::function<void(const std::string&)> found;
        std::function<void()> failed;
        JVHelpcenterService service;
        service.setLookup([&](const std::string&, const std::string&, auto f, auto e) {
            found = f;
            failed = e;
        });
        ASSERT_TRUE(service.gotoHelpCenterVC(Value::dict({ { "bizCode", "help_center" }, { "key", "main_page" } })));
        auto hud = JVProgressHUD::HUDForView(window);
        ASSERT_TRUE(hud) << "the indicator is up while the lookup runs";
        if (c.found)
            found(c.url);
        else
            failed();
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(JVProgressHUD::HUDForView(window)) << "and gone with the answer";
        auto logged = capture.lines();
        // Compares whole lines. With an empty address this would look for the bare prefix, which
        // must not be logged either.
        bool loggedUrl = std::find(logged.begin(), logged.end(), "Help Center URL:" + c.url) != logged.end();
        EXPECT_EQ(loggedUrl, !c.url.empty());
    }
    window->setHidden(true);
}

} // namespace

namespace {

// The home module as the "me" tab asks it: whether the user has only the
// untouched default home, and the current home.
class OneHomeAnswer : public NSObject, public JVSmartHouseIndexProtocol {
    JV_CLASS(OneHomeAnswer, NSObject)
public:
    // Static because the registration below names the class and not an object: the test never
    // holds the instance that answers.
    static inline bool only = false;
    std::shared_ptr<JarvoSmartHome> currentHome() override { return nullptr; }
    // The number expected back as the "homeId" parameter of the completion route.
    std::int64_t homeId() override { return 4711; }
    bool homeAdminValidation() override { return true; }
    void showErrorDialog() override { }
    void didSelectRowWithModel_groupModel(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&) override
    {
    }
    void refreshHousesWithSuccess_failure(std::function<void(long)>, std::function<void(const NSError&)>) override { }
    bool onlyOneHome() override { return only; }
};
JV_REGISTER_CLASS(OneHomeAnswer);

// Finds the entry by its identifier and not by its place in the list. If it is absent, a nil value
// comes back and the comparisons fail.
Value homeEntry()
{
    Value items = JVSmartUserCenterBiz::sharedInstance()->itemList(false, false);
    for (const Value& item : items.arrayValue())
        if (item["accessibilityIdentifier"].stringValue() == "me_family")
            return item;
    return Value();
}

} // namespace

TEST(HomeEntry, OnlyTheUntouchedDefaultHomeOpensItsCompletionInsteadOfTheList)
{
    EXPECT_EQ(homeEntry()["url"], Value("jvsh_house_manage")) << "no home module: the list";
    EXPECT_TRUE(homeEntry()["param"].isNil());
    // Comes after the first two checks, which need the state without a home module. The service is
    // removed at the end for the tests that follow.
    JVModuleServiceManager::oneInstance()->registService(JVModuleServiceInfo::of<JVSmartHouseIndexProtocol, OneHomeAnswer>());
    struct Case {
        bool only;
        const char* route;
        Value param;
    } cases[] = {
        { false, "jvsh_house_manage", Value() },
        { true, "jvsh_family_add", Value::dict({ { "homeId", 4711 } }) },
    };
    for (const auto& c : cases) {
        OneHomeAnswer::only = c.only;
        // The entry is built again for each case, since its route depends on the answer at the
        // time the list is made.
        Value entry = homeEntry();
        EXPECT_EQ(entry["url"], Value(c.route)) << c.only;
        EXPECT_EQ(entry["param"], c.param) << c.only;
    }
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVSmartHouseIndexProtocol::kProtocolName);
}

// The steps act on one dot in order. "1" and no value are tried while it shows and the empty text
// while it is hidden, so a value that wrongly moves the dot is seen.
TEST(MeTabBadge, OnlyShowAndHiddenMoveTheDot)
{
    JVUserCenterRedPointView dot;
    EXPECT_TRUE(dot.isHidden()) << "hidden until told";
    struct Step {
        std::optional<std::string> value;
        bool hidden;
    } steps[] = { { "show", false }, { "1", false }, { std::nullopt, false }, { "hidden", true }, { "", true },
        { "show", false } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value.value_or("(none)"));
        dot.jv_setBadgeValue(step.value, nullptr);
        EXPECT_EQ(dot.isHidden(), step.hidden);
    }
}
