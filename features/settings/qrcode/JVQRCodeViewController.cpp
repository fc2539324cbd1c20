/*
 * Runs one scan from camera to outcome. startScanning() builds a new capture session, whose
 * batches hop from the capture queue to the main queue and reach captureOutput(), then
 * handleCode(), which gives the text to the delegate or to handleAction(). Two pieces of state
 * keep a code from being handled twice: m_run ties a batch to the session that read it, and
 * m_findAResult stays set while a code is being worked on. scanSuccess() ends a scan, and must
 * come before any alert that belongs to the result, because it also dismisses the current alert.
 * m_alertView allows one alert at a time, so each alert's handler has to clear it.
 */
#include "features/settings/qrcode/JVQRCodeViewController.h"

#include "features/settings/qrcode/JVQRCodeDispatch.h"
#include "features/settings/qrcode/JVQRCodeService.h"
#include "features/settings/qrcode/JVQRCodeTipsView.h"
#include "features/settings/qrcode/JVQRCodeView.h"
#include "foundation/helpers/JVDispatch.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/AVCaptureDevice.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVCaptureSession.h"
#include "platform/media/AVCaptureVideoPreviewLayer.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVQRCodeViewController);
JV_INSTANCE_VARIABLES(JVQRCodeViewController, m_qrCodeView, m_tipsView, m_alertView)

namespace {

constexpr const char* kTag = "JVQRCodeModule";

// The name a route shows under in an alert: its own text when the app
// has one ("jv_route_<route>"), else the route itself.
std::string targetName(const std::string& route)
{
    // Relies on a missing text coming back as the key itself: for the route "device" the lookup is
    // "jv_route_device", and getting that same string back means the route is shown as it stands.
    std::string key = "jv_route_" + route;
    std::string text = jv_localized(key);
    return text == key ? route : text;
}

std::string appScheme()
{
    auto config = JVCustomConfig::sharedInstance();
    auto scheme = config ? config->appScheme() : std::nullopt;
    // A scheme that is configured but empty counts as not configured.
    return scheme && !scheme->empty() ? *scheme : std::string("jarvoSmart");
}

} // namespace

JVQRCodeViewController::~JVQRCodeViewController()
{
    if (m_captureSession)
        m_captureSession->stopRunning();
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

CGRect JVQRCodeViewController::rectOfInterest(double w, double h)
{
    double size = JVQRCodeView::kWindowSize;
    // A view without a size would divide by zero below; the unit rectangle makes the whole picture
    // the area of interest instead.
    if (w <= 0 || h <= 0)
        return CGRect { 0, 0, 1, 1 };
    // The axes are swapped because the metadata output measures in the landscape picture while the
    // view is upright: x and width come from h, y and height from w. For a 400 × 800 view the
    // result is (0.34, 0.18, 0.32, 0.64).
    return CGRect { ((h - size) / 2) / h, ((w - size) / 2) / w, size / h, size / w };
}

void JVQRCodeViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The scanner view starts under the navigation bar, so its window is centred in the area below
    // the bar and not in the screen. setup() reads the bounds, so the frame has to be given first.
    m_qrCodeView = std::make_shared<JVQRCodeView>(CGRect { 0, top, bounds.size.width, JV_ScreenHeight() - top });
    m_qrCodeView->setup();
    view()->addSubview(m_qrCodeView);
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::itemWithTitle(jv_localized("jv_profile_scan")) });
    // Added after the scanner view so that it lies over it, and sized to the whole view.
    m_tipsView = std::make_shared<JVQRCodeTipsView>(bounds);
    m_tipsView->setup();
    view()->addSubview(m_tipsView);
}

void JVQRCodeViewController::observeApplication()
{
    auto& center = NSNotificationCenter::defaultCenter();
    // Clears earlier registrations first, so that appearing twice without a disappearance between,
    // as after a cancelled swipe back, does not leave two sets of handlers.
    center.removeObserver(this);
    auto weak = weakFromThis<JVQRCodeViewController>();
    auto self = sharedFromThis<JVQRCodeViewController>();
    center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->startScanning();
    });
    center.addObserver(self, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->stopScanning();
    });
}

void JVQRCodeViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    observeApplication();
    startScanning();
}

// Observers go before the camera stops, so that a later return of the app to the foreground cannot
// start the camera for a screen that is not showing.
void JVQRCodeViewController::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(this);
    stopScanning();
}

void JVQRCodeViewController::willMoveToParentViewController(UIViewController* parent)
{
    JXBaseViewController::willMoveToParentViewController(parent);
    // Called for a new parent and, with null, for removal; both stop the camera. On a push this
    // comes before viewWillAppear(), which then starts it.
    stopScanning();
}

bool JVQRCodeViewController::startScanning()
{
    JVLogger_impl(0, kTag, __FILE__, __func__, __LINE__, "startScanning");
    auto status = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    if (status == AVAuthorizationStatus::Restricted || status == AVAuthorizationStatus::Denied) {
        if (m_tipsView)
            m_tipsView->show();
        return false;
    }
    // Does not wait for the answer: the code below goes on to build the session while the question
    // is open, which is why a grant needs no handling here.
    if (status == AVAuthorizationStatus::NotDetermined) {
        // The system asks; a refusal stops the camera and shows the guide.
        auto weak = weakFromThis<JVQRCodeViewController>();
        AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [weak](bool granted) {
            auto self = weak.lock();
            if (self && !granted) {
                self->stopScanning();
                if (self->m_tipsView)
                    self->m_tipsView->show();
            }
        });
    }
    // Appearing and becoming active can both ask for a start, and the second call leaves the
    // running session alone. A session that is held but not running is replaced by a new one.
    if (m_captureSession && m_captureSession->isRunning())
        return true;
    auto input = AVCaptureDeviceInput::deviceInputWithDefaultDevice();
    if (!input) {
        JVLogger_impl(0, kTag, __FILE__, __func__, __LINE__, "%s", input.error().localizedDescription().c_str());
        return false;
    }
    m_captureSession = std::make_shared<AVCaptureSession>();
    m_captureSession->addInput(*input);
    m_output = std::make_shared<AVCaptureMetadataOutput>();
    m_captureSession->addOutput(m_output);
    auto weak = weakFromThis<JVQRCodeViewController>();
    // Codes read before a stop may still come; they belong to no scan.
    std::uint64_t run = ++m_run;
    // The capture queue never holds the screen: a strong hold there could make it
    // the last owner, and the screen would then be destroyed off the main thread.
    m_output->setMetadataObjectsDelegate([weak, run](const std::vector<AVMetadataMachineReadableCodeObject>& codes) {
        if (codes.empty())
            return;
        // The batch is copied into the block, since it is used after the capture callback has
        // returned.
        jv_async_on_main([weak, run, codes] {
            auto self = weak.lock();
            // Checked on the main queue, just before use. If run 3 queued this batch and
            // stopScanning() then raised m_run to 4, the batch is dropped even though the screen
            // still exists.
            if (self && self->m_run == run)
                self->captureOutput(codes);
        });
    }, DispatchQueue::serial("JVQRCodeCapture"));
    // The types can be set only once the output belongs to a session, so this has to stay after
    // addOutput().
    m_output->setMetadataObjectTypes({ std::string(AVMetadataObjectTypeQRCode), std::string(AVMetadataObjectTypeEAN13Code),
        std::string(AVMetadataObjectTypeEAN8Code), std::string(AVMetadataObjectTypeCode128Code) });
    // Uses the scanner view's size, because the visible window is centred in that view; the
    // screen's size would shift the area away from the window by half the bar's height.
    CGRect b = m_qrCodeView ? m_qrCodeView->bounds() : view()->bounds();
    m_output->setRectOfInterest(rectOfInterest(b.size.width, b.size.height));

    m_videoPreviewLayer = AVCaptureVideoPreviewLayer::layerWithSession(m_captureSession);
    m_videoPreviewLayer->setVideoGravity(AVLayerVideoGravity::ResizeAspectFill);
    if (m_qrCodeView) {
        // Index 0 puts the preview under the mask layers and the hint; added on top, it would
        // cover them.
        auto scanLayer = m_qrCodeView->scanView()->layer();
        m_videoPreviewLayer->setFrame(scanLayer->bounds());
        scanLayer->insertSublayerAtIndex(m_videoPreviewLayer, 0);
        m_qrCodeView->lineImageViewStartAnimation();
    }
    if (!m_captureSession->startRunning()) {
        JVLogger_impl(0, kTag, __FILE__, __func__, __LINE__, "the camera did not start");
        return false;
    }
    return true;
}

void JVQRCodeViewController::stopScanning()
{
    // Raised even when there is no session, so that batches already waiting on the main queue stop
    // matching.
    ++m_run;
    if (m_captureSession)
        m_captureSession->stopRunning();
    // Dropping the session makes the next start build everything anew. The preview layer only
    // leaves the layer tree here and stays held until that start replaces it.
    m_captureSession.reset();
    if (m_videoPreviewLayer)
        m_videoPreviewLayer->removeFromSuperlayer();
}

void JVQRCodeViewController::captureOutput(const std::vector<AVMetadataMachineReadableCodeObject>& codes)
{
    if (codes.empty())
        return;
    bool expected = false;
    // The camera keeps running while the cloud parses a code, so more batches of the same run
    // arrive. The first batch turns the flag from false to true; later ones find it true and
    // return until scanSuccess() clears it.
    if (!m_findAResult.compare_exchange_strong(expected, true))
        return;
    JVLogger_impl(0, kTag, __FILE__, __func__, __LINE__, "didOutputMetadataObjects");
    handleCode(codes.front());
}

void JVQRCodeViewController::handleCode(const AVMetadataMachineReadableCodeObject& code)
{
    JVLogger_impl(0, kTag, __FILE__, __func__, __LINE__, "result of %zu bytes", code.stringValue.value_or("").size());
    if (!code.stringValue) {
        // A code that holds no text: nothing the app can act on.
        scanSuccess();
        defaultFlow("");
        return;
    }
    const std::string& text = *code.stringValue;
    // The delegate is called while the scanner is still on the navigation stack. If it pushes a
    // screen of its own, the scanner is no longer on top and scanSuccess() skips the pop.
    if (auto delegate = m_delegate.lock()) {
        delegate->qrCodeViewControllerHandleQRCodeUrl(*this, text);
        scanSuccess();
        return;
    }
    handleAction(JVQRCodeDispatch::decide(text));
}

void JVQRCodeViewController::handleAction(const JVQRCodeAction& action)
{
    // Routes are settled here without the network; only Parse leaves the switch and goes on to the
    // cloud request below.
    switch (action.kind) {
    case JVQRCodeAction::Kind::OpenRoute:
        // Has to come before confirmRoute(): scanSuccess() dismisses whatever m_alertView holds,
        // so in the other order it would close the new alert at once.
        scanSuccess();
        confirmRoute(jv_localized("jv_scanning_open_route"), action.route, action.params, true);
        return;
    case JVQRCodeAction::Kind::RefusedRoute: {
        scanSuccess();
        JVLogger_impl(2, kTag, __FILE__, __func__, __LINE__, "a scanned route is not on the allow-list");
        auto weak = weakFromThis<JVQRCodeViewController>();
        showAlert(JVAlertView::initWithTitle(jv_localized("jv_scanning_route_refused"), targetName(action.route),
            JVAlertViewStyle::Alert, {}, jv_localized("cancel_tip"), [weak](const std::shared_ptr<JVAlertView>&, long) {
                // While m_alertView is set, showAlert() and confirmRoute() refuse to show
                // anything, so the handler has to clear it.
                if (auto self = weak.lock())
                    self->m_alertView.reset();
            }));
        return;
    }
    case JVQRCodeAction::Kind::Parse:
        break;
    }
    auto keyWindow = JXProgressUtils::getKeyWindow();
    JXProgressUtils::showMessag(jv_localized("loading"), keyWindow);
    if (!m_qrCodeService)
        m_qrCodeService = std::make_shared<JVQRCodeService>();
    auto weak = weakFromThis<JVQRCodeViewController>();
    // The callbacks run later, when the action passed by reference may be gone, so the text is
    // copied.
    std::string text = action.text;
    m_qrCodeService->parseQRCode(text,
        [weak](const JVQRCodeModel& model) {
            auto self = weak.lock();
            // Hidden before the check on the screen: the loading sign sits on the key window and
            // would otherwise stay there if the screen has gone.
            JXProgressUtils::hideHUDForView(JXProgressUtils::getKeyWindow(), true);
            if (!self)
                return;
            // The lock taken above keeps the screen alive through the pop, so the next call still
            // has an object to run on.
            self->scanSuccess();
            self->handleQRCode(model);
        },
        [weak, text](const NSError& error) {
            auto self = weak.lock();
            JXProgressUtils::hideHUDForView(JXProgressUtils::getKeyWindow(), true);
            if (!self)
                return;
            self->scanSuccess();
            if (error.code() == 1511)
                self->defaultFlow(text);
            else
                JXProgressUtils::showError(error);
        });
}

void JVQRCodeViewController::confirmRoute(const std::string& title, const std::string& route, const Value& params, bool outside)
{
    if (m_alertView)
        return;
    auto weak = weakFromThis<JVQRCodeViewController>();
    std::string target = appScheme() + "://" + route;
    showAlert(JVAlertView::initWithTitle(title, targetName(route), JVAlertViewStyle::Alert, { jv_localized("Confirm") },
        jv_localized("cancel"), [weak, target, params, outside](const std::shared_ptr<JVAlertView>&, long index) {
            if (auto self = weak.lock())
                self->m_alertView.reset();
            // Index 1 is Confirm, the one button besides cancel; with any other index the route is
            // not opened.
            if (index != 1)
                return;
            // Target and parameters were captured by value, so the route opens even if the scanner
            // is gone by then. The origin tells the route service that a scanned route came from
            // outside, while a pairing page named by the cloud counts as the app's own.
            if (auto routes = JVModule::routeService())
                routes->openRoute(target, params, outside ? JVRouteOrigin::External : JVRouteOrigin::App);
        }));
}

void JVQRCodeViewController::showAlert(const std::shared_ptr<JVAlertView>& alert)
{
    if (m_alertView || !alert)
        return;
    // Set before show(), so that the handler's reset cannot come ahead of it.
    m_alertView = alert;
    alert->show();
}

void JVQRCodeViewController::scanSuccess()
{
    // Stopping first raises m_run, so clearing m_findAResult at the end cannot let a waiting batch
    // of the old run through.
    stopScanning();
    if (auto nav = navigationController()) {
        // May run twice for one code, since confirming a web address calls it again; the pop is
        // skipped once another screen is on top, so that screen is not closed by mistake.
        if (nav->topViewController().get() == this)
            nav->popViewControllerAnimated(true);
    }
    if (m_alertView) {
        m_alertView->dismiss();
        m_alertView.reset();
    }
    m_findAResult = false;
}

void JVQRCodeViewController::handleQRCode(const JVQRCodeModel& model)
{
    // Holds the route and its parameters; a model that yields none ends here without an alert.
    auto pairing = JVQRCodeDispatch::pairingRoute(model);
    if (!pairing)
        return;
    // The cloud named the page; binding a device still waits for the user.
    confirmRoute(jv_localized("jv_scanning_bind_confirm"), pairing->first, pairing->second, false);
}

void JVQRCodeViewController::defaultFlow(const std::string& text)
{
    auto weak = weakFromThis<JVQRCodeViewController>();
    // Queued, so that it runs after a caller on the main queue has finished its own work. Another
    // alert may have come up by then, hence the check of m_alertView inside the block.
    jv_async_on_main([weak, text] {
        auto self = weak.lock();
        if (!self || self->m_alertView)
            return;
        if (JVQRCodeDispatch::isWebAddress(text)) {
            self->showAlert(JVAlertView::initWithTitle(jv_localized("jv_scanning_skip"), text, JVAlertViewStyle::Alert,
                { jv_localized("Confirm") }, jv_localized("cancel"), [weak, text](const std::shared_ptr<JVAlertView>&, long index) {
                    // The alert is let go before scanSuccess(), which therefore does not dismiss
                    // the alert whose button is being handled.
                    auto self = weak.lock();
                    if (self)
                        self->m_alertView.reset();
                    if (index != 1)
                        return;
                    if (self)
                        self->scanSuccess();
                    // Needs only the copied text, so the address opens whether or not the screen
                    // is still there.
                    if (auto app = UIApplication::sharedApplication())
                        app->openURL(text);
                }));
            return;
        }
        self->showAlert(JVAlertView::initWithTitle(jv_localized("jv_scanning_fail"), "", JVAlertViewStyle::Alert, {},
            jv_localized("cancel_tip"), [weak](const std::shared_ptr<JVAlertView>&, long) {
                if (auto self = weak.lock())
                    self->m_alertView.reset();
            }));
    });
}
