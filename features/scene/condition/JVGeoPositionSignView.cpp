/*
 * Draws the circle into a bitmap during construction and shows it in an image view that fills the
 * bounds. A later layout only resizes that image view, so the bitmap keeps the size the view was
 * made with.
 */
#include "features/scene/condition/JVGeoPositionSignView.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(JVGeoPositionSignView);

JVGeoPositionSignView::JVGeoPositionSignView(const CGRect& frame)
    : UIView(frame)
    , m_contentView(std::make_shared<UIImageView>())
{
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    setAccessibilityIdentifier("geofence_circle");
    m_contentView->setImage(getCircleImage());
    addSubview(m_contentView);
}

std::shared_ptr<UIImage> JVGeoPositionSignView::getCircleImage() const
{
    const double side = bounds().size.width;
    // At 2 points or less the radius below, side / 2 - 1, would be zero or negative.
    if (side <= 2)
        return nullptr;
    UIGraphicsBeginImageContextWithOptions({ side, side }, false, 0);
    auto* context = UIGraphicsGetCurrentContext();
    context->saveGState();
    // Kept inside the saved state, or it would fade the ring too; with the fill's own 0.5 the disc
    // ends at 0.1 opacity.
    context->setAlpha(0.2);
    context->setFillColor(UIColor::colorWithRed(9 / 255.0, 127 / 255.0, 1, 0.5));
    // For a side of 338 the radius is 168, so disc and ring share the square from 1 to 337.
    const double r = side / 2 - 1;
    context->fillEllipseInRect(CGRect::make(side / 2 - r, side / 2 - r, 2 * r, 2 * r));
    context->restoreGState();
    context->setLineWidth(1);
    context->setLineCap(CGLineCap::Butt);
    context->setLineDash(0, { 6, 6 });
    context->setStrokeColor(UIColor::colorWithRed(73 / 255.0, 140 / 255.0, 1, 1));
    context->strokeEllipseInRect(CGRect::make(1, 1, side - 2, side - 2));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

void JVGeoPositionSignView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_contentView->setFrame(bounds());
}
