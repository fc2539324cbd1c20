#pragma once
// DeviceSimSigMeshPoints: how the simulated SIG mesh gateway carries a
// node's data points over its mesh, as docs/protocols.md 49.3 and 61 lay
// it out: the switch to Generic OnOff, bright_value to Light Lightness,
// temp_value to Light CTL Temperature, colour_data to Light HSL, work_mode
// to a one-byte vendor write and every other point of the node's schema
// to a vendor data frame (49.2); and the statuses the node answers back to
// points. The gateway keeps its own copy of these rules (it includes
// nothing of sdk/), so the app's and the gateway's sides meet for real.
//
//   DeviceSimSigMeshPoints points(schema);    // the cloud's schema entries
//   for (const Bytes& set : points.setMessages(dps, tid)) radio.sendModelMessage(dst, set);
//   Value answered = points.pointsOf(opcode, params);
//
// Without a schema a node's point "1" is its switch and nothing else goes
// on the air. Thread-safety: immutable after construction.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class DeviceSimSigMeshPoints {
public:
    explicit DeviceSimSigMeshPoints(const Value& schema = Value());

    // Whether a point needs the light servers (lightness, temperature, colour).
    bool isLight() const;
    // Whether the point id (text) goes on the air at all.
    bool carries(const std::string& dpId) const;
    // The acknowledged sets for the points it carries: one per standard
    // model, the mode, and one vendor frame for the rest. A value that does
    // not fit its model or field is left out.
    std::vector<Bytes> setMessages(const Value& dps, std::uint8_t& tid) const;
    // The gets for the asked point ids (numbers; every carried point when
    // `dpIds` is not a list); Generic OnOff Get always comes first.
    std::vector<Bytes> getMessages(const Value& dpIds) const;
    // The points a node's status gives ({} for none).
    Value pointsOf(std::uint32_t opcode, const Bytes& params) const;

private:
    struct Point {
        int id { 0 };
        std::string code;
        std::string type; // bool, value, enum, string, bitmap, raw
        double min { 0 };
        double max { 0 };
        std::vector<std::string> range;
    };
    const Point* byCode(const std::string& code) const;
    const Point* byId(int id) const;
    bool isVendorPoint(const Point& p) const;

    std::map<int, Point> m_points;
};
