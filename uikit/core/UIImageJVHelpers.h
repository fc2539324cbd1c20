#pragma once
// Images made from colours, gradients, layers and views, and new images
// made from an image (resized, cropped, rounded, tinted, flipped, faded).
//
//   auto dot = jv_imageWithColor(UIColor::redColor());                 // 1 × 1 point
//   auto avatar = photo->... ; jv_imageApplyingCornerRadius(*avatar, 20);
//   auto faded = jv_imageApplyingAlpha(*icon, 0.4);
//   auto shot = jv_imageWithView(*card);                               // at the screen's scale
//
// Operations that make a new image leave the receiver unchanged and answer
// null when they cannot (a size or factor that is not positive, a
// rectangle outside the bitmap, a context that cannot be made).
//
// Thread-safety: images are immutable; making them from layers and views
// is main-thread work like the views themselves.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class CALayer;

// Class operations.
UIImagePtr jv_imageWithColor(const UIColorPtr& color);
// A size × 1 bitmap filled with the colour; null for an empty size.
UIImagePtr jv_imageWithColor_size(const UIColorPtr& color, CGSize size);
// A linear gradient of the elements of `colors` that are colours, stops
// spread evenly (`type` and `locations` are accepted and not applied).
UIImagePtr jv_imageWithGradient(const std::string& type, const Value& colors, const std::vector<double>& locations,
    CGPoint startPoint, CGPoint endPoint, CGSize size);
// The layer and its sublayers as they show now, at the main screen's
// scale; an opaque snapshot has no transparent pixels.
UIImagePtr jv_imageWithLayer(CALayer& layer, bool opaque = false);
// Of the view's layer, opaque as the view says.
UIImagePtr jv_imageWithView(UIView& view);
// A black-and-white QR code of the text (UTF-8, correction level M),
// `width` points wide at scale 1; null for an empty text.
UIImagePtr jv_qrCodeWithString_width(const std::string& text, CGFloat width);
// The image scaled up by the largest factor that fits `size` (cut to whole
// pixels), each pixel a sharp square: no smoothing between modules.
UIImagePtr _jv_createNonInterpolatedImageFromCIImage_withSize(const UIImagePtr& image, CGFloat size);

// Instance operations. Corners are UIRectCorner bits (top left 1, top
// right 2, bottom left 4, bottom right 8).
UIImagePtr jv_imageApplyingScale(const UIImage& image, CGFloat factor);
UIImagePtr jv_imageApplyingSize(const UIImage& image, CGSize size);
UIImagePtr jv_imageApplyingSize_withContentMode(const UIImage& image, CGSize size, UIViewContentMode mode);
// `rect` in points; the image keeps its scale.
UIImagePtr jv_imageApplyingCropRect(const UIImage& image, CGRect rect);
UIImagePtr jv_imageApplyingCornerRadius(const UIImage& image, CGFloat radius);
UIImagePtr jv_imageApplyingCornerRadius_withBorderWidth_borderColor(const UIImage& image, CGFloat radius,
    CGFloat borderWidth, const UIColorPtr& borderColor);
// A border as wide as half the shorter side or more leaves nothing drawn.
UIImagePtr jv_imageApplyingRoundCornerRadius(const UIImage& image, CGFloat radius, unsigned corners,
    CGFloat borderWidth, const UIColorPtr& borderColor, CGLineJoin borderLineJoin);
// The colour wherever the image is opaque, keeping the image's alpha.
UIImagePtr jv_imageApplyingTintColor(const UIImage& image, const UIColorPtr& color);
UIImagePtr jv_imageApplyingHorizontalFlip(const UIImage& image);
UIImagePtr jv_imageApplyingVerticalFlip(const UIImage& image);
// At the main screen's scale, not the image's.
UIImagePtr jv_imageApplyingAlpha(const UIImage& image, CGFloat alpha);

// The rectangle `mode` draws an image of `imageSize` into within `rect`
// (zero size when nothing would be drawn).
CGRect jv_contentModeRect(CGSize imageSize, const CGRect& rect, UIViewContentMode mode);
// Draws into the current graphics context; with clipping, cut at `rect`.
void jv_drawInRect_withContentMode_clipsToBounds(const UIImage& image, const CGRect& rect, UIViewContentMode mode,
    bool clipsToBounds);
