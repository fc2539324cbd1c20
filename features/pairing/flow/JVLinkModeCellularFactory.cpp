/*
 * Binds a device to the current home from a code, with one shared path for two link modes that
 * split on linkMode(). The code step offers two ways in: scanCode() turns a scanned text into a
 * code and fills the field, and the Next button hands the field's code to bind(). A bind ends in
 * showResult() or failBind(), and both clear m_binding, the flag that keeps a second bind from
 * starting while one is under way. Callbacks hold the flow weakly, except during the NB read into
 * the cache, which keeps it alive.
 */
#include "features/pairing/flow/JVLinkModeCellularFactory.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVQRCodeProtocol.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLinkModeCellularFactory);
JV_REGISTER_CLASS(JVLinkModeGPRSFactory);
JV_REGISTER_CLASS(JVLinkModeNBFactory);

namespace {

// A parse refusal the user need not hear of: the code is simply not one of ours.
constexpr long kSilentParseError = 1511;

} // namespace

// The default opening, which the NB flow inherits; the GPRS flow overrides it to put a prepare
// step in front.
void JVLinkModeCellularFactory::start()
{
    gotoCodeStep();
}

void JVLinkModeGPRSFactory::start()
{
    auto page = this->page();
    if (!page)
        return;
    auto prepare = JVAActivatorPrepareView::make();
    prepare->setHint(jv_localized("jv_gprs_prepare_hint"));
    fillPrepare(*prepare);
    std::weak_ptr<JVLinkModeGPRSFactory> weak = weakFromThis<JVLinkModeGPRSFactory>();
    prepare->setOnNext([weak] {
        if (auto self = weak.lock())
            self->gotoCodeStep();
    });
    setStep(JVAViewTypePrepare);
    page->showStep(prepare);
}

void JVLinkModeCellularFactory::gotoCodeStep()
{
    auto page = this->page();
    if (!page)
        return;
    m_codeView = JVAActivatorQRScanView::make();
    std::weak_ptr<JVLinkModeCellularFactory> weak = weakFromThis<JVLinkModeCellularFactory>();
    m_codeView->setOnScan([weak] {
        if (auto self = weak.lock())
            self->scanCode();
    });
    // Scanning does not bind by itself: it only fills the field, and the bind waits for this
    // callback.
    m_codeView->setOnNext([weak](const std::string& code) {
        if (auto self = weak.lock())
            self->bind(code);
    });
    setStep(JVAViewTypeQRScan);
    page->showStep(m_codeView);
}

std::shared_ptr<JVAddDeviceService> JVLinkModeCellularFactory::service()
{
    // Made on first use and then kept, so parsing and binding go through the same service object.
    if (!m_service)
        m_service = std::make_shared<JVAddDeviceService>();
    return m_service;
}

void JVLinkModeCellularFactory::scanCode()
{
    auto scanner = JVModule::serviceOfProtocol<JVQRCodeProtocol>();
    if (!scanner)
        return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
    std::weak_ptr<JVLinkModeCellularFactory> weak = weakFromThis<JVLinkModeCellularFactory>();
    scanner->gotoQRCodeViewController([weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        // The flow is locked again inside the inner callback because for NB the answer comes from
        // a request, and the flow may have gone away while it ran.
        self->readScannedText(text, [weak](const std::string& code) {
            if (auto inner = weak.lock(); inner && inner->m_codeView)
                inner->m_codeView->updateInputContentandNextBtnEnable(code);
        });
    });
}

std::optional<std::string> JVLinkModeCellularFactory::nbCodeFromParseAnswer(const Value& answer)
{
    // An answer with actionName "device_net_conn_bind_nb" and actionData {"id": "A1"} gives "A1".
    // Another action, a numeric id or an empty id gives nullopt.
    if (!answer.isDictionary() || answer["actionName"].stringValue() != "device_net_conn_bind_nb")
        return std::nullopt;
    const Value& id = answer["actionData"]["id"];
    if (!id.isString() || id.stringValue().empty())
        return std::nullopt;
    return id.stringValue();
}

void JVLinkModeCellularFactory::readScannedText(const std::string& text, std::function<void(const std::string&)> done)
{
    // GPRS needs no request: the code is taken from the text itself and done runs before this
    // method returns. A text without a code still calls done, with an empty string, whereas the NB
    // path below then leaves done uncalled.
    if (linkMode() == JVLinkModeGPRS)
        return done(JVAddDeviceService::gprsCodeFromQRCode(text).value_or(""));
    std::weak_ptr<JVLinkModeCellularFactory> weak = weakFromThis<JVLinkModeCellularFactory>();
    auto page = this->page();
    JXProgressUtils::showMessag(jv_localized("loading"), page ? page->view() : nullptr);
    // Finds the page again when the answer arrives instead of holding it, and passes a null view
    // if the flow or page has gone.
    auto hideHud = [weak] {
        auto self = weak.lock();
        auto page = self ? self->page() : nullptr;
        JXProgressUtils::hideHUDForView(page ? page->view() : nullptr, true);
    };
    service()->parseQRCode(text,
        [hideHud, done](const Value& answer) {
            hideHud();
            // Any other action leaves the field as it is.
            if (auto code = nbCodeFromParseAnswer(answer))
                done(*code);
        },
        [hideHud](const NSError& error) {
            hideHud();
            // The HUD is already hidden here, so the silent code leaves the user on the code step
            // with no message at all.
            if (error.code() != kSilentParseError)
                JXProgressUtils::showError(error);
        });
}

void JVLinkModeCellularFactory::bind(const std::string& code)
{
    // m_binding drops repeated taps on Next while a request is out, which would otherwise send the
    // same bind twice.
    if (code.empty() || m_binding)
        return;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // Tested before m_binding is set; returning after that would leave the flag up and block every
    // later try.
    if (homeId <= 0)
        return JXProgressUtils::showError(jv_localized("jv_activator_no_home"));
    m_binding = true;
    auto page = this->page();
    JXProgressUtils::showMessag(jv_localized("loading"), page ? page->view() : nullptr);
    std::weak_ptr<JVLinkModeCellularFactory> weak = weakFromThis<JVLinkModeCellularFactory>();
    // Shared by the GPRS bind, the NB bind and the NB read, so a failure at any of them resets the
    // flow in the same way.
    auto failed = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->failBind(error);
    };
    if (linkMode() == JVLinkModeGPRS) {
        service()->addDeviceScanWithProductId("", code, homeId,
            [weak](const Value& device) {
                if (auto self = weak.lock())
                    self->showResult(device);
            },
            failed);
        return;
    }
    service()->addNBDeviceWithToken(code, homeId,
        [weak, homeId, failed](const Value& device) {
            // The NB bind's answer is used only for its devId; the full record comes from the read
            // that follows.
            std::string devId = device["devId"].stringValue();
            // The flow lives until the device is in the cache.
            auto self = weak.lock();
            // From here self is captured strongly by the success callback, so leaving the page
            // during the read does not destroy the flow before the result is handled.
            if (!self)
                return;
            JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId,
                [self, devId] {
                    auto cached = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
                    // If the read succeeded but the cache has no entry, a record holding only the
                    // devId stands in, so showResult() still has an id to work with.
                    self->showResult(cached ? cached->originJson() : Value::dict({ { "devId", devId } }));
                },
                failed);
        },
        failed);
}

void JVLinkModeCellularFactory::failBind(const NSError& error)
{
    // Lowered first, so the user can press Next again with the code still in the field.
    m_binding = false;
    auto page = this->page();
    JXProgressUtils::hideHUDForView(page ? page->view() : nullptr, true);
    JXProgressUtils::showError(error);
}

void JVLinkModeCellularFactory::showResult(const Value& deviceJson)
{
    m_binding = false;
    auto page = this->page();
    JXProgressUtils::hideHUDForView(page ? page->view() : nullptr, true);
    auto device = JarvoSmartDeviceModel::fromJSON(deviceJson);
    // A successful request can still end as a failure here: an answer that makes no model or has
    // an empty devId gets the generic error. failBind() then repeats the flag and HUD reset above,
    // which changes nothing.
    if (!page || !device || device->devId().empty())
        return failBind(NSError(JVActivatorRouter::kErrorDomain, JVActivatorRouter::NotAvailable,
            jv_localized("jv_activator_failed_generic")));
    // This flow has no search step, hence the null view where the searching flows pass theirs.
    addDeviceResult(resultModel(*device, std::nullopt), nullptr);
    // Preloading the panel is optional: without a panel service the result step still shows.
    if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
        panels->preloadAdd({ device });
}
