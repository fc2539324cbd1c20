/*
 * Lays out the guide by hand from top to bottom, each part placed from the bottom edge of the one
 * before. setup() does all of this from the current bounds, so the frame must be set first, and it
 * should run once, since each run adds its views and steps again. After that show() and hide()
 * only change the alpha; the view stays in its parent. The button leads to gotoSetting(), which
 * fades the guide out and opens Settings.
 */
#include "features/settings/qrcode/JVQRCodeTipsView.h"

#include <algorithm>

#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(JVQRCodeTipsView);
JV_INSTANCE_VARIABLES(JVQRCodeTipsView, m_button)

namespace {

// The left edge of the steps, and the margin on both sides of the button.
constexpr double kLeft = 74;
constexpr double kStepHeight = 28;
constexpr double kNumberWidth = 20;
constexpr double kIconGap = 8;

} // namespace

JVQRCodeTipsView::JVQRCodeTipsView(const CGRect& frame)
    : UIView(frame)
{
}

// Example: "*Allow %@" with the name "Demo" becomes "*Allow Demo" and then "Allow Demo".
std::string JVQRCodeTipsView::accessStepText(const std::string& localized, const std::string& appName)
{
    std::string text = localized;
    for (const char* placeholder : { "%@", "%s" }) {
        auto at = text.find(placeholder);
        if (at != std::string::npos) {
            // Both placeholders are two bytes long. Only the first one found is replaced, and the
            // break keeps a name that contains "%s" from being searched in turn.
            text.replace(at, 2, appName);
            break;
        }
    }
    if (!text.empty()) {
        // The first character, whole: a UTF-8 lead byte and its followers.
        std::size_t n = 1;
        // Follower bytes have the top bits 10. For "é" (C3 A9) n ends at 2, so both bytes go and
        // no broken character is left.
        while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            ++n;
        text.erase(0, n);
    }
    return text;
}

// Null for an index out of range, and for every index before setup().
std::shared_ptr<UILabel> JVQRCodeTipsView::stepLabel(int index) const
{
    return index >= 0 && std::size_t(index) < m_steps.size() ? m_steps[std::size_t(index)] : nullptr;
}

std::shared_ptr<UILabel> JVQRCodeTipsView::addStep(const std::string& number, const std::string& text, const std::string& icon,
    double top, double height)
{
    double W = bounds().size.width;
    auto font = UIFont::systemFontOfSize(15);
    auto numberLabel = std::make_shared<UILabel>();
    numberLabel->setFont(font);
    numberLabel->setTextColor(UIColor::colorWithHex(0xFFFFFF));
    numberLabel->setText(number);
    // Capped at one line's height, so beside a two-line text the number stays level with the first
    // line; the icon below is centred in the same band.
    numberLabel->setFrame(CGRect { kLeft, top, kNumberWidth, std::min(height, kStepHeight) });
    addSubview(numberLabel);
    // The icon stands between the number and the words, as inline pictures would.
    double left = kLeft + kNumberWidth;
    // Without the picture the words start at 94, right after the number. With an icon 20 wide they
    // start at 74 + 20 + 20 + 8 = 122.
    if (auto image = UIImage::imageNamed("JVQRCodeModule.bundle/" + icon)) {
        auto iconView = std::make_shared<UIImageView>(image);
        CGSize size = image->size();
        iconView->setFrame(CGRect { left, top + (std::min(height, kStepHeight) - size.height) / 2, size.width, size.height });
        addSubview(iconView);
        left += size.width + kIconGap;
    }
    auto label = std::make_shared<UILabel>();
    label->setFont(font);
    label->setTextColor(UIColor::colorWithHex(0xFFFFFF));
    label->setNumberOfLines(0);
    label->setText(text);
    // Leaves 16 free on the right; a view too narrow for that gives a width of 0, not a negative
    // one.
    label->setFrame(CGRect { left, top, std::max(0.0, W - left - 16), height });
    addSubview(label);
    // The order of the calls is the index that stepLabel() takes.
    m_steps.push_back(label);
    return label;
}

void JVQRCodeTipsView::setup()
{
    double W = bounds().size.width;
    setBackgroundColor(UIColor::colorWithWhite(0, 0.9));
    setAlpha(0);

    auto title = std::make_shared<UILabel>();
    title->setText(jv_localized("camera_permissions"));
    title->setFont(UIFont::boldSystemFontOfSize(24));
    title->setTextColor(UIColor::colorWithHex(0xFF9600));
    // Text and font must be set before this, as the measured height depends on both.
    CGSize fit = title->sizeThatFits(CGSize { W, 1000 });
    title->setFrame(CGRect { 0, 131, W, fit.height });
    title->setTextAlignment(NSTextAlignment::Center);
    addSubview(title);

    auto subtitle = std::make_shared<UILabel>();
    subtitle->setText(jv_localized("camera_permissions_methods") + ":");
    subtitle->setFont(UIFont::systemFontOfSize(14));
    subtitle->setTextColor(UIColor::colorWithWhite(1, 0.8));
    subtitle->setFrame(CGRect { kLeft, title->frame().maxY() + 36, W, 20 });
    addSubview(subtitle);

    double top = subtitle->frame().maxY();
    const std::pair<const char*, const char*> steps[] = {
        { "camera_permissions_settings", "jv_QR_tip_set" },
        { "camera_permisssions_privacy", "jv_QR_tip_privacy" },
        { "camera_permisssions_camera", "jv_QR_tip_camera" },
    };
    int number = 1;
    // Each step starts 20 below the last and is 28 high, so the tops lie 48 apart: 20, 68 and 116
    // below the subtitle.
    for (const auto& [key, icon] : steps)
        top = addStep(std::to_string(number++), jv_localized(key), icon, top + 20, kStepHeight)->frame().maxY();

    std::string access = accessStepText(jv_localized("camera_permissions_access"), JV_MainBundleName());
    // Only measures and is never added to the view. It includes the number and uses font 17 where
    // the label uses 15, so it tends to wrap sooner than the real text.
    auto probe = std::make_shared<UILabel>();
    probe->setFont(UIFont::systemFontOfSize(17));
    probe->setNumberOfLines(0);
    probe->setText("4   " + access);
    double height = probe->sizeThatFits(CGSize { std::max(0.0, W - kLeft), 1000 }).height;
    // The measured height only chooses between one line and two: 41 becomes 56, 20 becomes 28.
    height = height > kStepHeight ? 2 * kStepHeight : kStepHeight;
    top = addStep("4", access, "jv_QR_tip_switch", top + 20, height)->frame().maxY();

    m_button = std::make_shared<UIButton>();
    m_button->setFrame(CGRect { kLeft, top + 76, std::max(0.0, W - 2 * kLeft), 50 });
    m_button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_button->setTitle(jv_localized("cancel_tip"), UIControlStateNormal);
    m_button->setTitleColor(UIColor::colorWithWhite(1, 0.8), UIControlStateNormal);
    m_button->setBackgroundColor(UIColor::colorWithHex(0xFF4800));
    m_button->layer()->setCornerRadius(5);
    m_button->setAccessibilityIdentifier("jv_qr_tips_setting");
    // The view owns the button and the button keeps this block, so a strong pointer here would be
    // a cycle.
    auto weak = weakFromThis<JVQRCodeTipsView>();
    m_button->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->gotoSetting();
    }, UIControlEventTouchUpInside);
    addSubview(m_button);
}

// The weak pointer means the animation does not keep a closed guide alive.
void JVQRCodeTipsView::show()
{
    auto weak = weakFromThis<JVQRCodeTipsView>();
    UIView::animateWithDuration_animations(kFade, [weak] {
        if (auto self = weak.lock())
            self->setAlpha(1);
    });
}

// At alpha 0 UIKit passes touches by, so the scanner below can be used again without removing the
// guide.
void JVQRCodeTipsView::hide()
{
    auto weak = weakFromThis<JVQRCodeTipsView>();
    UIView::animateWithDuration_animations(kFade, [weak] {
        if (auto self = weak.lock())
            self->setAlpha(0);
    });
}

// The fade is only started here; opening Settings does not wait for it to end.
void JVQRCodeTipsView::gotoSetting()
{
    hide();
    if (auto app = UIApplication::sharedApplication())
        app->openURL(jv_appPrefsApplicationSetting());
}
