/*
 * Filters the current home's devices by category in one pass, sorting the matches into two arrays,
 * and then appends the shared ones to the user's own. Without a device kit, a category or a
 * current home the pass is skipped, and the callback still gets an empty array.
 */
#include "features/panel/bridges/JVRCTHomeDevManager.h"

#include "features/panel/script/JVRCTPanelDeviceKit.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTHomeDevManager)

namespace {

// Lets the script see a missing text as null instead of an empty string.
Value textOrNull(const std::string& text)
{
    return text.empty() ? Value::null() : Value(text);
}

} // namespace

Value JVRCTHomeDevManager::entryOf(const JarvoSmartDeviceModel& d)
{
    Value entry = Value::dict({ { "devId", textOrNull(d.devId()) }, { "name", textOrNull(d.name()) },
        { "pcc", textOrNull(d.pcc()) }, { "iconUrl", textOrNull(d.iconUrl()) }, { "nodeId", textOrNull(d.nodeId()) },
        { "isOnline", d.isOnline() }, { "capability", Value(std::int64_t(d.capability())) },
        { "roomId", Value(d.roomId()) }, { "category", textOrNull(d.category()) }, { "isShare", d.isShare() } });
    // Unlike the texts above, a missing parent leaves the key out altogether instead of setting it
    // to null.
    if (!d.parentId().empty())
        entry.set("meshId", d.parentId());
    return entry;
}

JVRCTHomeDevManager::JVRCTHomeDevManager()
    : JVRCTBridgeModule({ "getDevListWithShared" })
{
    implement("getDevListWithShared", [](const ScriptCall& call) {
        Value own = Value::array(), shared = Value::array();
        auto kit = JVRCTPanelDeviceKit::shared();
        // An argument that is not a string reads as empty, and an empty category lists nothing
        // rather than everything.
        std::string category = call[0].isString() ? call[0].stringValue() : std::string();
        auto home = kit && !category.empty() ? kit->currentHome() : nullptr;
        if (home)
            for (const auto& device : kit->devicesOfHome(home->homeId())) {
                if (!device || device->category() != category)
                    continue;
                bool gated = (device->category() == "sp" && !device->parentId().empty()) || device->deviceType() == 8;
                if (gated) {
                    auto parent = kit->deviceWithId(device->parentId());
                    // A gated device whose parent cannot be found is left out, just like one whose
                    // parent lacks the attribute.
                    if (!parent || !parent->attributeIsSupport(25))
                        continue;
                }
                (device->isShare() ? shared : own).append(entryOf(*device));
            }
        for (const auto& entry : shared.arrayValue())
            own.append(entry);
        // The callback is the second argument, after the category; without one the result is
        // dropped.
        if (auto done = call.callback(1))
            done({ own });
    });
}
