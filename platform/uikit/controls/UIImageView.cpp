/*
 * Shows one of two images, the highlighted one when the flag is on and it exists, otherwise the
 * plain one. Setters store their value and ask for a redraw; drawRect then picks the shown image,
 * tints it if it is a template, and places it with rectForContentMode. The sizing methods read the
 * same shown image, so layout and drawing agree on which picture counts.
 */
#include "platform/uikit/controls/UIImageView.h"

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UIImageView);

UIImageView::UIImageView()
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

UIImageView::UIImageView(UIImagePtr image) : UIImageView()
{
    setImage(std::move(image));
    // A null image leaves the frame untouched; otherwise the view starts at the origin with the
    // image's own size.
    if (m_image)
        setFrame(CGRect { {}, m_image->size() });
}

UIImageView::UIImageView(const CGRect& frame) : UIImageView() { setFrame(frame); }

void UIImageView::setImage(UIImagePtr image)
{
    if (image == m_image)
        return;
    // Going to or from no image counts as a size change, since the intrinsic size switches between
    // real numbers and UIViewNoIntrinsicMetric. Swapping images of equal size skips the layout
    // work and only redraws.
    bool sizeChanged = !image || !m_image || image->size() != m_image->size();
    m_image = std::move(image);
    if (sizeChanged)
        invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(UIImagePtr image)
{
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlighted(bool h)
{
    m_highlighted = h;
    setNeedsDisplay();
}

CGSize UIImageView::intrinsicContentSize() const
{
    auto image = shownImage();
    return image ? image->size() : CGSize { UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric };
}

CGSize UIImageView::sizeThatFits(CGSize) const
{
    auto image = shownImage();
    // With no image the current size is kept, so a size-to-fit does not collapse the view.
    return image ? image->size() : bounds().size;
}

CGRect UIImageView::rectForContentMode(UIViewContentMode mode, CGSize s, const CGRect& targetIn)
{
    CGRect t = targetIn.standardized();
    double w = t.size.width, h = t.size.height;
    auto centred = [&](double cw, double ch) { return CGRect::make(t.midX() - cw / 2, t.midY() - ch / 2, cw, ch); };
    switch (mode) {
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        // Near-zero sizes would make the divisions below blow up. The empty rect returned here
        // makes drawRect skip drawing.
        if (s.width < 0.01 || s.height < 0.01 || w < 0.01 || h < 0.01)
            return CGRect { t.center(), {} };
        // A 100x50 image in a 200x200 target gives ratios 2 and 4: fit draws 200x100 with 50
        // points free above and below, fill draws 400x200 and overhangs 100 points on each side.
        double fit = std::min(w / s.width, h / s.height), fill = std::max(w / s.width, h / s.height);
        double k = mode == UIViewContentMode::ScaleAspectFit ? fit : fill;
        return centred(s.width * k, s.height * k);
    }
    case UIViewContentMode::Center: return centred(s.width, s.height);
    case UIViewContentMode::Top: return CGRect::make(t.midX() - s.width / 2, t.minY(), s.width, s.height);
    case UIViewContentMode::Bottom: return CGRect::make(t.midX() - s.width / 2, t.maxY() - s.height, s.width, s.height);
    case UIViewContentMode::Left: return CGRect::make(t.minX(), t.midY() - s.height / 2, s.width, s.height);
    case UIViewContentMode::Right: return CGRect::make(t.maxX() - s.width, t.midY() - s.height / 2, s.width, s.height);
    case UIViewContentMode::TopLeft: return CGRect::make(t.minX(), t.minY(), s.width, s.height);
    case UIViewContentMode::TopRight: return CGRect::make(t.maxX() - s.width, t.minY(), s.width, s.height);
    case UIViewContentMode::BottomLeft: return CGRect::make(t.minX(), t.maxY() - s.height, s.width, s.height);
    case UIViewContentMode::BottomRight: return CGRect::make(t.maxX() - s.width, t.maxY() - s.height, s.width, s.height);
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw:
        break;
    }
    return t;
}

void UIImageView::drawRect(const CGRect&)
{
    auto image = shownImage();
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!image || !ctx)
        return;
    // Tinting happens at draw time, so a changed tint colour needs only a redraw.
    if (image->renderingMode() == UIImageRenderingMode::AlwaysTemplate)
        image = image->imageWithTintColor(tintColor());
    if (!image)
        return;
    CGRect r = rectForContentMode(contentMode(), image->size(), bounds());
    if (r.size.width > 0 && r.size.height > 0)
        ctx->drawImage(r, *image);
}
