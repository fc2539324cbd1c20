// The scanner screen on the capture stand-in, against the local cloud: a
// code made by qrencode is held in front of the camera and read through
// the window. Codes the cloud issued open their pairing page after the
// bind is confirmed; routes written in a code open as outside routes
// after a confirmation naming the target, only from the allow-list, with
// no cloud call; unknown web addresses go to the browser only when
// confirmed; anything else is not recognised. Service callers and panels
// get the raw text. A refused camera shows the guide.

#include "tests/features/settings/SettingsScreenFixture.h"

#include "features/panel/JVPanelProtocol.h"
#include "features/settings/qrcode/JVQRCodeModuleImpl.h"
#include "features/settings/qrcode/JVQRCodeTipsView.h"
#include "features/settings/qrcode/JVQRCodeView.h"
#include "features/settings/qrcode/JVQRCodeViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/services/JVQRCodeProtocol.h"
#include "platform/foundation/AVCaptureDevice.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureVideoPreviewLayer.h"
#include "tests/platform/media/ScannedCodes.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CALayer.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JXProgressUtils.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudQRCodeCalls.h"

namespace {

// One call to handleRouteWithScheme, kept by value so that a test can look at it after the scanner
// has closed.
struct RouteOpened {
    std::string host;
    Value params;
};

// The pairing pages and another page, as their modules see them.
class ScanTargets : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(ScanTargets, NSObject)
public:
    // Static, so it outlives the module of a single test. SetUp clears it, otherwise the size
    // checks would count routes opened by earlier tests.
    static inline std::vector<RouteOpened> opened;
    // messageCenter is registered like the pairing pages. When a scanned messageCenter route does
    // not open, the cause is therefore the scanner's allow-list and not a page without a handler.
    std::optional<std::vector<std::string>> registModuleRoutes() override
    {
        return std::vector<std::string> { "device_net_conn", "device_net_conn_multi_ver", "device_net_conn_bind_nb",
            "messageCenter" };
    }
    // Records the call and reports it as handled, whatever the host. Scheme and path are ignored,
    // as the tests judge a route by its host and parameters.
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value& params) override
    {
        opened.push_back({ host, params });
        return true;
    }
};

class ScanPanels : public NSObject, public JVPanelProtocol {
    JV_CLASS(ScanPanels, NSObject)
public:
    // Static because SetUp registers this class by name and the tests hold no instance to ask.
    // Cleared in SetUp for the same reason as the opened routes.
    static inline std::vector<std::pair<std::string, Value>> events;
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return ""; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&) override { }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&) override { }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&, bool, double, double) override { }
    // The one panel call that leaves a trace; the other overrides just satisfy the protocol.
    void dispatchEventName(const std::string& name, const Value& data) override { events.push_back({ name, data }); }
    std::string rnVersionForApp() override { return ""; }
};

} // namespace

JV_REGISTER_CLASS(ScanTargets);
JV_REGISTER_CLASS(ScanPanels);

namespace {

// Sets up camera, modules and browser for each scanner test. The usual order is openScanner(),
// hold() to put a code in view, scannerClosed() to wait for the result, then checks on the alert,
// the opened routes and the browsed addresses.
class Scanner : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before anything relies on the base fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(scanned_codes::toolsInstalled()) << "qrencode and zbar-tools must be installed (scripts/packages.txt)";
        ScanTargets::opened.clear();
        ScanPanels::events.clear();
        qrModule = std::make_shared<JVQRCodeModuleImpl>();
        targets = std::make_shared<ScanTargets>();
        auto modules = JVModuleManager::sharedInstance();
        // Each module is registered twice, for its service and for its routes. The casts give both
        // list elements one type, which the braced list needs.
        for (const auto& module : { std::shared_ptr<NSObject>(qrModule), std::shared_ptr<NSObject>(targets) }) {
            modules->registServiceForImpl(module);
            modules->registRouteForImpl(module);
        }
        modules->registService(ScanPanels::kClassName, JVPanelProtocol::kProtocolName);
        // Camera permission and default source are set up before a test opens the scanner. Tests
        // about a refused camera or another picture source override them afterwards.
        AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::Authorized);
        // Starts with no picture, so nothing can be scanned until hold() or showPicture() supplies
        // one.
        camera = AVCapturePictureSource::sourceWithPicture(nullptr);
        AVCaptureDeviceInput::setDefaultSource(camera);
        // Addresses are noted and reported as opened, so no real browser starts. The button that
        // leads to Settings goes through here too.
        UIApplication::sharedApplication()->setURLOpener([this](const std::string& url) {
            browsed.push_back(url);
            return true;
        });
    }

    // Source, permission and the like are set through static calls and would carry over into the
    // next test, so they are put back before the base fixture is taken down.
    void TearDown() override
    {
        AVCaptureDeviceInput::setDefaultSource(nullptr);
        AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::NotDetermined);
        SettingsScreenFixture::TearDown();
    }

    // The camera sees a white page with the code of `text` where the
    // scanner's window is.
    void hold(const std::string& text)
    {
        // The counter gives every code its own file, so a second hold() in a test never meets the
        // picture of the first.
        auto file = dir / ("code" + std::to_string(++codes) + ".png");
        ASSERT_TRUE(scanned_codes::makeQRCode(file, text, 4));
        // The picture is read back with zbarimg first. If a later wait fails, the code itself was
        // readable. These assertions end hold() alone; the calling test goes on to its own checks.
        ASSERT_EQ(scanned_codes::zbarimg(file), text);
        auto code = UIImage::imageWithContentsOfFile(file);
        // The scanner's view on a 375 by 667 screen, less the navigation bar. With a bar of 64 the
        // height is 603, and a code of 100 by 100 is placed at 137.5, 251.5, the middle of the
        // window.
        double w = 375, h = 667 - JV_NaviBarHeight();
        CGSize size = code->size();
        camera->showPicture(scanned_codes::cameraPicture(w, h, { { code, (w - size.width) / 2, (h - size.height) / 2 } }));
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result may
    // be null, so a test that goes on to use the pointer asserts it first.
    std::shared_ptr<JVQRCodeViewController> openScanner(const Value& params = Value())
    {
        EXPECT_TRUE(open("scan", params));
        auto scanner = top<JVQRCodeViewController>();
        EXPECT_TRUE(scanner);
        return scanner;
    }

    // Moves the clock until the scanner has handled a code and closed.
    bool scannerClosed()
    {
        // The result is kept until the picture is removed and the screen has settled, so a caller
        // sees a quiet screen whether or not the scanner closed in time.
        bool closed = until([&] { return !top<JVQRCodeViewController>(); });
        // The code leaves the camera's view with the scanner; a read of it
        // still under way belongs to the stopped session and is dropped.
        camera->showPicture(nullptr);
        settle();
        return closed;
    }

    bool confirm() { return tap(jv_localized("Confirm")); }

    std::shared_ptr<JVQRCodeModuleImpl> qrModule;
    std::shared_ptr<ScanTargets> targets;
    std::shared_ptr<AVCapturePictureSource> camera;
    std::vector<std::string> browsed;
    int codes { 0 };
};

} // namespace

TEST_F(Scanner, ACodeTheCloudIssuedOpensItsPairingPageOnceTheBindIsConfirmed)
{
    // Issued by the local cloud, so the text is not known beforehand; the test holds up whatever
    // comes back.
    auto code = CloudQRCodeCalls::issueCode(*cloud, "device_net_conn_multi_ver", Value::dict({ { "uuid", "uuid-41" } }));
    ASSERT_TRUE(code);
    auto scanner = openScanner();
    ASSERT_TRUE(scanner);
    EXPECT_TRUE(scanner->captureSession() && scanner->captureSession()->isRunning());
    hold(*code);
    std::size_t before = cloud->receivedCount(CloudQRCodeCalls::kApiName);
    ASSERT_TRUE(until([&] { return cloud->receivedCount(CloudQRCodeCalls::kApiName) > before; }));
    ASSERT_TRUE(scannerClosed());
    // The alert follows the scanner's closing and may need more time to appear, hence a wait and
    // not a plain check.
    ASSERT_TRUE(arrived([&] { return shows(jv_localized("jv_scanning_bind_confirm")); }));
    settle();
    EXPECT_TRUE(shows(jv_localized("jv_route_device_net_conn_multi_ver")));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scan_bind_confirm"));
    // Nothing may open while the question is still on screen; the count becomes 1 only after
    // confirm().
    EXPECT_TRUE(ScanTargets::opened.empty());
    ASSERT_TRUE(confirm());
    ASSERT_EQ(ScanTargets::opened.size(), 1u);
    EXPECT_EQ(ScanTargets::opened[0].host, "device_net_conn_multi_ver");
    // The "uuid" of the cloud's answer reaches the page under the name "data", as the dispatch
    // table's pairing actions lay down.
    EXPECT_EQ(ScanTargets::opened[0].params["data"], Value("uuid-41"));
    // A page named by the cloud's answer opens with the origin "app". A route written in the code
    // itself opens as "external", which the next test checks.
    EXPECT_EQ(ScanTargets::opened[0].params["jv_routeOrigin"], Value("app"));

    // A cellular device's label code: the cloud knows it from the factory.
    ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "nbuuid01", "demo.nb", "NB0001LABEL"));
    openScanner();
    hold("NB0001LABEL");
    ASSERT_TRUE(scannerClosed());
    ASSERT_TRUE(arrived([&] { return shows(jv_localized("jv_scanning_bind_confirm")); }));
    // Cancelled: nothing opens.
    ASSERT_TRUE(tap(jv_localized("cancel")));
    // Still the one route from the first half of the test.
    EXPECT_EQ(ScanTargets::opened.size(), 1u);
}

TEST_F(Scanner, RoutesInACodeOpenOnlyFromTheAllowListAsOutsideRoutesAfterAConfirmation)
{
    // Baseline for the last check of this test: neither the allowed nor the refused route may
    // raise the number of parse calls.
    std::size_t parses = cloud->receivedCount(CloudQRCodeCalls::kApiName);
    // A code beside the window is in the picture but not read.
    auto beside = dir / "beside.png";
    ASSERT_TRUE(scanned_codes::makeQRCode(beside, "jarvoSmart--messageCenter", 3));
    // The code starts at 8, 8, while the reading window starts about 59 from the left and 173 from
    // the top of this view.
    camera->showPicture(scanned_codes::cameraPicture(375, 667 - JV_NaviBarHeight(),
        { { UIImage::imageWithContentsOfFile(beside), 8, 8 } }));
    auto scanner = openScanner();
    ASSERT_TRUE(scanner);
    // Gives the scanner a full second in which it could wrongly read the code; it has to be still
    // open afterwards.
    settle(1);
    EXPECT_TRUE(top<JVQRCodeViewController>());
    ASSERT_TRUE(scanner->videoPreviewLayer());
    // Shows that the camera did deliver the picture. Without this, an empty preview would pass the
    // check above as well.
    EXPECT_TRUE(scanner->videoPreviewLayer()->picture());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scan_picture"));
    hold("jarvoSmart--device_net_conn?token=tk-9&region=EU");
    ASSERT_TRUE(scannerClosed());
    // Checked at once, without waiting for an arrival, because this alert depends on no answer
    // from the cloud.
    ASSERT_TRUE(shows(jv_localized("jv_scanning_open_route")));
    EXPECT_TRUE(shows(jv_localized("jv_route_device_net_conn")));
    ASSERT_TRUE(confirm());
    ASSERT_EQ(ScanTargets::opened.size(), 1u);
    EXPECT_EQ(ScanTargets::opened[0].host, "device_net_conn");
    EXPECT_EQ(ScanTargets::opened[0].params["token"], Value("tk-9"));
    // The scan type is added to the parameters although the code has no such key; it is taken from
    // the route part before the "?".
    EXPECT_EQ(ScanTargets::opened[0].params["JVScanType"], Value("device_net_conn"));
    EXPECT_EQ(ScanTargets::opened[0].params["jv_routeOrigin"], Value("external"));

    // A page off the list is named and refused.
    openScanner();
    hold("jarvoSmart--messageCenter");
    ASSERT_TRUE(scannerClosed());
    ASSERT_TRUE(shows(jv_localized("jv_scanning_route_refused")));
    EXPECT_TRUE(shows("messageCenter"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scan_route_refused"));
    ASSERT_TRUE(tap(jv_localized("cancel_tip")));
    // The refused page has a registered handler, so an unchanged count shows that the scanner
    // never passed the route on.
    EXPECT_EQ(ScanTargets::opened.size(), 1u);
    EXPECT_EQ(cloud->receivedCount(CloudQRCodeCalls::kApiName), parses);
}

TEST_F(Scanner, UnknownCodesOfferTheBrowserOnlyForWebAddressesAndOnlyWhenConfirmed)
{
    // `confirmed` is the button to press on the browser question and `browses` whether the address
    // must reach the URL opener. For the not recognised alert there is nothing to confirm, so both
    // are false.
    struct Case {
        std::string text;
        std::string title;
        bool confirmed;
        bool browses;
    };
    const Case cases[] = {
        { "https://shop.kalvor.test/item?id=5", jv_localized("jv_scanning_skip"), true, true },
        { "https://shop.kalvor.test/other", jv_localized("jv_scanning_skip"), false, false },
        { "4006381333931", jv_localized("jv_scanning_fail"), false, false },
        { "javascript:alert(1)", jv_localized("jv_scanning_fail"), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each row, since the address confirmed in the first would otherwise still be
        // there when the second is cancelled.
        browsed.clear();
        std::size_t before = cloud->receivedCount(CloudQRCodeCalls::kApiName);
        openScanner();
        hold(c.text);
        ASSERT_TRUE(scannerClosed());
        // Each of these texts is first put to the cloud exactly once, web address or not; the
        // alert comes after its answer.
        EXPECT_EQ(cloud->receivedCount(CloudQRCodeCalls::kApiName), before + 1);
        ASSERT_TRUE(arrived([&] { return shows(c.title); }));
        settle();
        // One picture is compared for each kind of alert: the first row for the browser question,
        // the third for the code that is not recognised.
        if (c.text == cases[0].text) {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scan_web_address"));
        }
        if (c.text == cases[2].text) {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scan_not_recognised"));
        }
        // The two alerts have different buttons, so the title decides which one can be tapped.
        if (c.title == jv_localized("jv_scanning_fail"))
            ASSERT_TRUE(tap(jv_localized("cancel_tip")));
        else
            ASSERT_TRUE(tap(c.confirmed ? jv_localized("Confirm") : jv_localized("cancel")));
        // Lets work queued by the tap finish before the list is read. Otherwise a late call could
        // go unnoticed in the rows that expect none.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(browsed, c.browses ? std::vector<std::string> { c.text } : std::vector<std::string> {});
    }
    EXPECT_TRUE(ScanTargets::opened.empty());
}

TEST_F(Scanner, ServiceCallersAndPanelsGetTheRawTextAndNothingElseHappens)
{
    std::size_t parses = cloud->receivedCount(CloudQRCodeCalls::kApiName);
    auto service = JVModule::serviceOfProtocol<JVQRCodeProtocol>();
    ASSERT_TRUE(service);
    std::vector<std::string> texts;
    // The callback writes into the local vector by reference, so `texts` has to outlive the
    // scanner opened here.
    service->gotoQRCodeViewController([&](const std::string& text) { texts.push_back(text); });
    settle();
    ASSERT_TRUE(top<JVQRCodeViewController>());
    hold("https://kalvor.test/d?uuid=gprs-1");
    ASSERT_TRUE(scannerClosed());
    EXPECT_EQ(texts, std::vector<std::string> { "https://kalvor.test/d?uuid=gprs-1" });

    // The value "2" marks the scan as asked for by a panel and comes back unchanged as "source" in
    // the event.
    openScanner(Value::dict({ { "extra_source_from", "2" } }));
    // This text would open a route in the default flow. With a panel waiting it is passed on
    // whole, prefix included, and no confirmation is shown.
    hold("jarvoSmart--device_net_conn");
    ASSERT_TRUE(scannerClosed());
    ASSERT_EQ(ScanPanels::events.size(), 1u);
    EXPECT_EQ(ScanPanels::events[0].first, "scanResult");
    EXPECT_EQ(ScanPanels::events[0].second,
        Value::dict({ { "result", "jarvoSmart--device_net_conn" }, { "source", "2" } }));
    EXPECT_TRUE(ScanTargets::opened.empty());
    EXPECT_EQ(cloud->receivedCount(CloudQRCodeCalls::kApiName), parses);
    // The first caller's callback is not run for the second scanner; its one text is still the one
    // from the first scan.
    EXPECT_EQ(texts.size(), 1u);
}

// Of a frame with several codes only the first is taken, and while it is
// handled (here its parse held by the cloud) further codes are ignored.
TEST_F(Scanner, OnlyTheFirstCodeOfABatchIsTakenAndNoneWhileItIsHandled)
{
    std::size_t parses = cloud->receivedCount(CloudQRCodeCalls::kApiName);
    // With the parse held, the scanner stays busy for as long as the test needs, which gives a
    // fixed moment to send in another code.
    cloud->injectFault(CloudFault::make(CloudQRCodeCalls::kApiName, CloudFault::Kind::Hold));
    auto scanner = openScanner();
    ASSERT_TRUE(scanner);
    auto code = [](const std::string& text) {
        return AVMetadataMachineReadableCodeObject { std::string(AVMetadataObjectTypeQRCode), text, CGRect { 0.4, 0.4, 0.2, 0.2 } };
    };
    // Calls the capture callback directly, since the order of two codes in one frame could not be
    // fixed with a picture.
    scanner->captureOutput({ code("batch-first"), code("batch-second") });
    // The held call proves that the first code is being handled. Sending the next one earlier
    // would not test the busy state.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    scanner->captureOutput({ code("while-handled") });
    cloud->releaseHeld();
    ASSERT_TRUE(scannerClosed());
    // Compares the total with the baseline, so a call for "batch-second" or "while-handled" would
    // show up as an extra one. The assertion also makes sure that back() has an element to return.
    auto calls = cloud->receivedCalls(CloudQRCodeCalls::kApiName);
    ASSERT_EQ(calls.size(), parses + 1) << "one code went to the cloud";
    EXPECT_EQ(calls.back().params["code"], Value("batch-first"));
    ASSERT_TRUE(shows(jv_localized("jv_scanning_fail")));
    ASSERT_TRUE(tap(jv_localized("cancel_tip")));
    cloud->clearFaults();
}

// A parse the cloud refuses for any reason but an unknown code closes the
// scanner and says why; the default flow's alerts stay away.
TEST_F(Scanner, AParseRefusedForAnotherReasonShowsItsError)
{
    // SYSTEM_ERROR stands for a refusal that says nothing about the code itself, so neither the
    // browser question nor the not recognised alert would be a fitting answer.
    cloud->injectFault(CloudFault::serverError(CloudQRCodeCalls::kApiName, "SYSTEM_ERROR", "the parser is down"));
    openScanner();
    hold("KALVOR-UNKNOWN-CODE-7");
    ASSERT_TRUE(scannerClosed());
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty()) << "the refusal is shown";
    // The error text replaces both alerts of the default flow; showing it together with one of
    // them would fail here.
    EXPECT_FALSE(shows(jv_localized("jv_scanning_fail")));
    EXPECT_FALSE(shows(jv_localized("jv_scanning_skip")));
    cloud->clearFaults();
}

// Every start of the camera runs the scan line again, so it moves once the
// app is back from the background even if its animation was dropped there.
TEST_F(Scanner, TheScanLineRunsAgainAfterTheBackground)
{
    auto scanner = openScanner();
    ASSERT_TRUE(scanner && scanner->qrCodeView());
    auto line = scanner->qrCodeView()->lineImageView()->layer();
    // The scan line moves through a layer animation under the key "animation", already there once
    // the scanner is open.
    ASSERT_TRUE(line->animationForKey("animation"));
    UIApplication::sharedApplication()->becomeActive();
    settle();
    UIApplication::sharedApplication()->resignActive();
    // Leaving the foreground drops the session itself, not just its running state, so coming back
    // has to build a new one.
    EXPECT_FALSE(scanner->captureSession());
    // Removes the animation by hand, to stand for one that was lost in the background. If the
    // scanner merely kept the old one, the line would now stay still.
    line->removeAllAnimations();
    UIApplication::sharedApplication()->becomeActive();
    settle();
    EXPECT_TRUE(scanner->captureSession() && scanner->captureSession()->isRunning());
    auto moving = line->animationForKey("animation");
    ASSERT_TRUE(moving) << "the line moves again";
    // A single key means that the restart replaced the animation and did not add a second beside
    // it.
    EXPECT_EQ(line->animationKeys(), std::vector<std::string> { "animation" });
}

// The host is matched by its exact case, unlike the route names inside a code. The same "scan"
// that opens for a signed-in user is refused once the user information is cleared.
TEST_F(Scanner, TheRouteIsForSignedInUsersAndItsExactHost)
{
    EXPECT_FALSE(open("SCAN"));
    EXPECT_FALSE(top<JVQRCodeViewController>());
    JarvoUser::clearUserInfo();
    settle();
    EXPECT_FALSE(open("scan"));
    EXPECT_FALSE(top<JVQRCodeViewController>());
}

TEST_F(Scanner, ARefusedCameraShowsTheGuideWhoseButtonOpensSettings)
{
    // Overrides the permission granted in SetUp, and has to come before the scanner opens, which
    // then creates no session.
    AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::Denied);
    auto scanner = openScanner();
    ASSERT_TRUE(scanner);
    EXPECT_FALSE(scanner->captureSession());
    // Lets the guide's fade run out; checked earlier, its alpha could still lie between 0 and 1.
    settle(0.3);
    EXPECT_DOUBLE_EQ(scanner->tipsView()->alpha(), 1.0);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "scan_camera_refused"));
    ASSERT_TRUE(tapId("jv_qr_tips_setting"));
    settle(0.3);
    EXPECT_DOUBLE_EQ(scanner->tipsView()->alpha(), 0.0);
    // The Settings address goes through the same opener as web addresses, so it is counted here.
    ASSERT_EQ(browsed.size(), 1u);

    // Back from Settings still refused: the guide again.
    UIApplication::sharedApplication()->becomeActive();
    settle(0.3);
    EXPECT_DOUBLE_EQ(scanner->tipsView()->alpha(), 1.0);

    // Allowed now: the camera runs after the app comes back.
    AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::Authorized);
    // A full trip to the background and back is made, as the changed permission is taken up when
    // the app becomes active again.
    UIApplication::sharedApplication()->resignActive();
    UIApplication::sharedApplication()->becomeActive();
    settle();
    EXPECT_TRUE(scanner->captureSession() && scanner->captureSession()->isRunning());
    UIApplication::sharedApplication()->resignActive();
    EXPECT_FALSE(scanner->captureSession());
}

// Needs no fixture, because both functions are static and work from their arguments alone.
TEST(ScannerGeometry, TheAreaOfInterestAndTheGuidesAccessStep)
{
    // The values are fractions with the axes swapped: x and width run along the height of 603, y
    // and height along the width of 375. A centred square of 256 gives 256 / 603 = 0.425 and 256 /
    // 375 = 0.683, with the origin at 173.5 / 603 = 0.288 and 59.5 / 375 = 0.159.
    CGRect r = JVQRCodeViewController::rectOfInterest(375, 603);
    EXPECT_NEAR(r.origin.x, 0.288, 0.001);
    EXPECT_NEAR(r.origin.y, 0.159, 0.001);
    EXPECT_NEAR(r.size.width, 0.425, 0.001);
    EXPECT_NEAR(r.size.height, 0.683, 0.001);
    // The text is never a format: "%d" and "%s" in a name stay as they are.
    EXPECT_EQ(JVQRCodeTipsView::accessStepText("4Turn on %@", "Kalvor %d%s"), "Turn on Kalvor %d%s");
    EXPECT_EQ(JVQRCodeTipsView::accessStepText("4开启%@", "家"), "开启家");
    // The first character goes even when it is no digit, and it goes as a whole: a Chinese
    // character takes three bytes in UTF-8, and cutting a single byte would leave broken text.
    EXPECT_EQ(JVQRCodeTipsView::accessStepText("允许%@", "X"), "许X");
    EXPECT_EQ(JVQRCodeTipsView::accessStepText("", "X"), "");
}

// Runs the whole way from a picture file on disk to the opened page, without hold() and its
// freshly made codes.
TEST_F(Scanner, TheDemosPrintedCodeIsReadFromThePicturesFolder)
{
    // The printed picture cannot change, so the cloud is given an entry for that fixed code
    // instead of issuing a new one.
    ASSERT_TRUE(CloudQRCodeCalls::putCode(*cloud, CloudQRCodeCalls::kDemoCode, "device_net_conn_multi_ver",
        Value::dict({ { "uuid", "kvnewlamp01" } })));
    auto pictures = AVCapturePictureSource::sourceWithPath(testsupport::sourceDir() / "scripts/journeys/scan");
    ASSERT_TRUE(pictures);
    // Replaces the empty source from SetUp and must come before the scanner opens. TearDown resets
    // it like the other one.
    AVCaptureDeviceInput::setDefaultSource(*pictures);
    std::size_t before = cloud->receivedCount(CloudQRCodeCalls::kApiName);
    EXPECT_TRUE(open("scan"));
    ASSERT_TRUE(until([&] { return cloud->receivedCount(CloudQRCodeCalls::kApiName) > before; }));
    // Waits for the closing directly: scannerClosed() would clear the fixture's own camera, which
    // is not the source in use here.
    ASSERT_TRUE(until([&] { return !top<JVQRCodeViewController>(); }));
    ASSERT_TRUE(arrived([&] { return shows(jv_localized("jv_scanning_bind_confirm")); }));
    settle();
    ASSERT_TRUE(confirm());
    ASSERT_EQ(ScanTargets::opened.size(), 1u);
    EXPECT_EQ(ScanTargets::opened[0].params["data"], Value("kvnewlamp01"));
}
