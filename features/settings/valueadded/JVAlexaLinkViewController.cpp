/*
 * Builds the views of the three link states once, on top of each other, and from then on only
 * shows or hides them. viewDidLoad asks the cloud for the link status and, separately, for the
 * partner list that gives the help address. bindAlexaLinkType stores a state and redraws the
 * screen for it. startButtonPressed leaves the app with a sign-in address, and bindCode later
 * finishes the link with the code that came back. Handlers that need the screen capture it weakly,
 * except in bindCode.
 */
#include "features/settings/valueadded/JVAlexaLinkViewController.h"

#include "features/settings/valueadded/JVAlexaLinkService.h"
#include "features/settings/valueadded/JVAlexaLinkState.h"
#include "features/settings/valueadded/JVValueAddedServiceProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAlexaLinkViewController);
JV_INSTANCE_VARIABLES(JVAlexaLinkViewController, m_howToLinkLabel, m_removeLinkTipLabel)

namespace {

std::shared_ptr<UILabel> alexaLabel(const std::string& text, UIFontPtr font, std::uint32_t colour)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(UIColor::colorWithHex(colour));
    label->setTextAlignment(NSTextAlignment::Center);
    // Zero means no line limit; initView lowers this for short screens.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIButton> alexaButton(const std::string& title, UIColorPtr titleColour, UIColorPtr background,
    const std::string& id)
{
    auto button = std::make_shared<UIButton>();
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(std::move(titleColour), UIControlStateNormal);
    button->setBackgroundColor(std::move(background));
    // Half of the 48 points that initView gives these buttons as height, so their ends are fully
    // round.
    button->layer()->setCornerRadius(24);
    button->setAccessibilityIdentifier(id);
    return button;
}

// A bundle image, or a round mark of the given colour where there is none.
std::shared_ptr<UIImageView> alexaImage(const char* name, std::uint32_t fallback, double size)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(std::string("JVValueAddedServiceModule.bundle/images/") + name));
    if (!view->image()) {
        view->setBackgroundColor(UIColor::colorWithHex(fallback));
        // The size only sets the corner radius here; the frame is the caller's. A mark of 64 gets
        // a radius of 32 and is a circle in a 64 by 64 frame, while the content picture passes 36
        // and gets corners of 18 on its 249 by 72 frame.
        view->layer()->setCornerRadius(size / 2);
    }
    return view;
}

// A picture drawn at its own size; the fallback circle at the size given.
CGSize ownSize(const std::shared_ptr<UIImageView>& view, double fallback)
{
    // The fallback must be the size alexaImage was given, or the frame no longer fits the corner
    // radius and the mark is not a circle.
    return view->image() ? view->image()->size() : CGSize { fallback, fallback };
}

// The text with the skill's name in place of its placeholder; never a format.
std::string withSkill(const std::string& text, const std::string& name)
{
    std::string out = text;
    // Only the first placeholder is replaced, and a text without one comes back unchanged. "Remove
    // %@ there" with the name "Home" gives "Remove Home there"; a percent sign inside the name is
    // plain text.
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, name);
    return out;
}

} // namespace

void JVAlexaLinkViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    m_service = std::make_shared<JVAlexaLinkService>();
    // initView adds its views visible, so hideAll has to follow, or the three groups would lie
    // over each other until the status arrives. hideAll hides whatever is a subview at that
    // moment, which is why the progress view is shown after it.
    initView();
    hideAll();
    showProgressView();
    auto weak = weakFromThis<JVAlexaLinkViewController>();
    m_service->getAlexStatus(
        [weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            if (result["isBinding"].boolValue()) {
                self->bindAlexaLinkType(1);
                // The name reaches the screen only through the tip label, and reloadUIView does
                // not touch that label's text; so each change of m_skillName needs a
                // reloadSuccessLabel after it.
                self->m_skillName = result["amazonAccountLinkDTO"]["skillName"].stringValue();
                self->reloadSuccessLabel();
            } else {
                self->bindAlexaLinkType(0);
            }
        },
        [weak](const NSError&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            // A status that could not be fetched shows the same state as a failed binding. Retry
            // there starts a new link; it does not ask for the status again.
            self->bindAlexaLinkType(2);
        });
    // Runs beside the status request, and either may answer first. Until the list is there,
    // m_tipURL keeps what setTipURL gave it; the Alexa item's address then replaces it. With no
    // such item, or on failure, the earlier value stays.
    if (auto services = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>()) {
        services->getThirdPartyInfoService(
            [weak](const Value& list) {
                auto self = weak.lock();
                if (!self)
                    return;
                for (const auto& item : list.arrayValue())
                    if (item["nameKey"].stringValue() == "personal_speech_service_alexa")
                        self->m_tipURL = JVValueAddedServiceProtocolImpl().handleThirdPartyUrl(item);
            },
            [](const NSError&) {});
    }
}

// Meant to run once, from viewDidLoad, since each run creates and adds a new set of views. The
// frames are worked out from the bounds at this moment: upper parts count down from the top, and
// the buttons and bottom texts count up from the safe area.
void JVAlexaLinkViewController::initView()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    setJv_topBarSeparatorColor(*this, UIColor::clearColor());
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    const double W = view()->bounds().size.width;
    const double H = view()->bounds().size.height;
    const double B = JV_ScreenSafeBottom();
    // On screens up to 480 points high the labels passed through the helper below are held to one
    // line, as their fixed frames are stacked closely.
    const bool small = H <= 480;
    auto lines = [small](const std::shared_ptr<UILabel>& label) {
        if (small)
            label->setNumberOfLines(1);
        return label;
    };
    auto theme = JVTheme::theme();
    // The fixed colour stands in both when there is no theme and when the theme has no button
    // colour.
    auto primary = theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : UIColor::colorWithHex(0xFF5A28);

    // The icon at its picture's own size, as the guidance pop-up draws it.
    auto startIcon = alexaImage("jv_alexa_guidance_icon", 0x00CAFF, 64);
    const CGSize startSize = ownSize(startIcon, 64);
    startIcon->setFrame(CGRectMake((W - startSize.width) / 2, 95, startSize.width, startSize.height));
    startIcon->setAccessibilityIdentifier("alexa_start_icon");
    auto content = alexaImage("jv_alexa_content_image_source", 0xE8F8FF, 36);
    content->setFrame(CGRectMake((W - 249) / 2, 207, 249, 72));
    auto startInfo = lines(alexaLabel(jv_localized("alexa_link_alexa_info"), UIFont::systemFontOfSize(14), 0x81828B));
    // The top is 207 + 72 + 34 = 313, which is 34 points under the content picture; moving that
    // picture means changing this sum too.
    startInfo->setFrame(CGRectMake(25, 207 + 72 + 34, W - 50, 60));
    m_howToLinkLabel = alexaLabel(jv_localized("alexa_how_to_link"), UIFont::systemFontOfSize(14), 0x0076FF);
    m_howToLinkLabel->setNumberOfLines(small ? 1 : 2);
    // The bottom stack starts here: with H = 812 and B = 34 the label's top is 812 - 40 - 34 - 40
    // = 698. The start button is placed from that value, 25 points above it: 698 - 25 - 48 = 625.
    m_howToLinkLabel->setFrame(CGRectMake(40, H - 40 - B - 40, W - 80, 40));
    // Labels ignore touches by default, so without this the tap recognizer below would never fire.
    m_howToLinkLabel->setUserInteractionEnabled(true);
    m_howToLinkLabel->setAccessibilityIdentifier("alexa_how_to_link");
    // The screen owns these views and they own their handlers, so a strong capture would be a
    // cycle that keeps the screen alive.
    auto weak = weakFromThis<JVAlexaLinkViewController>();
    m_howToLinkLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->howToLinkPressed();
    }));
    auto start = alexaButton(jv_localized("alexa_login"), UIColor::whiteColor(), primary, "alexa_login");
    start->setFrame(CGRectMake(25, m_howToLinkLabel->frame().origin.y - 25 - 48, W - 50, 48));
    start->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->startButtonPressed();
    }, UIControlEventTouchUpInside);
    // m_howToLinkLabel is left out of the group because the failed state shows it as well;
    // reloadUIView switches it by itself.
    m_notLinked = { startIcon, content, startInfo, start };

    auto successIcon = alexaImage("alexa_link_icon", 0x00CAFF, 54);
    successIcon->setFrame(CGRectMake((W - 54) / 2, 76, 54, 54));
    auto successTitle = lines(alexaLabel(jv_localized("alaxa_success_title"), UIFont::boldSystemFontOfSize(24), 0x22242C));
    successTitle->setFrame(CGRectMake(30, 146, W - 60, 60));
    auto successTip = lines(alexaLabel(jv_localized("alexa_success_tip_title"), UIFont::systemFontOfSize(16), 0x22242C));
    successTip->setFrame(CGRectMake(30, 215, W - 60, 44));
    auto successContent = lines(alexaLabel(jv_localized("alexa_success_tip_content"), UIFont::systemFontOfSize(16), 0x81828B));
    successContent->setFrame(CGRectMake(30, 289, W - 60, 90));
    // Empty until reloadSuccessLabel fills in the skill's name.
    m_removeLinkTipLabel = lines(alexaLabel("", UIFont::systemFontOfSize(13), 0x81828B));
    m_removeLinkTipLabel->setFrame(CGRectMake(60, H - 27 - B - 36, W - 120, 36));
    auto back = alexaButton(jv_localized("action_back"), UIColor::colorWithHex(0x495054), UIColor::colorWithHex(0xF2F2F7), "alexa_back");
    // Placed from the tip label: with H = 812 and B = 34 that label starts at 812 - 27 - 34 - 36 =
    // 715 and this button at 715 - 25 - 48 = 642.
    back->setFrame(CGRectMake(40, m_removeLinkTipLabel->frame().origin.y - 25 - 48, W - 80, 48));
    back->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->backButtonPressed();
    }, UIControlEventTouchUpInside);
    m_linked = { successIcon, successTitle, successTip, successContent, m_removeLinkTipLabel, back };

    auto failureIcon = alexaImage("alexa_link_icon_failure", 0xFF4800, 54);
    const CGSize failureSize = ownSize(failureIcon, 54);
    failureIcon->setFrame(CGRectMake((W - failureSize.width) / 2, 147, failureSize.width, failureSize.height));
    auto failureTip = lines(alexaLabel(jv_localized("alexa_link_fail"), UIFont::systemFontOfSize(14), 0x495054));
    // Follows the picture's real height to keep a gap of 21 points: with the fallback mark of 54
    // the top is 147 + 54 + 21 = 222.
    failureTip->setFrame(CGRectMake(40, 147 + failureSize.height + 21, W - 80, 60));
    auto cancel = alexaButton(jv_localized("action_cancel"), UIColor::colorWithHex(0x495054), UIColor::colorWithHex(0xF2F2F7), "alexa_cancel");
    cancel->setFrame(CGRectMake(56, H - 112 - B - 48, W - 112, 48));
    cancel->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->backButtonPressed();
    }, UIControlEventTouchUpInside);
    auto retry = alexaButton(jv_localized("retry"), UIColor::whiteColor(), primary, "alexa_retry");
    // Retry stands 12 points above cancel, so cancel's frame must be set first. With H = 812 and B
    // = 34 cancel starts at 618 and retry at 618 - 12 - 48 = 558.
    retry->setFrame(CGRectMake(56, cancel->frame().origin.y - 12 - 48, W - 112, 48));
    retry->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->retryPressed();
    }, UIControlEventTouchUpInside);
    m_failed = { failureIcon, failureTip, retry, cancel };

    // The braced list copies the vectors, but the copies hold the same shared views, so hiding
    // through the members later acts on what is added here.
    for (const auto& group : { m_notLinked, m_linked, m_failed })
        for (const auto& v : group)
            view()->addSubview(v);
    view()->addSubview(m_howToLinkLabel);
}

void JVAlexaLinkViewController::hideAll()
{
    for (const auto& v : view()->subviews())
        v->setHidden(true);
}

void JVAlexaLinkViewController::bindAlexaLinkType(long type)
{
    m_currentType = type;
    reloadUIView();
}

void JVAlexaLinkViewController::reloadUIView()
{
    // The title is set for every state first and blanked again for 0 and 1, so it remains for the
    // failed state.
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(std::string("Alexa")));
    hideAll();
    // Cleared each time, or "Relink" from the linked state would stay in the bar after a change to
    // another state.
    setJv_topBarRightItem(*this, nullptr);
    auto show = [](const std::vector<std::shared_ptr<UIView>>& views) {
        for (const auto& v : views)
            v->setHidden(false);
    };
    switch (m_currentType) {
    case 0:
        show(m_notLinked);
        m_howToLinkLabel->setHidden(false);
        setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(std::string()));
        break;
    case 1:
        show(m_linked);
        setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(std::string()));
        setJv_topBarRightItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("alexa_relink")));
        break;
    case 2:
        show(m_failed);
        m_howToLinkLabel->setHidden(false);
        break;
    // A value outside 0 to 2, such as kLoading, shows no group: everything stays hidden under the
    // plain title.
    default:
        break;
    }
}

void JVAlexaLinkViewController::reloadSuccessLabel()
{
    m_removeLinkTipLabel->setText(withSkill(jv_localized("alexa_how_to_remove_link"), m_skillName));
}

void JVAlexaLinkViewController::startButtonPressed()
{
    auto user = JarvoSmartUser::sharedInstance();
    // Taken at the tap and carried into the answer, so the state is issued to the account that
    // pressed the button even if another one has signed in meanwhile.
    std::string uid = user && user->isLogin() ? user->uid() : std::string();
    auto weak = weakFromThis<JVAlexaLinkViewController>();
    m_service->getAlexUrl(
        [weak, uid](const Value& result) {
            auto app = UIApplication::sharedApplication();
            // Without a signed-in account nothing is opened, as accept refuses an empty uid and
            // the returning link could not be used.
            if (!app || uid.empty())
                return;
            std::string address = app->canOpenURL("Alexa://") ? result["alexaAppUrl"].stringValue()
                                                              : result["lwaFallbackUrl"].stringValue();
            // Checked before issue, so an answer without an address leaves no pending state
            // behind.
            if (address.empty())
                return;
            // Amazon hands the state back with the code; only then is the
            // code taken (JVAlexaLinkState).
            std::string state = JVAlexaLinkState::shared().issue(uid);
            // Joins the state to whatever query is there: an address ending in "?a=1" goes on with
            // "&state=", one without a question mark with "?state=".
            address += (address.find('?') == std::string::npos ? "?" : "&") + std::string("state=") + state;
            app->openURL(address);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JXProgressUtils::showWarning(error.localizedDescription(), self->view(), nullptr);
        });
    // Sent once the request is under way, so it counts taps, whether or not an address comes back.
    jv_usageEvent(JV_EVENT_ALEXA_GOTO_LINK);
}

// A retry is a full new start with a fresh state, and it sends both events, the start's and its
// own. The bar's "Relink" comes through here too and is counted the same way.
void JVAlexaLinkViewController::retryPressed()
{
    startButtonPressed();
    jv_usageEvent(JV_EVENT_ALEXA_BIND_RETRY);
}

void JVAlexaLinkViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    retryPressed();
}

void JVAlexaLinkViewController::howToLinkPressed()
{
    // The web container serves web addresses as routes.
    if (auto routes = JVModule::routeService(); routes && !m_tipURL.empty())
        routes->openRoute(m_tipURL, Value::dict(), JVRouteOrigin::External);
    jv_usageEvent(JV_EVENT_ALEXA_LINK_WITH_ALEXA_APP);
}

void JVAlexaLinkViewController::backButtonPressed()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// Exchanges the code for a link and shows the result as state 1 or 2. It does not check the code
// itself; that is the work of JVAlexaLinkState::accept before the call.
void JVAlexaLinkViewController::bindCode(const std::string& code)
{
    hideAll();
    showProgressView(jv_localized("alexa_binding"));
    // Held strongly: the exchange finishes even when the screen was closed.
    auto self = sharedFromThis<JVAlexaLinkViewController>();
    m_service->commitWithAmazonCode(code,
        [self](const Value& result) {
            self->hideProgressView();
            self->bindAlexaLinkType(1);
            // The name is at the top level of this answer, whereas the status answer in
            // viewDidLoad nests it under "amazonAccountLinkDTO".
            self->m_skillName = result["skillName"].stringValue();
            self->reloadSuccessLabel();
            // bindAlexaLinkType(1) has just put "Relink" in the bar; right after a new link it is
            // taken off again. This has to come after that call, which would otherwise put it
            // back.
            setJv_topBarRightItem(*self, nullptr);
            jv_usageEvent(JV_EVENT_ALEXA_BIND_SUCCESS);
        },
        [self](const NSError&) {
            self->hideProgressView();
            self->bindAlexaLinkType(2);
            jv_usageEvent(JV_EVENT_ALEXA_BIND_FAIL);
        });
}
