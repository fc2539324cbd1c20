#include "features/camera/panel/JVCameraShades.h"

#include "platform/uikit/graphics/UIColor.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraBackColorView);

std::shared_ptr<CAGradientLayer> jv_camera_addShade(UIView& host, double topAlpha, double bottomAlpha)
{
    auto layer = CAGradientLayer::layer();
    layer->setColors({ UIColor::colorWithWhite(0, topAlpha), UIColor::colorWithWhite(0, bottomAlpha) });
    layer->setLocations({ 0, 1 });
    layer->setStartPoint({ 0, 0 });
    layer->setEndPoint({ 0, 1 });
    host.layer()->addSublayer(layer);
    return layer;
}

JVCameraBackColorView::JVCameraBackColorView(const CGRect& frame)
    : UIView(frame)
    , m_gradient(CAGradientLayer::layer())
{
    setUserInteractionEnabled(false);
    m_gradient->setColors({ JV_HexColor(0x1D1D1D), JV_HexColor(0x000000) });
    m_gradient->setLocations({ 0, 1 });
    m_gradient->setStartPoint({ 0, 0 });
    m_gradient->setEndPoint({ 0, 1 });
    m_gradient->setFrame(bounds());
    layer()->addSublayer(m_gradient);
}

void JVCameraBackColorView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_gradient->setFrame(bounds());
}
