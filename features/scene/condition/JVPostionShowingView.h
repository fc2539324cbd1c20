#pragma once
// JVPostionShowingView: the geofence map's pin on the map's centre, and
// over it a bubble with the radius in whole metres. It takes no touches,
// so the map under it still pans and zooms.
//
//   auto pin = std::make_shared<JVPostionShowingView>();
//   pin->setFrame(map->bounds());     // the pin sits on the centre
//   pin->updateRadius(812.4);         // "Radius:812 m"
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JVPostionShowingView : public UIView {
    JV_CLASS(JVPostionShowingView, UIView)
public:
    static constexpr const char* kPin = "JVSmartSceneModule.bundle/images/jv_geofence_pin";
    static constexpr const char* kBubble = "JVSmartSceneModule.bundle/images/jv_geofence_radius";
    static constexpr double kInitialRadius = 1000;
    static constexpr double kBubbleHeight = 47, kBubbleAbovePin = 11, kBubbleMargin = 22, kLabelTop = 10;

    JVPostionShowingView();
    void updateRadius(double metres);
    double currentRadius() const { return m_distance; }
    static std::string radiusText(double metres);

    const std::shared_ptr<UIImageView>& centerView() const { return m_pin; }
    const std::shared_ptr<UIImageView>& desImageView() const { return m_bubble; }
    const std::shared_ptr<UILabel>& radiusLabel() const { return m_label; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_pin;
    std::shared_ptr<UIImageView> m_bubble;
    std::shared_ptr<UILabel> m_label;
    double m_distance { 0 };
};
