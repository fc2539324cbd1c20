#pragma once
// AVCaptureVideoPreviewLayer: a layer that shows what a capture session's
// camera sees, scaled to fill the layer (aspect-fill, the overflow cut)
// or to fit inside it.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"

class AVCaptureSession;

enum class AVLayerVideoGravity { ResizeAspect, ResizeAspectFill, Resize };

class AVCaptureVideoPreviewLayer : public CALayer {
    JV_CLASS(AVCaptureVideoPreviewLayer, CALayer)
public:
    static std::shared_ptr<AVCaptureVideoPreviewLayer> layerWithSession(const std::shared_ptr<AVCaptureSession>& session);

    AVLayerVideoGravity videoGravity() const { return m_gravity; }
    void setVideoGravity(AVLayerVideoGravity gravity);
    std::shared_ptr<AVCaptureSession> session() const { return m_session.lock(); }
    // The picture shown; the session hands in each one it takes.
    void showPicture(UIImagePtr picture);
    UIImagePtr picture() const { return m_picture; }

protected:
    void drawContent(CGContext& context, const State& presented) override;

private:
    std::weak_ptr<AVCaptureSession> m_session;
    AVLayerVideoGravity m_gravity { AVLayerVideoGravity::ResizeAspect };
    UIImagePtr m_picture;
};
