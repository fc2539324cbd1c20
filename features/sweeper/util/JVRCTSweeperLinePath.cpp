#include "features/sweeper/util/JVRCTSweeperLinePath.h"

#include <charconv>

namespace {

std::string shortest(double v)
{
    if (v == 0)
        v = 0; // no "-0"
    char out[32];
    auto end = std::to_chars(out, out + sizeof out, v).ptr;
    return std::string(out, end);
}

} // namespace

JVRCTSweeperLinePath JVRCTSweeperLinePath::linePathWithPoint_start_end(CGPoint identity, CGPoint start, CGPoint end)
{
    JVRCTSweeperLinePath edge;
    edge.m_start = start;
    edge.m_end = end;
    edge.m_key = shortest(identity.x) + "_" + shortest(identity.y);
    return edge;
}
