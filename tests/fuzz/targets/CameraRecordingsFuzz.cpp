// The recordings pages' readers of the cloud: the days, pieces and events
// answers as the cloud page draws them, and the alarm clip player's
// "address@key" splitter.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "features/camera/cloud/presenter/JVCloudTimePieceSource.h"
#include "features/camera/message/player/JVMessageClipReference.h"
#include "platform/foundation/Value.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudModels.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// A day is one local day long; a piece is drawn as long as it lasts; every
// list element becomes one record.
int cameraCloudTimeline(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    auto days = JarvoSmartCloudDayModel::modelsWithDictArray(*value);
    JV_FUZZ_CHECK(days.size() == value->arrayValue().size());
    for (const auto& day : days)
        JV_FUZZ_CHECK(day.endTime - day.startTime == 86399);
    std::vector<JarvoSmartCloudTimePieceModel> pieces;
    for (const auto& element : value->arrayValue())
        pieces.push_back(JarvoSmartCloudTimePieceModel::initWithDict(element));
    auto sources = JVCloudTimePieceSource::sourcesOf(pieces);
    JV_FUZZ_CHECK(sources.size() == pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        double start = sources[i]->startTimeIntervalSinceCurrentDay();
        JV_FUZZ_CHECK(start >= 0 && start < 86400);
        const double length = double(pieces[i].endTime) - double(pieces[i].startTime);
        const double shown = sources[i]->stopTimeIntervalSinceCurrentDay() - start;
        JV_FUZZ_CHECK(std::abs(shown - length) <= 1e-9 * std::max(1.0, std::abs(length)));
    }
    auto events = JarvoSmartCloudTimeEventModel::modelsWithDictArray(*value);
    JV_FUZZ_CHECK(events.size() == value->arrayValue().size());
    for (std::size_t i = 0; i < events.size(); ++i)
        JV_FUZZ_CHECK(events[i].isEncypt == ((*value)[i]["v"].isInteger() && (*value)[i]["v"].intValue() == 2));
    return 0;
}

// The address is what comes before the first "@", the key what follows the
// last; a text without "@" is all address.
int cameraClipReference(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ref = JVMessageClipReference::split(text);
    JV_FUZZ_CHECK(ref.url.find('@') == std::string::npos && ref.key.find('@') == std::string::npos);
    if (text.find('@') == std::string_view::npos) {
        JV_FUZZ_CHECK(ref.url == text && ref.key.empty());
    } else {
        JV_FUZZ_CHECK(text.starts_with(ref.url + "@") && text.ends_with("@" + ref.key));
        JV_FUZZ_CHECK(ref.url.size() + ref.key.size() + 1 <= size);
    }
    return 0;
}

} // namespace jvfuzz
