#pragma once
// Helpers of the SIG mesh tests: hex literals, an in-memory store for the
// sequence counter and a bearer that records every write.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>


#include "foundation/log/JVLogger.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/MeshBearer.h"
#include "sdk/mesh/sig/MeshSecurityStore.h"
#include "tests/support/LogLinesCapture.h"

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

// Every log line while it lives, to check that no key reaches one.
class MeshLogCapture {
public:
    // The lines holding the key's hex in either case, or any 8 bytes of it.
    std::vector<std::string> linesHolding(const Bytes& key) const
    {
        std::vector<std::string> found;
        std::string lower = hexEncode(key);
        for (const std::string& line : m_capture.lines()) {
            std::string folded = line;
            for (char& c : folded)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            for (std::size_t at = 0; at + 16 <= lower.size(); at += 2)
                if (folded.find(lower.substr(at, 16)) != std::string::npos) {
                    found.push_back(line);
                    break;
                }
        }
        return found;
    }
    std::vector<std::string> lines() const { return m_capture.lines(); }
    std::size_t count() const { return m_capture.lines().size(); }

private:
    testsupport::LogLinesCapture m_capture;
};

} // namespace meshtest
