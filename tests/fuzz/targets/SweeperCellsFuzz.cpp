// The point and vision maps' cell lists and the area records panels send
// as JSON: parsed, built and merged, never a crash.

#include <string>

#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "features/sweeper/point/JVRCTPointMapShapes.h"
#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/vision/JVRCTVisionLayerBuild.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// First byte: the gap limit; the rest a JSON cell list.
int sweeperPointCells(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    auto list = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!list)
        return 0;
    JVRCTPointMapCells cells;
    cells.parse(*list);
    JV_FUZZ_CHECK(cells.cells().count() <= list->count());
    JVRCTPointMapSettings s;
    s.width = 64;
    s.height = 64;
    s.radius = 2;
    s.strokeWidth = 1;
    s.strokeColor = "#000";
    s.pointType = data[0] & 1 ? 1 : 2;
    s.pointColor = "#FFFFFF";
    s.limitPointNum = data[0] % 8;
    auto shapes = JVRCTPointMapShapes::build(cells, s);
    JV_FUZZ_CHECK(shapes.borderPath && shapes.borderSegments <= 4 * cells.cells().count());
    return 0;
}

int sweeperVisionCells(const std::uint8_t* data, std::size_t size)
{
    auto list = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list)
        return 0;
    auto outline = JVRCTVisionLayerBuild::outline(*list, 3, 0);
    JV_FUZZ_CHECK(outline.segments <= 4 * list->count());
    (void)JVRCTVisionLayerBuild::cells(*list, 3, 1);
    auto line = JVRCTVisionLayerBuild::polyline(*list, 3, 0);
    JV_FUZZ_CHECK(!line.path || line.path->elements().size() == list->count());
    return 0;
}

// An area record, and a second JSON value merged into it as an update, then
// shown on a zone.
int sweeperAreaRecord(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t cut = text.find('\n');
    auto record = JVRCTSweeperAreaInfo::fromJSON(JVRCTObjectFromJSONString(Value(std::string(text.substr(0, cut)))));
    if (!record)
        return 0;
    JV_FUZZ_CHECK(record->minSize() > 0 && !record->customize);
    Value merged = record->toJSON();
    if (cut != std::string_view::npos)
        mergingWithDictionary(merged, JVRCTObjectFromJSONString(Value(std::string(text.substr(cut + 1)))));
    auto again = JVRCTSweeperAreaInfo::fromJSON(merged);
    JV_FUZZ_CHECK(again.has_value());
    (void)again->boxBgColor();
    (void)again->textColor();
    (void)again->factorColor();
    // Its label and size read-out on a zone: the label wraps within 120 points.
    JVRCTSweeperCropView zone({ 0, 0, 40, 30 }, 3);
    zone.setMinimumSide(again->minSize());
    zone.setLabels(again->content, again->factor);
    JV_FUZZ_CHECK(!zone.contentLabel() || zone.contentLabel()->bounds().size.width <= 120);
    JV_FUZZ_CHECK(!zone.factorLabel() || !zone.factorLabel()->text().empty());
    return 0;
}

} // namespace jvfuzz
