#pragma once
// JVRCTSweeperLinePath: one edge of a cell's square in an outline, known
// by its middle in map units ("3_4.5": the shortest decimal forms), so the
// edge two neighbouring cells share meets on one key. `flag` counts the
// cells beyond the first that have the edge: 0 means it is on the outline.
//
//   auto top = JVRCTSweeperLinePath::linePathWithPoint_start_end({ 3, 4.5 }, a, b);
//   top.key();                           // "3_4.5"
//
// Thread-safety: a value.

#include <cstddef>
#include <string>

#include "platform/uikit/geometry/CGRect.h"

class JVRCTSweeperLinePath {
public:
    static JVRCTSweeperLinePath linePathWithPoint_start_end(CGPoint identity, CGPoint start, CGPoint end);

    CGPoint startPoint() const { return m_start; }
    CGPoint endPoint() const { return m_end; }
    const std::string& key() const { return m_key; }
    std::size_t flag() const { return m_flag; }
    void setFlag(std::size_t flag) { m_flag = flag; }

    // Equal edges are those of one key.
    bool operator==(const JVRCTSweeperLinePath& other) const { return m_key == other.m_key; }
    std::size_t hash() const { return std::hash<std::string>()(m_key); }

private:
    CGPoint m_start, m_end;
    std::string m_key;
    std::size_t m_flag { 0 };
};
