#pragma once
// JVGeoPositionSignView: the geofence map's circle, fixed on the map's
// centre while the map moves under it: a faint blue disc inside a dashed
// ring, drawn once for the view's size when it is made. It takes no
// touches, so the map under it still pans and zooms.
//
//   auto circle = std::make_shared<JVGeoPositionSignView>(CGRect::make(0, 0, 338, 338));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIImage;
class UIImageView;

class JVGeoPositionSignView : public UIView {
    JV_CLASS(JVGeoPositionSignView, UIView)
public:
    explicit JVGeoPositionSignView(const CGRect& frame = CGRect());

    // The circle for the view's current size.
    std::shared_ptr<UIImage> getCircleImage() const;
    const std::shared_ptr<UIImageView>& contentView() const { return m_contentView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_contentView;
};
