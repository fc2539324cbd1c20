#include "tools/devicesim/DeviceSimBleWifiLines.h"

#include <fstream>
#include <utility>

#include "platform/foundation/Value.h"

DeviceSimBleWifiLines::DeviceSimBleWifiLines(std::string path)
    : m_path(std::move(path))
{
}

std::optional<DeviceSimBleWifiLines::Heard> DeviceSimBleWifiLines::parse(const std::string& line)
{
    const std::string prefix = "blenode wifi ";
    if (line.rfind(prefix, 0) != 0)
        return std::nullopt;
    auto space = line.find(' ', prefix.size());
    if (space == std::string::npos || space == prefix.size())
        return std::nullopt;
    auto json = Value::fromJSON(line.substr(space + 1));
    if (!json || !json->isDictionary())
        return std::nullopt;
    Heard heard;
    heard.uuid = line.substr(prefix.size(), space - prefix.size());
    heard.ssid = (*json)["ssid"].stringValue();
    heard.password = (*json)[(*json)["passwd"].isString() ? "passwd" : "pwd"].stringValue();
    heard.token = (*json)["token"].stringValue();
    if (heard.ssid.empty() || heard.token.empty())
        return std::nullopt;
    return heard;
}

std::vector<DeviceSimBleWifiLines::Heard> DeviceSimBleWifiLines::readNew()
{
    std::vector<Heard> heard;
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return heard;
    in.seekg(std::streamoff(m_offset));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            break; // no newline yet: the writer is not done with it
        m_offset += line.size() + 1;
        if (auto one = parse(line))
            heard.push_back(std::move(*one));
    }
    return heard;
}
