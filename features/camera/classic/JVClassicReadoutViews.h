#pragma once
// The classic panel's readouts under the video, drawn: the battery
// (a rounded percentage right of centre's icon, or the plug) and the
// temperature and humidity strip (each an icon and its number).
//
//   auto battery = std::make_shared<JVLowPowerElectricityView>(CGRect {});
//   battery->setElectricity(36);   // "Battery 40%", the half-full icon
//   auto weather = std::make_shared<JVCameraWeatherView>(CGRect {}, 23, 45);
//   weather->setHumidity(0);       // both read "--": the sensor is absent
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/camera/classic/JVClassicReadouts.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVLowPowerElectricityView : public UIView {
    JV_CLASS(JVLowPowerElectricityView, UIView)
public:
    explicit JVLowPowerElectricityView(const CGRect& frame);
    void setElectricity(std::int64_t level);
    // "1" (on mains) shows the plug at once; another mode waits for the
    // next level.
    void setPowerMode(std::string mode);
    const std::string& powerMode() const { return m_powerMode; }
    const std::shared_ptr<UILabel>& electricityLabel() const { return m_electricityLabel; }
    const std::shared_ptr<UIImageView>& electricityImage() const { return m_electricityImage; }
    const std::string& iconName() const { return m_iconName; }
    void layoutSubviews() override;

private:
    void showIcon(const std::string& name);

    std::string m_powerMode;
    std::string m_iconName;
    std::shared_ptr<UILabel> m_electricityLabel;
    std::shared_ptr<UIImageView> m_electricityImage;
};

// One reading: a 20-point icon and its text, as wide as its first text.
class JVCameraWeatherItemView : public UIView {
    JV_CLASS(JVCameraWeatherItemView, UIView)
public:
    JVCameraWeatherItemView(const CGRect& frame, std::string imageName, std::string text);
    void setText(std::string text);
    const std::string& text() const { return m_text; }
    const std::string& imageName() const { return m_imageName; }
    const std::shared_ptr<UILabel>& textLabel() const { return m_textLabel; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    // The width of `text` in the item's font.
    static double textWidth(const std::string& text);

private:
    std::string m_imageName, m_text;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_textLabel;
};

class JVCameraWeatherView : public UIView {
    JV_CLASS(JVCameraWeatherView, UIView)
public:
    // The readings the camera supports, temperature first.
    JVCameraWeatherView(const CGRect& frame, std::optional<std::int64_t> temperature, std::optional<std::int64_t> humidity);
    void setTemperature(std::int64_t t);
    void setHumidity(std::int64_t h);
    // The item of reading `type` (0 temperature, 1 humidity) showing
    // `value`, kept as that reading's view; null for any other type.
    std::shared_ptr<JVCameraWeatherItemView> weatherViewWithType(std::int64_t type, std::int64_t value);
    bool sensorDisable() const { return m_weather.sensorDisabled(); }
    // Null for a reading the camera does not report.
    const std::shared_ptr<JVCameraWeatherItemView>& temperatureView() const { return m_temperatureView; }
    const std::shared_ptr<JVCameraWeatherItemView>& humidityView() const { return m_humidityView; }
    void layoutSubviews() override;

private:
    void refreshTexts();

    JVClassicWeather m_weather;
    std::shared_ptr<JVCameraWeatherItemView> m_temperatureView, m_humidityView;
};
