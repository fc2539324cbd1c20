// The laser map's parsers of what a panel sends: the map dictionary and
// its pixel list, cleaned and planned path JSON, colour texts, and the
// robot simulator's no-go data point.

#include <string>

#include "features/sweeper/laser/JVRCTLaserAppointLayer.h"
#include "features/sweeper/laser/JVRCTLaserMapBitmap.h"
#include "features/sweeper/laser/JVRCTLaserMapModel.h"
#include "features/sweeper/laser/JVRCTLaserPathLayer.h"
#include "features/sweeper/laser/JVRCTPathPoints.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/devicesim/DeviceSimRobot.h"

namespace jvfuzz {

// First byte: width, second: height (1-64 each), then the "data" text.
int sweeperMapData(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The remainder plus one keeps a side from being zero: 0 gives 1, 63 gives 64, and 64 wraps to
    // 1.
    int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    // The optimize flag is the low bit of the width byte, so it follows the width: byte 5 gives
    // width 6 with the flag on, byte 4 gives width 5 with it off.
    Value map = Value::dict({ { "width", width }, { "height", height }, { "data", text }, { "optimize", (data[0] & 1) != 0 } });
    map.set("origin", Value::dict({ { "x", 1 }, { "y", 1 } }));
    auto model = JVRCTLaserMapModel::fromDictionary(map);
    if (!model->mapDataList)
        return 0;
    auto bitmap = JVRCTLaserMapBitmap::build(*model->mapDataList, unsigned(width), unsigned(height), model->optimize);
    // A bitmap may be built from fewer entries than the grid has cells, but never from more: a 6
    // by 2 map takes at most 12. The table counts list entries, not cells.
    JV_FUZZ_CHECK(!bitmap || model->mapDataList->size() <= std::size_t(width) * height);
    if (bitmap)
        JV_FUZZ_CHECK(bitmap->image->pixelWidth() == width && bitmap->table.count() == model->mapDataList->size());
    return 0;
}

// One text goes through the fast reader, the path layer and the planned path builder. The fast
// reader may decline a text; the other two still run on it, so malformed JSON reaches them as
// well.
int sweeperPathJson(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // The reader of the regular shape agrees with the general parser.
    if (auto fast = JVRCTPathPoints::parseRegular(text)) {
        auto general = JVRCTPathPoints::fromList(JVRCTObjectFromJSONString(Value(text)));
        // Equal sizes are checked first because the loop below indexes both lists with one
        // counter.
        JV_FUZZ_CHECK(general.isList && fast->styleKey == general.styleKey && fast->first == general.first
            && fast->last == general.last && fast->points.size() == general.points.size());
        for (std::size_t i = 0; i < general.points.size(); ++i)
            JV_FUZZ_CHECK(fast->points[i].at == general.points[i].at && fast->points[i].key == general.points[i].key);
    }
    auto path = std::make_shared<JVRCTLaserPathLayer>(CGRect { 0, 0, 64, 64 });
    path->setPathWidth(2);
    path->setPathColor("#FF0000");
    path->setPathData(text);
    path->renderWithOrigin({ 3, 4 }, 0.5);
    for (const auto& key : path->usedKeys())
        (void)path->subLayerForKey(key);
    // The builder must return a path object even when the text parses to nothing.
    auto planned = JVRCTLaserAppointLayer::buildPath(JVRCTObjectFromJSONString(Value(text)), { 1, 1 }, 2);
    JV_FUZZ_CHECK(planned != nullptr);
    return 0;
}

int sweeperColorText(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto c = JVRCTParseColorText(text))
        JV_FUZZ_CHECK(c->red >= 0 && c->red <= 1 && c->alpha >= 0 && c->alpha <= 1);
    (void)JVRCTColorHasAlpha(Value(text));
    return 0;
}

int sweeperForbidden(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto read = DeviceSimRobot::parseForbidden(Value(text))) {
        // The two lists share one limit of 32 entries; it is not 32 for each.
        JV_FUZZ_CHECK(read->first.size() + read->second.size() <= 32);
        DeviceSimRobotFloor floor(7, 16, 12);
        // The forbidden places are set before the run starts, so the first step already has to
        // respect them.
        floor.setForbidden(read->first, read->second);
        floor.startRun();
        // The run ends after 50 steps or as soon as step() returns false, and the robot's place is
        // checked after each step that returned true.
        for (int i = 0; i < 50 && floor.step(); ++i)
            JV_FUZZ_CHECK(!floor.isForbidden(floor.robot().x, floor.robot().y));
    }
    return 0;
}

} // namespace jvfuzz
