/*
 * Shows the app-flip page and sends the user's decision back to the redirect address of the link.
 * Two layers fill the same view, one asking for consent and one saying the account is linked, and
 * a single flag decides which is visible. The link is stored by setWebURL, the views are built
 * once when the view loads, and layout then places both layers. Agreeing requests a code from the
 * service first, while refusing and going back answer at once; all three end in answer, which
 * opens the address if the redirect is allowed and pops the page. The flag m_answered, set there,
 * makes a code that arrives later be ignored.
 */
#include "features/settings/valueadded/JVGoogleFlipViewController.h"

#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/NSParagraphStyle.h"

#include <algorithm>

#include "features/settings/valueadded/JVAlexaLinkService.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVGoogleFlipViewController);
JV_INSTANCE_VARIABLES(JVGoogleFlipViewController, m_consent, m_linked, m_startAppIcon, m_startSepLine, m_successImage,
    m_startAppNameLabel, m_titleLabel, m_startTipLabel, m_startContentLabel, m_startCancelLabel, m_successTitleLabel,
    m_successTipLabel, m_successContentLabel, m_successCancelLabel, m_startActionButton, m_startCancelButton,
    m_successBackButton)

namespace {

// The left and right margin of the page's content; the width between the two margins is "inner" in
// the layout.
constexpr double kSide = 30;

// The text with the app's name in place of its placeholder; never a format.
std::string withName(const std::string& text, const std::string& name)
{
    std::string out = text;
    // Only the first placeholder is replaced, and a text without one comes back unchanged. The
    // inserted name is not searched again, so a "%@" inside it would stay as it is.
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, name);
    return out;
}

} // namespace

JVGoogleFlipLink::Verdict JVGoogleFlipViewController::checkLink(const std::string& webUrl)
{
    // No link at all is a valid way to open the page, so it is accepted before any parsing.
    if (webUrl.empty())
        return JVGoogleFlipLink::Verdict::Accepted;
    auto link = JVGoogleFlipLink::parse(webUrl);
    // A text that can't be parsed has no verdict of its own and is reported like a link without a
    // client id.
    if (!link)
        return JVGoogleFlipLink::Verdict::NoClientId;
    return JVGoogleFlipLink::check(*link, JVGoogleFlipLink::configuredClientId(), JVGoogleFlipLink::configuredRedirectHosts());
}

bool JVGoogleFlipViewController::canHandleClientIdWightURL(const std::string& webUrl)
{
    return checkLink(webUrl) == JVGoogleFlipLink::Verdict::Accepted;
}

// Stores the link without checking it; checkLink is a separate call. A text that can't be parsed
// leaves no link, just as an empty one does, and the buttons then only close the page. The
// redirect is tested again in answer before anything is opened.
void JVGoogleFlipViewController::setWebURL(const std::string& webUrl)
{
    m_link = webUrl.empty() ? std::nullopt : JVGoogleFlipLink::parse(webUrl);
}

std::shared_ptr<UILabel> JVGoogleFlipViewController::label(const std::string& text, double size, bool bold,
    std::uint32_t colour, bool centred)
{
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    l->setTextColor(UIColor::colorWithHex(colour));
    l->setTextAlignment(centred ? NSTextAlignment::Center : NSTextAlignment::Left);
    // Zero means any number of lines. The layout relies on it: sizeThatFits can then return the
    // height of the wrapped text, and long translations are not cut to one line.
    l->setNumberOfLines(0);
    return l;
}

std::shared_ptr<UIButton> JVGoogleFlipViewController::button(const std::string& title, UIColorPtr titleColour,
    UIColorPtr background, const std::string& id)
{
    auto b = std::make_shared<UIButton>();
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(std::move(titleColour), UIControlStateNormal);
    b->setBackgroundColor(std::move(background));
    // Half of the 48 points that viewDidLayoutSubviews gives each button, which makes the ends
    // round. Change the two together.
    b->layer()->setCornerRadius(24);
    b->setAccessibilityIdentifier(id);
    return b;
}

void JVGoogleFlipViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // startButtonPressed uses the service without a null test, so it is created here, before the
    // buttons exist.
    m_service = std::make_shared<JVAlexaLinkService>();
    initView();
}

void JVGoogleFlipViewController::initView()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    setJv_topBarSeparatorColor(*this, UIColor::clearColor());
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    // Both layers must exist before the construct steps, since each step adds its view to one of
    // them.
    m_consent = std::make_shared<UIView>();
    m_linked = std::make_shared<UIView>();
    view()->addSubview(m_consent);
    view()->addSubview(m_linked);
    constructStartAppIcon();
    constructStartAppNameLabel();
    constructTitleLabell();
    constructSepLine();
    constructStartTipLabel();
    constructStartContentLabel();
    constructStartActionButton();
    constructStartCancelButton();
    constructStartCancelLabel();
    constructSuccessImage();
    constructSuccessTitleLabel();
    constructSuccessTipLabel();
    constructSuccessContentLabel();
    constructSuccessCancelLabel();
    constructSuccessBackButton();
    // Comes last, to apply the flag that may have been set before the view was loaded.
    setUpViewWithBinded(m_binded);
}

void JVGoogleFlipViewController::constructStartAppIcon()
{
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("AppIcon60x60"));
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    icon->layer()->setCornerRadius(10.5);
    // Without clipping, the rounded corners would not cut the image.
    icon->setClipsToBounds(true);
    m_startAppIcon = icon;
    m_consent->addSubview(m_startAppIcon);
}

void JVGoogleFlipViewController::constructStartAppNameLabel()
{
    m_startAppNameLabel = label(JV_MainBundleName(), 16, false, 0x22242C, true);
    m_consent->addSubview(m_startAppNameLabel);
}

void JVGoogleFlipViewController::constructTitleLabell()
{
    // The name is put in before the label is made, so the layout measures the finished sentence.
    m_titleLabel = label(withName(jv_localized("google_flip_auth_info"), JV_MainBundleName()), 19, true, 0x22242C, true);
    m_consent->addSubview(m_titleLabel);
}

void JVGoogleFlipViewController::constructSepLine()
{
    m_startSepLine = std::make_shared<UIView>();
    m_startSepLine->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
    m_consent->addSubview(m_startSepLine);
}

void JVGoogleFlipViewController::constructStartTipLabel()
{
    m_startTipLabel = label(jv_localized("google_flip_info"), 14, false, 0x495054, false);
    m_consent->addSubview(m_startTipLabel);
}

void JVGoogleFlipViewController::constructStartContentLabel()
{
    m_startContentLabel = label(jv_localized("google_flip_permission"), 14, false, 0x495054, false);
    // The permissions read as a list: 8 points between their lines.
    auto spaced = std::make_shared<NSParagraphStyle>();
    spaced->setLineSpacing(8);
    // The attributed text replaces the plain one that label() set. Font and colour are passed on
    // from the label, so that only the line spacing differs from the plain look.
    m_startContentLabel->setAttributedText(NSAttributedString(jv_localized("google_flip_permission"),
        { .font = m_startContentLabel->font(), .foregroundColor = m_startContentLabel->textColor(), .paragraphStyle = spaced }));
    m_consent->addSubview(m_startContentLabel);
}

void JVGoogleFlipViewController::constructStartActionButton()
{
    auto theme = JVTheme::theme();
    // The fixed colour stands in both when there is no theme and when the theme has no such
    // colour.
    auto primary = theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : UIColor::colorWithHex(0xFF5A28);
    m_startActionButton = button(jv_localized("google_flip_confirm"), UIColor::whiteColor(), primary, "google_flip_confirm");
    // The page owns the button and the button keeps this handler; a strong pointer in it would
    // close the circle and neither would be freed.
    auto weak = weakFromThis<JVGoogleFlipViewController>();
    m_startActionButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->startButtonPressed();
    }, UIControlEventTouchUpInside);
    m_consent->addSubview(m_startActionButton);
}

void JVGoogleFlipViewController::constructStartCancelButton()
{
    m_startCancelButton = button(jv_localized("google_flip_refuse_auth"), UIColor::colorWithHex(0x495054),
        UIColor::colorWithHex(0xF2F2F7), "google_flip_refuse_auth");
    auto weak = weakFromThis<JVGoogleFlipViewController>();
    m_startCancelButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancelButtonPressed();
    }, UIControlEventTouchUpInside);
    m_consent->addSubview(m_startCancelButton);
}

void JVGoogleFlipViewController::constructStartCancelLabel()
{
    m_startCancelLabel = label(jv_localized("google_flip_unbind_info"), 13, false, 0x81828B, true);
    m_consent->addSubview(m_startCancelLabel);
}

void JVGoogleFlipViewController::constructSuccessImage()
{
    auto success = std::make_shared<UIImageView>(UIImage::imageNamed("JVValueAddedServiceModule.bundle/images/jv_google_flip_icon"));
    success->layer()->setCornerRadius(12);
    success->setClipsToBounds(true);
    success->layer()->setBorderWidth(1);
    success->layer()->setBorderColor(UIColor::colorWithWhite(0, 0.1));
    m_successImage = success;
    m_linked->addSubview(m_successImage);
}

void JVGoogleFlipViewController::constructSuccessTitleLabel()
{
    m_successTitleLabel = label(jv_localized("google_flip_binded"), 24, true, 0x22242C, true);
    m_linked->addSubview(m_successTitleLabel);
}

void JVGoogleFlipViewController::constructSuccessTipLabel()
{
    m_successTipLabel = label(jv_localized("google_flip_bind_info"), 16, true, 0x22242C, true);
    m_linked->addSubview(m_successTipLabel);
}

void JVGoogleFlipViewController::constructSuccessContentLabel()
{
    m_successContentLabel = label(jv_localized("google_flip_voice_demos"), 14, false, 0x495054, true);
    m_linked->addSubview(m_successContentLabel);
}

void JVGoogleFlipViewController::constructSuccessCancelLabel()
{
    m_successCancelLabel = label(jv_localized("google_flip_unbind_info_goto_app"), 13, false, 0x81828B, true);
    m_linked->addSubview(m_successCancelLabel);
}

void JVGoogleFlipViewController::constructSuccessBackButton()
{
    m_successBackButton = button(jv_localized("Back"), UIColor::colorWithHex(0x495054), UIColor::colorWithHex(0xF2F2F7),
        "google_flip_back");
    auto weak = weakFromThis<JVGoogleFlipViewController>();
    // Shares the handler of the refuse button. On a page opened without a link there is no address
    // to open, so the press only closes it.
    m_successBackButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancelButtonPressed();
    }, UIControlEventTouchUpInside);
    m_linked->addSubview(m_successBackButton);
}

void JVGoogleFlipViewController::setUpViewWithBinded(bool binded)
{
    // Stored before the load test, because loading the view runs viewDidLoad and initView, which
    // reads the flag and calls this method again to set the visibility.
    m_binded = binded;
    if (!isViewLoaded()) {
        view();
        return;
    }
    if (m_consent)
        m_consent->setHidden(binded);
    if (m_linked)
        m_linked->setHidden(!binded);
}

// Places both layers on each pass, the hidden one included, so switching between them needs no new
// layout. In each layer y walks down from the top, adding every view's height and the gap below
// it, while the closing note is measured up from the bottom. The views are used without null
// tests, so initView must have built them.
void JVGoogleFlipViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    // At a width of 390 inner is 330; below 60 it stays at 0 instead of going negative.
    double W = b.size.width, H = b.size.height, inner = std::max(0.0, W - 2 * kSide);
    double bottom = H - JV_ScreenSafeBottom();
    m_consent->setFrame(b);
    m_linked->setFrame(b);
    // The height a label needs at the given width, with 1000 as the height offered to it.
    auto fit = [&](const std::shared_ptr<UILabel>& l, double width) { return l->sizeThatFits(CGSize { width, 1000 }).height; };

    m_startAppIcon->setFrame(CGRect { (W - 56) / 2, 114, 56, 56 });
    // The icon ends at 114 + 56 = 170, so the name starts at 182.
    double y = m_startAppIcon->frame().maxY() + 12;
    double h = fit(m_startAppNameLabel, W);
    m_startAppNameLabel->setFrame(CGRect { 0, y, W, h });
    y += h + 20;
    h = fit(m_titleLabel, inner);
    m_titleLabel->setFrame(CGRect { kSide, y, inner, h });
    y += h + 27;
    m_startSepLine->setFrame(CGRect { kSide, y, inner, 0.5 });
    y += 0.5 + 20;
    h = fit(m_startTipLabel, inner);
    m_startTipLabel->setFrame(CGRect { kSide, y, inner, h });
    y += h + 9;
    h = fit(m_startContentLabel, inner);
    m_startContentLabel->setFrame(CGRect { kSide, y, inner, h });
    y += h + 40;
    m_startActionButton->setFrame(CGRect { kSide, y, inner, 48 });
    y += 48 + 16;
    m_startCancelButton->setFrame(CGRect { kSide, y, inner, 48 });
    h = fit(m_startCancelLabel, inner);
    // Anchored to the bottom, so y plays no part here: with bottom at 810 and a text 16 high, the
    // note starts at 774.
    m_startCancelLabel->setFrame(CGRect { kSide, bottom - 20 - h, inner, h });

    m_successImage->setFrame(CGRect { (W - 64) / 2, 91, 64, 64 });
    y = m_successImage->frame().maxY() + 9;
    h = fit(m_successTitleLabel, W);
    m_successTitleLabel->setFrame(CGRect { 0, y, W, h });
    y += h + 9;
    h = fit(m_successTipLabel, inner);
    m_successTipLabel->setFrame(CGRect { kSide, y, inner, h });
    y += h + 9;
    h = fit(m_successContentLabel, inner);
    m_successContentLabel->setFrame(CGRect { kSide, y, inner, h });
    h = fit(m_successCancelLabel, inner);
    m_successCancelLabel->setFrame(CGRect { kSide, bottom - 20 - h, inner, h });
    // Reads the frame of the note, which therefore has to be set first. With the note at 774 the
    // button starts at 774 - 25 - 48 = 701.
    m_successBackButton->setFrame(CGRect { kSide, m_successCancelLabel->frame().minY() - 25 - 48, inner, 48 });
}

void JVGoogleFlipViewController::answer(const std::string& address)
{
    // Only a link the route accepted has a redirect; nothing else is opened.
    if (m_link && !m_link->redirectUri.empty()
        && JVGoogleFlipLink::isAllowedRedirect(m_link->redirectUri, JVGoogleFlipLink::configuredRedirectHosts())) {
        if (auto app = UIApplication::sharedApplication())
            app->openURL(address);
    }
    // Set whether or not an address was opened, and before the pop, so a code reply still under
    // way finds the page finished.
    m_answered = true;
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVGoogleFlipViewController::startButtonPressed()
{
    // Without a link there is nothing to request a code for; answer then opens nothing and closes
    // the page.
    if (!m_link || m_answered)
        return answer("");
    auto weak = weakFromThis<JVGoogleFlipViewController>();
    m_service->getGoogleFlipCode(
        [weak](const Value& result) {
            // The reply may come after the page is gone or after the user has refused. In both
            // cases the code is dropped, so a refusal is not followed by a consent.
            auto self = weak.lock();
            if (!self || self->m_answered)
                return;
            const Value& code = result["authCode"];
            // A reply without a usable code leaves m_answered false and the page open, so the user
            // can press again.
            if (!code.isString() || code.stringValue().empty()) {
                JXProgressUtils::showError(jv_localized("google_flip_no_code"));
                return;
            }
            self->answer(self->m_link->consentAnswer(code.stringValue()));
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

// Sends the refusal, which differs from backAnswer in its error values, so the receiver can tell a
// refusal from backing out.
void JVGoogleFlipViewController::cancelButtonPressed()
{
    answer(m_link ? m_link->refusalAnswer() : std::string());
}

void JVGoogleFlipViewController::backPressed()
{
    answer(m_link ? m_link->backAnswer() : std::string());
}

// The bar's back item goes through backPressed, so leaving this way also sends an answer instead
// of only popping the page.
void JVGoogleFlipViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    backPressed();
}
