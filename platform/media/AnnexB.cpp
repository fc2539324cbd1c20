#include "platform/media/AnnexB.h"

namespace annexb {

namespace {
// Position just past the next start code at or after `from`, or data.size().
// `codeStart` receives where the start code's first zero is.
size_t nextStartCode(std::span<const uint8_t> data, size_t from, size_t& codeStart)
{
    for (size_t i = from; i + 2 < data.size(); ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            codeStart = i;
            return i + 3;
        }
    }
    codeStart = data.size();
    return data.size();
}
}

std::vector<NalUnit> split(std::span<const uint8_t> data)
{
    std::vector<NalUnit> units;
    size_t codeStart = 0;
    size_t begin = nextStartCode(data, 0, codeStart);
    while (begin < data.size()) {
        size_t nextCode = 0;
        size_t next = nextStartCode(data, begin, nextCode);
        size_t end = nextCode;
        // A four-byte start code's leading zero, and trailing zero bytes,
        // belong to no unit.
        while (end > begin && data[end - 1] == 0)
            --end;
        if (end > begin)
            units.push_back(NalUnit { data.subspan(begin, end - begin) });
        begin = next;
    }
    return units;
}

bool containsIdr(std::span<const uint8_t> data)
{
    for (const auto& unit : split(data)) {
        if (unit.type() == NalIdrSlice)
            return true;
    }
    return false;
}

}
