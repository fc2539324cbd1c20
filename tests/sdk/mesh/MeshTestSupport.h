#pragma once
// Helpers of the SIG mesh tests: hex literals, an in-memory store for the
// sequence counter and a bearer that records every write.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/MeshBearer.h"
#include "sdk/mesh/sig/MeshSecurityStore.h"

namespace meshtest {

// Hex with spaces allowed; a bad literal is a test bug, so it fails loudly.
inline Bytes hx(std::string text)
{
    std::erase(text, ' ');
    auto bytes = hexDecode(text);
    if (!bytes)
        throw std::invalid_argument("bad hex literal: " + text);
    return *bytes;
}

// The Mesh Profile's sample keys and IV index.
inline const Bytes kSampleNetKey = hx("7dd7364cd842ad18c17c2b820c84c3d6");
inline const Bytes kSampleAppKey = hx("63964771734fbd76e3b40519d1d94a48");
inline const Bytes kSampleDevKey = hx("9d6dd0e96eb25dc19a40ed9914f8f03f");
inline const Bytes kSampleIV = hx("12345678");

class MemorySecurityStore : public MeshSecurityStore {
public:
    Result<std::optional<Bytes>> load() override
    {
        ++loads;
        return record;
    }
    Status save(const Bytes& value) override
    {
        if (failSaves)
            return std::unexpected(NSError("test", 1, "disk full"));
        record = value;
        ++saves;
        return {};
    }

    std::optional<Bytes> record;
    bool failSaves { false };
    int saves { 0 };
    int loads { 0 };
};

class RecordingBearer : public MeshBearer {
public:
    explicit RecordingBearer(std::size_t maxWrite = 20)
        : maxWrite(maxWrite)
    {
    }
    void writeData(const Bytes& value) override
    {
        writes.push_back(value);
        if (onWrite)
            onWrite(value);
    }
    std::size_t maximumWriteLength() const override { return maxWrite; }

    std::size_t maxWrite;
    std::vector<Bytes> writes;
    std::function<void(const Bytes&)> onWrite;
};

} // namespace meshtest
