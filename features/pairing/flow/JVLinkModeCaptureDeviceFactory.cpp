/*
 * Runs a pairing that only waits for a device to be reported for a token the flow was given.
 * start() shows the search step, then its countdown and the shared kit run side by side, and
 * whichever reports first decides the outcome. A reported device goes to the result step, a kit
 * error other than a time-out ends the run with a message, and the countdown ends it through
 * timedOut(). m_kitRunning records that the shared kit was started from here, and both stop() and
 * the destructor depend on it.
 */
#include "features/pairing/flow/JVLinkModeCaptureDeviceFactory.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVLinkModeCaptureDeviceFactory);

JVLinkModeCaptureDeviceFactory::~JVLinkModeCaptureDeviceFactory()
{
    // The kit is one shared instance, so it is stopped only when this flow started it; a flow that
    // never got past the checks in start() leaves it alone.
    if (m_kitRunning)
        JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
}

void JVLinkModeCaptureDeviceFactory::start()
{
    auto page = this->page();
    if (!page)
        return;
    // Checked before the view is made or the kit touched, so a refused start leaves m_searchView
    // null and m_kitRunning false.
    if (config().token.empty())
        return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
    m_searchView = JVAActivatorSearchDeviceView::make();
    // This object owns the view and the view owns the callback, so a strong capture would keep
    // both alive for good.
    std::weak_ptr<JVLinkModeCaptureDeviceFactory> weak = weakFromThis<JVLinkModeCaptureDeviceFactory>();
    m_searchView->setOnFailure([weak] {
        if (auto self = weak.lock())
            self->timedOut();
    });
    setStep(JVAViewTypeSearchDevice);
    page->showStep(m_searchView);
    m_searchView->timerStart();
    auto kit = JarvoSmartActivator::sharedInstance();
    kit->setDelegate(weakFromThis<JVLinkModeCaptureDeviceFactory>());
    // Set ahead of the start call, so that a stop() reached from a report made during that call
    // already sees a run to end.
    m_kitRunning = true;
    // The QR run sends nothing and polls by the token: the device needs
    // no Wi-Fi from the phone.
    kit->startConfigWiFi(JVActivatorModeQRCode, config().ssid, config().password, config().token,
        JarvoSmartActivator::kDefaultTimeout);
}

void JVLinkModeCaptureDeviceFactory::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    // No device and no error is ignored too: the run simply goes on until the countdown ends.
    if (!device) {
        // A run that could not start is told at once; the time-out is the countdown's.
        if (error && error->code() != JVActivatorErrorTimeout) {
            stop();
            JXProgressUtils::showError(*error);
        }
        return;
    }
    addDeviceResult(resultModel(*device, error), m_searchView);
}

void JVLinkModeCaptureDeviceFactory::timedOut()
{
    // Ends the kit run and the countdown before the alert shows, so the run is not left going
    // behind it.
    stop();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("ipc_errmsg_device_timeout"), "", JVAlertViewStyle::Alert);
    std::weak_ptr<JVLinkModeCaptureDeviceFactory> weak = weakFromThis<JVLinkModeCaptureDeviceFactory>();
    // Both buttons share this action. The page is looked up at the tap, and nothing happens when
    // the flow, its page or the navigation controller is gone by then.
    auto back = [weak] {
        auto self = weak.lock();
        auto page = self ? self->page() : nullptr;
        if (auto nav = page ? page->navigationController() : nullptr)
            nav->popViewControllerAnimated(true);
    };
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), back);
    cancel->setAccessibilityIdentifier("activator_capture_cancel");
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("Confirm"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), back);
    confirm->setAccessibilityIdentifier("activator_capture_confirm");
    alert->addAlertActions({ cancel, confirm });
    alert->show();
}

void JVLinkModeCaptureDeviceFactory::stop()
{
    releaseKit(this, m_kitRunning);
    // The view is null when stop() comes before a start() that reached the search step.
    if (m_searchView)
        m_searchView->timerStop();
}
