#pragma once
// Whether a coordinate lies in mainland China, approximated by a union of
// boxes minus boxes that cut out Taiwan and neighbouring border areas. Only
// there do maps expect GCJ-02 coordinates.
//
//   if (JVChineseTerritory::shareInstance().isInChina({ 39.9, 116.4 })) ...
//
// Thread-safety: immutable once built; the shared instance is built once.

#include <vector>

#include "foundation/geo/JVLocationRectangle.h"

class JVChineseTerritory {
public:
    JVChineseTerritory(std::vector<JVLocationRectangle> regionRectangle,
        std::vector<JVLocationRectangle> excludeRectangle);

    static const JVChineseTerritory& shareInstance();

    const std::vector<JVLocationRectangle>& regionRectangle() const { return m_regionRectangle; }
    const std::vector<JVLocationRectangle>& excludeRectangle() const { return m_excludeRectangle; }

    bool isInChina(JVLocationCoordinate2D location) const;

private:
    std::vector<JVLocationRectangle> m_regionRectangle;
    std::vector<JVLocationRectangle> m_excludeRectangle;
};
