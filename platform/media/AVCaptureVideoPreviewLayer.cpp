/*
 * Draws the latest camera picture inside a layer's bounds. layerWithSession() registers the layer
 * with the session, which then pushes pictures through showPicture(); that and setVideoGravity()
 * ask for a redraw, and drawContent() places the picture. Layer and session refer to each other
 * weakly, so something else must keep both alive.
 */
#include "platform/media/AVCaptureVideoPreviewLayer.h"

#include <algorithm>

#include "platform/media/AVCaptureSession.h"
#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(AVCaptureVideoPreviewLayer);

std::shared_ptr<AVCaptureVideoPreviewLayer> AVCaptureVideoPreviewLayer::layerWithSession(
    const std::shared_ptr<AVCaptureSession>& session)
{
    auto layer = std::make_shared<AVCaptureVideoPreviewLayer>();
    layer->m_session = session;
    if (session)
        session->addPreviewLayer(layer);
    return layer;
}

void AVCaptureVideoPreviewLayer::setVideoGravity(AVLayerVideoGravity gravity)
{
    m_gravity = gravity;
    setNeedsDisplay();
}

void AVCaptureVideoPreviewLayer::showPicture(UIImagePtr picture)
{
    m_picture = std::move(picture);
    setNeedsDisplay();
}

void AVCaptureVideoPreviewLayer::drawContent(CGContext& context, const State& presented)
{
    if (!m_picture)
        return;
    CGRect bounds = presented.bounds;
    CGSize size = m_picture->size();
    // Keeps the divisions below away from zero.
    if (size.width <= 0 || size.height <= 0 || bounds.size.width <= 0 || bounds.size.height <= 0)
        return;
    CGRect rect = bounds;
    if (m_gravity != AVLayerVideoGravity::Resize) {
        double sx = bounds.size.width / size.width, sy = bounds.size.height / size.height;
        // A 1200 by 1200 picture in a 300 by 600 layer has scales 0.25 and 0.5: fitting gives 300
        // by 300 at y 150, filling gives 600 by 600 at x -150, with the overflow cut by the clip.
        double scale = m_gravity == AVLayerVideoGravity::ResizeAspectFill ? std::max(sx, sy) : std::min(sx, sy);
        double w = size.width * scale, h = size.height * scale;
        rect = CGRect { bounds.origin.x + (bounds.size.width - w) / 2, bounds.origin.y + (bounds.size.height - h) / 2, w, h };
    }
    context.saveGState();
    context.clipToRect(bounds);
    context.drawImage(rect, *m_picture);
    context.restoreGState();
}
