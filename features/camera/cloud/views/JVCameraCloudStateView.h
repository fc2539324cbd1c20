#pragma once
// JVCameraCloudStateView: the cloud page's cover for a plan that does not
// play: a picture, one line of text and, for no plan (0) or an expired one
// without recordings (3), a button to subscribe or renew. Running without
// recordings (1) shows only its text; other states keep what was shown.
//
//   cover->setServiceState(0);
//   cover->setBtnActionBlock([weak] { if (auto self = weak.lock()) self->gotoBuyCloud(); });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraCloudStateView : public UIView {
    JV_CLASS(JVCameraCloudStateView, UIView)
public:
    explicit JVCameraCloudStateView(const CGRect& frame = {});

    std::uint64_t serviceState() const { return m_state; }
    void setServiceState(std::uint64_t state);
    const std::function<void()>& btnActionBlock() const { return m_action; }
    void setBtnActionBlock(std::function<void()> block) { m_action = std::move(block); }
    void btnAction();

    std::shared_ptr<UIImageView> imageView() const { return m_image; }
    std::shared_ptr<UILabel> label() const { return m_label; }
    std::shared_ptr<UIButton> button() const { return m_button; }

    void layoutSubviews() override;

private:
    std::uint64_t m_state { 0 };
    std::function<void()> m_action;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIButton> m_button;
};
