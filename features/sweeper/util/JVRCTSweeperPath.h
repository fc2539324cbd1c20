#pragma once
// JVRCTSweeperPath: one coloured cell of a point map: its whole-number
// place, its colour text, its 1 × 1 square in map units and the shape it
// is drawn with on screen (set by whoever draws it).
//
//   JVRCTSweeperPath cell;
//   cell.setupParams(Value::fromJSON(R"({"x":3.7,"y":"-2","color":"#FF4A5568"})").value());
//   cell.point();                        // (3, -2): fractions are cut off
//
// Thread-safety: a value; one thread at a time.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIBezierPath.h"

class JVRCTSweeperPath {
public:
    // "x" and "y" as 32-bit whole numbers (numbers or number texts), the
    // colour text of "color" (none when absent).
    void setupParams(const Value& cell);

    const std::optional<std::string>& color() const { return m_color; }
    void setColor(std::optional<std::string> color) { m_color = std::move(color); }
    CGPoint point() const { return m_point; }
    int x() const { return int(m_point.x); }
    int y() const { return int(m_point.y); }
    const std::shared_ptr<UIBezierPath>& mapPath() const { return m_mapPath; }
    void setMapPath(std::shared_ptr<UIBezierPath> path) { m_mapPath = std::move(path); }
    const std::shared_ptr<UIBezierPath>& originPath() const { return m_originPath; }
    void setOriginPath(std::shared_ptr<UIBezierPath> path) { m_originPath = std::move(path); }
    // "<JVRCTSweeperPath: 0x…> {3, -2} #FF4A5568".
    std::string description() const;

    // A number as a 32-bit whole number, cut towards zero; 0 for none.
    static int truncatedInt(const Value& v);

private:
    CGPoint m_point;
    std::optional<std::string> m_color;
    std::shared_ptr<UIBezierPath> m_mapPath;
    std::shared_ptr<UIBezierPath> m_originPath;
};
