/*
 * Makes new images by drawing into an off-screen bitmap and taking its content, leaving the source
 * image as it was. Sizes are in points and the bitmap's scale turns them into pixels: edits mostly
 * keep the source's scale, layers, views and the alpha change use the screen's, and plain colours
 * and QR codes use 1. A bitmap that cannot be made gives null. Content-mode drawing is split in
 * two: one function only computes the rectangle, the other draws it into the current context.
 */
#include "uikit/core/UIImageJVHelpers.h"

#include <cmath>

#include "platform/uikit/graphics/CIQRCodeGenerator.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

bool positive(CGSize size) { return size.width > 0 && size.height > 0; }

CGRect fullRect(const UIImage& image) { return CGRect { {}, image.size() }; }

} // namespace

UIImagePtr jv_imageWithColor(const UIColorPtr& color) { return jv_imageWithColor_size(color, { 1, 1 }); }

UIImagePtr jv_imageWithColor_size(const UIColorPtr& color, CGSize size)
{
    if (!positive(size))
        return nullptr;
    // At scale 1 a point is a pixel, so the default size of 1 × 1 is a single pixel, enough for a
    // plain colour that gets stretched.
    return UIImage::imageWithColor(color, size, 1.0);
}

UIImagePtr jv_imageWithGradient(const std::string& type, const Value& colors, const std::vector<double>& locations,
    CGPoint startPoint, CGPoint endPoint, CGSize size)
{
    // The type and stops are part of the signature callers use, but the
    // gradient is always linear with evenly spread stops.
    (void)type, (void)locations;
    auto layer = std::make_shared<CAGradientLayer>();
    layer->setFrame(CGRect { {}, size });
    std::vector<UIColorPtr> list;
    // Elements that are not colours are skipped, and the spread covers those that remain: three
    // colours sit at 0, 0.5 and 1.
    for (const Value& element : colors.arrayValue())
        if (auto color = element.objectAs<UIColor>())
            list.push_back(color);
    layer->setColors(std::move(list));
    layer->setStartPoint(startPoint);
    layer->setEndPoint(endPoint);
    return jv_imageWithLayer(*layer);
}

UIImagePtr jv_imageWithLayer(CALayer& layer, bool opaque)
{
    auto ctx = CGContext::bitmap(layer.bounds().size, UIScreen::mainScreen()->scale(), opaque);
    if (!ctx)
        return nullptr;
    // An opaque bitmap cannot show through, so it gets a defined ground for the parts the layer
    // leaves undrawn.
    if (opaque) {
        ctx->setFillColor(UIColor::blackColor());
        ctx->fillRect(CGRect { {}, layer.bounds().size });
    }
    // renderInContext draws in the superlayer's coordinates.
    CGRect frame = layer.frame();
    // A layer at (10, 20) is moved back to the bitmap's corner. Without this its picture would sit
    // 10 to the right and 20 down, and be cut off at the far edges.
    ctx->translateCTM(-frame.origin.x, -frame.origin.y);
    layer.renderInContext(*ctx);
    return ctx->makeImage();
}

UIImagePtr jv_imageWithView(UIView& view)
{
    // Pending layout is done first, or the picture would show subviews at their old frames.
    view.layoutIfNeeded();
    return jv_imageWithLayer(*view.layer(), view.isOpaque());
}

UIImagePtr jv_qrCodeWithString_width(const std::string& text, CGFloat width)
{
    CIQRCodeGenerator filter;
    filter.setDefaults();
    filter.setInputMessage(Bytes(text.begin(), text.end()));
    // Level M lets a reader restore about 15 percent of a damaged code, for somewhat more modules
    // than the lowest level needs.
    filter.setInputCorrectionLevel("M");
    return _jv_createNonInterpolatedImageFromCIImage_withSize(filter.outputImage(), width);
}

UIImagePtr _jv_createNonInterpolatedImageFromCIImage_withSize(const UIImagePtr& image, CGFloat size)
{
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0 || size <= 0)
        return nullptr;
    int w = image->pixelWidth(), h = image->pixelHeight();
    // The smaller ratio keeps the proportions and fits both sides. A source of 25 × 25 pixels at
    // size 200 gives a factor of 8 and a bitmap of 200 × 200.
    double factor = std::min(size / w, size / h);
    double outW = std::floor(w * factor), outH = std::floor(h * factor);
    auto ctx = CGContext::bitmap({ outW, outH }, 1.0, true);
    if (!ctx)
        return nullptr;
    // Modules are drawn as squares rather than through a smoothing scale.
    ctx->setShouldAntialias(false);
    ctx->setFillColor(UIColor::whiteColor());
    ctx->fillRect(CGRectMake(0, 0, outW, outH));
    ctx->setFillColor(UIColor::blackColor());
    // Dark source pixels become black squares and the white ground supplies the light ones. One
    // 8-bit channel, bits 16 to 23, decides, with values under 128 dark, which is enough for a
    // black and white picture. At a factor of 8 the pixel (3, 2) fills 8 × 8 at (24, 16).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((image->pixelAt(x, y) >> 16) & 0xFF) < 0x80)
                ctx->fillRect(CGRectMake(x * factor, y * factor, factor, factor));
    return ctx->makeImage();
}

UIImagePtr jv_imageApplyingScale(const UIImage& image, CGFloat factor)
{
    CGSize size = image.size();
    if (factor <= 0 || !positive(size))
        return nullptr;
    // The factor changes the size in points while the image's scale stays: 100 × 50 points at 0.5
    // become 50 × 25 at the same density.
    return jv_imageApplyingSize(image, { size.width * factor, size.height * factor });
}

UIImagePtr jv_imageApplyingSize(const UIImage& image, CGSize size)
{
    if (!positive(size))
        return nullptr;
    auto ctx = CGContext::bitmap(size, image.scale());
    if (!ctx)
        return nullptr;
    // Stretches the image to the size given, whatever its proportions; the variant with a content
    // mode can keep them.
    ctx->drawImage(CGRect { {}, size }, image);
    return ctx->makeImage();
}

UIImagePtr jv_imageApplyingSize_withContentMode(const UIImage& image, CGSize size, UIViewContentMode mode)
{
    if (!positive(size))
        return nullptr;
    auto ctx = CGContext::bitmap(size, image.scale());
    if (!ctx)
        return nullptr;
    // The drawing function below finds its target through the current context, so this bitmap is
    // made current. The pop has to match, or later drawing elsewhere would land here.
    UIGraphicsPushContext(ctx.get());
    // No clipping is asked for, because the bitmap's own edges cut off what reaches beyond it.
    jv_drawInRect_withContentMode_clipsToBounds(image, CGRect { {}, size }, mode, false);
    UIGraphicsPopContext();
    return ctx->makeImage();
}

UIImagePtr jv_imageApplyingCropRect(const UIImage& image, CGRect rect)
{
    double s = image.scale();
    // The rectangle comes in points but is cut on pixels. At scale 2 an x of 10.25 and a width of
    // 20 become 20.5 and 40, and rounding outwards then covers the pixels 20 to 61, so the result
    // is 20.5 points wide.
    CGRect pixels = CGRect::make(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    if (pixels.size.width <= 0 || pixels.size.height <= 0 || !image.surface())
        return nullptr;
    // Whole pixels, limited to the bitmap, as a bitmap cut-out is.
    pixels = pixels.integral().intersection(CGRect::make(0, 0, image.pixelWidth(), image.pixelHeight()));
    // Tested again because a rectangle wholly outside the bitmap has nothing left after the
    // intersection.
    if (pixels.size.width <= 0 || pixels.size.height <= 0)
        return nullptr;
    auto ctx = CGContext::bitmap({ pixels.size.width / s, pixels.size.height / s }, s);
    if (!ctx)
        return nullptr;
    // Draws the whole image shifted, so that the cut-out's corner falls on the origin and the
    // bitmap's edges remove the rest.
    ctx->drawImage(CGRect::make(-pixels.origin.x / s, -pixels.origin.y / s, image.pixelWidth() / s, image.pixelHeight() / s), image);
    return ctx->makeImage();
}

UIImagePtr jv_imageApplyingCornerRadius(const UIImage& image, CGFloat radius)
{
    return jv_imageApplyingRoundCornerRadius(image, radius, UIRectCornerAllCorners, 0, nullptr, CGLineJoin::Miter);
}

UIImagePtr jv_imageApplyingCornerRadius_withBorderWidth_borderColor(const UIImage& image, CGFloat radius,
    CGFloat borderWidth, const UIColorPtr& borderColor)
{
    return jv_imageApplyingRoundCornerRadius(image, radius, UIRectCornerAllCorners, borderWidth, borderColor, CGLineJoin::Miter);
}

UIImagePtr jv_imageApplyingRoundCornerRadius(const UIImage& image, CGFloat radius, unsigned corners,
    CGFloat borderWidth, const UIColorPtr& borderColor, CGLineJoin borderLineJoin)
{
    // Our contexts are y-down already, so the corners need no swapping and
    // the context no flip to round the corners asked for.
    CGSize size = image.size();
    double scale = image.scale();
    auto ctx = CGContext::bitmap(size, scale);
    if (!ctx)
        return nullptr;
    // A corner not in the mask gets radius 0 and stays square.
    auto radiusOf = [&](unsigned bit, CGFloat r) { return (corners & bit) ? r : 0.0; };
    auto addPath = [&](const CGRect& r, CGFloat cornerRadius) {
        ctx->beginPath();
        ctx->addRoundedRect(r, radiusOf(UIRectCornerTopLeft, cornerRadius), radiusOf(UIRectCornerTopRight, cornerRadius),
            radiusOf(UIRectCornerBottomRight, cornerRadius), radiusOf(UIRectCornerBottomLeft, cornerRadius));
        ctx->closePath();
    };
    CGRect rect = fullRect(image);
    // A border of at least half the shorter side leaves no room for the picture, so drawing is
    // skipped and a blank image of the same size is returned: a 40 × 60 image with a border of 20,
    // for example.
    if (borderWidth < std::min(size.width, size.height) / 2) {
        addPath(rect.insetBy(borderWidth, borderWidth), radius);
        // Clipping can only be undone by restoring the state, and the border's stroke may lie
        // partly outside this clip.
        ctx->saveGState();
        ctx->clip();
        ctx->drawImage(rect, image);
        ctx->restoreGState();
        if (borderColor && borderWidth > 0) {
            // Places the middle of the stroke on the centre of a pixel. A border of 2 at scale 2
            // gives (4 + 0.5) / 2 = 2.25, so the stroke covers 1.25 to 3.25 from the edge.
            double inset = (std::floor(borderWidth * scale) + 0.5) / scale;
            // Reduced by half the scale and not below 0: a radius of 10 at scale 2 strokes with 9.
            double strokeRadius = radius > scale / 2 ? radius - scale / 2 : 0;
            // Starts a new path, as clipping has used up the previous one.
            addPath(rect.insetBy(inset, inset), strokeRadius);
            ctx->setLineWidth(borderWidth);
            ctx->setLineJoin(borderLineJoin);
            ctx->setStrokeColor(borderColor);
            ctx->strokePath();
        }
    }
    return ctx->makeImage();
}

UIImagePtr jv_imageApplyingTintColor(const UIImage& image, const UIColorPtr& color)
{
    auto ctx = CGContext::bitmap(image.size(), image.scale());
    if (!ctx)
        return nullptr;
    CGRect rect = fullRect(image);
    ctx->setFillColor(color);
    ctx->fillRect(rect);
    // Keeps the colour filled above in proportion to the image's alpha and ignores the image's own
    // colours: a half-transparent pixel becomes a half-transparent tint. The fill has to come
    // first, since this mode only reduces what is already there.
    ctx->setBlendMode(CGBlendMode::DestinationIn);
    ctx->setAlpha(1);
    ctx->drawImage(rect, image);
    return ctx->makeImage();
}

namespace {

UIImagePtr flipped(const UIImage& image, bool horizontal, bool vertical)
{
    if (!image.surface())
        return nullptr;
    auto ctx = CGContext::bitmap(image.size(), image.scale());
    if (!ctx)
        return nullptr;
    CGSize size = image.size();
    // Shift and mirror together map y to height - y, so in an image 100 high, 10 goes to 90. The
    // mirror alone would put the picture at negative coordinates, outside the bitmap.
    if (vertical) {
        ctx->translateCTM(0, size.height);
        ctx->scaleCTM(1, -1);
    }
    if (horizontal) {
        ctx->translateCTM(size.width, 0);
        ctx->scaleCTM(-1, 1);
    }
    ctx->drawImage(fullRect(image), image);
    return ctx->makeImage();
}

} // namespace

UIImagePtr jv_imageApplyingHorizontalFlip(const UIImage& image) { return flipped(image, true, false); }

UIImagePtr jv_imageApplyingVerticalFlip(const UIImage& image) { return flipped(image, false, true); }

UIImagePtr jv_imageApplyingAlpha(const UIImage& image, CGFloat alpha)
{
    // The size in points stays but the pixel count follows the screen: a 100-point image of scale
    // 1 has 300 pixels across on a screen of scale 3.
    auto ctx = CGContext::bitmap(image.size(), UIScreen::mainScreen()->scale());
    if (!ctx)
        return nullptr;
    // Over a clear context multiplying and plain drawing give the same
    // pixels; the y-down context needs no flip.
    ctx->setAlpha(alpha);
    ctx->drawImage(fullRect(image), image);
    return ctx->makeImage();
}

CGRect jv_contentModeRect(CGSize imageSize, const CGRect& target, UIViewContentMode mode)
{
    // Negative widths and heights are turned positive first, so the edges and ratios below can
    // rely on their order and sign.
    CGRect rect = target.standardized();
    CGSize img { std::abs(imageSize.width), std::abs(imageSize.height) };
    CGPoint mid { rect.midX(), rect.midY() };
    auto centred = [&](CGSize s) { return CGRect::make(mid.x - s.width / 2, mid.y - s.height / 2, s.width, s.height); };
    // Guards the divisions by sizes near zero. The callers of this test answer with an empty
    // rectangle at the centre, which the drawing function skips.
    auto tooSmall = [&] {
        return img.width < 0.01 || img.height < 0.01 || rect.size.width < 0.01 || rect.size.height < 0.01;
    };
    switch (mode) {
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        if (tooSmall())
            return CGRect::make(mid.x, mid.y, 0, 0);
        // For an image of 200 × 100 in a square of 100 this is false. Fit then scales by width,
        // 0.5, to 100 × 50 at (0, 25); fill scales by height, 1, to 200 × 100 at (-50, 0).
        bool narrower = img.width / img.height < rect.size.width / rect.size.height;
        bool byHeight = (mode == UIViewContentMode::ScaleAspectFit) == narrower;
        double f = byHeight ? rect.size.height / img.height : rect.size.width / img.width;
        return centred({ img.width * f, img.height * f });
    }
    // From here to BottomRight the image keeps its own size and is only aligned, so a larger one
    // reaches beyond the target.
    case UIViewContentMode::Center: return centred(img);
    case UIViewContentMode::Top: return CGRect::make(mid.x - img.width / 2, rect.minY(), img.width, img.height);
    case UIViewContentMode::Bottom: return CGRect::make(mid.x - img.width / 2, rect.maxY() - img.height, img.width, img.height);
    case UIViewContentMode::Left: return CGRect::make(rect.minX(), mid.y - img.height / 2, img.width, img.height);
    case UIViewContentMode::Right: return CGRect::make(rect.maxX() - img.width, mid.y - img.height / 2, img.width, img.height);
    case UIViewContentMode::TopLeft: return CGRect::make(rect.minX(), rect.minY(), img.width, img.height);
    case UIViewContentMode::TopRight: return CGRect::make(rect.maxX() - img.width, rect.minY(), img.width, img.height);
    case UIViewContentMode::BottomLeft: return CGRect::make(rect.minX(), rect.maxY() - img.height, img.width, img.height);
    case UIViewContentMode::BottomRight:
        return CGRect::make(rect.maxX() - img.width, rect.maxY() - img.height, img.width, img.height);
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw:
    // A mode not listed above fills the target too, without keeping proportions.
    default: return rect;
    }
}

void jv_drawInRect_withContentMode_clipsToBounds(const UIImage& image, const CGRect& rect, UIViewContentMode mode,
    bool clipsToBounds)
{
    CGRect drawn = jv_contentModeRect(image.size(), rect, mode);
    if (drawn.size.width == 0 || drawn.size.height == 0)
        return;
    // Drawing needs a context made current beforehand; without one the call does nothing and
    // reports nothing.
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    if (!clipsToBounds) {
        ctx->drawImage(drawn, image);
        return;
    }
    // Fill and the aligned modes can draw outside the rectangle, so it becomes the clip. Saving
    // and restoring around it keeps the caller's own clip for later drawing.
    ctx->saveGState();
    ctx->clipToRect(rect);
    ctx->drawImage(drawn, image);
    ctx->restoreGState();
}
