/*
 * Decodes the replies of the sharing calls into value records. Each record decoder first checks
 * for a dictionary and then reads its keys through the tolerant readers, so one odd field never
 * rejects a whole record. Lists are built from the same single-record decoders, and elements those
 * refuse are dropped without failing the list.
 */
#include "sdk/device/Model/JarvoSmartShareModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"

namespace {

// A flag is a boolean or a number; any other kind is false.
bool shareRecordFlag(const Value& v)
{
    // The kind is tested before converting, so the text "1" gives false.
    return (v.isBool() || v.isNumber()) && jvsdk_toBool(v);
}

// Numbers and numeric texts; any other kind is 0.
std::int64_t shareRecordInt(const Value& v)
{
    // The condition covers both kinds, since || binds tighter than ?:. A boolean gives 0 even when
    // it is true.
    return v.isNumber() || v.isString() ? jvsdk_toInt(v) : 0;
}

// Keeps the order of the list; an element that is no dictionary leaves no gap or placeholder.
std::vector<JarvoSmartShareDeviceModel> shareDevicesOf(const Value& list)
{
    std::vector<JarvoSmartShareDeviceModel> out;
    for (const auto& item : list.arrayValue())
        if (auto device = JarvoSmartShareDeviceModel::fromJSON(item))
            out.push_back(*device);
    return out;
}

} // namespace

std::optional<JarvoSmartShareDeviceModel> JarvoSmartShareDeviceModel::fromJSON(const Value& json)
{
    // Only the kind is checked: an empty dictionary still gives a record, with its fields at their
    // defaults.
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartShareDeviceModel m;
    m.devId = jv_recordScalarText(json["id"]);
    m.name = jv_recordScalarText(json["name"]);
    m.iconUrl = jv_recordScalarText(json["iconUrl"]);
    m.share = shareRecordFlag(json["share"]);
    m.roomName = jv_recordScalarText(json["room"]);
    m.homeName = jv_recordScalarText(json["homeName"]);
    return m;
}

std::optional<JarvoSmartShareMemberModel> JarvoSmartShareMemberModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartShareMemberModel m;
    m.memberId = shareRecordInt(json["id"]);
    const Value& received = json["receivedName"];
    // Presence decides, not content: an empty "receivedName" still wins over "memberName", and
    // only a missing or null one falls back.
    m.nickName = jv_recordScalarText(received.isNilOrNull() ? json["memberName"] : received);
    m.userName = jv_recordScalarText(json["username"]);
    m.iconUrl = jv_recordScalarText(json["headPic"]);
    return m;
}

std::optional<std::vector<JarvoSmartShareMemberModel>> JarvoSmartShareMemberModel::listFromJSON(const Value& json)
{
    // nullopt marks a reply of the wrong kind, while an empty array gives an empty list; callers
    // can tell the two apart.
    if (!json.isArray())
        return std::nullopt;
    std::vector<JarvoSmartShareMemberModel> out;
    for (const auto& item : json.arrayValue())
        if (auto member = fromJSON(item))
            out.push_back(*member);
    return out;
}

std::optional<JarvoSmartShareMemberDetailModel> JarvoSmartShareMemberDetailModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartShareMemberDetailModel m;
    m.devices = shareDevicesOf(json["devices"]);
    m.mobile = jv_recordScalarText(json["mobile"]);
    m.name = jv_recordScalarText(json["nameWithoutRemark"]);
    m.remarkName = jv_recordScalarText(json["remarkName"]);
    m.autoSharing = shareRecordFlag(json["autoSharing"]);
    return m;
}

// Reads the same keys as JarvoSmartShareMemberDetailModel except "autoSharing". The two decoders
// are separate, so a change to a common key has to be made in both.
std::optional<JarvoSmartReceiveMemberDetailModel> JarvoSmartReceiveMemberDetailModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartReceiveMemberDetailModel m;
    m.devices = shareDevicesOf(json["devices"]);
    m.mobile = jv_recordScalarText(json["mobile"]);
    m.name = jv_recordScalarText(json["nameWithoutRemark"]);
    m.remarkName = jv_recordScalarText(json["remarkName"]);
    return m;
}

std::optional<JarvoSmartReceivedShareUserModel> JarvoSmartReceivedShareUserModel::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JarvoSmartReceivedShareUserModel m;
    m.name = jv_recordScalarText(json["name"]);
    m.mobile = jv_recordScalarText(json["mobile"]);
    m.email = jv_recordScalarText(json["email"]);
    return m;
}
