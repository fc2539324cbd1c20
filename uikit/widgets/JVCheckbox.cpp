#include "uikit/widgets/JVCheckbox.h"

#include "platform/uikit/controls/UIImageView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCheckbox);

namespace {

double side() { return JV_ScreenAdaptionLength(22); }

} // namespace

JVCheckbox::JVCheckbox() : UIControl(CGRect::make(0, 0, side(), side())) { buildSubviews(); }

JVCheckbox::JVCheckbox(const CGRect& frame) : UIControl(CGRect::make(frame.minX(), frame.minY(), side(), side()))
{
    buildSubviews();
}

void JVCheckbox::buildSubviews()
{
    setBackgroundColor(UIColor::clearColor());
    m_roundView = std::make_shared<UIView>(CGRect::make(0, 0, side(), side()));
    m_roundView->setUserInteractionEnabled(false);
    m_roundView->layer()->setBorderColor(JV_HexColor(0xDDDDDD));
    m_roundView->layer()->setCornerRadius(side() / 2);
    addSubview(m_roundView);
    // Centred at a fixed side (the checkbox is made before it has an owner).
    m_roundView->setCenter({ bounds().midX(), bounds().midY() });
    m_roundView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin
        | UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    sendSubviewToBack(m_roundView.get());
    auto tick = UIImage::imageNamed("JXViews.bundle/jx_checkbox");
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setImage(tick ? tick->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    addSubview(m_imageView);
    m_imageView->setFrame(bounds());
    m_imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setSelected(false);
}

void JVCheckbox::setSelected(bool selected)
{
    UIControl::setSelected(selected);
    if (selected) {
        m_roundView->layer()->setBorderWidth(0);
        m_roundView->setBackgroundColor(UIColor::whiteColor());
        m_imageView->setHidden(false);
    } else {
        m_roundView->layer()->setBorderWidth(JV_ScreenAdaptionLength(1));
        m_imageView->setHidden(true);
        m_roundView->setBackgroundColor(UIColor::clearColor());
    }
}

void JVCheckbox::setTintColor(UIColorPtr color)
{
    UIView::setTintColor(color);
    if (m_imageView)
        m_imageView->setTintColor(color);
}
