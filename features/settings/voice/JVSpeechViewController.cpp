/*
 * Runs the hold-to-talk screen: a guide text slides in, a long press records, and the answer takes
 * the guide's place. viewDidLoad builds the views hidden or transparent, and guideAnimation
 * reveals the control once the guide request has answered. From then on longPressToDo starts, ends
 * or cancels listening on one of two roads, JVSmartSpeechService or the registered JVVoiceProtocol
 * engine. Both answer through the same delegate methods, which put the control back for the next
 * press. The shortcut dialog is separate: it lives in the key window and is found again by its
 * tag.
 */
#include "features/settings/voice/JVSpeechViewController.h"

#include <algorithm>

#include "features/settings/voice/JVSmartSpeechService.h"
#include "features/settings/voice/JVSpeechControllerService.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSpeechViewController);
JV_INSTANCE_VARIABLES(JVSpeechViewController, m_helpTableView)

namespace {

constexpr double kLabelTime = 0.15;
// A damping below 1 lets the circle swing past its target before it settles.
constexpr double kSpringDamping = 0.55;
constexpr double kSpringVelocity = 0.9;

CGRect shifted(CGRect frame, double dx, double dy)
{
    frame.origin.x += dx;
    frame.origin.y += dy;
    return frame;
}

std::shared_ptr<UILabel> makeLabel(const std::string& text, UIFontPtr font, UIColorPtr colour)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setTextAlignment(NSTextAlignment::Center);
    // Zero lines means no limit, so long phrases and replies wrap. Callers that want another
    // alignment or a line limit set it afterwards.
    label->setNumberOfLines(0);
    return label;
}

// An image of the speech bundle, or a round stand-in where the bundle has
// none, so the control is seen either way.
std::shared_ptr<UIImageView> roundImage(const char* name, UIColorPtr fallback, double size)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(std::string("speechResource.bundle/") + name));
    if (!view->image()) {
        view->setBackgroundColor(std::move(fallback));
        view->layer()->setCornerRadius(size / 2);
    }
    return view;
}

// A help group's row: its icon and its phrases, one a line.
class JVSpeechHelpTableViewCell : public UITableViewCell {
    JV_CLASS(JVSpeechHelpTableViewCell, UITableViewCell)
public:
    JVSpeechHelpTableViewCell()
        : UITableViewCell(UITableViewCellStyle::Default, "JVSpeechHelpTableViewCell")
    {
        setBackgroundColor(UIColor::clearColor());
        contentView()->setBackgroundColor(UIColor::clearColor());
        setSelectionStyle(UITableViewCellSelectionStyle::None);
        m_icon = std::make_shared<UIImageView>();
        m_label = makeLabel("", UIFont::systemFontOfSize(12), UIColor::colorWithWhite(1, 0.4));
        m_label->setTextAlignment(NSTextAlignment::Left);
        m_separator = std::make_shared<UIView>();
        m_separator->setBackgroundColor(UIColor::colorWithHex(0xE5E5E5, 0.15));
        contentView()->addSubview(m_icon);
        contentView()->addSubview(m_label);
        contentView()->addSubview(m_separator);
    }

    void bindDataDic(const Value& group)
    {
        // Icon and text are both set on each bind, so a reused cell keeps nothing from its former
        // row.
        jv_setImageWithURL(m_icon, group["url"].stringValue());
        std::string text;
        for (const auto& phrase : group["dics"].arrayValue())
            text += (text.empty() ? "" : "\n") + phrase.stringValue();
        m_label->setText(text);
        setNeedsLayout();
    }

    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        CGRect b = contentView()->bounds();
        // In a row 88 high the icon sits at y 19. The widths are held at 0 or more, because a cell
        // may be laid out while it is still narrower than the margins.
        m_icon->setFrame(CGRectMake(0, (b.size.height - 50) / 2, 50, 50));
        m_label->setFrame(CGRectMake(65, 0, std::max(0.0, b.size.width - 65), b.size.height));
        m_separator->setFrame(CGRectMake(15, b.size.height - 0.5, std::max(0.0, b.size.width - 30), 0.5));
    }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIView> m_separator;
};

JV_REGISTER_CLASS(JVSpeechHelpTableViewCell);

} // namespace

std::string JVSpeechViewController::guideText(const Value& voiceList, double screenHeight)
{
    // Shorter screens take fewer phrases so that the guide stays clear of the control: 568 points
    // gives 2, 667 gives 4, 820 and up gives the whole list.
    std::size_t limit = screenHeight < 600 ? 2 : screenHeight < 820 ? 4 : SIZE_MAX;
    std::string text;
    std::size_t taken = 0;
    for (const auto& phrase : voiceList.arrayValue()) {
        if (!phrase.isString())
            continue;
        // Counted after the type test, so entries that aren't text don't use up a place. With a
        // limit of 2 the third text meets taken == 2 and ends the loop; phrases a and b come out
        // in quotes with an empty line between them.
        if (taken++ >= limit)
            break;
        text += (text.empty() ? "" : "\n\n") + ("\"" + phrase.stringValue() + "\"");
    }
    return text;
}

Value JVSpeechViewController::addDeskParams(const std::string& scheme, const std::string& language)
{
    // Each value is encoded once, by the address builder.
    return Value::dict({ { "devName", jv_localized("speech_desktop") }, { "icon", "/smart/icon/icon.png" },
        { "schemeUrl", scheme + "://jv_family_speech" }, { "lang", language } });
}

std::shared_ptr<JVVoiceProtocol> JVSpeechViewController::engine() const
{
    // Looked up anew at each use, and it may be null, so callers test it first.
    return JVModule::serviceOfProtocol<JVVoiceProtocol>();
}

void JVSpeechViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarHidden(*this, true);
    // Moves the guide, output and result labels up by 66 points when the view is 480 high or less.
    m_iPadOffset = view()->bounds().size.height > 480 ? 0 : -66;
    auto user = JarvoSmartUser::sharedInstance();
    // Read once here and kept, so a press starts and ends on the same road even if the account
    // changes while the screen is open. Without a user or a region the engine is used.
    m_chineseAccount = user && user->regionCode().value_or("") == "AY";
    // Stays true until the first accepted press; onExecuteSuccessResults drops replies while it is
    // set, so that the guide isn't covered by an answer nobody asked for.
    m_firstShow = true;
    // The views must exist before loadData, whose answers write into the labels, the help button
    // and the table.
    initView();
    loadData();
    checkReachability();
    askMicrophone();
    // The service is shared and holds its delegate weakly, so setting it here doesn't keep the
    // screen alive.
    if (m_chineseAccount)
        JVSmartSpeechService::sharedInstance()->setDelegate(
            std::static_pointer_cast<JVVoiceServiceDelegate>(sharedFromThis<JVSpeechViewController>()));
}

void JVSpeechViewController::initView()
{
    const double W = view()->bounds().size.width;
    const double H = view()->bounds().size.height;
    const double B = JV_ScreenSafeBottom();
    const double O = m_iPadOffset;
    view()->setBackgroundColor(UIColor::clearColor());
    // Invisible until showAnimation, which the presenting code calls when the presentation is
    // complete.
    view()->setAlpha(0);

    auto blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
    blur->setFrame(view()->bounds());
    view()->addSubview(blur);
    auto dim = std::make_shared<UIView>();
    dim->setFrame(view()->bounds());
    dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    view()->addSubview(dim);
    m_contentView = std::make_shared<UIView>();
    m_contentView->setFrame(view()->bounds());
    view()->addSubview(m_contentView);

    m_guideTitleLabel = makeLabel(jv_localized("speech_you_can_do"), UIFont::boldSystemFontOfSize(30), UIColor::whiteColor());
    // Scaled from a width of 375: there the title sits at y 135, at 414 wide at about 149. The
    // content label follows 73 points below, with height 0 until guideAnimation has measured its
    // text.
    m_guideTitleLabel->setFrame(CGRectMake(0, W * 135 / 375 + O, W, 43));
    m_guideTitleLabel->setAlpha(0);
    m_guideContentLabel = makeLabel("", UIFont::boldSystemFontOfSize(17), UIColor::whiteColor());
    m_guideContentLabel->setFrame(CGRectMake(0, m_guideTitleLabel->frame().origin.y + 43 + 30, W, 0));
    m_guideContentLabel->setAlpha(0);
    m_contentView->addSubview(m_guideTitleLabel);
    m_contentView->addSubview(m_guideContentLabel);

    // The resting place of the circle, kept because the press enlarges it and returnCircle needs
    // the way back. For a 375 by 812 view with a safe bottom of 34 it is x 127.5, y 541.
    m_circleFrame = CGRectMake((W - 120) / 2, H - B - 237, 120, 120);
    m_circleView = roundImage("jv_speech_circle", UIColor::colorWithWhite(1, 0.12), 120);
    m_circleView->setFrame(m_circleFrame);
    m_circleView->setAlpha(0);
    view()->addSubview(m_circleView);

    m_touchView = roundImage("jv_speech_touch", UIColor::colorWithHex(0x7B61FF), 94);
    // Inset by 13 on each side, 120 - 26 = 94, so both images share one centre.
    m_touchView->setFrame(CGRectMake(m_circleFrame.origin.x + 13, m_circleFrame.origin.y + 13, 94, 94));
    // Image views ignore touches by default, so the long press would not be recognised without
    // this.
    m_touchView->setUserInteractionEnabled(true);
    m_touchView->setAccessibilityIdentifier("home_speech");
    m_touchView->setAccessibilityLabel(jv_localized("jv_accessibility_talk"));
    m_touchView->setAlpha(0);
    // The view tree owns the recogniser and buttons, and this screen owns the view. Strong
    // captures in their blocks would close a cycle and the screen would not be freed.
    auto weak = weakFromThis<JVSpeechViewController>();
    auto press = std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& recogniser) {
        if (auto self = weak.lock())
            self->longPressToDo(recogniser);
    });
    // A touch shorter than 0.2 seconds doesn't begin a press, so a tap records nothing.
    press->setMinimumPressDuration(0.2);
    m_touchView->addGestureRecognizer(press);
    view()->addSubview(m_touchView);

    m_hintPanel = std::make_shared<UIView>();
    m_hintPanel->setFrame(CGRectMake(0, m_circleFrame.origin.y - 36, W, 26));
    m_hintPanel->setAlpha(0);
    m_hintLabel = makeLabel(jv_localized("speech_hold_and_talk"), UIFont::systemFontOfSize(14), UIColor::colorWithWhite(1, 0.6));
    m_hintLabel->setFrame(CGRectMake(0, 0, W, 16));
    m_hintPanel->addSubview(m_hintLabel);
    for (int i = 0; i < 2; ++i) {
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("speechResource.bundle/touch_hint_arrow"));
        // Without the image the arrow gets a zero size and simply isn't seen. Otherwise the two
        // stand one under the other, the second at 24 plus one image height.
        CGSize size = arrow->image() ? arrow->image()->size() : CGSizeMake(0, 0);
        arrow->setFrame(CGRectMake((W - size.width) / 2, 24 + i * size.height, size.width, size.height));
        m_hintPanel->addSubview(arrow);
        m_hintArrows.push_back(arrow);
    }
    view()->addSubview(m_hintPanel);

    m_helpButton = std::make_shared<UIButton>();
    m_helpButton->setFrame(CGRectMake(30, H - B - 67, 54, 54));
    m_helpButton->setImage(UIImage::imageNamed("speechResource.bundle/jv_hint"), UIControlStateNormal);
    m_helpButton->setImage(UIImage::imageNamed("speechResource.bundle/jv_hint2"), UIControlStateSelected);
    m_helpButton->setAccessibilityLabel(jv_localized("jv_accessibility_help"));
    m_helpButton->setAccessibilityIdentifier("speech_guide");
    // Shown when the help list has arrived and isn't empty.
    m_helpButton->setHidden(true);
    m_helpButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->helpPressed();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_helpButton);

    m_closeButton = std::make_shared<UIButton>();
    m_closeButton->setFrame(CGRectMake(W - 84, H - B - 67, 54, 54));
    m_closeButton->setImage(UIImage::imageNamed("speechResource.bundle/jv_speech_close"), UIControlStateNormal);
    m_closeButton->setImage(UIImage::imageNamed("speechResource.bundle/jv_speech_close_gray"), UIControlStateHighlighted);
    m_closeButton->setAccessibilityLabel(jv_localized("jv_accessibility_close"));
    m_closeButton->setAccessibilityIdentifier("speech_close");
    m_closeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->closeAction();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_closeButton);

    m_addDeskButton = std::make_shared<UIButton>();
    m_addDeskButton->setFrame(CGRectMake((W - 200) / 2, H - B - 67, 200, 54));
    m_addDeskButton->setTitle(jv_localized("speech_tip_add_desktop"), UIControlStateNormal);
    m_addDeskButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_addDeskButton->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_addDeskButton->setAlpha(0);
    m_addDeskButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->addDeskAction();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_addDeskButton);

    m_hearingFrame = CGRectMake(0, H / 3, W, 43);
    m_hearingLabel = makeLabel(jv_localized("speech_in_listening"), UIFont::boldSystemFontOfSize(30), UIColor::colorWithWhite(1, 0.4));
    m_hearingLabel->setFrame(m_hearingFrame);
    m_hearingLabel->setAlpha(0);
    m_outputLabel = makeLabel("", UIFont::systemFontOfSize(17), UIColor::colorWithWhite(1, 0.3));
    m_outputLabel->setFrame(CGRectMake(30, H / 3 - 68 + O, W - 60, 60));
    m_outputLabel->setAlpha(0);
    m_lastLabel = makeLabel("", UIFont::systemFontOfSize(17), UIColor::colorWithWhite(1, 0.3));
    m_lastLabel->setFrame(CGRectMake(30, H / 3 - 68, W - 60, 60));
    m_lastLabel->setAlpha(0);
    m_resultLabel = makeLabel("", UIFont::systemFontOfSize(26), UIColor::whiteColor());
    m_resultLabel->setFrame(CGRectMake(30, H / 3 + O, W - 60, 120));
    // Hidden rather than transparent: the first reply clears this, and from then on animLabel
    // controls it by alpha.
    m_resultLabel->setHidden(true);
    for (const auto& label : { m_hearingLabel, m_outputLabel, m_lastLabel, m_resultLabel })
        m_contentView->addSubview(label);

    m_helpTitleLabel = makeLabel(jv_localized("speech_you_can_speech"), UIFont::boldSystemFontOfSize(26), UIColor::whiteColor());
    m_helpTitleLabel->setTextAlignment(NSTextAlignment::Left);
    m_helpTitleLabel->setFrame(CGRectMake(15, 70, W - 30, 37));
    m_helpTitleLabel->setHidden(true);
    view()->addSubview(m_helpTitleLabel);
    m_helpTableView = std::make_shared<UITableView>();
    // The table starts at 110 and is touch y - 179 high, so it ends 69 points above the touch
    // view: with touch y 554 it is 375 high and ends at 485.
    m_helpTableView->setFrame(CGRectMake(15, 110, W - 30, std::max(0.0, m_touchView->frame().origin.y - 179)));
    m_helpTableView->setBackgroundColor(UIColor::clearColor());
    m_helpTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_helpTableView->setRowHeight(88);
    m_helpTableView->registerClass<JVSpeechHelpTableViewCell>("JVSpeechHelpTableViewCell");
    m_helpTableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedFromThis<JVSpeechViewController>()));
    m_helpTableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedFromThis<JVSpeechViewController>()));
    m_helpTableView->setHidden(true);
    view()->addSubview(m_helpTableView);

    // Three dots that take the touch view's place from the press until the answer. In the panel's
    // 120-point square their left edges are at 47, 57 and 67, which centres the middle one.
    m_animPanel = std::make_shared<UIView>();
    m_animPanel->setFrame(m_circleFrame);
    m_animPanel->setHidden(true);
    for (int i = -1; i <= 1; ++i) {
        auto spot = std::make_shared<UIView>();
        spot->setFrame(CGRectMake(60 - 3 + i * 10, 60 - 3, 6, 6));
        spot->setBackgroundColor(UIColor::colorWithHex(0xBDAFF8));
        spot->layer()->setCornerRadius(3);
        m_animPanel->addSubview(spot);
    }
    view()->addSubview(m_animPanel);
}

void JVSpeechViewController::loadData()
{
    if (auto voice = engine()) {
        // The delegate is set before the engine is initialised, so whatever initialisation reports
        // already has a receiver.
        voice->setVoiceServiceDelegate(std::static_pointer_cast<JVVoiceServiceDelegate>(sharedFromThis<JVSpeechViewController>()));
        auto config = JVCustomConfig::sharedInstance();
        voice->initial(config ? config->iflyAppKey().value_or("") : "", config ? config->ggAppKey().value_or("") : "",
            JV_IsChineseLanguage());
    }
    // A service that is already there is kept.
    if (!m_service)
        m_service = std::make_shared<JVSpeechControllerService>();
    auto weak = weakFromThis<JVSpeechViewController>();
    // Both outcomes end in guideAnimation. It reveals the control and sets m_guideReady, so a
    // failed request that skipped it would leave the screen unable to listen.
    m_service->fetchGuideInfo(
        [weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_guideContentLabel->setText(guideText(result["voiceList"], JV_ScreenHeight()));
            self->guideAnimation();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_guideContentLabel->setText(error.localizedDescription());
            self->guideAnimation();
        });
    m_service->fetchHelpInfo(
        [weak](const Value& result) {
            auto self = weak.lock();
            // An answer of another shape is dropped, which leaves the help button hidden.
            if (!self || !result.isArray())
                return;
            // Stored before the reload, because the table's row count and cells read m_dataArray.
            self->m_dataArray = result;
            self->m_helpButton->setHidden(result.arrayValue().empty());
            self->m_helpTableView->reloadData();
        },
        nullptr);
}

void JVSpeechViewController::checkReachability()
{
    auto reach = Reachability::reachabilityForInternetConnection();
    // Without a reachability object the network is taken as present and no alert is shown.
    if (!reach || reach->isReachable())
        return;
    auto weak = weakFromThis<JVSpeechViewController>();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("speech_desktop_nonetwork"), "",
        jv_localized("jv_alert_confirm"), {}, [weak](const JVAlertView::Ptr&, long) {
            // The screen is its navigation controller's root: it stays.
            if (auto self = weak.lock(); self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        });
}

void JVSpeechViewController::askMicrophone()
{
    if (JVMicrophonePermission::state() == JVMicrophonePermission::State::Granted)
        return;
    auto weak = weakFromThis<JVSpeechViewController>();
    JVMicrophonePermission::request([weak](bool granted) {
        // A refusal closes the screen, since it can do nothing without the microphone. An answer
        // that arrives after the screen has gone finds the weak pointer empty.
        if (granted)
            return;
        if (auto self = weak.lock())
            self->closeAction();
    });
}

void JVSpeechViewController::showAnimation()
{
    auto weak = weakFromThis<JVSpeechViewController>();
    UIView::animateWithDuration_animations(0.3, [weak] {
        if (auto self = weak.lock())
            self->view()->setAlpha(1);
    });
}

void JVSpeechViewController::guideAnimation()
{
    // The final frames are worked out first, with the content's height measured from its text. The
    // labels then start 50 points lower and rise into place: a title meant for y 135 begins at
    // 185.
    CGRect title = m_guideTitleLabel->frame();
    CGRect content = m_guideContentLabel->frame();
    CGSize fit = m_guideContentLabel->sizeThatFits(CGSizeMake(content.size.width, 10000));
    content.size.height = fit.height;
    m_guideTitleLabel->setFrame(shifted(title, 0, 50));
    m_guideContentLabel->setFrame(shifted(content, 0, 50));
    auto weak = weakFromThis<JVSpeechViewController>();
    UIView::animateWithDuration_animations_completion(0.3,
        [weak, title, content] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_guideTitleLabel->setAlpha(1);
            self->m_guideContentLabel->setAlpha(0.4);
            self->m_guideTitleLabel->setFrame(title);
            self->m_guideContentLabel->setFrame(content);
            for (const auto& v : { self->m_touchView, self->m_circleView, self->m_hintPanel })
                v->setAlpha(1);
            self->m_addDeskButton->setAlpha(1);
        },
        [weak](bool) {
            // Presses are ignored until this is set, so none can start while the guide is still
            // sliding in.
            if (auto self = weak.lock())
                self->m_guideReady = true;
        });
}

void JVSpeechViewController::animLabel(const std::shared_ptr<UIView>& label, bool show)
{
    // A hide leaves its label 50 points up until the animation completes. The hearing label is
    // shown and hidden in quick turn, so its known frame is restored first; otherwise a raised
    // position could be taken as its resting place and it would creep upwards.
    m_hearingLabel->setFrame(m_hearingFrame);
    CGRect frame = label->frame();
    if (show) {
        // Starts 50 points below its place and rises while fading in.
        label->setFrame(shifted(frame, 0, 50));
        UIView::animateWithDuration_animations(kLabelTime, [label, frame] {
            label->setFrame(frame);
            label->setAlpha(1);
        });
        return;
    }
    // Goes on upwards while fading out, then returns to its resting frame once invisible, so that
    // the next show starts from the right place.
    UIView::animateWithDuration_animations_completion(kLabelTime,
        [label, frame] {
            label->setFrame(shifted(frame, 0, -50));
            label->setAlpha(0);
        },
        [label, frame](bool) { label->setFrame(frame); });
}

void JVSpeechViewController::showHelp(bool show)
{
    // Guide, hearing and reply labels all live in the content view, so this one switch trades them
    // for the help list.
    m_contentView->setHidden(show);
    m_helpTitleLabel->setHidden(!show);
    m_helpTableView->setHidden(!show);
    // Help is also closed by a press or an answer, not just by its button. Clearing the selection
    // here keeps the next tap from being read as a close.
    if (!show)
        m_helpButton->setSelected(false);
}

void JVSpeechViewController::helpPressed()
{
    m_helpButton->setSelected(!m_helpButton->isSelected());
    showHelp(m_helpButton->isSelected());
}

void JVSpeechViewController::returnCircle(double duration)
{
    // Copies of the pointer and the frame are captured, so the animation doesn't need the screen
    // to live on.
    auto circle = m_circleView;
    CGRect frame = m_circleFrame;
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(duration,
        0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveLinear, [circle, frame] { circle->setFrame(frame); },
        nullptr);
}

void JVSpeechViewController::startListening()
{
    // The same choice is made in finishSpeaking and cancelListening; the three must agree, or a
    // recording would be started on one road and ended on the other. With no engine registered the
    // call does nothing.
    if (m_chineseAccount)
        JVSmartSpeechService::sharedInstance()->startListening();
    else if (auto voice = engine())
        voice->startListening();
}

void JVSpeechViewController::finishSpeaking()
{
    if (m_chineseAccount)
        JVSmartSpeechService::sharedInstance()->finishSpeaking();
    else if (auto voice = engine())
        voice->finishSpeaking();
}

void JVSpeechViewController::cancelListening()
{
    if (m_chineseAccount)
        JVSmartSpeechService::sharedInstance()->stopListening();
    else if (auto voice = engine())
        voice->stopListening();
}

void JVSpeechViewController::longPressToDo(UIGestureRecognizer& press)
{
    if (!m_guideReady)
        return;
    m_firstShow = false;
    switch (press.state()) {
    case UIGestureRecognizerState::Began: {
        auto circle = m_circleView;
        auto hint = m_hintPanel;
        // Grows from 120 to 200 points; moving the origin by 40 both ways keeps the centre where
        // it was.
        CGRect big = CGRectMake(m_circleFrame.origin.x - 40, m_circleFrame.origin.y - 40, 200, 200);
        UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(0.6,
            0, kSpringDamping, kSpringVelocity, UIViewAnimationOptionCurveLinear,
            [circle, hint, big] {
                circle->setFrame(big);
                hint->setAlpha(0);
            },
            nullptr);
        // When the shared service can't start, it reports through the main queue, so the failure
        // arrives after the labels below are set and isn't overwritten by them.
        startListening();
        // True for the first press, while the guide is still showing; later presses find it faded
        // out.
        if (m_guideTitleLabel->alpha() > 0) {
            animLabel(m_guideTitleLabel, false);
            animLabel(m_guideContentLabel, false);
        }
        animLabel(m_outputLabel, false);
        animLabel(m_resultLabel, false);
        animLabel(m_hearingLabel, true);
        // The previous reply moves up into the faint label, so the user can still read it while
        // answering.
        m_lastLabel->setText(m_resultLabel->text());
        m_lastLabel->setAlpha(1);
        m_animPanel->setHidden(false);
        // Stays hidden until a reply or a cancel, and a hidden view takes no touches, so a new
        // press can't begin while an answer is awaited.
        m_touchView->setHidden(true);
        showHelp(false);
        break;
    }
    case UIGestureRecognizerState::Ended:
        // The labels are left alone here: the hearing text stays until the delegate methods bring
        // the words or an error.
        returnCircle(0.3);
        finishSpeaking();
        break;
    case UIGestureRecognizerState::Cancelled:
        // A cancelled press sends nothing: the recording stops and is thrown
        // away, and the control is as before the press.
        cancelListening();
        // The shared service tells its delegate nothing about a cancelled press, so what an answer
        // would otherwise reset is reset here.
        returnCircle(0.3);
        animLabel(m_hearingLabel, false);
        m_lastLabel->setAlpha(0);
        m_animPanel->setHidden(true);
        m_touchView->setHidden(false);
        m_hintPanel->setAlpha(1);
        break;
    // Movement during the press falls here, so a finger that slides off the control goes on
    // recording.
    default:
        break;
    }
}

void JVSpeechViewController::onHandleResults(const std::string& text)
{
    showHelp(false);
    // A failure sends an empty text to end the listening step. No quotation is shown then, but the
    // hearing label still goes.
    if (!text.empty()) {
        m_outputLabel->setText("\u201C" + text + "\u201D");
        animLabel(m_outputLabel, true);
    }
    animLabel(m_hearingLabel, false);
    m_lastLabel->setAlpha(0);
}

void JVSpeechViewController::onExecuteSuccessResults(const std::string& text)
{
    if (m_firstShow)
        return;
    returnCircle(0.3);
    showHelp(false);
    m_hintPanel->setAlpha(1);
    m_resultLabel->setHidden(false);
    m_resultLabel->setText(text);
    // With the shared service onHandleResults has already hidden this label, so it is done here
    // for the engine alone.
    if (!m_chineseAccount)
        animLabel(m_hearingLabel, false);
    animLabel(m_resultLabel, true);
    m_animPanel->setHidden(true);
    m_touchView->setHidden(false);
    // Catches a hearing label that is still visible, whichever road the answer came by.
    if (m_hearingLabel->alpha() > 0)
        animLabel(m_hearingLabel, false);
}

void JVSpeechViewController::onExecuteFailureResults(const std::string& text)
{
    // An error text is shown just like a reply, with the same reset of the control.
    onExecuteSuccessResults(text);
}

void JVSpeechViewController::voiceKeepSession(bool keep)
{
    // Changes the wording of the hint alone; the user still has to hold to speak again.
    m_hintLabel->setText(jv_localized(keep ? "speech_hold_and_reply" : "speech_hold_and_talk"));
}

void JVSpeechViewController::closeAction()
{
    // The shortcut dialog sits in the window, not in this screen's view, so dismissing the screen
    // would leave it behind.
    hideAddToDesk();
    auto weak = weakFromThis<JVSpeechViewController>();
    UIView::animateWithDuration_animations_completion(0.3,
        [weak] {
            if (auto self = weak.lock())
                self->view()->setAlpha(0);
        },
        [weak](bool) {
            // Not animated, as the view has already faded to nothing.
            if (auto self = weak.lock())
                self->dismissViewControllerAnimated(false);
        });
}

long JVSpeechViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_dataArray.arrayValue().size());
}

std::shared_ptr<UITableViewCell> JVSpeechViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSpeechHelpTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("JVSpeechHelpTableViewCell", indexPath));
    // The row is checked against the present list, so an index from before a change gives a cell
    // without new data instead of a read past the end.
    if (cell && std::size_t(indexPath.row()) < m_dataArray.arrayValue().size())
        cell->bindDataDic(m_dataArray[std::size_t(indexPath.row())]);
    return cell;
}

std::optional<double> JVSpeechViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Must stay equal to the row height set on the table in initView; the cell centres its icon in
    // whatever height it gets.
    return 88;
}

// The home-screen shortcut dialog.

void JVSpeechViewController::addDeskAction()
{
    auto window = UIApplication::sharedApplication() ? UIApplication::sharedApplication()->keyWindow() : nullptr;
    // The tag marks a dialog already open, so a second tap doesn't lay another over it.
    if (!window || window->viewWithTag(kAddDeskTag))
        return;
    const double H = JV_ScreenHeight();
    auto overlay = std::make_shared<UIView>();
    // Converting to a null view gives window coordinates, which the overlay needs as a child of
    // the window.
    overlay->setFrame(view()->convertRect_toView(view()->bounds(), nullptr));
    overlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    overlay->setTag(kAddDeskTag);
    double cardWidth = overlay->bounds().size.width - 60;
    auto card = std::make_shared<UIView>();
    // With an overlay of 375 by 812 the card is 315 wide and starts at y 233.
    card->setFrame(CGRectMake(30, (overlay->bounds().size.height - 346) / 2, cardWidth, 346));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(8);
    card->setClipsToBounds(true);
    overlay->addSubview(card);

    auto banner = std::make_shared<UIImageView>(UIImage::imageNamed("speechResource.bundle/jv_speech_voice_bg"));
    banner->setFrame(CGRectMake(11, 80, cardWidth - 22, 27));
    if (!banner->image()) {
        banner->setBackgroundColor(UIColor::colorWithHex(0xEDE9FF));
        banner->layer()->setCornerRadius(13.5);
    }
    card->addSubview(banner);
    auto icon = roundImage("jv_speech_voice_icon", UIColor::colorWithHex(0x7B61FF), 56);
    CGSize iconSize = static_cast<UIImageView&>(*icon).image() ? static_cast<UIImageView&>(*icon).image()->size() : CGSizeMake(56, 56);
    // Centred on the banner's middle line, 80 + 13.5 = 93.5: a 56-point icon starts at 65.5.
    icon->setFrame(CGRectMake((cardWidth - iconSize.width) / 2, 80 + 13.5 - iconSize.height / 2, iconSize.width, iconSize.height));
    card->addSubview(icon);

    auto title = makeLabel(jv_localized("speech_tip_add_to_desktop"), UIFont::boldSystemFontOfSize(18), UIColor::blackColor());
    title->setNumberOfLines(2);
    title->setFrame(CGRectMake(0, 134, cardWidth, 50));
    card->addSubview(title);
    auto tip = makeLabel(jv_localized("speech_tip_add_to_desktop_tip"), UIFont::systemFontOfSize(14), UIColor::colorWithHex(0x666666));
    tip->setNumberOfLines(H < 600 ? 3 : 0);
    // The card is filled from the bottom: cancel takes 290 to 346 and confirm 244 to 290. That
    // leaves the tip 51 points from 189, ending 4 above the confirm button. A change to one height
    // has to be carried into the others.
    tip->setFrame(CGRectMake(20, 189, cardWidth - 40, 346 - 56 - 46 - 189 - 4));
    card->addSubview(tip);

    auto weak = weakFromThis<JVSpeechViewController>();
    auto confirm = std::make_shared<UIButton>();
    confirm->setFrame(CGRectMake(20, 346 - 56 - 46, cardWidth - 40, 46));
    confirm->setBackgroundColor(UIColor::colorWithHex(0xFF4800));
    confirm->layer()->setCornerRadius(23);
    confirm->setClipsToBounds(true);
    confirm->setTitle(jv_localized("speech_tip_add_desktop"), UIControlStateNormal);
    confirm->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    confirm->setAccessibilityIdentifier("speech_add_desktop");
    confirm->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->commitAddToDeskAction();
    }, UIControlEventTouchUpInside);
    card->addSubview(confirm);
    auto cancel = std::make_shared<UIButton>();
    cancel->setFrame(CGRectMake(0, 346 - 56, cardWidth, 56));
    cancel->setBackgroundColor(UIColor::clearColor());
    cancel->setTitle(jv_localized("cancel"), UIControlStateNormal);
    cancel->setTitleColor(UIColor::colorWithHex(0x495054), UIControlStateNormal);
    cancel->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    cancel->setAccessibilityIdentifier("speech_cancel");
    cancel->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->hideAddToDesk();
    }, UIControlEventTouchUpInside);
    card->addSubview(cancel);

    overlay->setAlpha(0);
    window->addSubview(overlay);
    UIView::animateWithDuration_animations(0.3, [overlay] { overlay->setAlpha(1); });
}

void JVSpeechViewController::hideAddToDesk()
{
    // The overlay isn't kept in a member but found by its tag, so this does nothing when no dialog
    // is open and closeAction can call it regardless.
    auto window = UIApplication::sharedApplication() ? UIApplication::sharedApplication()->keyWindow() : nullptr;
    auto overlay = window ? window->viewWithTag(kAddDeskTag) : nullptr;
    if (!overlay)
        return;
    // Removed when the fade is over. Until then the tag is still in the window, so addDeskAction
    // won't open another.
    UIView::animateWithDuration_animations_completion(0.3, [overlay] { overlay->setAlpha(0); },
        [overlay](bool) { overlay->removeFromSuperview(); });
}

void JVSpeechViewController::commitAddToDeskAction()
{
    auto config = JVCustomConfig::sharedInstance();
    std::string scheme = config ? config->appScheme().value_or("") : "";
    Value params = addDeskParams(scheme, JV_SystemLanguageCode().value_or("en"));
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>()) {
        domains->getDomainWithBizCode("screen", std::string("screen"),
            [params](const std::shared_ptr<JVDomainQueryModel>& entry) {
                if (!entry)
                    return;
                std::string address = entry->urlStringWithParams(params);
                if (auto app = UIApplication::sharedApplication(); app && !address.empty())
                    app->openURL(address);
            },
            nullptr);
    }
    // The dialog closes without waiting for the address, and the usage event is sent whether or
    // not a page opens.
    hideAddToDesk();
    jv_usageEvent(JV_EVENT_SPEECH_ADD_DESK);
}
