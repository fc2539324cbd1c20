/*
 * Builds a caption bubble from two stacked subviews, a rounded label and a triangle view below it.
 * Setters hand text, font and colour on to the label, and those that can change the geometry lay
 * the view out at once, so the frames are current when they return. The triangle's colour is fixed
 * when it is made, so a new background colour replaces the triangle view.
 */
#include "features/scene/tab/JVSceneShowTimeLabel.h"

#include <algorithm>
#include <limits>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CALayer.h"

namespace {

UIColorPtr defaultColor() { return UIColor::blackColor()->colorWithAlphaComponent(0.6); }

} // namespace

JVSceneShowTimeLabelTriangleVeiw::JVSceneShowTimeLabelTriangleVeiw(UIColorPtr color)
    : m_color(std::move(color))
{
    // The view stays clear so that just the drawn triangle is coloured, not the corners beside it.
    UIView::setBackgroundColor(UIColor::clearColor());
}

void JVSceneShowTimeLabelTriangleVeiw::drawRect(const CGRect&)
{
    auto context = UIGraphicsGetCurrentContext();
    if (!context)
        return;
    CGSize size = bounds().size;
    // In a 12 by 8 view the corners are (0, 0), (6, 8) and (12, 0), so the tip points down.
    context->moveToPoint({ 0, 0 });
    context->addLineToPoint({ size.width / 2, size.height });
    context->addLineToPoint({ size.width, 0 });
    context->closePath();
    context->setFillColor(m_color ? m_color : defaultColor());
    context->setStrokeColor(UIColor::clearColor());
    context->fillPath();
}

JVSceneShowTimeLabel::JVSceneShowTimeLabel(UIColorPtr backgroundColor)
    : m_initialColor(backgroundColor ? std::move(backgroundColor) : defaultColor())
{
    m_content = std::make_shared<UILabel>();
    m_content->setTextAlignment(NSTextAlignment::Center);
    m_content->setNumberOfLines(0);
    m_content->setFont(UIFont::systemFontOfSize(14));
    m_content->setTextColor(UIColor::whiteColor());
    m_content->layer()->setCornerRadius(15);
    m_content->setClipsToBounds(true);
    m_content->setBackgroundColor(m_initialColor);
    addSubview(m_content);
    addTriangle(m_initialColor);
}

// The label must exist first: its text decides whether the new triangle starts hidden, so
// recolouring an empty bubble brings no triangle up.
void JVSceneShowTimeLabel::addTriangle(UIColorPtr color)
{
    m_triangle = std::make_shared<JVSceneShowTimeLabelTriangleVeiw>(std::move(color));
    m_triangle->setHidden(m_content->text().empty());
    addSubview(m_triangle);
}

void JVSceneShowTimeLabel::setText(const std::string& text)
{
    m_content->setText(text);
    m_triangle->setHidden(text.empty());
    setNeedsLayout();
    layoutIfNeeded();
}

std::string JVSceneShowTimeLabel::text() const { return m_content->text(); }

void JVSceneShowTimeLabel::setFont(UIFontPtr font)
{
    m_content->setFont(std::move(font));
    setNeedsLayout();
    layoutIfNeeded();
}

UIFontPtr JVSceneShowTimeLabel::font() const { return m_content->font(); }

void JVSceneShowTimeLabel::setTextColor(UIColorPtr color) { m_content->setTextColor(std::move(color)); }

UIColorPtr JVSceneShowTimeLabel::textColor() const { return m_content->textColor(); }

// The offset is not limited to the caption's width; positive values move the triangle right.
void JVSceneShowTimeLabel::setTriangleOffset(double offset)
{
    m_triangleOffset = offset;
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSceneShowTimeLabel::setBackgroundColor(UIColorPtr color)
{
    if (m_triangle)
        m_triangle->removeFromSuperview();
    if (!m_content) {
        // Still being built: UIView's own set-up.
        UIView::setBackgroundColor(std::move(color));
        return;
    }
    // The triangle takes a copy before the colour is moved into the label. m_initialColor keeps
    // the constructor's colour.
    addTriangle(color);
    m_content->setBackgroundColor(std::move(color));
    setNeedsLayout();
    layoutIfNeeded();
}

double JVSceneShowTimeLabel::minContentWidthInOneLine() const
{
    if (m_content->text().empty())
        return 0;
    // One line: nothing wraps within an unlimited width.
    auto probe = std::make_shared<UILabel>();
    // A separate label does the measuring, so the shown one keeps its frame.
    probe->setFont(m_content->font());
    probe->setText(m_content->text());
    probe->setNumberOfLines(0);
    return probe->sizeThatFits({ std::numeric_limits<double>::max() / 4, bounds().size.height - kTriangleHeight }).width;
}

void JVSceneShowTimeLabel::layoutSubviews()
{
    CGSize size = bounds().size;
    // At 100 by 38 the caption gets 100 by 30, and its corner radius of 15 rounds the ends fully.
    // The triangle then sits at x 50 - 6 = 44, y 30; an offset of 10 moves it to x 54.
    m_content->setFrame(CGRect::make(0, 0, size.width, std::max(0.0, size.height - kTriangleHeight)));
    CGRect caption = m_content->frame();
    m_triangle->setFrame(CGRect::make(caption.midX() + m_triangleOffset - kTriangleWidth / 2, caption.maxY(), kTriangleWidth,
        kTriangleHeight));
}
