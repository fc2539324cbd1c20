#pragma once
// JVRCTLaserMapLayer: the layer that shows a laser map's bitmap, mapScale
// layer points per map pixel, enlarged with square pixels. A map point
// (x, y), measured from the map's origin pixel, lies at layer point
// (x · mapScale + origin().x, y · mapScale + origin().y).
//
//   layer->setMapModel(model, 0.5);
//   layer->rendering([weak] { ...draw paths once the bitmap shows... });
//
// Rendering builds the bitmap on a global queue and publishes it, with its
// pixel table, on the main queue. When renderings overlap, the one started
// last wins: an older one that finishes later leaves the contents alone,
// but still calls its completion once. A map that cannot be drawn still
// completes, with empty contents.
//
// Thread-safety: main thread only (the building happens behind it).

#include <atomic>
#include <functional>
#include <memory>

#include "features/sweeper/laser/JVRCTLaserMapBitmap.h"
#include "features/sweeper/laser/JVRCTLaserMapModel.h"
#include "platform/uikit/layer/CALayer.h"

class JVRCTLaserMapLayer : public CALayer {
    JV_CLASS(JVRCTLaserMapLayer, CALayer)
public:
    static std::shared_ptr<JVRCTLaserMapLayer> mapLayer() { return std::make_shared<JVRCTLaserMapLayer>(); }

    std::shared_ptr<const JVRCTLaserMapModel> mapModel() const { return m_model; }
    double mapScale() const { return m_mapScale; }
    bool rendered() const { return m_rendered; }
    // The pixel integers of the bitmap shown now.
    const JVRCTLaserMapBitmap::PixelTable& pointMapping() const { return m_table; }
    CGSize mapSize() const;
    CGPoint origin() const;

    // Marks the layer not rendered and sizes it; does not render.
    void setMapModel(std::shared_ptr<const JVRCTLaserMapModel> model, double mapScale);
    // A model with an origin other than (0, 0), a size and pixels.
    bool canRender() const;
    // Nothing happens (and no completion) when it cannot render.
    void rendering(std::function<void()> completion = {});
    // Bitmaps being built or on their way to the main queue.
    int renderingsInFlight() const { return m_inFlight->load(); }
    // Drops the image (the content view's reset).
    void clearContents();

    // The image of the current model, 3×3 median-filtered first when the
    // model says so; its pixel table becomes pointMapping. Null without a
    // model or without pixels that fit its size.
    UIImagePtr jvrct_convertBitmapRGBA8ToUIImage();
    // The pixels as they are (`optimize` is not looked at); pointMapping
    // becomes their table.
    UIImagePtr jvrct_convertBitmapRGBA8ToUIImage_width_height_optimize(const std::vector<std::int64_t>& pixels,
        unsigned width, unsigned height, bool optimize);

private:
    // What a model's rendering shows, built off the main thread.
    static std::optional<JVRCTLaserMapBitmap::Result> bitmapOfModel(const JVRCTLaserMapModel& model);
    void publish(std::uint64_t generation, std::optional<JVRCTLaserMapBitmap::Result> bitmap,
        const std::function<void()>& completion);

    std::shared_ptr<const JVRCTLaserMapModel> m_model;
    double m_mapScale { 1.0 };
    bool m_rendered { false };
    JVRCTLaserMapBitmap::PixelTable m_table;
    std::uint64_t m_generation { 0 };
    std::shared_ptr<std::atomic<int>> m_inFlight { std::make_shared<std::atomic<int>>(0) };
};
