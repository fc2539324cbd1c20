#pragma once
// CGContext: a drawing context on a cairo surface, with the platform's
// CoreGraphics operations (paths, fills, strokes, clips, gradients,
// images, transforms, graphics-state stack).
//
// Coordinates are in points with y down (the UIKit view convention); a
// context made for a bitmap at scale s draws s pixels per point.
//
//   auto ctx = CGContext::bitmap(CGSize { 100, 40 }, 2.0);
//   ctx->setFillColor(UIColor::redColor());
//   ctx->fillRect(CGRectMake(0, 0, 50, 40));
//   auto image = ctx->makeImage();
//
// Views draw into the context they are given in drawRect; the
// UIGraphics...ImageContext functions keep a per-thread stack of bitmap
// contexts as the platform does.
//
// Thread-safety: a context belongs to one thread at a time.

#include <memory>
#include <vector>

#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class UIImage;
class UIBezierPath;

enum class CGLineCap { Butt, Round, Square };
enum class CGLineJoin { Miter, Round, Bevel };
enum class CGBlendMode { Normal, Multiply, Screen, Overlay, Clear, Copy, SourceIn, DestinationIn, DestinationOut };
enum class CGPathDrawingMode { Fill, EOFill, Stroke, FillStroke };

class CGContext {
public:
    // A transparent ARGB bitmap of size × scale pixels (rounded up); null
    // when the size is empty or too large.
    static std::unique_ptr<CGContext> bitmap(CGSize size, double scale, bool opaque = false);
    // Draws on an existing cairo context (not owned).
    explicit CGContext(cairo_t* cr, CGSize size = {}, double scale = 1.0);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    cairo_t* cairo() const { return m_cr; }
    CGSize size() const { return m_size; }
    double scale() const { return m_scale; }

    void saveGState();
    void restoreGState();
    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat radians);
    void concatCTM(const CGAffineTransform& t);

    void setFillColor(const UIColorPtr& color);
    void setStrokeColor(const UIColorPtr& color);
    void setLineWidth(CGFloat width);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);
    void setAlpha(CGFloat alpha);
    CGFloat alpha() const;
    void setBlendMode(CGBlendMode mode);
    void setShouldAntialias(bool on);
    // Off, every drawImage keeps the pixels square, as `nearest` does.
    void setInterpolationQuality(bool smooth);

    void beginPath();
    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint p);
    void addQuadCurveToPoint(CGPoint c, CGPoint p);
    void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void addRect(const CGRect& rect);
    void addEllipseInRect(const CGRect& rect);
    // Corner radii per corner: top-left, top-right, bottom-right, bottom-left.
    void addRoundedRect(const CGRect& rect, CGFloat tl, CGFloat tr, CGFloat br, CGFloat bl);
    void addPath(const UIBezierPath& path);
    void closePath();
    bool isPathEmpty() const;

    void drawPath(CGPathDrawingMode mode);
    void fillPath() { drawPath(CGPathDrawingMode::Fill); }
    void eoFillPath() { drawPath(CGPathDrawingMode::EOFill); }
    void strokePath() { drawPath(CGPathDrawingMode::Stroke); }
    void fillRect(const CGRect& rect);
    void strokeRect(const CGRect& rect);
    void fillEllipseInRect(const CGRect& rect);
    void strokeEllipseInRect(const CGRect& rect);
    void clearRect(const CGRect& rect);

    // Clips to the current path (and consumes it).
    void clip();
    // Clips by the even-odd rule (a path inside another cuts a hole).
    void eoClip();
    void clipToRect(const CGRect& rect);
    // Whether anything of `rect` can still be drawn.
    CGRect clipBoundingBox() const;

    // Colour stops at locations 0...1 (evenly spread when `locations` is empty).
    void drawLinearGradient(const std::vector<UIColorPtr>& colors, const std::vector<CGFloat>& locations, CGPoint start,
        CGPoint end, bool extendBefore = true, bool extendAfter = true);
    void drawRadialGradient(const std::vector<UIColorPtr>& colors, const std::vector<CGFloat>& locations,
        CGPoint startCenter, CGFloat startRadius, CGPoint endCenter, CGFloat endRadius);

    // Draws the image stretched into `rect`; `nearest` keeps its pixels
    // square when enlarged instead of smoothing them.
    void drawImage(const CGRect& rect, const UIImage& image, bool nearest = false);

    // Snapshot of a bitmap context as an image at its scale; null for
    // contexts that do not own a bitmap.
    std::shared_ptr<UIImage> makeImage() const;
    // The same for a context that is done: the image takes its bitmap
    // without a copy.
    static std::shared_ptr<UIImage> imageByFinishing(std::unique_ptr<CGContext> context);
    cairo_surface_t* surface() const { return m_surface; }

private:
    cairo_t* m_cr { nullptr };
    cairo_surface_t* m_surface { nullptr };
    CGSize m_size;
    double m_scale { 1 };
    bool m_owned { false };
    std::vector<CGFloat> m_alphaStack;
    CGFloat m_alpha { 1 };
    bool m_smoothImages { true };
    UIColorPtr m_fill;
    UIColorPtr m_stroke;
    std::vector<std::pair<UIColorPtr, UIColorPtr>> m_colorStack;
};

// The platform's image-context stack (per thread).
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
void UIGraphicsBeginImageContext(CGSize size);
CGContext* UIGraphicsGetCurrentContext();
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
// Pushes an existing context (views drawing through drawRect).
void UIGraphicsPushContext(CGContext* context);
void UIGraphicsPopContext();
