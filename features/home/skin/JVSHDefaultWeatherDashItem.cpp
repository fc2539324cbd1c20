/*
 * Lays out three labels by constraints: value and unit side by side, with the name below. create
 * makes the view and then buildContent ties the labels together, up to a width taken from the
 * screen. setDashItem later changes only the texts, and the constraints let the slot follow them.
 */
#include "features/home/skin/JVSHDefaultWeatherDashItem.h"

#include <cmath>

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHDefaultWeatherDashItem);

JVSHDefaultWeatherDashItem::JVSHDefaultWeatherDashItem(const CGRect& frame)
    : UIView(frame)
    , m_valueLabel(std::make_shared<UILabel>())
    , m_unitLabel(std::make_shared<UILabel>())
    , m_nameLabel(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    auto grey = JV_RGBColor(129, 130, 136);
    m_valueLabel->setFont(UIFont::systemFontOfSize(14));
    m_valueLabel->setTextColor(grey);
    // The value keeps exactly to its text's width, so the unit follows it closely and takes any
    // spare width itself.
    m_valueLabel->setContentHuggingPriority(1000, UILayoutConstraintAxis::Horizontal);
    m_unitLabel->setFont(UIFont::systemFontOfSize(14));
    m_unitLabel->setTextColor(grey);
    m_unitLabel->setTextAlignment(NSTextAlignment::Left);
    m_nameLabel->setFont(UIFont::systemFontOfSize(9));
    m_nameLabel->setTextColor(grey);
    m_nameLabel->setTextAlignment(NSTextAlignment::Left);
    // A room's name and the reading's ("Living room Temperature") outgrow
    // the slot's width in one line: the second line keeps both whole.
    m_nameLabel->setNumberOfLines(kNameLines);
    m_nameLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    addSubview(m_valueLabel);
    addSubview(m_unitLabel);
    addSubview(m_nameLabel);
}

std::shared_ptr<JVSHDefaultWeatherDashItem> JVSHDefaultWeatherDashItem::create(const CGRect& frame)
{
    auto slot = std::make_shared<JVSHDefaultWeatherDashItem>(frame);
    slot->buildContent();
    return slot;
}

// The labels must already be subviews, which the constructor sees to, because constraints between
// views need a common ancestor.
void JVSHDefaultWeatherDashItem::buildContent()
{
    double widest = widestSlot();
    // A label of several lines needs a width to wrap at before it can report its height. It is the
    // same limit as the slot's own, so the text wraps where the slot ends.
    m_nameLabel->setPreferredMaxLayoutWidth(widest);
    // An upper limit only: a slot with short texts may be narrower.
    mas_makeConstraints([&](ConstraintMaker& make) { make.width().lessThanOrEqualTo(widest); });
    m_valueLabel->mas_makeConstraints([&](ConstraintMaker& make) { make.top().left().equalTo(0); });
    m_unitLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(0);
        make.left().equalTo(m_valueLabel->mas_right()).offset(2);
        // Pinning the unit to the right edge lets value, gap and unit together set the slot's
        // width, as the name does below.
        make.right().equalTo(0);
    });
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_valueLabel->mas_bottom());
        make.left().right().equalTo(0);
        // Beside a two-line name the slot is taller than its one line: the
        // name stays under its value rather than spread over the room.
        make.bottom().lessThanOrEqualTo(0);
    });
}

CGFloat JVSHDefaultWeatherDashItem::widestSlot()
{
    // On a screen 375 wide this is 307 * 0.32 = 98.24, rounded up to 99. buildContent reads it
    // once, so a slot keeps the limit it was built with.
    return std::ceil((JV_ScreenWidth() - 68) * 0.32);
}

std::string JVSHDefaultWeatherDashItem::nameLine(const JVHIWeatherDashEntity& item)
{
    return item.roomName.empty() ? item.name : item.roomName + " " + item.name;
}

void JVSHDefaultWeatherDashItem::setDashItem(std::optional<JVHIWeatherDashEntity> item)
{
    // The labels read the stored copy from here on, since the argument has been moved from.
    m_dashItem = std::move(item);
    m_valueLabel->setText(m_dashItem ? m_dashItem->value : "");
    m_unitLabel->setText(m_dashItem ? m_dashItem->unit : "");
    m_nameLabel->setText(m_dashItem ? nameLine(*m_dashItem) : "");
}

void JVSHDefaultWeatherDashItem::layoutSubviews()
{
    // Every slot carries the same identifier, so a search by it can match several.
    setAccessibilityIdentifier("homepage_dashboard_temp");
}
