#include "uikit/video/JVPlayerProgressView.h"

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(JVPlayerProgressView);

void JVPlayerProgressView::redraw()
{
    ++m_redraws;
    setNeedsDisplay();
}

void JVPlayerProgressView::setValue(float value)
{
    if (value == m_value)
        return;
    m_value = value;
    redraw();
}

void JVPlayerProgressView::setBufferValue(float value)
{
    if (value == m_bufferValue)
        return;
    m_bufferValue = value;
    redraw();
}

void JVPlayerProgressView::setTrackColor(UIColorPtr color)
{
    m_trackColor = std::move(color);
    redraw();
}

void JVPlayerProgressView::setBufferColor(UIColorPtr color)
{
    m_bufferColor = std::move(color);
    redraw();
}

void JVPlayerProgressView::setProgressColor(UIColorPtr color)
{
    m_progressColor = std::move(color);
    redraw();
}

void JVPlayerProgressView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    double w = frame().width(), h = frame().height();
    for (auto [color, share] : { std::pair { m_progressColor, 1.0f }, std::pair { m_bufferColor, m_bufferValue },
             std::pair { m_trackColor, m_value } }) {
        if (!color)
            continue;
        ctx->setFillColor(color);
        ctx->fillRect(CGRect::make(0, 0, w * share, h));
    }
}
