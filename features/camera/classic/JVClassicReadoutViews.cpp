/*
 * Draws the battery readout and the weather strip. JVClassicReadouts::battery chooses the
 * battery's text and icon, and the JVClassicWeather held by the strip chooses the texts of its
 * items. Setters pass a new value through those rules and copy the result into the subviews, while
 * the layoutSubviews overrides place them from the current width.
 */
#include "features/camera/classic/JVClassicReadoutViews.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/TextLayout.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

namespace {

constexpr double kIconWidth = 34, kIconHeight = 12, kIconGap = 6, kLabelHeight = 20;
constexpr double kItemIcon = 20, kItemHeight = 22, kStripCentreY = 27;

// Measures the text as a single line, laid out at most 1000 points wide.
double widthOf(const std::string& text, const UIFontPtr& font)
{
    TextLayout layout(NSAttributedString(text, { .font = font }), { .maxWidth = 1000, .numberOfLines = 1, .font = font });
    return layout.size().width;
}

} // namespace

JVLowPowerElectricityView::JVLowPowerElectricityView(const CGRect& frame)
    : UIView(frame)
{
    m_electricityLabel = std::make_shared<UILabel>();
    m_electricityLabel->setFont(UIFont::systemFontOfSize(14));
    m_electricityLabel->setTextColor(UIColor::whiteColor());
    m_electricityLabel->setTextAlignment(NSTextAlignment::Right);
    m_electricityLabel->setAccessibilityIdentifier("jarvo_ipc_battery");
    addSubview(m_electricityLabel);
    m_electricityImage = std::make_shared<UIImageView>();
    addSubview(m_electricityImage);
    setNeedsLayout();
}

void JVLowPowerElectricityView::showIcon(const std::string& name)
{
    m_iconName = name;
    m_electricityImage->setImage(jv_ipc_panel_imageNamed(name));
    m_electricityImage->setAccessibilityLabel(name);
}

void JVLowPowerElectricityView::setElectricity(std::int64_t level)
{
    // The readout's rules hold the power mode already; it wins over the level.
    auto readout = JVClassicReadouts::battery(level, m_powerMode);
    m_electricityLabel->setText(readout.text);
    showIcon(readout.icon);
    // Both frames depend on the text's width, so a new text needs a new layout.
    setNeedsLayout();
}

void JVLowPowerElectricityView::setPowerMode(std::string mode)
{
    m_powerMode = std::move(mode);
    // Only the picture changes, and its frame has a fixed size, so no layout is asked for. The
    // label keeps the text of the last level until setElectricity runs again.
    if (m_powerMode == "1")
        showIcon("jv_camera_battery_plug");
}

void JVLowPowerElectricityView::layoutSubviews()
{
    CGSize size = bounds().size;
    double text = widthOf(m_electricityLabel->text(), m_electricityLabel->font());
    // The text is right-aligned, so it ends at this width, which centres text and icon together
    // with the gap left out. In a view 320 wide, a text of 86 gives 186: the text runs from 100 to
    // 186 and the icon from 192 to 226. The lower bound of 0 stops a negative width while the view
    // is still narrow, as with an empty frame.
    double labelWidth = std::max(0.0, (size.width + text - kIconWidth) / 2);
    m_electricityLabel->setFrame({ 0, size.height / 2 - kLabelHeight / 2, labelWidth, kLabelHeight });
    m_electricityImage->setFrame({ labelWidth + kIconGap, size.height / 2 - kIconHeight / 2, kIconWidth, kIconHeight });
}

double JVCameraWeatherItemView::textWidth(const std::string& text)
{
    return widthOf(text, UIFont::systemFontOfSize(16));
}

JVCameraWeatherItemView::JVCameraWeatherItemView(const CGRect& frame, std::string imageName, std::string text)
    : UIView(frame)
    , m_imageName(std::move(imageName))
    , m_text(std::move(text))
{
    m_imageView = std::make_shared<UIImageView>(CGRect { 0, 0, kItemIcon, kItemIcon });
    m_imageView->setImage(jv_ipc_panel_imageNamed(m_imageName));
    addSubview(m_imageView);
    // The text starts 4 points after the 20-point icon and has 5 points to spare.
    m_textLabel = std::make_shared<UILabel>(CGRect { 24, 0, textWidth(m_text) + 5, kItemHeight });
    m_textLabel->setFont(UIFont::systemFontOfSize(16));
    m_textLabel->setTextColor(UIColor::whiteColor());
    m_textLabel->setTextAlignment(NSTextAlignment::Right);
    m_textLabel->setText(m_text);
    addSubview(m_textLabel);
}

void JVCameraWeatherItemView::setText(std::string text)
{
    m_text = std::move(text);
    m_textLabel->setText(m_text);
}

JVCameraWeatherView::JVCameraWeatherView(const CGRect& frame, std::optional<std::int64_t> temperature,
    std::optional<std::int64_t> humidity)
    : UIView(frame)
    , m_weather(temperature, humidity)
{
    setAccessibilityIdentifier("jarvo_ipc_weather");
    // Tags follow the items created, not the reading's type: humidity gets 101 beside a
    // temperature but 100 when it is alone.
    int tag = 100;
    auto add = [&](std::int64_t type, std::int64_t value) {
        auto item = weatherViewWithType(type, value);
        item->setCenter({ item->center().x, kStripCentreY });
        item->setTag(tag++);
        addSubview(item);
    };
    // m_weather was built from both readings in the initialiser list, so a humidity of 0 already
    // makes the temperature item read "--", though that item is added first.
    if (temperature)
        add(0, *temperature);
    if (humidity)
        add(1, *humidity);
}

// Builds the item and remembers it, but leaves adding it to a view to the caller. A second call
// for the same type replaces the remembered item, and later text changes reach only the new one.
std::shared_ptr<JVCameraWeatherItemView> JVCameraWeatherView::weatherViewWithType(std::int64_t type, std::int64_t value)
{
    if (type != 0 && type != 1)
        return nullptr;
    std::string text = JVClassicWeather::itemText(type, value, m_weather.sensorDisabled());
    auto item = std::make_shared<JVCameraWeatherItemView>(
        CGRect { 0, 0, JVCameraWeatherItemView::textWidth(text) + 25, kItemHeight },
        type == 0 ? "jv_camera_temperature" : "jv_camera_humidity", text);
    (type == 0 ? m_temperatureView : m_humidityView) = item;
    return item;
}

void JVCameraWeatherView::refreshTexts()
{
    // Both items are refreshed after either setter, because a humidity of 0 changes the
    // temperature's text too.
    if (m_temperatureView)
        m_temperatureView->setText(m_weather.temperatureText());
    if (m_humidityView)
        m_humidityView->setText(m_weather.humidityText());
}

void JVCameraWeatherView::setTemperature(std::int64_t t)
{
    m_weather.setTemperature(t);
    refreshTexts();
}

void JVCameraWeatherView::setHumidity(std::int64_t h)
{
    m_weather.setHumidity(h);
    refreshTexts();
}

void JVCameraWeatherView::layoutSubviews()
{
    // Centred on the strip's own width: the panel gives it the whole screen
    // width, or the right half beside the battery.
    double width = bounds().size.width;
    // Counts only the items that exist, so a lone humidity item has index 0.
    std::size_t index = 0;
    for (const auto& item : { m_temperatureView, m_humidityView }) {
        if (!item)
            continue;
        CGRect f = item->frame();
        double centre = m_weather.itemCentreX(index++, width);
        // Only the position changes; the item keeps the size it was created with. Its top is at 27
        // - 11 = 16.
        item->setFrame({ centre - f.size.width / 2, kStripCentreY - kItemHeight / 2, f.size.width, f.size.height });
    }
}
