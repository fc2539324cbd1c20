/*
 * Builds the confirmation page and drives its two cloud requests. Loading the view lays out the
 * parts with a default question and a disabled confirm button, then starts the lookup of the
 * waiting application. Only a successful lookup enables the button; confirming then sends the same
 * token again to log the other client in. A successful login closes the page the way cancelling
 * does, while a failed one leaves it open with the error above the button. The request callbacks
 * hold the page weakly, so a reply arriving after it is gone changes nothing on screen.
 */
#include "features/account/login/JVQRLoginViewController.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVAppIcon.h"

JV_REGISTER_CLASS(JVQRLoginViewController);
JV_INSTANCE_VARIABLES(JVQRLoginViewController, m_logoBgImage, m_logoImage, m_loginText, m_errorLabel, m_loginButton, m_cancleButton)

namespace {

constexpr const char* kUIModule = "JVLoginModuleDefaultUISkin";

} // namespace

// Shrinks or stretches the bitmap to one pixel per point with a box average: each target pixel
// takes the mean of the source block it covers. An image of 32 points at three pixels per point
// has a step of 3, so target column 1 averages source columns 3 to 5.
UIImagePtr JVQRLoginViewController::grayImage(const UIImagePtr& image)
{
    if (!image)
        return nullptr;
    int w = int(image->size().width);
    int h = int(image->size().height);
    // Sizes are cut to whole points, so an image 0.8 points wide counts as 0 and is refused here,
    // before the width and height serve as divisors.
    if (w <= 0 || h <= 0)
        return nullptr;
    // Each point's pixels averaged, laid on black as an opaque grey
    // context would, then weighted as the eye sees the channels.
    double sx = double(image->pixelWidth()) / w;
    double sy = double(image->pixelHeight()) / h;
    std::vector<std::uint32_t> grey(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int n = 0;
            // The upper bound is at least one past the lower, so every target pixel reads at least
            // one source pixel and n cannot stay 0. With a step of 0.5, row 1 runs from int(0.5) =
            // 0 to int(1.0) = 1 and reads source row 0.
            for (int py = int(y * sy); py < std::max(int((y + 1) * sy), int(y * sy) + 1); ++py)
                for (int px = int(x * sx); px < std::max(int((x + 1) * sx), int(x * sx) + 1); ++px) {
                    std::uint32_t p = image->pixelAt(px, py);
                    // Alpha scales the colour, which is the same as blending over black: a fully
                    // transparent pixel adds 0 but still counts in n and darkens the average.
                    double a = double(p >> 24) / 255.0;
                    sum += a * (0.299 * double((p >> 16) & 0xFF) + 0.587 * double((p >> 8) & 0xFF) + 0.114 * double(p & 0xFF));
                    ++n;
                }
            // Adding 0.5 makes the truncating cast round to nearest. Opaque pure red gives 0.299 *
            // 255 = 76.245, then 76.745, stored as 76, or 0xFF4C4C4C. The clamp keeps the value
            // within one byte, as the shifts below would otherwise spill it into the next channel.
            auto v = std::uint32_t(std::clamp(sum / n + 0.5, 0.0, 255.0));
            grey[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    return UIImage::imageWithPixels(w, h, grey);
}

// Created on first use and then kept, so the lookup and the login go through one request object.
std::shared_ptr<JVLoginModuleRequestBiz> JVQRLoginViewController::service()
{
    if (!m_service)
        m_service = std::make_shared<JVLoginModuleRequestBiz>();
    return m_service;
}

std::string JVQRLoginViewController::questionText(const std::string& applicationName)
{
    std::string format = jv_localized("login_qrlogin_sure_info");
    // Splices the name in at the first placeholder instead of running a formatter, so a percent
    // sign inside the name stays plain text. For a format "Log in %@?" the match is at 7, and the
    // tail resumes at 9, past the two placeholder characters. A text with no placeholder gets the
    // name appended after a space.
    auto at = format.find("%@");
    return at == std::string::npos ? format + " " + applicationName
                                   : format.substr(0, at) + applicationName + format.substr(at + 2);
}

void JVQRLoginViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setTitle(jv_localized("login_qr_app_info"));
    auto root = view();
    root->setBackgroundColor(JV_HexColor(0xF8F8F8));
    // The buttons belong to this page and keep their handlers, so a strong capture would form a
    // cycle that never frees the page.
    std::weak_ptr<JVQRLoginViewController> weak = sharedFromThis<JVQRLoginViewController>();

    m_logoBgImage = std::make_shared<UIImageView>(UIImage::imageNamed("JVLoginModule.bundle/images/jv_qrlogin_bg"));
    m_logoImage = std::make_shared<UIImageView>(grayImage(jv_appIconImage()));
    m_loginText = std::make_shared<UILabel>();
    m_loginText->setTextAlignment(NSTextAlignment::Center);
    m_loginText->setFont(UIFont::systemFontOfSize(15));
    m_loginText->setNumberOfLines(0);
    m_loginText->setTextColor(JV_HexColor(0x22242C));
    // Stands until the lookup answers, and stays for good when there is no token to look up.
    m_loginText->setText(questionText(jv_localized("login_qr_defalut_device")));
    m_loginText->setAccessibilityIdentifier("qrlogin_text");
    m_errorLabel = std::make_shared<UILabel>();
    m_errorLabel->setFont(UIFont::systemFontOfSize(13));
    m_errorLabel->setTextColor(JV_HexColor(0xE45135));
    m_errorLabel->setNumberOfLines(0);
    m_errorLabel->setTextAlignment(NSTextAlignment::Center);
    m_errorLabel->setAccessibilityIdentifier("qrlogin_error");
    m_loginButton = std::make_shared<JVLoginButton>();
    m_loginButton->layer()->setCornerRadius(23);
    m_loginButton->setTitle(jv_localized("login_sure_login"));
    m_loginButton->setAccessibilityIdentifier("qrlogin_confirm");
    // Only the success branch of getUserInfo enables it again.
    m_loginButton->setEnabled(false);
    m_loginButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleQRLogin();
    }, UIControlEventTouchUpInside);
    m_cancleButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_cancleButton->setTitle(jv_localized("cancel"), UIControlStateNormal);
    m_cancleButton->setTitleColor(JV_HexColor(0xA2A3AA), UIControlStateNormal);
    m_cancleButton->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_cancleButton->setAccessibilityIdentifier("qrlogin_cancel");
    m_cancleButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleCancel();
    }, UIControlEventTouchUpInside);

    // All parts join the root before any constraint is made, because constraints between views
    // need a common ancestor. The icon comes after its background so that it is drawn on top of
    // it.
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { m_logoBgImage, m_logoImage,
             m_loginText, m_loginButton, m_cancleButton, m_errorLabel })
        root->addSubview(v);
    m_logoBgImage->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(JV_NaviBarHeight() + 103);
        make.width().equalTo(176);
        make.height().equalTo(116);
        make.centerX().equalTo(root);
    });
    m_logoImage->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().centerY().equalTo(m_logoBgImage);
        make.width().height().equalTo(32);
    });
    m_loginText->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_logoBgImage->mas_bottom()).offset(25);
        make.left().right().equalTo(root).inset(20);
    });
    m_errorLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_loginText->mas_bottom()).offset(10);
        // Keeps a line's room while the error is empty, so a short message does not move the
        // buttons; a longer one grows the label and pushes them down.
        make.height().greaterThanOrEqualTo(18);
        make.left().right().equalTo(root);
    });
    m_loginButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_errorLabel->mas_bottom()).offset(15);
        make.width().equalTo(225);
        make.height().equalTo(46);
        make.centerX().equalTo(root);
    });
    m_cancleButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_loginButton->mas_bottom()).offset(20);
        make.centerX().equalTo(root);
        make.height().equalTo(22);
        make.width().equalTo(100);
    });
    // Comes last because the reply writes to the label and the button made above. The token has to
    // be set before the view loads: setToken starts no lookup by itself.
    getUserInfo();
}

void JVQRLoginViewController::getUserInfo()
{
    if (m_token.empty())
        return;
    std::weak_ptr<JVQRLoginViewController> weak = sharedFromThis<JVQRLoginViewController>();
    service()->userInfoByToken(m_token,
        [weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            // A reply without a usable name still counts as success: the question falls back to
            // the default device name and the button is enabled all the same.
            std::string name = result["applicationName"].isString() ? result["applicationName"].stringValue()
                                                                    : jv_localized("login_qr_defalut_device");
            self->m_loginText->setText(questionText(name));
            self->m_loginButton->setEnabled(true);
        },
        [weak](const NSError&) {
            // A token the cloud does not know cannot be confirmed.
            if (auto self = weak.lock())
                self->m_loginText->setText(questionText(jv_localized("login_qr_defalut_device")));
        });
}

void JVQRLoginViewController::handleQRLogin()
{
    // The method is public and can be called without the button, so it checks the token itself.
    if (m_token.empty())
        return;
    // Both outcomes below must stop this loading state, or the button would go on showing it.
    m_loginButton->startLoading();
    std::weak_ptr<JVQRLoginViewController> weak = sharedFromThis<JVQRLoginViewController>();
    service()->loginPadByQRcode(m_token,
        [weak](const Value&) {
            JVLOG(0, kUIModule, "------ QR Login success");
            if (auto self = weak.lock()) {
                self->m_loginButton->stopLoading();
                self->handleCancel();
            }
        },
        [weak](const NSError& error) {
            JVLOG(0, kUIModule, "------ QR Login failure");
            if (auto self = weak.lock()) {
                self->m_loginButton->stopLoading();
                self->m_errorLabel->setText(error.localizedDescription());
            }
        });
}

// Sends nothing to the cloud; it only leaves the page, and does nothing outside a navigation
// stack. The successful login also ends here.
void JVQRLoginViewController::handleCancel()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
