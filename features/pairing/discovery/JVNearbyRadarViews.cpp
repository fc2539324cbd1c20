/*
 * Builds the device badge and the missing-radio screen in code, scaling most lengths from a design
 * width of 375. The badge makes its parts when its first model arrives, then reads name and
 * picture from that model on each refresh. The status view is laid out once by build, where title,
 * explanation and rows follow one another by measured height. After that only the look of its two
 * rows changes, and taps leave through callbacks set by the owner.
 */
#include "features/pairing/discovery/JVNearbyRadarViews.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/discovery/JVNearbyDeviceFace.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorSearchDeviceDisplayView);
JV_REGISTER_CLASS(JVNearbyActivatorStatusTipsView);

namespace {

// Design lengths assume a screen 375 wide: on one 390 wide, 40 becomes 41.6.
double radarScale(double length)
{
    return length * UIScreen::mainScreen()->bounds().size.width / 375.0;
}

} // namespace

// Grows with the screen but stops at 90: a width of 375 gives 60, while 768 would give 122.88 and
// is cut to 90.
double JVActivatorSearchDeviceDisplayView::side()
{
    return std::min(60.0 / 375.0 * UIScreen::mainScreen()->bounds().size.width, 90.0);
}

// setDeviceModel calls this while m_icon is still empty. It puts the frame at the origin, so
// position a badge after its first model, not before.
void JVActivatorSearchDeviceDisplayView::initDisplayView()
{
    double s = side();
    setFrame(CGRect::make(0, 0, s, s));
    setUserInteractionEnabled(true);
    setAccessibilityIdentifier("search_list");
    // The parts' holder fills the badge; the background rises above it and
    // the name hangs below it.
    m_icon = std::make_shared<UIView>(CGRect::make(0, 0, s, s));
    auto backgroundImage = UIImage::imageNamed(kBackgroundImage);
    // The background is wider than the badge: with s = 60 it is 102 wide and starts at x = -21,
    // overhanging by 21 on both sides.
    double bgWidth = s / 60 * 102;
    // Height follows the picture's own proportions; a picture that is missing or has no width
    // gives a square instead of a division by zero.
    double bgHeight = backgroundImage && backgroundImage->size().width > 0
        ? bgWidth * backgroundImage->size().height / backgroundImage->size().width
        : bgWidth;
    m_background = std::make_shared<UIImageView>(backgroundImage);
    m_background->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_background->setFrame(CGRect::make((s - bgWidth) / 2, -12, bgWidth, bgHeight));
    double iconSide = 0.73 * s;
    m_image = std::make_shared<UIImageView>(CGRect::make((s - iconSide) / 2, (s - iconSide) / 2, iconSide, iconSide));
    m_image->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(10));
    m_name->setTextColor(JV_HexColor(0x3C4367));
    m_name->setTextAlignment(NSTextAlignment::Center);
    m_name->setNumberOfLines(2);
    // Room for two lines whatever the text, so updateDisplay can change the name without a new
    // layout.
    m_name->setFrame(CGRect::make(0, s + 6, s, std::ceil(UIFont::systemFontOfSize(10)->lineHeight() * 2)));
    m_icon->addSubview(m_background);
    m_icon->addSubview(m_image);
    m_icon->addSubview(m_name);
    addSubview(m_icon);
}

// The name hangs outside the bounds, so its height is given as the bottom inset; before the parts
// exist the inset is zero.
UIEdgeInsets JVActivatorSearchDeviceDisplayView::alignmentRectInsets() const
{
    return UIEdgeInsets { 0, 0, m_name ? m_name->frame().height() : 0, 0 };
}

// A null entry is ignored and the badge keeps showing the former one.
void JVActivatorSearchDeviceDisplayView::setDeviceModel(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    m_entry = entry;
    if (!m_icon)
        initDisplayView();
    updateDisplay();
}

// Does nothing until a model is set. The face is worked out anew on each call, so changes made to
// the entry since the last call show up.
void JVActivatorSearchDeviceDisplayView::updateDisplay()
{
    if (!m_entry || !m_name)
        return;
    auto face = JVNearbyDeviceFace::forBadge(*m_entry);
    m_name->setText(face.name);
    jv_setImageWithURL(m_image, face.iconUrl, UIImage::imageNamed(face.placeholder));
}

// Adds one radio's row to the view and hands its label and mark back through the reference
// arguments, because updateWifiAndBleSubviews changes them later. A new row starts in the missing
// look: mark hidden, label centred.
std::shared_ptr<UIButton> JVNearbyActivatorStatusTipsView::row(const std::string& text, const std::string& id, double y,
    std::shared_ptr<UILabel>& label, std::shared_ptr<UIImageView>& icon)
{
    double width = UIScreen::mainScreen()->bounds().size.width;
    auto control = UIButton::buttonWithType(UIButtonType::Custom);
    control->setFrame(CGRect::make((width - radarScale(293)) / 2, y, radarScale(293), radarScale(80)));
    control->setBackgroundColor(UIColor::whiteColor());
    control->layer()->setCornerRadius(radarScale(40));
    control->setAccessibilityIdentifier(id);
    control->setAccessibilityLabel(text);
    label = std::make_shared<UILabel>();
    label->setText(text);
    label->setTextColor(JV_HexColor(0x000000));
    label->setFont(UIFont::systemFontOfSize_weight(15, UIFontWeight::Medium));
    label->setNumberOfLines(0);
    label->setUserInteractionEnabled(false);
    icon = std::make_shared<UIImageView>(UIImage::imageNamed(kOpenIcon));
    // In design units the mark starts at 293 - 40 - 36 = 217, and 22 above and below its 36 centre
    // it in the row's 80.
    icon->setFrame(CGRect::make(radarScale(293) - radarScale(40) - radarScale(36), radarScale(22), radarScale(36), radarScale(36)));
    icon->setHidden(true);
    control->addSubview(label);
    control->addSubview(icon);
    // Measures against the row's bounds, so the row must have its frame by now.
    layoutRowLabel(*control, *label, true);
    addSubview(control);
    return control;
}

// From x = 40 a label 213 wide ends at 253, leaving 40 on either side; one 163 wide ends at 203,
// 14 short of the mark at 217.
void JVNearbyActivatorStatusTipsView::layoutRowLabel(const UIView& row, UILabel& label, bool missing)
{
    // A row to act on reads across it; an available one leaves room for its mark.
    double width = radarScale(missing ? 213 : 163);
    // The huge height lets the text wrap freely while it is measured. Cutting the result to the
    // row's height keeps the y below from going negative.
    double height = std::min(row.bounds().height(), std::ceil(label.sizeThatFits(CGSizeMake(width, 1e6)).height));
    label.setFrame(CGRect::make(radarScale(40), (row.bounds().height() - height) / 2, width, height));
    label.setTextAlignment(missing ? NSTextAlignment::Center : NSTextAlignment::Left);
}

// Call once, after the view has its frame: the search button is placed from the bounds' height,
// and a second call would add a second set of parts.
void JVNearbyActivatorStatusTipsView::build()
{
    double width = UIScreen::mainScreen()->bounds().size.width;
    setBackgroundColor(JV_HexColor(0xF7F7F7));
    // Title and explanation take the lines their texts need; the rows follow them.
    auto fitted = [&](const std::string& text, UIFontPtr font, UIColorPtr colour, double top) {
        auto label = std::make_shared<UILabel>();
        label->setText(text);
        label->setFont(std::move(font));
        label->setTextColor(std::move(colour));
        label->setTextAlignment(NSTextAlignment::Center);
        label->setNumberOfLines(0);
        double height = std::ceil(label->sizeThatFits(CGSizeMake(radarScale(293), 1e6)).height);
        label->setFrame(CGRect::make((width - radarScale(293)) / 2, top, radarScale(293), height));
        addSubview(label);
        return label;
    };
    auto title = fitted(jv_localized("jv_activator_openLimit_tips"), UIFont::systemFontOfSize_weight(17, UIFontWeight::Medium),
        JV_HexColor(0x000000), radarScale(40));
    title->setAccessibilityIdentifier("nearby_tips_title");
    auto subtitle = fitted(jv_localized("jv_activator_openLimit_details"), UIFont::systemFontOfSize(12), JV_HexColor(0x666666),
        title->frame().maxY() + radarScale(13));
    subtitle->setAccessibilityIdentifier("nearby_tips_details");
    double y = subtitle->frame().maxY() + radarScale(60);
    m_wifiRow = row(jv_localized("jv_activator_openLimit_wifi"), "nearby_tips_wifi", y, m_wifiLabel, m_wifiIcon);
    // Rows are 80 high and start 96 apart, which leaves a gap of 16.
    m_bleRow = row(jv_localized("jv_activator_openLimit_ble"), "nearby_tips_ble", y + radarScale(96), m_bleLabel, m_bleIcon);
    m_searchBtn = UIButton::buttonWithType(UIButtonType::Custom);
    auto theme = JVTheme::theme();
    m_searchBtn->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_searchBtn->setTitle(jv_localized("jv_activator_search"), UIControlStateNormal);
    m_searchBtn->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    m_searchBtn->titleLabel()->setFont(UIFont::systemFontOfSize_weight(18, UIFontWeight::Medium));
    m_searchBtn->layer()->setCornerRadius(radarScale(27));
    m_searchBtn->setAccessibilityIdentifier("search_start");
    m_searchBtn->setFrame(CGRect::make((width - radarScale(293)) / 2, bounds().size.height - radarScale(52) - radarScale(54),
        radarScale(293), radarScale(54)));
    addSubview(m_searchBtn);
    // The view owns the buttons and they hold these handlers, so a strong capture would form a
    // cycle. Callbacks are looked up at the tap, so they may be set after build; an unset one is
    // skipped.
    auto weak = weakFromThis<JVNearbyActivatorStatusTipsView>();
    m_wifiRow->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_openWifi)
            self->m_openWifi();
    }, UIControlEventTouchUpInside);
    m_bleRow->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_openBle)
            self->m_openBle();
    }, UIControlEventTouchUpInside);
    m_searchBtn->addTarget([weak](UIControl&) {
        // Sent before the check, so the tap is reported even when no search callback is set.
        jv_usageEvent(kSearchEvent);
        if (auto self = weak.lock(); self && self->m_search)
            self->m_search();
    }, UIControlEventTouchUpInside);
}

// Sets both rows completely on each call, so it can be repeated in any order of radio changes.
// Before build the rows are null and are skipped.
void JVNearbyActivatorStatusTipsView::updateWifiAndBleSubviews(bool wifiMissing, bool bleMissing)
{
    for (auto [row, label, icon, missing] : { std::tuple { m_wifiRow, m_wifiLabel, m_wifiIcon, wifiMissing },
             std::tuple { m_bleRow, m_bleLabel, m_bleIcon, bleMissing } }) {
        if (!row)
            continue;
        row->setEnabled(missing);
        row->setAlpha(missing ? 1.0 : 0.5);
        label->setAlpha(missing ? 1.0 : 0.5);
        icon->setHidden(missing);
        layoutRowLabel(*row, *label, missing);
    }
}
