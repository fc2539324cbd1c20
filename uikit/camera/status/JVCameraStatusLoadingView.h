#pragma once
// JVCameraStatusLoadingView: the looping "cameraLoading" vector animation
// of the camera kit's bundle with a caption under it, shown over a video
// area while it connects or loads. Showing and hiding are idempotent.

#include <memory>
#include <string>

#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraStatusLoadingView : public UIView {
    JV_CLASS(JVCameraStatusLoadingView, UIView)
public:
    explicit JVCameraStatusLoadingView(const CGRect& frame = {});

    void showInView_position(const std::shared_ptr<UIView>& view, CGPoint centre);
    void hide();
    bool isShowing() const { return m_showing; }
    std::string text() const { return m_textLabel->text(); }
    void setText(std::string text);
    std::shared_ptr<LOTAnimationView> loadingView() const { return m_loadingView; }
    std::shared_ptr<UILabel> textLabel() const { return m_textLabel; }

    void layoutSubviews() override;

private:
    bool m_showing { false };
    std::shared_ptr<LOTAnimationView> m_loadingView;
    std::shared_ptr<UILabel> m_textLabel;
};
