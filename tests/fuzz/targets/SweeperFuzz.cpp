// The robot kit's parsers of outside input: LZ4 blocks (raw and sized),
// the laser module's Base64-to-hex road, the store's XML refusals, the
// robot's 601 and 61 bodies and the storage configuration answer.

#include <memory>
#include <string>

#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/sweeper/JVSweeperLZ4.h"
#include "sdk/sweeper/JarvoCloudSignatureTools.h"
#include "sdk/sweeper/JarvoSmartFileDownload.h"
#include "sdk/sweeper/JarvoSmartSweeper.h"
#include "sdk/sweeper/JarvoSmartSweeperXMLReader.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// The input is read twice: as a raw block whose first two bytes give the length high byte first,
// then whole as a sized block whose header is low byte first. Bytes 01 00 thus ask for 256 bytes
// raw, but announce 1 in the sized form.
int sweeperLz4(const std::uint8_t* data, std::size_t size)
{
    // Both length bytes must exist before they are read.
    if (size < 2)
        return 0;
    std::uint64_t length = std::uint64_t(data[0]) << 8 | data[1];
    Bytes block(data + 2, data + size);
    // The second bound ties the output to the input: a few bytes that claim 65535 may not yield
    // more than their own size times the ratio.
    if (auto out = jv_decompressLZ4WithLength(block, length))
        JV_FUZZ_CHECK(out->size() <= length && out->size() <= block.size() * kJVSweeperLZ4MaxRatio);
    Bytes sized(data, data + size);
    if (auto out = jv_decompressLZ4(sized)) {
        // The header is worked out again here, apart from the decoder. Bytes that a two or three
        // byte input lacks count as zero; 10 01 00 00 in hex gives 16 + 256 = 272.
        std::uint64_t header = std::uint64_t(data[0]) | std::uint64_t(data[1]) << 8
            | (size > 2 ? std::uint64_t(data[2]) << 16 : 0) | (size > 3 ? std::uint64_t(data[3]) << 24 : 0);
        JV_FUZZ_CHECK(out->size() <= header);
    }
    return 0;
}

int sweeperLaserHex(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte spans -8 to 1012 in steps of 4, so bytes 0, 1 and 2 ask for -8, -4 and 0,
    // lengths for which no text may come back.
    std::int64_t length = std::int64_t(data[0]) * 4 - 8;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (auto hex = JVRCTLaserManager::decompressToHex(text, length)) {
        // Each decoded byte gives two digits: a first byte of 5 means length 12 and at most 24
        // digits.
        JV_FUZZ_CHECK(length > 0 && hex->size() % 2 == 0 && std::int64_t(hex->size()) <= 2 * length);
        JV_FUZZ_CHECK(hex->find_first_not_of("0123456789abcdef") == std::string::npos);
    }
    return 0;
}

int sweeperXml(const std::uint8_t* data, std::size_t size)
{
    if (auto tree = JarvoSmartSweeperXMLReader::dictionaryForXMLData(Bytes(data, data + size)))
        JV_FUZZ_CHECK(tree->isDictionary() && tree->count() == 1);
    return 0;
}

int sweeperNotice(const std::uint8_t* data, std::size_t size)
{
    auto body = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!body)
        return 0;
    // A rate may accompany status 1 only.
    if (auto state = JarvoSmartDownloadState::fromMessage(*body))
        JV_FUZZ_CHECK(state->status >= 1 && state->status <= 3 && (!state->rate || state->status == 1));
    // A 601 body of the facade's own device, with nobody listening: taken or dropped, never a crash.
    static auto sweeper = JarvoSmartSweeper::createWithDevId("fuzz-robot");
    // The facade is built once and serves every input of the process, while the device is new each
    // time.
    auto device = std::make_shared<JarvoSmartDevice>();
    sweeper->device_didReceiveCustomMessage(*device, JarvoSmartMQTTMessageModel { 601, "", *body, "fuzz-robot" });
    return 0;
}

int sweeperConfig(const std::uint8_t* data, std::size_t size)
{
    auto answer = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer)
        return 0;
    auto config = JarvoSmartSweeperConfigModel::fromValue(*answer);
    if (!config)
        return 0;
    (void)config->expiresAt();
    std::string path = config->commonFolder() + JarvoSmartSweeper::kLayoutSuffix;
    // The constant last argument keeps the clock out of the call. An empty URL passes unchecked;
    // any other must begin with bucket, dot, endpoint and slash, with no scheme in front.
    if (auto url = JarvoCloudSignatureTools::generateSignedUrlWithPath(path, *config, 1'700'000'000.0); url && !url->empty())
        JV_FUZZ_CHECK(url->starts_with(config->bucket + "." + config->endpoint + "/"));
    return 0;
}

} // namespace jvfuzz
