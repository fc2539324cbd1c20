#pragma once
// The top bar's right icons, 24 points each on a 112 x 24 strip: camera,
// voice and add device, left to right. Add always shows at the right end;
// voice shows only with voice control, and the camera, when offered, takes
// the voice icon's place while that is hidden. The strip answers touches
// up to 10 points outside itself so the small icons are easy to hit.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "features/home/skin/JVSHTouchableImageView.h"

class JVSHDefaultTopNaviBarRightItemView : public UIView {
    JV_CLASS(JVSHDefaultTopNaviBarRightItemView, UIView)
public:
    static constexpr CGFloat kTouchMargin = 10;

    // Voice, add and camera actions, in that order.
    explicit JVSHDefaultTopNaviBarRightItemView(std::function<void()> leftBlock = {}, std::function<void()> rightBlock = {},
        std::function<void()> ipcBlock = {});
    void wire();

    void setHasVoice(bool hasVoice);
    void setIsShowIpc(bool show);
    bool hasVoice() const { return m_hasVoice; }
    bool isShowIpc() const { return m_isShowIpc; }

    std::shared_ptr<JVSHTouchableImageView> voiceView() const { return m_leftView; }
    std::shared_ptr<JVSHTouchableImageView> addView() const { return m_rightView; }
    std::shared_ptr<JVSHTouchableImageView> ipcView() const { return m_ipcView; }

    bool pointInside(CGPoint point, const UIEvent* event) const override;
    CGSize sizeThatFits(CGSize) const override { return { 112, 24 }; }

private:
    bool m_hasVoice { false };
    bool m_isShowIpc { false };
    std::shared_ptr<JVSHTouchableImageView> m_rightView, m_leftView, m_ipcView;
    std::function<void()> m_leftBlock, m_rightBlock, m_ipcBlock;
};
