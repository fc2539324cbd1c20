/*
 * Builds the remark page by hand and sends its text through the share facade. viewDidLoad makes
 * the facade and the views, then hangs rightBtnAction on the bar's save item. That method picks
 * one of two rename calls by m_remarkType and gives both the same pair of callbacks; success goes
 * on to saveSuccess, which reports back and leaves the page. m_saving is set from the tap until an
 * answer arrives, so a second tap in between does nothing.
 */
#include "features/devicedetail/share/JVSHShareRemarkViewController.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSHShareRemarkViewController);
JV_INSTANCE_VARIABLES(JVSHShareRemarkViewController, m_remarkDesLabel, m_remarkTextField, m_contentView)

namespace {

constexpr double kContentTop = 18, kInset = 16;

} // namespace

void JVSHShareRemarkViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    m_deviceShare = std::make_shared<JarvoSmartHomeDeviceShare>();
    initViews();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_share_edit_alias")));
    auto save = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    save->setAccessibilityIdentifier("remark_save");
    save->setTarget(shared_from_this());
    // The action captures nothing: it gets the page back as its target argument, so the cast holds
    // only while the target set above is this page.
    save->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVSHShareRemarkViewController&>(self).rightBtnAction(); });
    setJv_topBarRightItem(*this, save);
}

void JVSHShareRemarkViewController::initViews()
{
    m_contentView = std::make_shared<UIView>();
    m_contentView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_contentView);

    m_remarkDesLabel = std::make_shared<UILabel>();
    m_remarkDesLabel->setText(jv_localized("jv_share_edit_alias"));
    m_remarkDesLabel->setFont(UIFont::systemFontOfSize(16));
    m_remarkDesLabel->setTextColor(JV_HexColor(0x22242C));
    m_remarkDesLabel->setContentHuggingPriority(750, UILayoutConstraintAxis::Horizontal);
    m_contentView->addSubview(m_remarkDesLabel);

    m_remarkTextField = std::make_shared<UITextField>();
    // The name is copied into the field once, while the view loads; a setRemarkName after that
    // does not reach the field.
    m_remarkTextField->setText(m_remarkName);
    m_remarkTextField->setAccessibilityIdentifier("remark_field");
    m_contentView->addSubview(m_remarkTextField);
}

void JVSHShareRemarkViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    const double width = view()->bounds().size.width;
    CGSize label = m_remarkDesLabel->sizeThatFits({ width, 1000 });
    m_contentView->setFrame({ 0, JV_NaviBarHeight() + kContentTop, width, label.height + 2 * kInset });
    m_remarkDesLabel->setFrame({ kInset, kInset, label.width, label.height });
    // The field takes what the label leaves: on a 375 wide view with a label 60 wide it starts at
    // 92 and is 375 - 16 - 92 = 267 wide.
    const double fieldX = kInset + label.width + kInset;
    const double fieldHeight = std::max(label.height, 24.0);
    // Centres the field on the label even when it is taller: a label 20 high gives a field 24 high
    // at y 14, both with their middle at 26.
    m_remarkTextField->setFrame({ fieldX, kInset + (label.height - fieldHeight) / 2, std::max(0.0, width - kInset - fieldX),
        fieldHeight });
}

void JVSHShareRemarkViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    m_remarkTextField->becomeFirstResponder();
}

void JVSHShareRemarkViewController::rightBtnAction()
{
    // The type is checked before m_saving is set; an unknown type sends nothing and so would get
    // no callback to clear the flag again.
    if (m_saving || (m_remarkType != kSharedWithMe && m_remarkType != kSharedByMe))
        return;
    m_saving = true;
    std::weak_ptr<JVSHShareRemarkViewController> weak = weakFromThis<JVSHShareRemarkViewController>();
    auto done = [weak] {
        if (auto self = weak.lock()) {
            self->m_saving = false;
            self->saveSuccess();
        }
    };
    auto failed = [weak](const NSError& error) {
        // Once the page is gone there is no flag left to clear, but the error is still shown.
        if (auto self = weak.lock())
            self->m_saving = false;
        JXProgressUtils::showError(error);
    };
    const std::string text = m_remarkTextField->text();
    if (m_remarkType == kSharedWithMe)
        m_deviceShare->renameReceiveShareMemberNameWithMemberId(m_memberId, text, done, failed);
    else
        m_deviceShare->renameShareMemberNameWithMemberId(m_memberId, text, done, failed);
}

void JVSHShareRemarkViewController::saveSuccess()
{
    if (m_success)
        m_success(m_remarkTextField->text());
    auto app = UIApplication::sharedApplication();
    // The message goes on the key window, not on this page's view, because the page is popped
    // straight after.
    JXProgressUtils::showSuccess_toView(jv_localized("save_success"), app ? app->keyWindow() : nullptr);
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
