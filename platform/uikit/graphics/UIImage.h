#pragma once
// UIImage: an immutable bitmap with a scale (pixels per point), decoded
// from PNG, JPEG or GIF (its first frame; AnimatedImage has them all) files or bytes, found by name in the resource folders,
// or drawn (CGContext::makeImage).
//
//   auto icon = UIImage::imageNamed("JVLoginModule.bundle/login/jv_signup_qq");
//   auto tinted = icon->imageWithTintColor(UIColor::redColor());
//
// Named lookup tries "<name>@3x.png", "@2x", plain ".png", then ".jpg"
// and ".jpeg", in each resource folder in turn; a name that would leave
// its folder ("..", absolute paths) finds nothing.
//
// Thread-safety: images are immutable; the resource folder list is
// guarded by a lock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"

typedef struct _cairo_surface cairo_surface_t;

class UIImage;
using UIImagePtr = std::shared_ptr<UIImage>;

enum class UIImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class UIImage : public NSObject {
    JV_CLASS(UIImage, NSObject)
public:
    UIImage() = default;
    // Takes a reference to an ARGB32 image surface.
    UIImage(cairo_surface_t* surface, double scale);
    ~UIImage() override;

    static UIImagePtr imageNamed(std::string_view name);
    static UIImagePtr imageWithContentsOfFile(const std::filesystem::path& path);
    static UIImagePtr imageWithData(const Bytes& data, double scale = 1.0);
    static Result<UIImagePtr> decode(const Bytes& data, double scale = 1.0);
    // A bitmap from premultiplied 0xAARRGGBB words, row 0 at the top; null
    // when the buffer is not width × height words.
    static UIImagePtr imageWithPixels(int width, int height, const std::vector<std::uint32_t>& argb, double scale = 1.0);
    // A bitmap of size × scale pixels filled with a colour.
    static UIImagePtr imageWithColor(const UIColorPtr& color, CGSize size = { 1, 1 }, double scale = 1.0);

    // Folders searched by imageNamed, in order. The main bundle's folder is
    // added by the app at start-up.
    static void setResourcePaths(std::vector<std::filesystem::path> paths);
    static void addResourcePath(const std::filesystem::path& path);
    static std::vector<std::filesystem::path> resourcePaths();

    CGSize size() const;
    double scale() const { return m_scale; }
    int pixelWidth() const;
    int pixelHeight() const;
    cairo_surface_t* surface() const { return m_surface; }

    UIImageRenderingMode renderingMode() const { return m_renderingMode; }
    UIImagePtr imageWithRenderingMode(UIImageRenderingMode mode) const;
    // Stretchable image: the cap insets (points) stay unscaled when drawn larger.
    UIImagePtr resizableImageWithCapInsets(UIEdgeInsets insets) const;
    const UIEdgeInsets& capInsets() const { return m_capInsets; }
    bool isResizable() const { return m_resizable; }

    // The image drawn into a new bitmap of `size` points at this scale.
    UIImagePtr imageByResizingToSize(CGSize size) const;
    // The colour wherever the image is opaque, keeping its alpha.
    UIImagePtr imageWithTintColor(const UIColorPtr& color) const;

    // Straight (not premultiplied) 0xAARRGGBB of one pixel; 0 outside.
    std::uint32_t pixelAt(int x, int y) const;

    Result<Bytes> pngData() const;
    Result<Bytes> jpegData(double quality) const;

    // The image's accessibility identifier; copies keep it.
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) { m_accessibilityIdentifier = std::move(identifier); }
    // A process-wide hook told of every image imageNamed and
    // imageWithContentsOfFile load, with the name or path asked for (UI-test
    // identifiers). Main thread only; none by default.
    using LoadHook = std::function<void(UIImage& image, const std::string& nameOrPath)>;
    static void setLoadHook(LoadHook hook);

private:
    static UIImagePtr loadFile(const std::filesystem::path& path);
    UIImagePtr copyWithSurface() const;

    cairo_surface_t* m_surface { nullptr };
    double m_scale { 1 };
    UIImageRenderingMode m_renderingMode { UIImageRenderingMode::Automatic };
    UIEdgeInsets m_capInsets;
    bool m_resizable { false };
    std::string m_accessibilityIdentifier;
};

inline Result<Bytes> UIImagePNGRepresentation(const UIImage& image) { return image.pngData(); }
inline Result<Bytes> UIImageJPEGRepresentation(const UIImage& image, double quality) { return image.jpegData(quality); }
