/*
 * Fetches and changes sync groups through free functions and parses the answers into plain models.
 * Each function builds its parameters and hands them to one helper that sends them on a fresh
 * request object. Reads convert the JSON only once an answer arrives; changes go through a wrapper
 * that turns any answer but true into a refusal. Listing and moving need a current home, while the
 * status read and the on/off switch do not.
 */
#include "features/group/linkage/service/JVDeviceSyncControlService.h"

#include <memory>

#include "features/group/linkage/service/JVLinkageHome.h"
#include "sdk/base/api/JarvoSmartRequest.h"

// Groups, their members and free devices share this one shape, so the parser calls itself for
// groupDetail. The recursion ends at entries without members.
JVDeviceSyncControlItemModel JVDeviceSyncControlItemModel::fromJSON(const Value& json)
{
    JVDeviceSyncControlItemModel item;
    item.devId = json["devId"].stringValue();
    item.storedDevName = json["devName"].stringValue();
    item.name = json["name"].stringValue();
    item.iconUrl = json["iconUrl"].stringValue();
    // Read as an integer here, to match the group ids changeSyncControl takes; the info model
    // keeps the same key as text.
    item.multiControlId = json["multiControlId"].intValue();
    item.currentGroup = json["currentGroup"].boolValue();
    item.allOthersFamily = json["allOthersFamily"].boolValue();
    item.isInitialSelect = json["isInitialSelect"].boolValue();
    for (const Value& member : json["groupDetail"].arrayValue())
        item.groupDetail.push_back(fromJSON(member));
    return item;
}

// Groups and free devices stay in two separate lists, each in the order of the answer.
JVDeviceSyncControlModel JVDeviceSyncControlModel::fromJSON(const Value& json)
{
    JVDeviceSyncControlModel model;
    for (const Value& group : json["mcGroups"].arrayValue())
        model.mcGroups.push_back(JVDeviceSyncControlItemModel::fromJSON(group));
    for (const Value& device : json["deviceList"].arrayValue())
        model.deviceList.push_back(JVDeviceSyncControlItemModel::fromJSON(device));
    return model;
}

// The id stays text, whereas enableSyncControl takes an integer, so a caller passing it on has to
// convert it.
JVDeviceSyncControlInfoModel JVDeviceSyncControlInfoModel::fromJSON(const Value& json)
{
    JVDeviceSyncControlInfoModel info;
    info.enable = json["enable"].boolValue();
    info.multiControlId = json["multiControlId"].stringValue();
    return info;
}

namespace {

// One request object per call: a call outlives its object and still ends
// in one of its blocks.
void request(const std::string& api, const std::string& version, const Value& params, const Value& getData,
    std::function<void(const Value&)> success, JVDeviceSyncControlService::Failure failure)
{
    // Both blocks are wrapped because either may be empty, and calling an empty std::function
    // throws.
    std::make_shared<JarvoSmartRequest>()->requestWithApiName(api, params, getData, version,
        [success](const Value& result) { if (success) success(result); },
        [failure](const NSError& error) { if (failure) failure(error); });
}

// A change the cloud must confirm with true.
std::function<void(const Value&)> confirmed(std::function<void()> success, JVDeviceSyncControlService::Failure failure)
{
    // Holds its own copy of the failure block, as a refusal arrives as a successful answer and
    // never reaches the request's own failure path.
    return [success, failure](const Value& result) {
        // Only a boolean true passes; a missing answer, a number or text is reported as refused.
        if (result.isBool() && result.boolValue()) {
            if (success)
                success();
        } else if (failure) {
            failure(JVLinkageHome::refusedError());
        }
    };
}

} // namespace

namespace JVDeviceSyncControlService {

// The home is checked before anything is sent, and its absence is reported through failLater
// rather than by a direct call to the block.
void getSyncControlList(const std::string& devId, std::function<void(const JVDeviceSyncControlModel&)> success, Failure failure)
{
    auto homeId = JVLinkageHome::currentHomeId();
    if (!homeId)
        return JVLinkageHome::failLater(failure, JVLinkageHome::noHomeError());
    // An empty devId leaves the key out altogether instead of sending an empty id.
    Value params = Value::dict();
    if (!devId.empty())
        params.set("devId", devId);
    request("jarvo.m.linkage.multi.control.list", "2.0", params, JVLinkageHome::getData(*homeId),
        [success](const Value& result) { if (success) success(JVDeviceSyncControlModel::fromJSON(result)); }, failure);
}

// Moves the devices from one group to the other; devIds goes out as the caller joined it, without
// being split or checked here.
void changeSyncControl(std::int64_t fromGroupId, std::int64_t toGroupId, const std::string& devIds,
    std::function<void()> success, Failure failure)
{
    auto homeId = JVLinkageHome::currentHomeId();
    if (!homeId)
        return JVLinkageHome::failLater(failure, JVLinkageHome::noHomeError());
    // The failure block is copied into confirmed, not moved, because the same call also takes it
    // as its last argument and the order of evaluating arguments is unspecified.
    request("jarvo.m.linkage.mc.group.change", "1.0",
        Value::dict({ { "devIds", devIds }, { "fromMcId", fromGroupId }, { "toMcId", toGroupId } }),
        JVLinkageHome::getData(*homeId), confirmed(std::move(success), failure), failure);
}

// Works without a current home: getData is an empty dictionary and no home id is read.
void getSyncControlInfo(const std::string& devId, std::function<void(const JVDeviceSyncControlInfoModel&)> success, Failure failure)
{
    request("jarvo.m.linkage.multi.control.dev.info", "1.0", Value::dict({ { "devId", devId } }), Value::dict(),
        [success](const Value& result) { if (success) success(JVDeviceSyncControlInfoModel::fromJSON(result)); }, failure);
}

// One API serves both directions with the state as a parameter, unlike JVDeviceBindService, which
// uses two API names. No home is sent here either.
void enableSyncControl(std::int64_t groupId, bool enable, std::function<void()> success, Failure failure)
{
    request("jarvo.m.linkage.multi.control.enable.status", "1.0",
        Value::dict({ { "enable", enable }, { "multiControlId", groupId } }), Value::dict(),
        confirmed(std::move(success), failure), failure);
}

} // namespace JVDeviceSyncControlService
