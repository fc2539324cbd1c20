#include "features/pairing/discovery/JVNearbyRadarViews.h"

#include "features/pairing/discovery/JVNearbyDeviceFace.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorSearchDeviceDisplayView);
JV_REGISTER_CLASS(JVNearbyActivatorStatusTipsView);

namespace {

double radarScale(double length)
{
    return length * UIScreen::mainScreen()->bounds().size.width / 375.0;
}

} // namespace

void JVActivatorSearchDeviceDisplayView::setDeviceModel(const JVActivatorDeviceModelPtr& entry)
{
    m_entry = entry;
    if (!m_icon) {
        setFrame(CGRect::make(0, 0, kWidth, kWidth + 18));
        m_icon = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_zero_device_background"));
        m_icon->setFrame(CGRect::make(8, 0, kWidth - 16, kWidth - 16));
        m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        double inset = (kWidth - 16) * 0.135;
        m_image = std::make_shared<UIImageView>(CGRect::make(inset, inset, kWidth - 16 - 2 * inset, kWidth - 16 - 2 * inset));
        m_image->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_icon->addSubview(m_image);
        m_name = std::make_shared<UILabel>(CGRect::make(-8, kWidth - 12, kWidth + 16, 18));
        m_name->setFont(UIFont::systemFontOfSize(11));
        m_name->setTextColor(JV_HexColor(0x495054));
        m_name->setTextAlignment(NSTextAlignment::Center);
        addSubview(m_icon);
        addSubview(m_name);
    }
    updateDisplay();
}

void JVActivatorSearchDeviceDisplayView::updateDisplay()
{
    if (!m_entry || !m_name)
        return;
    auto face = JVNearbyDeviceFace::forBadge(*m_entry);
    m_name->setText(face.name);
    jv_setImageWithURL(m_image, face.iconUrl, UIImage::imageNamed(face.placeholder));
    std::string name = m_entry->name.empty() ? face.name : m_entry->name;
    setAccessibilityIdentifier("nearby_badge_" + (m_entry->uuid().empty() ? name : m_entry->uuid()));
}

std::shared_ptr<UIButton> JVNearbyActivatorStatusTipsView::row(const std::string& text, const std::string& id, double y)
{
    double width = UIScreen::mainScreen()->bounds().size.width;
    auto control = UIButton::buttonWithType(UIButtonType::Custom);
    control->setFrame(CGRect::make((width - radarScale(293)) / 2, y, radarScale(293), radarScale(80)));
    control->setBackgroundColor(UIColor::whiteColor());
    control->layer()->setCornerRadius(radarScale(40));
    control->setTitle(text, UIControlStateNormal);
    control->setTitleColor(JV_HexColor(0x000000), UIControlStateNormal);
    control->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    control->setAccessibilityIdentifier(id);
    addSubview(control);
    return control;
}

void JVNearbyActivatorStatusTipsView::build()
{
    double width = UIScreen::mainScreen()->bounds().size.width;
    setBackgroundColor(JV_HexColor(0xF7F7F7));
    auto title = std::make_shared<UILabel>(CGRect::make((width - radarScale(293)) / 2, radarScale(40), radarScale(293), 24));
    title->setText(jv_localized("jv_activator_openLimit_tips"));
    title->setFont(UIFont::systemFontOfSize(17));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setNumberOfLines(0);
    auto subtitle = std::make_shared<UILabel>(CGRect::make((width - radarScale(293)) / 2, radarScale(40) + 37, radarScale(293), 34));
    subtitle->setText(jv_localized("jv_activator_openLimit_details"));
    subtitle->setFont(UIFont::systemFontOfSize(12));
    subtitle->setTextColor(JV_HexColor(0x666666));
    subtitle->setTextAlignment(NSTextAlignment::Center);
    subtitle->setNumberOfLines(0);
    addSubview(title);
    addSubview(subtitle);
    double y = radarScale(40) + 37 + 34 + radarScale(60);
    m_wifiRow = row(jv_localized("jv_activator_openLimit_wifi"), "nearby_tips_wifi", y);
    m_bleRow = row(jv_localized("jv_activator_openLimit_ble"), "nearby_tips_ble", y + radarScale(96));
    for (auto* mark : { &m_wifiMark, &m_bleMark }) {
        *mark = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_search_activator_openIcon"));
        (*mark)->setFrame(CGRect::make(radarScale(293) - radarScale(76), radarScale(22), radarScale(36), radarScale(36)));
        (*mark)->setHidden(true);
    }
    m_wifiRow->addSubview(m_wifiMark);
    m_bleRow->addSubview(m_bleMark);
    m_searchBtn = UIButton::buttonWithType(UIButtonType::Custom);
    auto theme = JVTheme::theme();
    m_searchBtn->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_searchBtn->setTitle(jv_localized("jv_activator_search"), UIControlStateNormal);
    m_searchBtn->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    m_searchBtn->layer()->setCornerRadius(radarScale(27));
    m_searchBtn->setAccessibilityIdentifier("search_start");
    m_searchBtn->setFrame(CGRect::make((width - radarScale(293)) / 2, bounds().size.height - radarScale(52) - radarScale(54),
        radarScale(293), radarScale(54)));
    addSubview(m_searchBtn);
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
        if (auto self = weak.lock(); self && self->m_search)
            self->m_search();
    }, UIControlEventTouchUpInside);
}

void JVNearbyActivatorStatusTipsView::updateWifiAndBleSubviews(bool wifiMissing, bool bleMissing)
{
    for (auto [row, mark, missing] : { std::tuple { m_wifiRow, m_wifiMark, wifiMissing },
             std::tuple { m_bleRow, m_bleMark, bleMissing } }) {
        if (!row)
            continue;
        row->setEnabled(missing);
        row->setAlpha(missing ? 1.0 : 0.5);
        mark->setHidden(missing);
    }
}
