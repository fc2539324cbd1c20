// The media and sharing plugins of the web bridge, called as a page calls
// them: answers and codes as tables, each call answered once. The
// clipboard is read only after the user allowed the page's host; a picked
// photo is uploaded upright to the local cloud's storage and answers its key, and
// a PUT the storage refuses (403) is a failure.

#include <gtest/gtest.h>

#include <fstream>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridImageGalleryVC.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/plugins/JVHybridClipboardPlugin.h"
#include "features/panel/web/plugins/JVHybridImagePickerPlugin.h"
#include "features/panel/web/plugins/JVHybridPreviewPlugin.h"
#include "features/panel/web/JVHybridVideoPlayerView.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "tests/platform/media/EncodedVideo.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/pickers/UIImagePickerController.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/ExifJpeg.h"
#include "tests/platform/uikit/TestWindow.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "uikit/avatar/JVSquareCropViewController.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/video/JVPlayableAddress.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVSocialShareModel.h"
#include "modulekit/services/JVSocialProtocol.h"

namespace media_plugins_test {

// Drives the web bridge's clipboard, preview, share and image picker plugins through invoke and
// checks the answers, the screens that open and the objects that reach the test cloud. The fixture
// provides a key window, a root controller and a container holding the page's address; plugin()
// binds that container, call() invokes a method and drains the run loop, and Answers collects the
// replies. settle() moves the fixture's clock between an action and the look at its result. Table
// rows share one pasteboard and one screen, so each row starts from what the last one left. Values
// print as JSON in failure messages.
void PrintTo(const Value& value, std::ostream* out) { *out << value.toJSON(); }

// Every answer a call got, with its finished flag.
struct Answers {
    // The flag is the second argument a plugin hands to its completion. A second reply to one call
    // adds a second entry, which is how once() notices it.
    std::vector<std::pair<Value, bool>> list;
    // The closure holds this object's address and not a copy, so the Answers has to stay in place
    // and outlive every reply still on its way.
    JVHybridCompletion completion()
    {
        return [this](const Value& answer, bool finished) { list.emplace_back(answer, finished); };
    }
    // Exactly one answer, finished.
    Value once() const
    {
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and so compile only
        // in void functions.
        EXPECT_EQ(list.size(), 1u);
        // Without an ASSERT to stop here, the empty list needs its own way out before front() is
        // reached.
        if (list.empty())
            return Value();
        EXPECT_TRUE(list.front().second);
        return list.front().first;
    }
};

// The base supplies the test cloud, the clock and signIn. This layer adds what a page's plugin
// needs around it: a window to present in, a container with an address, a photo directory and an
// emptied pasteboard.
struct MediaPluginsTest : ApiCloudFixture {
    // Stands in for the photo library during one test, so the pictures a test writes here are the
    // ones its picker offers.
    testsupport::TempDir pictures;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<JVHybridContainerVC> container;

    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the clock and the cloud are there for
        // as long as this layer's window and alerts use them.
        ApiCloudFixture::SetUp();
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        // The tests find views by their English text, such as "Allow", so the strings come from
        // the source tree's app bundle with English as the default.
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        PHPhotoLibrary::setPicturesDirectory(pictures.path());
        window = uikit_test::makeKeyWindow();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        container = std::make_shared<JVHybridContainerVC>();
        // The clipboard question names the host of this address, and the user's answer is kept for
        // that host.
        container->setUrl("https://a.example.com/page");
        // The pasteboard is shared between tests, so text left by an earlier one is cleared.
        UIPasteboard::generalPasteboard().setString(std::nullopt);
    }
    void TearDown() override
    {
        // Alerts are told to go separately, because the loop below reaches only what root
        // presents.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Each pass dismisses what root presents and lets the run loop finish the removal. The
        // loop ends once nothing is presented.
        while (root->presentedViewController()) {
            root->dismissViewControllerAnimated(false);
            settle();
        }
        // The root is detached before the window is released; settle() then runs what the removal
        // queued, while the base's clock still exists.
        window->setRootViewController(nullptr);
        window.reset();
        settle();
        // Takes the library off this test's directory, since the setting would otherwise outlast
        // the fixture.
        PHPhotoLibrary::setPicturesDirectory({});
        ApiCloudFixture::TearDown();
    }
    // The first step moves time by 0.6 s and runs what fell due; the second, of 0.01 s, catches
    // work that this first round scheduled. No real time is waited for, so results from a
    // connection or a decoder need NSRunLoop::runUntil instead.
    void settle()
    {
        clock->advance(0.6);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }
    // Asks the manager anew each time, so the manager decides whether two calls give the same
    // object: the clipboard comes back as one shared instance, the image picker as a new one. The
    // container is set on every call, which brings a shared instance back to this fixture's page
    // after another test bound it elsewhere.
    std::shared_ptr<JVHybridPlugin> plugin(const std::string& ns)
    {
        auto made = JVHybridPluginManager::sharedInstance()->getAllPluginInstances();
        auto found = made.find(ns);
        EXPECT_NE(found, made.end()) << ns << " is registered";
        if (found == made.end())
            return nullptr;
        found->second->setHybridContainerVC(container);
        return found->second;
    }
    // For methods that answer without time passing: the loop is drained, but the clock stands
    // still. A method that waits for the user or an upload would give no answer here and fail in
    // once(). Its late reply would also reach an Answers that is gone, so such calls use invoke
    // with an Answers living in the test.
    Value call(const std::shared_ptr<JVHybridPlugin>& p, const std::string& method, const Value& argument)
    {
        Answers answers;
        // The result of invoke is separate from the answer: it has to be true even in rows whose
        // answer is an error for a bad argument.
        EXPECT_TRUE(p->invoke(method, argument, answers.completion())) << method;
        NSRunLoop::runUntilIdle();
        return answers.once();
    }
    // Writes a red picture whose pixel size equals the given size, so the upload test can compare
    // the stored pixels with known numbers: 60 × 40 written, 60 × 40 expected back.
    void writePicture(const std::string& name, CGSize size)
    {
        auto ctx = CGContext::bitmap(size, 1, true);
        ctx->setFillColor(UIColor::redColor());
        ctx->fillRect(CGRect::make(0, 0, size.width, size.height));
        auto png = ctx->makeImage()->pngData();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(png);
        std::ofstream out(pictures / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    // Comparing with this value covers the whole answer, not just its code and message.
    static Value error(long code, const std::string& message) { return JVP_RetError(code, message); }
};

} // namespace media_plugins_test

using namespace media_plugins_test;

// Rows run in order on one pasteboard, so the third column also shows what a call leaves alone:
// after "copied" is written, the refused 5 and the refused dictionary must still find "copied"
// there.
TEST_F(MediaPluginsTest, ClipboardWritesStringsOnlyAndIsOneInstance)
{
    auto clipboard = plugin("plugin.clipboard");
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(clipboard, plugin("plugin.clipboard")) << "one instance serves every container";
    // A known text comes first, so the first row has to make a visible change from "before" to
    // "copied".
    UIPasteboard::generalPasteboard().setString("before");
    struct Case {
        Value argument;
        Value answer;
        std::optional<std::string> pasteboard;
    };
    // No argument and null are accepted and write nothing, while the empty string counts as a
    // string and replaces the text with "". Other types answer 1202 with an empty message; a
    // dictionary is not searched for a text inside it.
    const Case cases[] = {
        { Value("copied"), JVP_RetVoid(), "copied" },
        { Value(), JVP_RetVoid(), "copied" },
        { Value::null(), JVP_RetVoid(), "copied" },
        { Value(5), error(1202, ""), "copied" },
        { Value::dict({ { "text", "x" } }), error(1202, ""), "copied" },
        { Value(""), JVP_RetVoid(), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toJSON());
        EXPECT_EQ(call(clipboard, "write", c.argument), c.answer);
        EXPECT_EQ(UIPasteboard::generalPasteboard().string(), c.pasteboard);
    }
}

// Both decisions are remembered per host: a.example.com is allowed and b.example.com refused, and
// each is followed by another read that must show no question.
TEST_F(MediaPluginsTest, ClipboardIsReadOnlyAfterTheUserAllowedThePagesHost)
{
    auto clipboard = plugin("plugin.clipboard");
    ASSERT_TRUE(clipboard);
    // The instance is shared, so an answer from an earlier test or a repeated run would suppress
    // the question. It is forgotten first.
    std::dynamic_pointer_cast<JVHybridClipboardPlugin>(clipboard)->resetAnswers();
    UIPasteboard::generalPasteboard().setString("one-time code 4711");

    // Two reads while the question is up: one question, both answered.
    Answers first, second;
    // Uses invoke directly, because call() wants the answer at once and these reads wait for a
    // tap.
    clipboard->invoke("read", Value(), first.completion());
    clipboard->invoke("read", Value(), second.completion());
    settle();
    EXPECT_TRUE(first.list.empty()) << "nothing before the user answered";
    auto question = UITestDriver::findViewWithText("Allow this page to read the clipboard?");
    ASSERT_TRUE(question);
    EXPECT_TRUE(UITestDriver::findViewWithText("a.example.com wants to read what you copied."));
    // One tap has to release both waiting reads. If the second read had queued a question of its
    // own, it would still be unanswered and once() would fail.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Allow"));
    settle();
    EXPECT_EQ(first.once(), JVP_RetData("one-time code 4711"));
    EXPECT_EQ(second.once(), JVP_RetData("one-time code 4711"));

    // The host stays allowed for the run: no second question; empty reads "".
    UIPasteboard::generalPasteboard().setString(std::nullopt);
    Answers again;
    clipboard->invoke("read", Value(), again.completion());
    settle();
    // The button's text stands for the whole question: no "Allow" on screen means nothing was
    // asked.
    EXPECT_FALSE(UITestDriver::findViewWithText("Allow"));
    EXPECT_EQ(again.once(), JVP_RetData(""));

    // Another host asks again; refused, it stays refused without asking.
    auto other = std::make_shared<JVHybridContainerVC>();
    // The same plugin instance gets a page of another host, so the permission given to
    // a.example.com must not carry over.
    other->setUrl("https://b.example.com/");
    clipboard->setHybridContainerVC(other);
    UIPasteboard::generalPasteboard().setString("secret");
    Answers refused;
    clipboard->invoke("read", Value(), refused.completion());
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("b.example.com wants to read what you copied."));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    // A refusal carries no clipboard text. The later read gets the same code and message, so a
    // remembered refusal looks to the page like a fresh one.
    EXPECT_EQ(refused.once(), error(2003, "user_canceled"));
    Answers refusedAgain;
    clipboard->invoke("read", Value(), refusedAgain.completion());
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Allow"));
    EXPECT_EQ(refusedAgain.once(), error(2003, "user_canceled"));
}

TEST_F(MediaPluginsTest, PreviewChecksItsArgumentsAndOpensTheGallery)
{
    auto preview = plugin("plugin.preview");
    ASSERT_TRUE(preview);
    struct Case {
        const char* method;
        Value argument;
        Value answer;
        // The addresses the gallery must hold, in order. Empty means that nothing may open, even
        // where the answer is a success.
        std::vector<std::string> shown;
        std::size_t index;
    };
    const std::vector<std::string> none;
    // The images list keeps only non-empty strings: "", 5, "u1", "u2" shows u1 and u2. For these
    // two, an initialIndex of 9 or of -1 ends at 1, the last picture; without an index the gallery
    // starts at 0. A list with nothing left answers success and opens no gallery.
    const Case cases[] = {
        { "media", Value("u"), error(1202, "param is not a Object."), none, 0 },
        { "media", Value::dict({ { "type", "audio" }, { "url", "u" } }), error(1202, "param.type is missing or invalid."), none, 0 },
        { "media", Value::dict({ { "type", 3 }, { "url", "u" } }), error(1202, "param.type is missing or invalid."), none, 0 },
        { "media", Value::dict({ { "type", "video" } }), error(1202, "param.url is missing."), none, 0 },
        { "media", Value::dict({ { "type", "video" }, { "url", "file:///etc/hostname" } }), error(1202, "param.url is invalid."), none, 0 },
        { "media", Value::dict({ { "type", "image" }, { "url", "u0" } }), JVP_RetVoid(), { "u0" }, 0 },
        { "images", Value::array({}), error(1202, "param is not a Object."), none, 0 },
        { "images", Value::dict({ { "images", "u1" } }), error(1202, "images is not a Array."), none, 0 },
        { "images", Value::dict({ { "images", Value::array({ "", 5 }) } }), JVP_RetVoid(), none, 0 },
        { "images", Value::dict({ { "images", Value::array({ "", 5, "u1", "u2" }) }, { "initialIndex", 9 } }), JVP_RetVoid(), { "u1", "u2" }, 1 },
        { "images", Value::dict({ { "images", Value::array({ "", 5, "u1", "u2" }) }, { "initialIndex", -1 } }), JVP_RetVoid(), { "u1", "u2" }, 1 },
        { "images", Value::dict({ { "images", Value::array({ "u1", "u2", "u3" }) } }), JVP_RetVoid(), { "u1", "u2", "u3" }, 0 },
        { "images", Value::dict({ { "images", Value::array({ "u1", "u2", "u3" }) }, { "initialIndex", 1 } }), JVP_RetVoid(), { "u1", "u2", "u3" }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.argument.toJSON());
        EXPECT_EQ(call(preview, c.method, c.argument), c.answer);
        settle();
        auto gallery = std::dynamic_pointer_cast<JVHybridImageGalleryVC>(root->presentedViewController());
        // Rows without pictures ask for any presented controller, because the cast to a gallery
        // would also give null for a screen of another kind.
        if (c.shown.empty()) {
            EXPECT_FALSE(root->presentedViewController());
            continue;
        }
        ASSERT_TRUE(gallery);
        EXPECT_EQ(gallery->urls(), c.shown);
        EXPECT_EQ(gallery->currentIndex(), c.index);
        EXPECT_TRUE(gallery->displayPageIndicator());
        // Closed through its own button, so the next row starts from a clear root and cannot
        // mistake this gallery for its own.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("gallery_close"));
        settle();
        EXPECT_FALSE(root->presentedViewController());
    }
}

// Each round opens a video, replaces it while it is up and leaves by the back button. The starting
// swipe types include 0, the value in force during playback, and two others, so restoring one
// fixed value would fail in some round.
TEST_F(MediaPluginsTest, AVideoPlaysFullScreenWithTheBackSwipeOff)
{
    auto preview = plugin("plugin.preview");
    ASSERT_TRUE(preview);
    // The player is placed in the navigation controller's view, so the container has to sit in one
    // for this test.
    auto nav = UINavigationController::initWithRootViewController<UINavigationController>(container);
    window->setRootViewController(nav);
    settle();
    // The raw pointer is borrowed from preview, which stays alive through the test. It is needed
    // for playerView().
    auto* previewPlugin = dynamic_cast<JVHybridPreviewPlugin*>(preview.get());
    ASSERT_TRUE(previewPlugin);
    // Videos of the cloud's own host; nothing listens on that port, so each fails as a broken video.
    ASSERT_FALSE(JVPlayableAddress::mediaHosts().empty());
    // For such an address the call still answers success; the failure comes later, from the
    // player.
    const std::string host = "https://" + JVPlayableAddress::mediaHosts().front() + ":1/";
    const std::string first = host + "first.webm", second = host + "second.webm";
    for (unsigned before : { 2u, 0u, 1u }) {
        SCOPED_TRACE(before);
        setJv_topBarPopGestureType(*container, before);
        EXPECT_EQ(call(preview, "media", Value::dict({ { "type", "video" }, { "url", first } })), JVP_RetVoid());
        settle();
        auto view = previewPlugin->playerView();
        ASSERT_TRUE(view->isShown());
        EXPECT_EQ(view->superview(), nav->view()) << "over the navigation bar too";
        EXPECT_EQ(view->frame(), nav->view()->bounds());
        EXPECT_EQ(jv_topBarPopGestureType(*container), 0u) << "no back swipe while the video is up";
        EXPECT_EQ(view->videoUrl(), first);
        EXPECT_TRUE(view->controlView()) << "the kit's overlay: play, seek, full screen";

        // The wait below compares with the count at this point and not with zero, because the view
        // may already have counted failures.
        int failedBefore = view->failures();
        // Opening over a running video must not save the swipe type again. It is 0 by now, so the
        // round that began with 2 would end with 0.
        EXPECT_EQ(call(preview, "media", Value::dict({ { "type", "video" }, { "url", second } })), JVP_RetVoid());
        settle();
        EXPECT_EQ(previewPlugin->playerView(), view) << "one player per page";
        EXPECT_EQ(view->videoUrl(), second);
        EXPECT_EQ(jv_topBarPopGestureType(*container), 0u);

        // The broken videos' alerts must not take the back button's tap:
        // the second one's refusal comes in real time, so its alert is
        // awaited before the alerts go.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return view->failures() > failedBefore && !view->isPlayerRunning(); }, 60))
            << "the second video fails as a broken one";
        settle();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("video_back"));
        settle();
        EXPECT_FALSE(view->isShown());
        EXPECT_FALSE(view->superview());
        EXPECT_EQ(jv_topBarPopGestureType(*container), before) << "the swipe type is what it was";
    }
    // TearDown works on root's presented controllers, so root goes back into the window.
    window->setRootViewController(root);
}

TEST_F(MediaPluginsTest, TheVideoViewShowsThePictures)
{
    // The kit's player opens the cloud's addresses and the album's files.
    std::filesystem::path album = JVPlayableAddress::albumDirectory();
    std::filesystem::create_directories(album);
    // A destructor removes the clip, so it goes even when an ASSERT returns early. The error_code
    // overload reports a failed removal without throwing.
    struct Remove {
        std::filesystem::path file;
        ~Remove()
        {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    } remove { album / "red.avi" };
    ASSERT_TRUE(media_test::encodeVideo(album / "red.avi", "red", 2));
    // Declared after remove and so destroyed before it: the test lets go of the view before the
    // clip is deleted.
    auto view = std::make_shared<JVHybridVideoPlayerView>();
    view->setVideoUrl("file://" + (album / "red.avi").string());
    view->showInView(root->view());
    auto picture = view->pictureView();
    ASSERT_TRUE(picture);
    // Decoding takes real time, which moving the fixture's clock does not give, so the test waits
    // up to 20 seconds for the first picture.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return picture->image() != nullptr; }, 20.0));
    EXPECT_EQ(picture->image()->pixelWidth(), 64);
    EXPECT_EQ(picture->image()->pixelHeight(), 48);
    view->hide();
    EXPECT_FALSE(view->superview());
}

// Title and link are both required and desc is optional. The sheet lists title, desc and link in
// that order and leaves no gap for a missing desc.
TEST_F(MediaPluginsTest, ShareAnswersAtOnceThenOpensTheSheetWithTheLink)
{
    auto share = plugin("plugin.share");
    ASSERT_TRUE(share);
    // The sheet is presented from the container, so the container itself has to be on screen
    // first.
    root->presentViewController(container, false);
    settle();
    struct Case {
        Value argument;
        Value answer;
        Value::Array items;
    };
    const Case cases[] = {
        { Value("x"), error(1202, ""), {} },
        { Value::dict({ { "title", "T" } }), error(1202, ""), {} },
        { Value::dict({ { "link", "https://l.example.com" } }), error(1202, ""), {} },
        { Value::dict({ { "title", "T" }, { "link", "https://l.example.com" } }), JVP_RetVoid(),
            { Value("T"), Value("https://l.example.com") } },
        // A local file is never fetched for the picture.
        { Value::dict({ { "title", "T" }, { "desc", "D" }, { "link", "https://l.example.com" }, { "img_url", "file:///etc/hostname" } }),
            JVP_RetVoid(), { Value("T"), Value("D"), Value("https://l.example.com") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toJSON());
        Answers answers;
        ASSERT_TRUE(share->invoke("toAll", c.argument, answers.completion()));
        // Checked straight after invoke with no run loop in between, so the answer has to be given
        // inside the call itself.
        EXPECT_EQ(answers.once(), c.answer) << "answered before the sheet opens";
        settle();
        auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(container->presentedViewController());
        if (c.items.empty()) {
            EXPECT_FALSE(sheet);
            continue;
        }
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->activityItems(), c.items);
        // The container must be free again before the next row can present its own sheet.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_cancel"));
        settle();
    }
}

// The brand's share sheet, as the social module serves it.
class RecordingShareService : public NSObject, public JVSocialProtocol {
    JV_CLASS(RecordingShareService, NSObject)
public:
    void registerWithType(int, const std::string&, const std::string&) override { }
    bool application_openURL_options(const std::string&, const Value&) override { return false; }
    // Keeps each model for the test to read and remembers the controller it hands out, so the test
    // can tell by identity that the container presents this very object.
    std::shared_ptr<UIViewController> shareViewControllerWith(const std::shared_ptr<JVSocialShareModel>& model) override
    {
        models.push_back(model);
        sheet = std::make_shared<UIViewController>();
        return sheet;
    }
    std::vector<std::shared_ptr<JVSocialShareModel>> models;
    std::shared_ptr<UIViewController> sheet;
};

// Makes the class reachable by its name, which the test passes to registService as a string.
JV_REGISTER_CLASS(RecordingShareService);

// With a social service registered, toAll hands it the title, desc and link and presents the
// controller it returns. Without one, as in the test before, the system's activity sheet opens.
TEST_F(MediaPluginsTest, ShareOpensTheAppsShareSheetForTheLink)
{
    JVModule::registService("RecordingShareService", JVSocialProtocol::kProtocolName);
    // The test asks the module framework for the service and does not make its own, since only the
    // instance the plugin uses has recorded a model.
    auto service = JVModule::moduleImplOfClass<RecordingShareService>();
    ASSERT_TRUE(service);
    auto share = plugin("plugin.share");
    ASSERT_TRUE(share);
    root->presentViewController(container, false);
    settle();
    Answers answers;
    ASSERT_TRUE(share->invoke("toAll", Value::dict({ { "title", "T" }, { "desc", "D" }, { "link", "https://l.example.com" } }),
        answers.completion()));
    EXPECT_EQ(answers.once(), JVP_RetVoid());
    settle();
    ASSERT_EQ(service->models.size(), 1u);
    const auto& model = *service->models.front();
    EXPECT_EQ(model.title(), "T");
    EXPECT_EQ(model.content(), "D");
    EXPECT_EQ(model.url(), "https://l.example.com");
    EXPECT_EQ(model.mediaType(), 2u) << "a web link";
    // The call had no img_url, so the model must carry no picture.
    EXPECT_FALSE(model.image());
    EXPECT_EQ(container->presentedViewController(), service->sheet);
    container->dismissViewControllerAnimated(false);
    settle();
    // The registration belongs to the framework and would outlast this test; with it in place, a
    // later share would open this service's controller.
    JVModuleManager::resetFramework();
}

TEST_F(MediaPluginsTest, ImagePickerArgumentsCancelAndMulti)
{
    auto picker = plugin("plugin.imagePicker");
    ASSERT_TRUE(picker);
    EXPECT_NE(picker, plugin("plugin.imagePicker")) << "one instance per page";
    struct Case {
        const char* method;
        Value argument;
        Value answer;
    };
    // None of these rows opens a picker, so call() is enough. multi answers 1201 whether or not a
    // bizCode is given, while single names what is wrong: no object, or a bizCode that is missing
    // or not text.
    const Case cases[] = {
        { "single", Value("x"), error(1202, "param is not a Object.") },
        { "single", Value::dict({ { "bizCode", 3 } }), error(1202, "param.bizCode is invalid.") },
        { "single", Value::dict({}), error(1202, "param.bizCode is invalid.") },
        { "multi", Value(), error(1201, "") },
        { "multi", Value::dict({ { "bizCode", "x" } }), error(1201, "") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(call(picker, c.method, c.argument), c.answer) << c.method << " " << c.argument.toJSON();

    Answers cancelled;
    // With a text as bizCode the picker opens and the call stays open until the user leaves it.
    picker->invoke("single", Value::dict({ { "bizCode", "x" } }), cancelled.completion());
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<UIImagePickerController>(root->presentedViewController()));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("image_picker_cancel"));
    settle();
    EXPECT_EQ(cancelled.once(), error(2003, "user_canceled"));
    EXPECT_FALSE(root->presentedViewController());
}

// Follows a photo from the picker, through the crop screen if asked for, into the storage, and
// decodes what was stored there. The 60 × 40 picture keeps its size, its crop is the 40 × 40
// square that fits the shorter side, and the portrait shot arrives as 40 × 60.
TEST_F(MediaPluginsTest, APickedPhotoIsUploadedAndAnswersItsCloudKey)
{
    signIn("uid-picker");
    writePicture("wide.png", { 60, 40 });
    // A portrait camera shot: stored 60 × 40, to be turned a quarter clockwise.
    auto ctx = CGContext::bitmap({ 60, 40 }, 1, true);
    ctx->setFillColor(UIColor::blueColor());
    ctx->fillRect(CGRect::make(0, 0, 60, 40));
    auto jpeg = ctx->makeImage()->jpegData(0.9);
    ASSERT_TRUE(jpeg);
    // Only the tag is added and the pixels stay 60 × 40. Finding 40 × 60 in the storage therefore
    // proves that the turn was applied to the pixels themselves.
    Bytes portrait = uikit_test::withExifOrientation(*jpeg, 6);
    // The stream is a temporary and closes at the end of the statement, so the whole file is on
    // disk before a picker opens it.
    std::ofstream(pictures / "portrait.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(portrait.data()), std::streamsize(portrait.size()));
    struct Case {
        const char* file;
        bool crop;
        int width;
        int height;
    };
    for (const Case c : { Case { "wide.png", false, 60, 40 }, Case { "wide.png", true, 40, 40 },
             Case { "portrait.jpg", false, 40, 60 } }) {
        SCOPED_TRACE(std::string(c.file) + (c.crop ? " cropped" : " as picked"));
        auto picker = plugin("plugin.imagePicker");
        Answers answers;
        picker->invoke("single", Value::dict({ { "bizCode", "feedback" }, { "needCrop", c.crop } }), answers.completion());
        settle();
        // The picker's entries carry their file names as accessibility identifiers.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.file));
        settle();
        if (c.crop) {
            ASSERT_TRUE(std::dynamic_pointer_cast<JVSquareCropViewController>(root->presentedViewController()));
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("crop_done"));
            settle();
        }
        // The upload takes real time, so settle() alone would not see its answer. The settle()
        // after the wait lets the screens leave and gives an unwanted second answer the chance to
        // show up before once() counts.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !answers.list.empty(); }, 20.0));
        settle();
        Value answer = answers.once();
        ASSERT_TRUE(answer["success"].boolValue()) << answer.toJSON();
        std::string key = answer["data"]["cloudKey"].stringValue();
        ASSERT_TRUE(key.starts_with("/storage/")) << key;
        // This holds for the JPEG too, because the picture is encoded anew as PNG before the
        // upload.
        EXPECT_TRUE(key.ends_with(".png")) << key;
        // "/storage/" has nine characters; the rest of the key is the object's name in the
        // storage.
        auto stored = cloud->storedObject(key.substr(9));
        ASSERT_TRUE(stored);
        auto image = UIImage::decode(*stored);
        ASSERT_TRUE(image) << "the storage holds a PNG";
        EXPECT_EQ((*image)->pixelWidth(), c.width);
        EXPECT_EQ((*image)->pixelHeight(), c.height);
        EXPECT_FALSE(root->presentedViewController());
    }
}

TEST_F(MediaPluginsTest, AnUploadTheStorageRefusesIsAFailure)
{
    signIn("uid-refused");
    writePicture("photo.png", { 20, 20 });
    // The signing call hands out an address whose signature the storage refuses (403).
    cloud->replaceApi("jarvo.m.storage.upload.sign", CloudApiEntry { { "2.0" }, true, [](CloudCallContext& call) {
        // The expiry lies 600 past call.now, so the refusal comes from the appended "0", which
        // spoils the signature, and not from an address that has run out.
        std::string url = call.cloud.storageUploadUrl("feedback/x.png", "image", call.now + 600) + "0";
        return CloudReply::ok(Value::dict({ { "url", url }, { "headers", Value::dict({ { "Content-Type", "image" } }) } }));
    } });
    auto picker = plugin("plugin.imagePicker");
    Answers answers;
    picker->invoke("single", Value::dict({ { "bizCode", "feedback" } }), answers.completion());
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("photo.png"));
    settle();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !answers.list.empty(); }, 20.0));
    settle();
    Value answer = answers.once();
    EXPECT_FALSE(answer["success"].boolValue()) << answer.toJSON();
    // 2001 marks a failed upload, apart from the 2003 a page gets when the user cancels.
    EXPECT_EQ(answer["errorCode"].intValue(), 2001);
    EXPECT_FALSE(answer["errorMsg"].stringValue().empty()) << "the storage's refusal is named";
    // The refused bytes must not be kept under the signed name either.
    EXPECT_FALSE(cloud->storedObject("feedback/x.png"));
}
