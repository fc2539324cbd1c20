/*
 * Sizes a layer from a map model and fills it with that model's bitmap. rendering() takes a
 * generation number, builds on the global queue from captured values only, and returns to the main
 * queue, where publish() compares that number with m_generation before it touches the contents.
 * clearContents() raises the same number, so work already under way cannot bring a dropped image
 * back. The two convert methods build at once on the caller's thread and replace the pixel table,
 * not the contents.
 */
#include "features/sweeper/laser/JVRCTLaserMapLayer.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVRCTLaserMapLayer);

CGSize JVRCTLaserMapLayer::mapSize() const
{
    if (!m_model)
        return {};
    return { m_model->mapSize.width * m_mapScale, m_model->mapSize.height * m_mapScale };
}

CGPoint JVRCTLaserMapLayer::origin() const
{
    if (!m_model)
        return {};
    return { m_model->originPoint.x * m_mapScale, m_model->originPoint.y * m_mapScale };
}

void JVRCTLaserMapLayer::setMapModel(std::shared_ptr<const JVRCTLaserMapModel> model, double mapScale)
{
    m_rendered = false;
    m_model = std::move(model);
    m_mapScale = mapScale;
    // mapSize() reads both fields just set, so they must be assigned first: a 200 × 100 map at
    // scale 0.5 gives bounds of 100 × 50.
    CGSize size = mapSize();
    setBounds({ 0, 0, size.width, size.height });
}

bool JVRCTLaserMapLayer::canRender() const
{
    if (!m_model || !m_model->mapDataList || m_model->mapDataList->empty())
        return false;
    // Both values are already scaled, so a mapScale of 0 is refused here too. An origin of (0, 5)
    // passes; (0, 0) does not.
    CGPoint o = origin();
    CGSize s = mapSize();
    return !(o.x == 0 && o.y == 0) && !(s.width == 0 && s.height == 0);
}

void JVRCTLaserMapLayer::rendering(std::function<void()> completion)
{
    if (!canRender())
        return;
    std::uint64_t generation = ++m_generation;
    auto model = m_model;
    auto weak = weakFromThis<JVRCTLaserMapLayer>();
    // The counter is held by shared pointer, so the decrement still has a target if the layer is
    // gone by then; in that case completion is not called.
    auto inFlight = m_inFlight;
    ++*inFlight;
    DispatchQueue::global()->async([weak, model, generation, inFlight, completion = std::move(completion)] {
        auto bitmap = bitmapOfModel(*model);
        DispatchQueue::main()->async([weak, generation, inFlight, bitmap = std::move(bitmap), completion]() mutable {
            --*inFlight;
            if (auto self = weak.lock())
                self->publish(generation, std::move(bitmap), completion);
        });
    });
}

void JVRCTLaserMapLayer::publish(std::uint64_t generation, std::optional<JVRCTLaserMapBitmap::Result> bitmap,
    const std::function<void()>& completion)
{
    // A rendering started later is on its way; its picture is the current
    // one. This one still ends in its one call.
    if (generation != m_generation) {
        if (completion)
            completion();
        return;
    }
    setMagnificationFilter(Filter::Nearest);
    setContents(bitmap ? bitmap->image : nullptr);
    m_table = bitmap ? std::move(bitmap->table) : JVRCTLaserMapBitmap::PixelTable();
    m_rendered = true;
    if (completion)
        completion();
}

void JVRCTLaserMapLayer::clearContents()
{
    ++m_generation;
    setContents(nullptr);
    m_table = {};
}

std::optional<JVRCTLaserMapBitmap::Result> JVRCTLaserMapLayer::bitmapOfModel(const JVRCTLaserMapModel& model)
{
    if (!model.mapDataList)
        return std::nullopt;
    // Truncated, as the map's size counts whole pixels.
    auto side = [](double v) { return v >= 1 ? unsigned(std::min(v, 4294967295.0)) : 0u; };
    // A side of 3.7 gives 3; one below 1, negative or NaN gives 0, and the cap keeps the cast to
    // unsigned in range.
    unsigned width = side(model.mapSize.width), height = side(model.mapSize.height);
    return JVRCTLaserMapBitmap::build(*model.mapDataList, width, height, model.optimize);
}

UIImagePtr JVRCTLaserMapLayer::jvrct_convertBitmapRGBA8ToUIImage()
{
    auto bitmap = m_model ? bitmapOfModel(*m_model) : std::nullopt;
    m_table = bitmap ? std::move(bitmap->table) : JVRCTLaserMapBitmap::PixelTable();
    return bitmap ? bitmap->image : nullptr;
}

UIImagePtr JVRCTLaserMapLayer::jvrct_convertBitmapRGBA8ToUIImage_width_height_optimize(
    const std::vector<std::int64_t>& pixels, unsigned width, unsigned height, bool optimize)
{
    (void)optimize;
    auto bitmap = JVRCTLaserMapBitmap::build(pixels, width, height, false);
    m_table = bitmap ? std::move(bitmap->table) : JVRCTLaserMapBitmap::PixelTable();
    return bitmap ? bitmap->image : nullptr;
}
