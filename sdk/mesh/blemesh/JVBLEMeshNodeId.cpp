#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"

#include <cstdio>
#include <cstdlib>

namespace JVBLEMeshNodeId {

namespace {

unsigned parse(const std::string& text, int base)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    unsigned long n = std::strtoul(text.c_str(), &end, base);
    if (end == text.c_str() || n > 0xFF)
        return 0;
    return unsigned(n);
}

} // namespace

unsigned fromRecord(const std::string& nodeId)
{
    return parse(nodeId, 10);
}

std::string recordText(unsigned node)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", node & 0xFFu);
    return buf;
}

std::string cloudText(unsigned node)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", node & 0xFFu);
    return buf;
}

unsigned fromCloud(const std::string& cid)
{
    return parse(cid, 16);
}

std::string addressText(unsigned node)
{
    return std::to_string(address(node));
}

std::uint32_t addressOfText(const std::string& text)
{
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || n < 0 || n > 0xFFFF)
        return 0;
    return std::uint32_t(n);
}

} // namespace JVBLEMeshNodeId
