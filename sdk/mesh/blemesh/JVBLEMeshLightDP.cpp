#include "sdk/mesh/blemesh/JVBLEMeshBaseDeviceDP.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

// Channel values are bytes; anything outside is held to the nearest end.
int byteOf(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, 0, 255));
}

std::string replaceAll(std::string text, const std::string& what)
{
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
    return text;
}

} // namespace

const std::vector<std::string>& JVBLEMeshLightDP::keyList() const
{
    static const std::vector<std::string> keys { "1", "3", "4", "101", "102", "103", "104", "105", "109", "111", "112",
        "113", "114", "115", "116", "117", "118" };
    return keys;
}

JVBLEMeshCommand JVBLEMeshLightDP::colour(int r, int g, int b, int warm, int cool, int num, int step, int valid)
{
    return make(179, { "09", hex2(r), hex2(g), hex2(b), hex2(warm), hex2(cool), hex2(num), hex2(step), hex2(valid) },
        "RGBWCLSV");
}

std::optional<JVBLEMeshCommand> JVBLEMeshLightDP::sceneModel(const std::string& key) const
{
    int model = std::stoi(key) - 109;
    std::string value = jvsdk_toString(temp()[key]).value_or("");
    if (value.empty())
        return make(188, { "10", "01", hex2(model) }, "fetch device light model");
    int low = (value[0] >= '0' && value[0] <= '9') ? value[0] - '0' : 0;
    return make(187, { hex2(low | (model * 8)), value.substr(1) }, "edit device light model");
}

std::optional<JVBLEMeshCommand> JVBLEMeshLightDP::encode(const std::string& key) const
{
    const Value& t = temp();
    auto v = [&](const char* k) { return byteOf(jvsdk_toInt(t[k])); };
    if (key == "3")
        return colour(0, 0, 0, 0, 0, v("3"), 0, 0x04);
    if (key == "4") {
        double temperature = std::max(0.0, jvsdk_toDouble(t["4"]));
        int warm = int(std::min(255.0, ((temperature / 100) * 100 * 255) / 100));
        return colour(0, 0, 0, warm, 255 - warm, 0, 0, 0x18);
    }
    if (key == "101" || key == "102" || key == "103")
        return colour(v("101"), v("102"), v("103"), 0, 0, 0, 0, 0xE0);
    if (key == "104" || key == "105")
        return colour(0, 0, 0, v("104"), v("105"), 0, 0, 0x18);
    if (key == "109") {
        std::string mode = jvsdk_toString(t["109"]).value_or("");
        std::vector<std::string> params;
        if (mode == "white") {
            params = { "0a", "00" };
        } else if (mode == "colour") {
            params = { "0a", "01" };
        } else if (mode.find("scene_") != std::string::npos) {
            long n = std::strtol(replaceAll(mode, "scene_").c_str(), nullptr, 10);
            char buf[24];
            std::snprintf(buf, sizeof buf, "%02ld", n + 1);
            params = { "0a", buf };
        }
        return make(180, std::move(params), "set light Mode");
    }
    if (key.size() == 3 && key >= "111" && key <= "118")
        return sceneModel(key);
    return JVBLEMeshBaseDeviceDP::encode(key);
}

std::optional<JVBLEMeshDPModel> JVBLEMeshLightDP::parseDataToDP(const Bytes& frame) const
{
    if (frame.size() < 20 || (frame[7] != 0xDB && frame[7] != 0xEB))
        return std::nullopt;
    JVBLEMeshDPModel model;
    model.address = std::uint32_t(frame[3]) << 8;
    model.dps = Value::dict();
    Value& dps = model.dps;
    if (frame[7] == 0xDB) {
        dps.set("1", frame[15] != 0);
        dps.set("3", int(frame[15]));
        dps.set("101", int(frame[10]));
        dps.set("102", int(frame[11]));
        dps.set("103", int(frame[12]));
        dps.set("104", int(frame[13]));
        dps.set("105", int(frame[14]));
        if (frame[17] & 0x01)
            model.wantsSceneQuery = true;
        else
            dps.set("109", frame[17] == 0xE0 ? "colour" : "white");
        return model;
    }
    std::uint8_t a = frame[10];
    if (a > 15) {
        int m = a >> 3;
        int digit = a & 7;
        std::string value = std::to_string(digit);
        std::size_t last = digit != 0 ? 19 : 18;
        for (std::size_t i = 11; i <= last; ++i)
            value += hex2(frame[i]);
        dps.set(std::to_string(m + 109), value);
        dps.set("109", "scene_" + std::to_string(m - 1));
    } else {
        dps.set("101", int(frame[11]));
        dps.set("102", int(frame[12]));
        dps.set("103", int(frame[13]));
        dps.set("104", int(frame[14]));
        dps.set("105", int(frame[15]));
        dps.set("3", int(frame[16]));
    }
    return model;
}

std::optional<JVBLEMeshDPModel> JVBLEMeshLightDP::parseOnlineStateDataToDP(const Bytes& frame, bool isFirst, const std::string&) const
{
    auto model = JVBLEMeshBaseDeviceDP::parseOnlineStateDataToDP(frame, isFirst, {});
    if (!model)
        return model;
    std::uint8_t state = frame[isFirst ? 12 : 16];
    model->dps = Value::dict({ { "1", state != 0 }, { "3", int(state) } });
    return model;
}
