#include "features/account/me/JVGesturePasswordViewController.h"

#include <cmath>

#include "features/account/me/JVGestureLockGate.h"
#include "features/account/me/JVGesturePasswdService.h"
#include "features/account/me/JVGesturePasswdTipsView.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "foundation/blocks/UIViewBlocksKit.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVGesturePasswordViewController);
JV_INSTANCE_VARIABLES(JVGesturePasswordViewController, m_textLabel, m_forgetLabel, m_tipsView)

namespace {

UIColorPtr promptColor()
{
    auto theme = JVTheme::theme();
    auto colour = theme ? theme->primary_button_bg_color() : nullptr;
    return colour ? colour : UIColor::colorWithHex(0xFF5A28);
}

std::string titleKey(JVGesturePasswordViewController::Mode mode)
{
    switch (mode) {
    case JVGesturePasswordViewController::Mode::Create:
        return "jv_creat_gesture_key";
    case JVGesturePasswordViewController::Mode::Change:
        return "jv_change_gesture";
    case JVGesturePasswordViewController::Mode::TurnOff:
        return "jv_creat_gesture";
    default:
        return "";
    }
}

constexpr const char* kNodeNormal = "JVIdentificationModule.bundle/images/gesture_node_normal";
constexpr const char* kNodeError = "JVIdentificationModule.bundle/images/gesture_node_selected";
constexpr const char* kNodeSelected = "JVIdentificationModule.bundle/images/gesture_node_selected_gray";

} // namespace

void JVGesturePasswordViewController::pushWithType(Mode mode)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (nav)
        nav->pushViewController(std::make_shared<JVGesturePasswordViewController>(mode), true);
}

void JVGesturePasswordViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto theme = JVTheme::theme();
    view()->setBackgroundColor(theme && theme->app_bg_color() ? theme->app_bg_color() : UIColor::whiteColor());
    setJv_topBarHidden(*this, m_type == Mode::Unlock);
    if (m_type != Mode::Unlock)
        setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized(titleKey(m_type))) });

    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setFont(UIFont::systemFontOfSize(14));
    m_textLabel->setTextAlignment(NSTextAlignment::Center);
    m_textLabel->setAccessibilityIdentifier("gesture_password_prompt");
    prompt(jv_localized(m_type == Mode::Change ? "jv_input_old_keyword" : "jv_creat_gesture"), false);
    view()->addSubview(m_textLabel);

    m_lockView = std::make_shared<ATGestureLockView>(CGRect { 0, 0, 280, 260 });
    m_lockView->setNormalGestureNodeImage(UIImage::imageNamed(kNodeNormal));
    m_lockView->setErrorGestureNodeImage(UIImage::imageNamed(kNodeError));
    m_lockView->setSelectedGestureNodeImage(UIImage::imageNamed(kNodeSelected));
    m_lockView->setLineColor(UIColor::colorWithHex(0x808080, 1));
    m_lockView->setErrorLineColor(UIColor::colorWithHex(0xFF5800, 1));
    m_lockView->setLineWidth(4);
    m_lockView->setContentInsets(UIEdgeInsets::zero());
    m_lockView->setNumberOfGestureNodes(9);
    m_lockView->setGestureNodesPerRow(3);
    m_lockView->setDelegate(std::static_pointer_cast<ATGestureLockViewDelegate>(sharedFromThis<JVGesturePasswordViewController>()));
    view()->addSubview(m_lockView);

    if (m_type != Mode::Create) {
        m_forgetLabel = std::make_shared<UILabel>();
        m_forgetLabel->setText(jv_localized("gesture_password_forget"));
        m_forgetLabel->setFont(UIFont::systemFontOfSize(14));
        m_forgetLabel->setTextColor(UIColor::colorWithHex(0xFF5800));
        m_forgetLabel->setTextAlignment(NSTextAlignment::Center);
        m_forgetLabel->setUserInteractionEnabled(true);
        m_forgetLabel->setAccessibilityIdentifier("gesture_password_forget");
        std::weak_ptr<JVGesturePasswordViewController> weak = weakFromThis<JVGesturePasswordViewController>();
        bk_whenTapped(*m_forgetLabel, [weak] {
            if (auto self = weak.lock())
                self->forgetAction();
        });
        view()->addSubview(m_forgetLabel);
    }

    if (m_type == Mode::Create) {
        double barBottom = JV_NaviBarHeight();
        m_tipsView = std::make_shared<JVGesturePasswdTipsView>(
            CGRect { 0, barBottom, JV_ScreenWidth(), JV_ScreenHeight() - barBottom });
        view()->addSubview(m_tipsView);
    }
}

void JVGesturePasswordViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = (bounds.size.height - (260 + 58)) * 0.5;
    m_textLabel->setFrame({ 0, top, bounds.size.width, 18 });
    m_lockView->setFrame({ (bounds.size.width - 280) * 0.5, top + 18 + 40, 280, 260 });
    if (m_forgetLabel)
        m_forgetLabel->setFrame({ (bounds.size.width - 200) * 0.5, bounds.size.height - 12 - 26, 200, 26 });
}

void JVGesturePasswordViewController::prompt(const std::string& text, bool error)
{
    m_textLabel->setText(text);
    m_textLabel->setTextColor(error ? UIColor::colorWithHex(0xFF5800) : promptColor());
}

void JVGesturePasswordViewController::rejected(ATGestureLockView& view, const std::string& passcode)
{
    double wait = JVGesturePasswdService::remainingWait();
    if (wait > 0)
        prompt(jv_localized("jv_gesture_wait") + " " + std::to_string(static_cast<long long>(std::ceil(wait))) + " s", true);
    else
        prompt(jv_localized("jv_gesture_not_matching"), true);
    m_firstPasscode.clear();
    view.showErrorView(passcode);
}

void JVGesturePasswordViewController::gestureLockView_didEndWithPasscode(ATGestureLockView& view, const std::string& code)
{
    using Verdict = JVGesturePasswdService::Verdict;
    bool settingNew = m_type == Mode::Create || (m_type == Mode::Change && m_isVerify);
    if (settingNew) {
        if (m_firstPasscode.empty()) {
            if (JVGesturePasswdService::nodeCount(code) < JVGesturePasswdService::kMinimumNodes) {
                prompt(jv_localized("jv_gesture_too_short"), true);
                view.showErrorView(code);
                return;
            }
            m_firstPasscode = code;
            prompt(jv_localized("jv_creat_gesture_again"), false);
        } else if (code == m_firstPasscode) {
            JVGesturePasswdService::setGesturePasswd(code);
            JVGesturePasswdService::gesturePasswdIsEnable(true);
            std::weak_ptr<JVGesturePasswordViewController> weak = weakFromThis<JVGesturePasswordViewController>();
            JXProgressUtils::showSuccess_toView_block(jv_localized("jv_creat_gesture_succ"), nullptr, [weak] {
                NSNotificationCenter::defaultCenter().post(kJXNotificationAddGesture);
                if (auto self = weak.lock())
                    self->finished();
            });
        } else {
            bool startOver = m_errorTimes++ >= 4;
            if (startOver) {
                m_errorTimes = 0;
                m_firstPasscode.clear();
            }
            prompt(jv_localized(startOver ? "jv_gesture_not_correct_times" : "jv_gesture_not_matching"), true);
            view.showErrorView(code);
        }
        return;
    }
    Verdict verdict = JVGesturePasswdService::verifyGesturePasswd(code);
    if (verdict != Verdict::Right)
        return rejected(view, code);
    if (m_type == Mode::Change) {
        m_isVerify = true;
        m_firstPasscode.clear();
        prompt(jv_localized("gesture_password_input_new"), false);
    } else if (m_type == Mode::TurnOff) {
        JVGesturePasswdService::gesturePasswdIsEnable(false);
        finished();
    } else {
        JVGestureLockGate::sharedInstance()->unlocked();
    }
}

void JVGesturePasswordViewController::finished()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVGesturePasswordViewController::identityConfirmed()
{
    JXProgressUtils::hideHUDForView(nullptr, false);
    m_isVerify = true;
    m_type = Mode::Change;
    m_firstPasscode.clear();
    prompt(jv_localized("jv_creat_gesture_key"), false);
    if (m_forgetLabel)
        m_forgetLabel->setHidden(true);
}

void JVGesturePasswordViewController::forgetAction()
{
    auto user = JarvoSmartUser::sharedInstance();
    std::weak_ptr<JVGesturePasswordViewController> weak = weakFromThis<JVGesturePasswordViewController>();
    auto failed = [](const NSError& error) {
        JXProgressUtils::hideHUDForView(nullptr, false);
        JXProgressUtils::showError(error);
    };
    auto confirmed = [weak] {
        if (auto self = weak.lock())
            self->identityConfirmed();
    };
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto keep = [field](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) { *field = textField; };
    // The local cloud keeps the bare number; the account's calling code goes with it.
    std::string phone = user->phoneNumber();
    std::string countryCode = user->countryCode();
    if (auto dash = phone.find('-'); dash != std::string::npos) {
        countryCode = phone.substr(0, dash);
        phone = phone.substr(dash + 1);
    }
    if (!phone.empty()) {
        JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
        user->sendVerifyCode(countryCode, phone, 0,
            [weak, keep, field, countryCode, phone, confirmed, failed] {
                JXProgressUtils::hideHUDForView(nullptr, false);
                JVAlertView::showTextFieldAlertViewWithTitle(jv_localized("jv_send_veri_code") + " " + countryCode + "-" + phone,
                    "", 1, keep, { jv_localized("Confirm") }, jv_localized("cancel"),
                    [weak, field, countryCode, phone, confirmed, failed](const JVAlertView::Ptr&, long index) {
                        auto self = weak.lock();
                        auto textField = field->lock();
                        if (!self || !textField || index != 1)
                            return;
                        if (textField->text().empty())
                            return JXProgressUtils::showError(jv_localized("verify_code_error"));
                        JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
                        self->m_identity.checkMobileCode(countryCode, phone, textField->text(), confirmed, failed);
                    });
            },
            failed);
    } else if (!user->email().empty()) {
        JVAlertView::showTextFieldAlertViewWithTitle(jv_localized("input_login_password") + "\n" + user->email(), "", 1,
            [keep](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t index) {
                textField->setSecureTextEntry(true);
                keep(textField, index);
            },
            { jv_localized("Confirm") }, jv_localized("cancel"),
            [weak, field, confirmed, failed](const JVAlertView::Ptr&, long index) {
                auto self = weak.lock();
                auto textField = field->lock();
                if (!self || !textField || index != 1)
                    return;
                if (textField->text().empty())
                    return JXProgressUtils::showError(jv_localized("jv_add_network_nocode"));
                JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
                self->m_identity.checkEmailPasswd(textField->text(), confirmed, failed);
            });
    }
}
