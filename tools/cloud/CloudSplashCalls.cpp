/*
 * Keeps a list of advertisements and a set of muted users for each registered cloud in one
 * process-wide map, and answers two API calls from it. publish and setMarketingMuted change a
 * cloud's entry and the calls read it, under one shared lock. registerInto starts the cloud with
 * an empty entry, so it has to come before publishing, and a hook erases the entry when the cloud
 * goes. Apart from that, demoImage builds an uncompressed PNG by hand and storeMedia puts picture
 * bytes into the cloud's store.
 */
#include "tools/cloud/CloudSplashCalls.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudNumberForms.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct Published {
    std::vector<Value> advertisements;
    std::set<std::string> mutedUids;
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

// Callers hold lock() for as long as they use the map or a reference into it. The address serves
// only as a key and is not followed.
std::map<const LocalCloud*, Published>& clouds()
{
    static std::map<const LocalCloud*, Published> c;
    return c;
}

void appendBigEndian(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // A set low bit turns 0 - 1 into all ones, so the polynomial is applied; a clear one
        // leaves a zero mask and only the shift.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, but the CRC also covers the four type letters, hence the
// joined body. A chunk without data still takes 12 bytes.
void chunk(Bytes& png, const char* type, const Bytes& data)
{
    appendBigEndian(png, std::uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    appendBigEndian(png, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
Bytes zlibStored(const Bytes& raw)
{
    Bytes out { 0x78, 0x01 };
    std::size_t at = 0;
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The
    // loop runs once even for empty input, because the stream needs a final block.
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(std::uint8_t(n & 0xFF));
        out.push_back(std::uint8_t(n >> 8));
        out.push_back(std::uint8_t(~n & 0xFF));
        out.push_back(std::uint8_t((~n >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    // The Adler-32 of the raw bytes closes the stream, high byte first, unlike the block lengths
    // above.
    std::uint32_t a = 1, b = 0;
    for (auto byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

void CloudSplashCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(lock());
        clouds()[&cloud] = Published {};
    }
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(lock());
        clouds().erase(key);
    });
    cloud.registerApi(kListApi, CloudApiEntry { { "2.0" }, false, [](CloudCallContext& call) {
        Value list = Value::array();
        std::lock_guard guard(lock());
        for (const auto& ad : clouds()[&call.cloud].advertisements)
            list.append(ad);
        return CloudReply::ok(list);
    } });
    cloud.registerApi(kMarketingApi, CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (call.params["type"].intValue() != kMarketingType)
            return CloudReply::error("PARAM_ERROR", "unknown notice type");
        std::lock_guard guard(lock());
        return CloudReply::ok(Value(clouds()[&call.cloud].mutedUids.contains(call.session->uid)));
    } });
}

void CloudSplashCalls::publish(LocalCloud& cloud, const Value& advertisement)
{
    // Its period is answered in whole milliseconds, whatever it was given in.
    Value kept = advertisement;
    for (const char* key : { "startTime", "endTime" })
        if (kept[key].isDouble())
            kept.set(key, CloudNumberForms::integerTime(kept[key].doubleValue()));
    std::lock_guard guard(lock());
    clouds()[&cloud].advertisements.push_back(std::move(kept));
}

void CloudSplashCalls::setMarketingMuted(LocalCloud& cloud, const std::string& uid, bool muted)
{
    std::lock_guard guard(lock());
    auto& uids = clouds()[&cloud].mutedUids;
    if (muted)
        uids.insert(uid);
    else
        uids.erase(uid);
}

Result<std::string> CloudSplashCalls::storeMedia(LocalCloud& cloud, const std::string& name, const Bytes& png)
{
    std::string key = "splash/" + name;
    JV_TRY_STATUS(cloud.store().putObject(key, png, "image/png", Clock::current().wallNow()));
    return cloud.url("/storage/" + key);
}

Bytes CloudSplashCalls::demoImage(int width, int height)
{
    Bytes raw;
    raw.reserve(std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type; 0 means the pixels are stored as they are.
        raw.push_back(0);
        // Both bounds are exclusive: a height of 100 gives a band from row 41 to row 59.
        bool band = y > height * 2 / 5 && y < height * 3 / 5;
        for (int x = 0; x < width; ++x) {
            raw.push_back(band ? 0xFF : 0xFF);
            raw.push_back(band ? 0xFF : 0x48);
            raw.push_back(band ? 0xFF : 0x00);
        }
    }
    Bytes png { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    Bytes header;
    appendBigEndian(header, std::uint32_t(width));
    appendBigEndian(header, std::uint32_t(height));
    // Eight bits per channel, RGB without alpha, then the standard compression and filter methods
    // and no interlacing. The three bytes pushed per pixel depend on this.
    header.insert(header.end(), { 8, 2, 0, 0, 0 });
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}
