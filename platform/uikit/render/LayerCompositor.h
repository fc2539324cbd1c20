#pragma once
// LayerCompositor: keeps the picture of one or more layer trees (a view, or
// the screen's windows) and brings it up to date frame by frame, painting
// again only the region that changed.
//
// Each frame walks the trees first, down every path a change or an
// animation was stamped on (CALayer::markChanged): a subtree with no change
// since the last frame, under the same matrix, group and clip, keeps its
// boxes and fingerprints from then. Every layer walked gets its device box
// (geometry, shadow, recorded content) and a fingerprint of everything that
// decides its pixels (presented state, device matrix, the pixels its
// recorded content paints, the group, clip and stacking it sits in), so
// content drawn again to the same pixels damages nothing. Boxes of layers
// whose fingerprint or box moved, appeared or went away make the damage;
// only the damage is cleared and composited again, and layers wholly
// outside it are skipped, as is whatever lies under an opaque background
// that fills all of it.
// Layer content is replayed from each layer's recording (see CALayer.h).
//
// The picture is handed out as an image sharing the compositor's pixels;
// the next frame copies them first if that image is still held, so images
// never change after they are made.
//
//   LayerCompositor compositor;
//   auto image = compositor.compose({ { window->layer().get(), matrix } }, size, scale);
//
// Thread-safety: main thread only, like the layers.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/OpaqueFill.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"

typedef struct _cairo_surface cairo_surface_t;

class LayerCompositor {
public:
    struct Root {
        CALayer* layer { nullptr };
        // Device matrix of the root's superlayer space (a, b, c, d, tx, ty),
        // the scale included.
        CGAffineTransform matrix;
    };

    LayerCompositor() = default;
    ~LayerCompositor();
    LayerCompositor(const LayerCompositor&) = delete;
    LayerCompositor& operator=(const LayerCompositor&) = delete;

    // The picture of `roots`, back to front, on a transparent bitmap of
    // size × scale pixels; null when the size is empty.
    UIImagePtr compose(const std::vector<Root>& roots, CGSize size, double scale);

    // Device pixels painted by the last compose (0 when nothing changed).
    double lastDamagedArea() const { return m_lastDamagedArea; }
    // Layers in the damage that painted nothing of their own in the last
    // compose, as an opaque background above them filled all of it.
    std::size_t lastCoveredLayers() const { return m_lastCoveredLayers; }
    // Layers the last compose walked; the others kept what an earlier
    // frame found.
    std::size_t lastWalkedLayers() const { return m_lastWalked; }

private:
    // What a layer's ancestors leave of its opaque background: the device
    // rectangle their clips allow, and whether it shows unblended.
    struct Cover {
        // Inside the clip, for opaque fills: round corners shrink it.
        CGRect clip;
        bool opaque { true };
        // All the clip can let show.
        CGRect shown;
        bool operator==(const Cover&) const = default;
    };
    struct Record {
        CGRect box;
        CGRect treeBox;
        // Where a shadow cast from the subtree falls; empty for most layers.
        CGRect shadowBox;
        std::uint64_t fingerprint { 0 };
        std::uint64_t pass { 0 };
        // What the walk came in with: the subtree is kept only under the same.
        double parent[6] {};
        std::uint64_t inherited { 0 };
        Cover cover;
        bool animatingIn { false };
        // Something beneath animates, moves live or is masked.
        bool live { false };
        bool hasFill { false };
        OpaqueFill fill;
        // Sublayers with a record, in order.
        std::vector<std::uint64_t> children;
    };
    struct Visit {
        CGRect tree;
        bool recorded { false };
        bool live { false };
    };

    Visit visit(CALayer& layer, const double parent[6], std::uint64_t inherited, bool animating, const Cover& cover);
    // Drops the records of a layer gone from the picture, and its subtree's.
    void forget(std::uint64_t layerId);
    // The opaque backgrounds in the damage, in paint order.
    void collectFills(CALayer& layer, bool trusted, std::vector<std::pair<const CALayer*, const OpaqueFill*>>& out) const;
    // The last background that hides every damage rectangle, if any.
    const CALayer* coverFloor() const;
    void addDamage(const CGRect& box);
    // Damage that touches a blurring layer takes in all of it: the blur
    // reads every pixel under it.
    void widenDamageForBackdrops();
    bool prepareSurface(int width, int height);

    cairo_surface_t* m_surface { nullptr };
    CGSize m_size;
    double m_scale { 0 };
    std::vector<Root> m_roots;
    std::unordered_map<std::uint64_t, Record> m_records;
    CALayer::DamageRegion m_damage;
    // Device boxes of the layers that blur their backdrop, this pass.
    std::vector<CGRect> m_backdrops;
    // Walks of shadow-casting layers under way, each hearing the damage its
    // subtree adds.
    std::vector<std::vector<CGRect>*> m_damageListeners;
    std::uint64_t m_pass { 0 };
    double m_lastDamagedArea { 0 };
    std::size_t m_lastCoveredLayers { 0 };
    std::size_t m_lastWalked { 0 };
};
