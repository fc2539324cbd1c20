#pragma once
// JarvoSmartVideoView: the view a camera object hands its panels, the same
// one for the object's whole life. It holds the renderer of the camera's
// current implementation, keeps it at its own bounds and answers the
// renderer's operations by passing them on, so a panel embeds it once and
// treats it as the renderer, whichever implementation is connected.
//
//   auto video = camera->videoView();
//   panel->addSubview(video);
//   video->jarvo_setScaled(2);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"
#include "sdk/camera/framework/JarvoSmartVideoViewType.h"

class JarvoSmartVideoView : public UIView, public JarvoSmartVideoViewType {
    JV_CLASS(JarvoSmartVideoView, UIView)
public:
    JarvoSmartVideoView() = default;

    const std::shared_ptr<UIView>& renderView() const { return m_renderView; }
    // Takes the renderer with this view's fill mode; a renderer it replaces
    // leaves the view. The new one joins it on the main queue.
    void setRenderView(std::shared_ptr<UIView> renderer);

    void jarvo_setScaled(float scaled) override;
    void jarvo_setOffset(CGPoint offset) override;
    void jarvo_clear() override;
    UIImagePtr screenshot() override;
    bool scaleToFill() const override { return m_scaleToFill; }
    void setScaleToFill(bool fill) override;

    void layoutSubviews() override;

private:
    JarvoSmartVideoViewType* renderer() const;

    std::shared_ptr<UIView> m_renderView;
    bool m_scaleToFill { false };
};
