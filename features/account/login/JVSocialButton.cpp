#include "features/account/login/JVSocialButton.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(JVSocialButton);

JVSocialButton::JVSocialButton(std::shared_ptr<UIImage> image, unsigned type)
    : UIView(CGRect { 0, 0, kIcon + 2 * kSide, kIcon })
    , m_image(std::move(image))
    , m_type(type)
{
    m_imageView = std::make_shared<UIImageView>(m_image);
    m_imageView->setUserInteractionEnabled(true);
    m_imageView->setContentMode(UIViewContentMode::Center);
    addSubview(m_imageView);
}

void JVSocialButton::layoutSubviews()
{
    UIView::layoutSubviews();
    m_imageView->setFrame({ kSide, 0, kIcon, kIcon });
}

void JVSocialButton::addTarget(std::function<void()> action)
{
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([action = std::move(action)](UIGestureRecognizer&) {
        if (action)
            action();
    }));
}
