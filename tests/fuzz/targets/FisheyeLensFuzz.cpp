// The fisheye lens template as cameras report it: any text either reads
// as a lens whose own text reads back the same, or fails with the lens
// error domain; a lens that reads gives sampling maps that are finite or
// marked outside, never anything else.

#include <cmath>
#include <string_view>

#include "platform/vision/FisheyeDewarper.h"
#include "platform/vision/FisheyeLensTemplate.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int fisheyeLensTemplate(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto lens = FisheyeLensTemplate::parse(text);
    if (!lens) {
        JV_FUZZ_CHECK(lens.error().domain() == kFisheyeLensErrorDomain);
        return 0;
    }
    auto again = FisheyeLensTemplate::parse(lens->text());
    JV_FUZZ_CHECK(again && *again == *lens);
    FisheyeDewarper dewarper(*lens);
    auto map = dewarper.sampleMap(16, 12, { 30, -20, 2, int(size % 2) }, 8, 6);
    JV_FUZZ_CHECK(map.has_value());
    for (std::size_t k = 0; k < map->x.size(); ++k)
        JV_FUZZ_CHECK(std::isfinite(map->x[k]) && std::isfinite(map->y[k]));
    return 0;
}

} // namespace jvfuzz
