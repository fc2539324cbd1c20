/*
 * Swaps a button's pictures for a spinner and back, in two variants, and lays out a third button
 * with its picture above its title. The first variant moves each state's picture into a map and
 * adds a spinner made on first use; stopping undoes both steps. The second owns its spinner from
 * construction, holds just the normal picture aside, and overrides setEnabled to refuse enabling
 * while the spinner turns. Its stop path therefore has to halt the spinner before it asks to be
 * enabled.
 */
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVCameraLoadingButton);
JV_REGISTER_CLASS(JVCameraFuncLoadingButton);
JV_REGISTER_CLASS(JVTopImageButton);

std::shared_ptr<UIActivityIndicatorView> JVCameraLoadingButton::indicatorView()
{
    if (!m_indicator)
        m_indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    return m_indicator;
}

void JVCameraLoadingButton::startLoading()
{
    // Normal goes first. A button with just a normal picture ends up with one entry in the map. A
    // second start finds the cleared states empty and leaves the saved pictures alone.
    for (unsigned state : { unsigned(UIControlStateNormal), unsigned(UIControlStateSelected), unsigned(UIControlStateDisabled),
             unsigned(UIControlStateHighlighted) }) {
        // Read after the states before were cleared: a borrowed picture is gone by then.
        if (auto image = imageForState(state))
            m_savedImages[state] = image;
        setImage(nullptr, state);
    }
    auto spinner = indicatorView();
    spinner->setCenter({ bounds().midX(), bounds().midY() });
    addSubview(spinner);
    spinner->startAnimating();
}

void JVCameraLoadingButton::stopLoading()
{
    if (m_indicator) {
        m_indicator->stopAnimating();
        m_indicator->removeFromSuperview();
    }
    // A saved picture replaces whatever its state was given during loading. Without a start before
    // it the map is empty and nothing changes.
    for (auto& [state, image] : m_savedImages)
        setImage(image, state);
    m_savedImages.clear();
}

JVCameraFuncLoadingButton::JVCameraFuncLoadingButton(const CGRect& frame) : JVButton(frame)
{
    // Made here rather than on first use, because isLoading and layoutSubviews use the pointer
    // without a null test.
    m_indicator = std::make_shared<UIActivityIndicatorView>(m_style);
    m_indicator->setHidden(true);
    // The spinner covers the whole button, so it must let touches through.
    m_indicator->setUserInteractionEnabled(false);
    addSubview(m_indicator);
}

void JVCameraFuncLoadingButton::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style)
{
    m_style = style;
    m_indicator->setActivityIndicatorViewStyle(style);
}

void JVCameraFuncLoadingButton::startLoading()
{
    // On a repeated start the normal picture is already gone, and the test keeps the one held from
    // the first start.
    if (auto shown = imageForState(UIControlStateNormal))
        m_imageBeforeLoading = shown;
    setImage(nullptr, UIControlStateNormal);
    m_indicator->setHidden(false);
    m_indicator->startAnimating();
    setEnabled(false);
}

void JVCameraFuncLoadingButton::setEnabled(bool enabled)
{
    if (enabled && isLoading())
        return;
    JVButton::setEnabled(enabled);
}

void JVCameraFuncLoadingButton::stopLoadingWithEnabled(bool enabled)
{
    // Has to come before setEnabled below: while the spinner still animates, a request to enable
    // returns early and the button would stay off.
    m_indicator->stopAnimating();
    m_indicator->setHidden(true);
    if (!imageForState(UIControlStateNormal) && m_imageBeforeLoading)
        setImage(m_imageBeforeLoading, UIControlStateNormal);
    m_imageBeforeLoading.reset();
    setEnabled(enabled);
}

void JVCameraFuncLoadingButton::stateDidChange()
{
    JVButton::stateDidChange();
    dimWhenDisabled();
}

void JVCameraFuncLoadingButton::dimWhenDisabled()
{
    // A tool that cannot act must not look as if it could.
    if (auto image = imageView(); image && !isEnabled())
        image->setAlpha(kDisabledAlpha);
}

void JVCameraFuncLoadingButton::layoutSubviews()
{
    JVButton::layoutSubviews();
    // Pinned to all four edges.
    m_indicator->setFrame(bounds());
    bringSubviewToFront(m_indicator.get());
    dimWhenDisabled();
}

void JVTopImageButton::layoutSubviews()
{
    UIButton::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    auto image = imageView();
    auto title = titleLabel();
    // Without a picture the size is zero, and the title still starts 8 below the middle.
    CGSize imageSize = image->image() ? image->image()->size() : CGSize {};
    // A practically unlimited box gives the title's natural width, which decides whether it has to
    // wrap.
    CGSize titleSize = title->sizeThatFits({ 1e6, 1e6 });
    if (titleSize.width > w) {
        title->setNumberOfLines(0);
        title->setTextAlignment(NSTextAlignment::Center);
        titleSize = title->sizeThatFits({ w, 1e6 });
        // The full width puts the label at x 0; the centred alignment then places the lines.
        titleSize.width = w;
    }
    // In a 100 × 100 button a 24 × 24 picture gets x 38 and y 50 − 8 − 24 = 18, so it ends at 42
    // and the title begins at 58.
    image->setFrame(CGRect::make((w - imageSize.width) / 2, h / 2 - 8 - imageSize.height, imageSize.width, imageSize.height));
    title->setFrame(CGRect::make((w - titleSize.width) / 2, image->frame().maxY() + 16, titleSize.width, titleSize.height));
}
