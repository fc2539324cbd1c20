/*
 * Moves the background colour of a view onto a shape layer that lies beneath its other sublayers
 * and follows its bounds.
 */
#include "features/home/skin/JVShapeView.h"

JV_REGISTER_CLASS(JVShapeView);

JVShapeView::JVShapeView(const CGRect& frame)
    : UIView(frame)
    , m_shapeLayer(CAShapeLayer::layer())
{
    // The qualified call is needed: the override would colour the shape instead.
    UIView::setBackgroundColor(UIColor::clearColor());
    m_shapeLayer->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    m_shapeLayer->setFillColor(UIColor::whiteColor());
    layer()->insertSublayerAtIndex(m_shapeLayer, 0);
}

void JVShapeView::setBackgroundColor(UIColorPtr color)
{
    m_shapeLayer->setFillColor(std::move(color));
}

void JVShapeView::layoutSubviews()
{
    // Only the frame follows; the path is not rescaled.
    m_shapeLayer->setFrame(bounds());
}
