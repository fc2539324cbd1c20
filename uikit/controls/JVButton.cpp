/*
 * Lays out a button's image and title in one of four arrangements and measures the button by the
 * same rules. Both paths start from parts(), which says what is present and whether the gap
 * counts. Layout lets the base button place its views first and then overwrites their frames;
 * changing the location or the gap only asks for a new layout pass. Separately, a map from control
 * state to colour drives the background, and it is looked up again after each change of the
 * selected, highlighted or enabled flag.
 */
#include "uikit/controls/JVButton.h"

#include <algorithm>
#include <limits>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVButton);

namespace {
// Means "no limit". Taking ordinary insets from a number this large is lost in rounding, so the
// limits derived from it stay unlimited.
constexpr double kHuge = std::numeric_limits<double>::max();
using H = UIControlContentHorizontalAlignment;
using V = UIControlContentVerticalAlignment;
} // namespace

void JVButton::setJv_imageLocation(unsigned long location)
{
    if (location == m_imageLocation)
        return;
    m_imageLocation = location;
    setNeedsLayout();
}

void JVButton::setJv_imageTitleSpace(double space)
{
    if (space == m_imageTitleSpace)
        return;
    m_imageTitleSpace = space;
    setNeedsLayout();
}

void JVButton::jv_setBackgroundColor_forState(UIColorPtr color, unsigned state)
{
    if (!color) {
        m_backgroundColors.erase(state);
        return;
    }
    m_backgroundColors[state] = color;
    // Paints at once only if the button is in that very state. The base setter is named explicitly
    // because this class's own setBackgroundColor calls back into this method and would recurse.
    if (state == this->state())
        UIButton::setBackgroundColor(color);
}

UIColorPtr JVButton::jv_backgroundColorForState(unsigned state) const
{
    auto it = m_backgroundColors.find(state);
    return it == m_backgroundColors.end() ? nullptr : it->second;
}

void JVButton::jv_updateBackgroundColor()
{
    // The lookup is exact, not bit by bit: a button both selected and highlighted needs an entry
    // for the combined value, otherwise it gets the normal colour rather than the selected one.
    auto colour = jv_backgroundColorForState(state());
    if (!colour)
        colour = jv_backgroundColorForState(UIControlStateNormal);
    // The same colour object costs no redraw.
    if (!colour || colour == backgroundColor())
        return;
    UIButton::setBackgroundColor(colour);
}

// In these three setters the base call comes first, because state() must already reflect the new
// flag when the colour is looked up.
void JVButton::setSelected(bool selected) { UIButton::setSelected(selected); jv_updateBackgroundColor(); }
void JVButton::setHighlighted(bool highlighted) { UIButton::setHighlighted(highlighted); jv_updateBackgroundColor(); }
void JVButton::setEnabled(bool enabled) { UIButton::setEnabled(enabled); jv_updateBackgroundColor(); }

JVButton::Parts JVButton::parts() const
{
    Parts p;
    p.image = currentImage() != nullptr;
    // A title that is set but empty still counts as present, so it also brings in the gap.
    p.title = currentTitle().has_value() || currentAttributedTitle().has_value();
    p.space = p.image && p.title ? m_imageTitleSpace : 0;
    return p;
}

CGSize JVButton::imageNaturalSize() const
{
    auto image = currentImage();
    return image ? image->size() : CGSize {};
}

CGSize JVButton::titleFit(CGSize limit) const
{
    // Callers subtract insets, image and gap from the room, which can go below zero; the label is
    // never asked to fit a negative size.
    return titleLabel()->sizeThatFits(CGSizeMake(std::max(0.0, limit.width), std::max(0.0, limit.height)));
}

void JVButton::layoutSubviews()
{
    // The base pass has to run first, since it would otherwise overwrite the frames set below.
    UIButton::layoutSubviews();
    if (bounds().size.width <= 0 || bounds().size.height <= 0)
        return;
    jv_refreshItemEdgeInsets();
}

void JVButton::jv_refreshItemEdgeInsets()
{
    const Parts p = parts();
    const double s = p.space;
    const double W = bounds().size.width, Hh = bounds().size.height;
    const UIEdgeInsets C = contentEdgeInsets(), I = imageEdgeInsets(), T = titleEdgeInsets();
    const double contentW = W - C.left - C.right, contentH = Hh - C.top - C.bottom;
    double imgW = 0, imgH = 0, imgOuterW = 0, imgOuterH = 0;
    const double limWI = contentW - I.left - I.right, limHI = contentH - I.top - I.bottom;
    if (p.image) {
        const CGSize natural = imageNaturalSize();
        // The image shrinks to the room available but is not enlarged here; only the Fill cases
        // below can stretch it.
        imgW = std::min(limWI, natural.width);
        imgH = std::min(limHI, natural.height);
        imgOuterW = imgW + I.left + I.right;
        imgOuterH = imgH + I.top + I.bottom;
    }
    double ix = 0, iy = 0, tx = 0, ty = 0, titleW = 0, titleH = 0;
    const auto hA = contentHorizontalAlignment();
    const auto vA = contentVerticalAlignment();
    if (m_imageLocation == JVButtonImageLocationTop || m_imageLocation == JVButtonImageLocationBottom) {
        const double limWT = contentW - T.left - T.right;
        // The image takes its height first and the title gets what remains after the gap.
        const double limHT = contentH - imgOuterH - s - T.top - T.bottom;
        if (p.title) {
            const CGSize fit = titleFit({ limWT, limHT });
            titleW = std::min(limWT, fit.width);
            titleH = std::min(limHT, fit.height);
        }
        const double titleOuterH = p.title ? titleH + T.top + T.bottom : 0;
        // Stacked parts do not compete for width, so each is aligned on its own within the content
        // width.
        switch (hA) {
        case H::Center: ix = C.left + I.left + (limWI - imgW) / 2; tx = C.left + T.left + (limWT - titleW) / 2; break;
        case H::Left: ix = C.left + I.left; tx = C.left + T.left; break;
        case H::Right: ix = W - C.right - I.right - imgW; tx = W - C.right - T.right - titleW; break;
        case H::Fill: ix = C.left + I.left; imgW = limWI; tx = C.left + T.left; titleW = limWT; break;
        }
        const bool above = m_imageLocation == JVButtonImageLocationTop;
        const double start = C.top + (contentH - (s + imgOuterH + titleOuterH)) / 2;
        switch (vA) {
        case V::Center:
            if (above) { iy = start + I.top; ty = start + imgOuterH + s + T.top; }
            else { ty = start + T.top; iy = start + titleOuterH + s + I.top; }
            break;
        case V::Top:
            if (above) { iy = C.top + I.top; ty = C.top + imgOuterH + s + T.top; }
            else { ty = C.top + T.top; iy = C.top + titleOuterH + s + I.top; }
            break;
        case V::Bottom:
            // Works upwards from the bottom edge. With the sizes of the example above, the title
            // sits at 80 - 16 = 64 and the image at 80 - 16 - 4 - 24 = 36.
            if (above) { ty = Hh - C.bottom - T.bottom - titleH; iy = Hh - C.bottom - titleOuterH - s - I.bottom - imgH; }
            else { iy = Hh - C.bottom - I.bottom - imgH; ty = Hh - C.bottom - imgOuterH - s - T.bottom - titleH; }
            break;
        case V::Fill:
            // With both parts the image keeps its height and the title takes the rest: in a height
            // of 80, 80 - 24 - 4 = 52. A part on its own fills the whole content height.
            if (p.image && p.title) {
                if (above) { iy = C.top + I.top; ty = C.top + imgOuterH + s + T.top; titleH = Hh - C.bottom - T.bottom - ty; }
                else { iy = Hh - C.bottom - I.bottom - imgH; ty = C.top + T.top; titleH = Hh - C.bottom - imgOuterH - s - T.bottom - ty; }
            } else {
                iy = C.top + I.top; imgH = contentH - I.top - I.bottom;
                ty = C.top + T.top; titleH = contentH - T.top - T.bottom;
            }
            break;
        }
    } else if (m_imageLocation == JVButtonImageLocationLeft || m_imageLocation == JVButtonImageLocationRight) {
        // Side by side, the image and the gap are served first and the title is cut to the width
        // left over.
        const double limWT = contentW - T.left - T.right - imgOuterW - s;
        const double limHT = contentH - T.top - T.bottom;
        if (p.title) {
            const CGSize fit = titleFit({ limWT, limHT });
            titleW = std::min(limWT, fit.width);
            titleH = std::min(limHT, fit.height);
        }
        const double titleOuterW = p.title ? titleW + T.left + T.right : 0;
        // height is a copy while h refers to the caller's variable, so passing the same variable
        // for both is fine. Only Fill writes to h.
        auto vertical = [&](double height, double top, double bottom, double& y, double& h) {
            switch (vA) {
            case V::Center: y = C.top + (contentH - height) / 2 + top; break;
            case V::Top: y = C.top + top; break;
            case V::Bottom: y = Hh - C.bottom - bottom - height; break;
            case V::Fill: y = C.top + top; h = contentH - top - bottom; break;
            }
        };
        vertical(imgH, I.top, I.bottom, iy, imgH);
        vertical(titleH, T.top, T.bottom, ty, titleH);
        // The title is already capped, so a long one just uses up the room: content 100, image 24
        // and gap 4 cut a title of 90 to 72, total becomes 100 and startX falls on the content's
        // left edge.
        const double total = s + imgOuterW + titleOuterW;
        const bool fits = contentW >= total;
        const double startX = C.left + (contentW - total) / 2;
        const bool left = m_imageLocation == JVButtonImageLocationLeft;
        auto leftAligned = [&] {
            if (left) { ix = C.left + I.left; tx = C.left + imgOuterW + s + T.left; }
            else if (fits) { tx = C.left + T.left; ix = C.left + titleOuterW + s + I.left; }
            else { ix = W - C.right - I.right - imgW; tx = W - C.right - imgOuterW - s - titleOuterW + T.left; }
        };
        switch (hA) {
        case H::Center:
            if (left) { ix = startX + I.left; tx = startX + imgOuterW + s + T.left; }
            else { tx = startX + T.left; ix = startX + titleOuterW + s + I.left; }
            break;
        case H::Left: leftAligned(); break;
        case H::Right:
            // Measured back from the right edge: width 100, title 40, gap 4 and image 24 put the
            // title at 60 and the image at 32.
            if (left && fits) { tx = W - C.right - T.right - titleW; ix = W - C.right - titleOuterW - s - imgOuterW + I.left; }
            else if (left) leftAligned();
            else { ix = W - C.right - I.right - imgW; tx = W - C.right - imgOuterW - s - T.right - titleW; }
            break;
        case H::Fill:
            // The image keeps its width at its own edge and the title stretches over the rest; for
            // an image of 24 and a gap of 4 in 100 that is 72 on either side.
            if (p.image && p.title) {
                if (left) { ix = C.left + I.left; tx = C.left + imgOuterW + s + T.left; titleW = W - C.right - T.right - tx; }
                else { ix = W - C.right - I.right - imgW; tx = C.left + T.left; titleW = ix - I.left - s - T.right - tx; }
            } else {
                ix = C.left + I.left; imgW = contentW - I.left - I.right;
                tx = C.left + T.left; titleW = contentW - T.left - T.right;
            }
            break;
        }
    } else {
        // An unknown location leaves the frames from the base layout as they are.
        return;
    }
    // Numbers worked out for an absent part are dropped here.
    if (p.image)
        imageView()->setFrame(CGRectMake(ix, iy, imgW, imgH));
    if (p.title)
        titleLabel()->setFrame(CGRectMake(tx, ty, titleW, titleH));
}

CGSize JVButton::sizeThatFits(CGSize size) const
{
    // sizeToFit conventionally passes the current bounds, so that exact size is read as a request
    // for the natural size. Without this a button that is too small would be measured inside its
    // own small bounds and could not grow.
    if (size == bounds().size)
        size = CGSizeMake(kHuge, kHuge);
    const Parts p = parts();
    const double s = p.space;
    const UIEdgeInsets C = contentEdgeInsets(), I = imageEdgeInsets(), T = titleEdgeInsets();
    const double limW = size.width - C.left - C.right, limH = size.height - C.top - C.bottom;
    const CGSize natural = imageNaturalSize();
    if (m_imageLocation == JVButtonImageLocationLeft || m_imageLocation == JVButtonImageLocationRight) {
        // Widths add up and the larger height wins: image 24 x 24, title 40 x 16 and gap 4 give 68
        // x 24. The image width is not capped, so the result can be wider than the size offered.
        double imageOuterW = 0, imageOuterH = 0, titleOuterW = 0, titleOuterH = 0;
        if (p.image) {
            imageOuterW = natural.width + I.left + I.right;
            imageOuterH = std::min(natural.height, limH - I.top - I.bottom) + I.top + I.bottom;
        }
        if (p.title) {
            const double hLimit = limH - T.top - T.bottom;
            const CGSize fit = titleFit({ limW - T.left - T.right - imageOuterW - s, hLimit });
            titleOuterW = fit.width + T.left + T.right;
            titleOuterH = std::min(fit.height, hLimit) + T.top + T.bottom;
        }
        return CGSizeMake(s + C.left + C.right + imageOuterW + titleOuterW, C.top + C.bottom + std::max(imageOuterH, titleOuterH));
    }
    if (m_imageLocation == JVButtonImageLocationTop || m_imageLocation == JVButtonImageLocationBottom) {
        // The same parts stacked give 40 x 44: the larger width, and the heights plus the gap.
        double imageOuterW = 0, imageOuterH = 0, titleOuterW = 0, titleOuterH = 0;
        if (p.image) {
            imageOuterH = natural.height + I.top + I.bottom;
            imageOuterW = std::min(natural.width, limW - I.left - I.right) + I.left + I.right;
        }
        if (p.title) {
            const double hLimit = limH - imageOuterH - s - T.top - T.bottom;
            const CGSize fit = titleFit({ limW - T.left - T.right, hLimit });
            titleOuterW = fit.width + T.left + T.right;
            titleOuterH = std::min(fit.height, hLimit) + T.top + T.bottom;
        }
        return CGSizeMake(C.left + C.right + std::max(imageOuterW, titleOuterW), s + C.top + C.bottom + imageOuterH + titleOuterH);
    }
    return CGSizeMake(0, 0);
}

CGSize JVButton::intrinsicContentSize() const
{
    return sizeThatFits(CGSizeMake(kHuge, kHuge));
}
