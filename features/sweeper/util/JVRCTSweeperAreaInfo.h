#pragma once
// JVRCTSweeperAreaInfo: the record behind one editable shape of a robot
// map, as panels send it in JSON: an appointment point (type 1), a
// cleaning zone (2), a no-go zone (3) or a virtual wall (4).
//
//   auto zone = JVRCTSweeperAreaInfo::fromJSON(R"({"id":"z1","type":3,"points":[...]})"_json);
//   zone->customize = true;            // derive size, centre and angle from points
//   Value back = zone->toJSON();       // the same keys, for a deep merge
//
// The geometry (size, centre, origin) is never read from JSON: shapes that
// arrive as JSON carry their points only. Parts a record lacks stay absent.
//
// Thread-safety: a value; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"

struct JVRCTSweeperAreaLine {
    std::optional<std::string> bgColor;
    float lineWidth { 0 };
    bool operator==(const JVRCTSweeperAreaLine&) const = default;
};

struct JVRCTSweeperAreaBox {
    std::optional<std::string> bgColor;
    std::optional<std::string> borderColor;
    bool operator==(const JVRCTSweeperAreaBox&) const = default;
};

struct JVRCTSweeperAreaContent {
    static constexpr double kMaxWidth = 120;

    std::optional<std::string> text;
    std::optional<std::string> textColor;
    double textSize { 0 };
    // The label's measured size: the text in the system font of textSize,
    // wrapped within kMaxWidth (main thread).
    CGSize contentSize;

    void setText(std::optional<std::string> t)
    {
        text = std::move(t);
        calculateTextBounds();
    }
    void setTextSize(double size)
    {
        textSize = size;
        calculateTextBounds();
    }
    // Nothing without text or a size above 0: the last size stays.
    void calculateTextBounds();
    bool operator==(const JVRCTSweeperAreaContent&) const = default;
};

struct JVRCTSweeperAreaFactor {
    float factor { 0 };
    std::optional<std::string> factorColor;
    double fontSize { 0 };
    bool operator==(const JVRCTSweeperAreaFactor&) const = default;
};

struct JVRCTSweeperCropSettings {
    bool enableCloseHandle { true };
    bool enableRotateHandle { false };
    bool enableResizeHandle { true };
    bool operator==(const JVRCTSweeperCropSettings&) const = default;
};

// The drawing settings a panel sets on a map view for its shapes.
struct JVRCTSweeperRNAttribute {
    std::optional<std::string> appointIcon;
    // Fills of cleaning and no-go zones and the walls' colour; "" or none
    // draws a kind's own default.
    std::optional<std::string> sweepRegionColor, virtualAreaColor, virtualWallColor;
    // The colour setting of a kind (2 to 4); null for another.
    std::optional<std::string>* colorOf(std::uint64_t type)
    {
        return type == 2 ? &sweepRegionColor : type == 3 ? &virtualAreaColor : type == 4 ? &virtualWallColor : nullptr;
    }
    const std::optional<std::string>* colorOf(std::uint64_t type) const
    {
        return const_cast<JVRCTSweeperRNAttribute*>(this)->colorOf(type);
    }
    // The setting when it names a colour, else "".
    std::string colorTextOf(std::uint64_t type) const
    {
        auto* self = const_cast<JVRCTSweeperRNAttribute*>(this);
        auto* colour = self->colorOf(type);
        return colour && *colour ? **colour : std::string();
    }
    // {"factor", "color", "font"}: each shape's size read-out; nil for none.
    Value factorInfo;
    float minAreaWidth { 0 };
    // No-go zones offer their turn handle.
    bool rotate { false };
};

struct JVRCTSweeperAreaInfo {
    enum Type : std::uint64_t { Appoint = 1, SweepRegion = 2, VirtualArea = 3, VirtualWall = 4 };

    std::string areaId;
    std::uint64_t type { 0 };
    Value points;
    bool customize { false };
    CGSize size;
    CGPoint center;
    double angle { 0 };
    CGPoint origin;
    double width { 0 };
    std::optional<JVRCTSweeperAreaLine> line;
    std::optional<JVRCTSweeperAreaBox> box;
    std::optional<JVRCTSweeperAreaContent> content;
    std::optional<JVRCTSweeperAreaFactor> factor;
    std::optional<std::string> viewType;
    bool viewEnable { false };
    std::optional<std::string> extend;
    JVRCTSweeperCropSettings cropSettings;

    // Smallest zone side while resizing; 1 when not positive.
    double minSize() const { return m_minSize > 0 ? m_minSize : 1; }
    void setMinSize(double v) { m_minSize = v; }

    // Null when the value is not a dictionary. Values of the wrong kind
    // leave their field at its default.
    static std::optional<JVRCTSweeperAreaInfo> fromJSON(const Value& json);
    Value toJSON() const;

    // A new record with every field of this one but `customize`, which a
    // copy never carries: the editing views hold copies, and only the
    // record the map keeps says its geometry is still to come from points.
    JVRCTSweeperAreaInfo copyWithZone() const;
    // Every field but `customize` the same; the hash mixes the same fields.
    bool isEqual(const JVRCTSweeperAreaInfo& other) const;
    std::size_t hash() const;

    // Every field under its own name, the size, centre and origin among
    // them (which JSON never carries); `customize` stays out, as it does
    // of a copy.
    void encodeWithCoder(NSCoder& coder) const;
    static Result<JVRCTSweeperAreaInfo> initWithCoder(const NSCoder& coder);

    // Colours: a border, label or read-out colour given as "" is white; a
    // fill given as "" is none.
    UIColorPtr boxBgColor() const;
    UIColorPtr boxBorderColor() const;
    UIColorPtr textColor() const;
    UIColorPtr factorColor() const;
    UIColorPtr lineColor() const;

private:
    double m_minSize { 0 };
};
