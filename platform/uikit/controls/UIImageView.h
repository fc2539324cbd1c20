#pragma once
// UIImageView: shows an image placed by the view's content mode (scale to
// fill, aspect fit, aspect fill, centre, an edge or a corner). Template
// images take the tint colour.

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class UIImageView : public UIView {
    JV_CLASS(UIImageView, UIView)
public:
    UIImageView();
    explicit UIImageView(UIImagePtr image);
    explicit UIImageView(const CGRect& frame);

    UIImagePtr image() const { return m_image; }
    void setImage(UIImagePtr image);
    UIImagePtr highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(UIImagePtr image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h);

    // The rectangle `imageSize` takes in `target` under `mode`.
    static CGRect rectForContentMode(UIViewContentMode mode, CGSize imageSize, const CGRect& target);

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect) override;
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    UIImagePtr shownImage() const { return m_highlighted && m_highlightedImage ? m_highlightedImage : m_image; }

    UIImagePtr m_image;
    UIImagePtr m_highlightedImage;
    bool m_highlighted { false };
};
