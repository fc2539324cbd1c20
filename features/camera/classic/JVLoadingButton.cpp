/*
 * Shows the icon, title and title colour registered for the current state, with a spinner in place
 * of the icon for state 0. Setters store a look in a map by state and refresh the views;
 * setLoadingState() switches between spinner and icon. Subviews are made on first use, and
 * layoutSubviews() places whichever are present, so each change ends by asking for a new layout.
 */
#include "features/camera/classic/JVLoadingButton.h"

JV_REGISTER_CLASS(JVLoadingButton);

const std::shared_ptr<UIImageView>& JVLoadingButton::imageView()
{
    if (!m_imageView)
        m_imageView = std::make_shared<UIImageView>();
    return m_imageView;
}

const std::shared_ptr<UILabel>& JVLoadingButton::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setTextColor(UIColor::whiteColor());
    }
    return m_titleLabel;
}

const std::shared_ptr<UIActivityIndicatorView>& JVLoadingButton::loadingView()
{
    if (!m_loadingView)
        m_loadingView = std::make_shared<UIActivityIndicatorView>(m_loadingStyle);
    return m_loadingView;
}

void JVLoadingButton::setLoadingStyle(UIActivityIndicatorViewStyle style)
{
    // Stored first, so that a spinner made by the next line already gets the new style.
    m_loadingStyle = style;
    loadingView()->setActivityIndicatorViewStyle(style);
}

void JVLoadingButton::setLoadingState(unsigned state)
{
    // Must precede the calls below, which look up the image and title by m_state.
    m_state = state;
    if (state == 0)
        startLoading();
    else
        stopLoading();
}

void JVLoadingButton::setImage_forLoadingState(UIImagePtr image, unsigned state)
{
    // A null image leaves an earlier registration in place; it does not remove it.
    if (!image)
        return;
    m_images[state] = std::move(image);
    updateImage();
}

void JVLoadingButton::setTitle_forLoadingState(const std::string& title, unsigned state)
{
    if (title.empty())
        return;
    m_titles[state] = title;
    updateTitle();
}

void JVLoadingButton::setTitleColor_forLoadingState(UIColorPtr colour, unsigned state)
{
    if (!colour)
        return;
    m_titleColors[state] = std::move(colour);
    updateTitle();
}

// Leaves m_state alone: called directly, it shows the spinner while the title still follows the
// old state. setLoadingState(0) changes both.
void JVLoadingButton::startLoading()
{
    m_spinning = true;
    if (m_imageView)
        m_imageView->removeFromSuperview();
    addSubview(loadingView());
    m_loadingView->startAnimating();
    updateTitle();
}

void JVLoadingButton::stopLoading()
{
    m_spinning = false;
    if (m_loadingView) {
        m_loadingView->stopAnimating();
        m_loadingView->removeFromSuperview();
    }
    // Added before updateImage(), which takes the view out again when the state has no image.
    addSubview(imageView());
    updateImage();
    updateTitle();
}

void JVLoadingButton::updateImage()
{
    auto it = m_images.find(m_state);
    if (it != m_images.end())
        imageView()->setImage(it->second);
    else if (m_imageView)
        m_imageView->removeFromSuperview();
    setNeedsLayout();
}

void JVLoadingButton::updateTitle()
{
    auto it = m_titles.find(m_state);
    if (it != m_titles.end() && !it->second.empty()) {
        titleLabel()->setText(it->second);
        // A state without a colour of its own keeps the colour last set on the label, white at
        // first.
        if (auto colour = m_titleColors.find(m_state); colour != m_titleColors.end())
            m_titleLabel->setTextColor(colour->second);
        if (m_titleLabel->superview().get() != this)
            addSubview(m_titleLabel);
    } else if (m_titleLabel) {
        m_titleLabel->removeFromSuperview();
    }
    setNeedsLayout();
}

void JVLoadingButton::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGSize b = bounds().size;
    double tw = 0, th = 0, gap = 0;
    // A label taken out by updateTitle() still exists, so its superview decides whether it takes
    // up room.
    bool titled = m_titleLabel && m_titleLabel->superview().get() == this;
    if (titled) {
        m_titleLabel->sizeToFit();
        tw = m_titleLabel->frame().size.width;
        th = m_titleLabel->frame().size.height;
        gap = kGap;
    }
    CGSize icon { 0, 0 };
    std::shared_ptr<UIView> iconView;
    if (m_state == 0 && m_loadingView) {
        icon = m_loadingView->sizeThatFits({ 0, 0 });
        iconView = m_loadingView;
    } else if (m_images.count(m_state) && m_imageView) {
        m_imageView->sizeToFit();
        icon = m_imageView->frame().size;
        iconView = m_imageView;
    } else {
        // Without an icon the title is centred alone, with no gap above it.
        gap = 0;
    }
    // In a button 60 high, a 24 high icon and a 16 high title with the gap of 4 make 44: top is 8,
    // and the title starts at 8 + 24 + 4 = 36.
    double top = (b.height - (th + icon.height + gap)) / 2;
    if (iconView)
        iconView->setFrame({ (b.width - icon.width) / 2, top, icon.width, icon.height });
    if (titled)
        m_titleLabel->setFrame({ (b.width - tw) / 2, top + icon.height + gap, tw, th });
}
