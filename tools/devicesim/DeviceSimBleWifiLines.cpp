/*
 * Follows a growing text file, turning each finished line that carries Wi-Fi credentials into a
 * record; m_offset remembers where the next read starts.
 */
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
    std::string prefix;
    for (const char* program : { "blenode wifi ", "meshnode wifi " })
        if (line.rfind(program, 0) == 0)
            prefix = program;
    if (prefix.empty())
        return std::nullopt;
    // For "blenode wifi ab12 {...}" the prefix is 13 long and this space is at 17, so the uuid is
    // the 4 characters from 13.
    auto space = line.find(' ', prefix.size());
    if (space == std::string::npos || space == prefix.size())
        return std::nullopt;
    auto json = Value::fromJSON(line.substr(space + 1));
    if (!json || !json->isDictionary())
        return std::nullopt;
    Heard heard;
    heard.uuid = line.substr(prefix.size(), space - prefix.size());
    heard.ssid = (*json)["ssid"].stringValue();
    // blenode's plain road says "passwd", its secure one "pwd", a mesh gateway "password".
    for (const char* key : { "passwd", "pwd", "password" })
        if ((*json)[key].isString())
            heard.password = (*json)[key].stringValue();
    heard.token = (*json)["token"].stringValue();
    // An empty password is let through; only the name and token are required.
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
        // The offset is not advanced here, so the next call reads this line again from its start.
        if (in.eof())
            break; // no newline yet: the writer is not done with it
        // Counts the newline too: a 40-byte line moves the offset by 41. Lines that do not parse
        // are also passed over for good.
        m_offset += line.size() + 1;
        if (auto one = parse(line))
            heard.push_back(std::move(*one));
    }
    return heard;
}
