#pragma once
// JVSocialButton: one social login icon of the login screen, 71 × 45
// points: the 45-point icon with 13 points of air on either side. A tap
// anywhere on it runs the action given with addTarget.
//
//   auto wechat = std::make_shared<JVSocialButton>(UIImage::imageNamed("jv_login_wechat"), 0);
//   wechat->addTarget([weak] { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"

class UIImage;
class UIImageView;

class JVSocialButton : public UIView {
    JV_CLASS(JVSocialButton, UIView)
public:
    static constexpr double kSide = 13;
    static constexpr double kIcon = 45;

    // `type` is the social type number the login service knows.
    explicit JVSocialButton(std::shared_ptr<UIImage> image = nullptr, unsigned type = 0);

    void addTarget(std::function<void()> action);

    std::shared_ptr<UIImage> image() const { return m_image; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    unsigned type() const { return m_type; }

    CGSize intrinsicContentSize() const override { return { kIcon + 2 * kSide, kIcon }; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImage> m_image;
    std::shared_ptr<UIImageView> m_imageView;
    unsigned m_type;
};
