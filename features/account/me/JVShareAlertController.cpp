#include "features/account/me/JVShareAlertController.h"

#include "features/account/me/JVSocialShareService.h"
#include "foundation/blocks/UIViewBlocksKit.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVShareAlertController);

namespace {

constexpr const char* kTileBackground = "JVSocialModule.bundle/jv_social_bg";

// An entry's "icon": a picture, or the name of one in the bundle.
UIImagePtr targetIcon(const Value& icon)
{
    if (auto picture = icon.objectAs<UIImage>())
        return picture;
    return icon.isString() ? UIImage::imageNamed(icon.stringValue()) : nullptr;
}

std::string targetTitle(std::uint64_t type)
{
    switch (type) {
    case 7:
        return jv_localized("share_email");
    case 8:
        return jv_localized("share_message");
    case 10:
        return jv_localized("share_more");
    default:
        return JVSocialShareService::socialNameWithType(type);
    }
}

} // namespace

JVShareAlertController::JVShareAlertController(std::shared_ptr<JVSocialShareModel> model)
    : m_shareModel(std::move(model))
{
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    m_dataSource = JVSocialShareService::shared().shareTargets();
}

void JVShareAlertController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    CGRect bounds = view()->bounds();
    view()->setBackgroundColor(UIColor::clearColor());
    m_backgroundView = std::make_shared<UIView>(bounds);
    m_backgroundView->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    m_backgroundView->setAlpha(0);
    m_backgroundView->setAccessibilityIdentifier("share_background");
    std::weak_ptr<JVShareAlertController> weak = weakFromThis<JVShareAlertController>();
    bk_whenTapped(*m_backgroundView, [weak] {
        if (auto self = weak.lock())
            self->hide();
    });
    view()->addSubview(m_backgroundView);

    m_contentView = std::make_shared<UIView>(CGRect { 0, bounds.size.height, bounds.size.width, kPanelHeight });
    m_contentView->setBackgroundColor(UIColor::colorWithHex(0xF2F2F2));
    view()->addSubview(m_contentView);

    auto row = std::make_shared<UIScrollView>(CGRect { 0, 0, bounds.size.width, 124 });
    row->setBackgroundColor(UIColor::whiteColor());
    double x = 15;
    for (const auto& entry : m_dataSource) {
        auto type = static_cast<std::uint64_t>(entry[JVSocialShareForViewTypeKey].intValue());
        auto tile = UIButton::buttonWithType(UIButtonType::Custom);
        tile->setFrame({ x, 12, 74, 76 });
        tile->setBackgroundImage(UIImage::imageNamed(kTileBackground), UIControlStateNormal);
        tile->setImage(targetIcon(entry[JVSocialShareForViewIconKey]), UIControlStateNormal);
        tile->setAccessibilityIdentifier("share_type_" + std::to_string(type));
        tile->addTarget(
            [weak, type](UIControl&) {
                if (auto self = weak.lock())
                    self->shareWithType(type);
            },
            UIControlEventTouchUpInside);
        row->addSubview(tile);
        auto caption = std::make_shared<UILabel>(CGRect { x - 8, 90, 90, 18 });
        caption->setText(targetTitle(type));
        caption->setFont(UIFont::systemFontOfSize(12));
        caption->setTextColor(UIColor::colorWithHex(0x5C5E66));
        caption->setTextAlignment(NSTextAlignment::Center);
        row->addSubview(caption);
        x += 74 + 16;
    }
    row->setContentSize({ x + 15 - 16, 124 });
    m_contentView->addSubview(row);

    auto cancel = UIButton::buttonWithType(UIButtonType::System);
    cancel->setFrame({ 0, kPanelHeight - 56, bounds.size.width, 56 });
    cancel->setBackgroundColor(UIColor::whiteColor());
    cancel->setTitle(jv_localized("cancel"), UIControlStateNormal);
    cancel->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    cancel->setAccessibilityIdentifier("share_cancel");
    cancel->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->hide();
        },
        UIControlEventTouchUpInside);
    m_contentView->addSubview(cancel);
}

void JVShareAlertController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    show();
}

void JVShareAlertController::show()
{
    std::weak_ptr<JVShareAlertController> weak = weakFromThis<JVShareAlertController>();
    UIView::animateWithDuration_delay_options_animations_completion(0.2, 0.1, UIViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto self = weak.lock()) {
                self->m_backgroundView->setAlpha(1);
                CGRect frame = self->m_contentView->frame();
                frame.origin.y = self->view()->bounds().size.height - kPanelHeight;
                self->m_contentView->setFrame(frame);
            }
        },
        nullptr);
}

void JVShareAlertController::hide()
{
    std::weak_ptr<JVShareAlertController> weak = weakFromThis<JVShareAlertController>();
    UIView::animateWithDuration_delay_options_animations_completion(0.2, 0.1, UIViewAnimationOptionCurveEaseIn,
        [weak] {
            if (auto self = weak.lock()) {
                self->m_backgroundView->setAlpha(0);
                CGRect frame = self->m_contentView->frame();
                frame.origin.y = self->view()->bounds().size.height;
                self->m_contentView->setFrame(frame);
            }
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->dismissViewControllerAnimated(false);
        });
}

void JVShareAlertController::shareWithType(std::uint64_t type)
{
    std::weak_ptr<JVShareAlertController> weak = weakFromThis<JVShareAlertController>();
    JVSocialShareService::shared().shareTo(type, m_shareModel,
        [weak] {
            if (auto self = weak.lock())
                self->hide();
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}
