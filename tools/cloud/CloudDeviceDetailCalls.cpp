/*
 * Answers the app's device settings page from home lookups through CloudHomeStore and from
 * documents of three kinds in CloudStore. Nothing is cached here, so a text or service put into
 * the store shows in the next call's answer. A handler that is given a device id looks it up for
 * the caller's uid before it tells anything about the device. The demo needs both of its halves:
 * publishDemoPartners keeps the service documents, offerDemoPartners sets the matching bits on one
 * device.
 */
#include "tools/cloud/CloudDeviceDetailCalls.h"

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Document kinds are part of what is stored: documents kept under an old name are no longer found
// after a rename.
constexpr const char* kClientConf = "clientConf";
constexpr const char* kReminders = "offlineReminder";

const char* kDefaultOfflineText = "You will get a message when this device goes offline.";

// One answer for every failed visibleDevice lookup, so the reply does not tell an unknown id from
// a device the account may not see.
CloudReply unseenDevice()
{
    return CloudReply::error("DEVICE_NOT_EXIST", "no such device");
}

} // namespace

// The document id is taken from the service itself. False means either an empty attributeKey,
// which never reaches the store, or a failed write.
bool CloudDeviceDetailCalls::putPartnerService(CloudStore& store, const Value& service)
{
    std::string key = service["attributeKey"].stringValue();
    return !key.empty() && static_cast<bool>(store.putDocument(kPartners, key, service));
}

// Stops at the first service that cannot be kept; the ones before it stay in the store.
Status CloudDeviceDetailCalls::publishDemoPartners(LocalCloud& cloud)
{
    struct Partner {
        const char* attributeKey;
        // A bit position, not a mask: attributeSign is sent as 20, while offerDemoPartners shifts
        // 1 by it to get the device's mask.
        unsigned bit;
        const char* remark;
        const char* icon;
    };
    const Partner partners[] = {
        { "ECHO_SUPPORT", kDemoAlexaBit, "Amazon Alexa", "personal_speech_service_alexa" },
        { "GOOGLE_HOME_SUPPORT", kDemoGoogleBit, "Google Assistant", "personal_speech_service_google" },
    };
    for (const auto& p : partners) {
        // Web pages and pictures reach the cloud by "localhost": the app's
        // web engine has no host table of the cloud's names.
        Value service = Value::dict({ { "attributeKey", p.attributeKey }, { "attributeSign", std::int64_t(p.bit) },
            { "remark", p.remark },
            { "iconV2", cloud.url(std::string("/pictures/services/") + p.icon + ".png", "localhost") },
            { "url", cloud.url(std::string("/partner/") + p.attributeKey, "localhost") } });
        if (!putPartnerService(cloud.store(), service))
            return makeError("LocalCloud", 81, std::string("cannot keep the partner service ") + p.attributeKey);
    }
    return {};
}

// Reads the device's extras, changes the attribute alone and writes the whole set back, so the
// other extras survive.
Status CloudDeviceDetailCalls::offerDemoPartners(CloudStore& store, const std::string& devId)
{
    CloudHomeStore homes(store);
    Value extras = homes.deviceExtras(devId);
    // Bits 20 and 21 give 1048576 + 2097152 = 3145728; an attribute of 5 becomes 3145733.
    const std::int64_t bits = (std::int64_t(1) << kDemoAlexaBit) | (std::int64_t(1) << kDemoGoogleBit);
    const std::int64_t attribute = extras["attribute"].intValue();
    // Both bits must be there to skip the write; a device with just one of them still gets the
    // other.
    if ((attribute & bits) == bits)
        return {};
    extras.set("attribute", attribute | bits);
    return homes.putDeviceExtras(devId, extras);
}

bool CloudDeviceDetailCalls::putClientText(CloudStore& store, const std::string& key, const std::string& text)
{
    return static_cast<bool>(store.putDocument(kClientConf, key, Value::dict({ { "value", text } })));
}

// A missing document counts as off, so the reminder stays off until the switch call keeps it as
// enabled for this account and device.
bool CloudDeviceDetailCalls::offlineReminderOn(const CloudStore& store, const std::string& uid, const std::string& devId)
{
    auto doc = store.document(kReminders, uid + "/" + devId);
    return doc && (*doc)["enabled"].boolValue();
}

namespace {
constexpr std::int64_t kDefaultCameraThreshold = 2;
}

void CloudDeviceDetailCalls::registerInto(LocalCloud& cloud)
{
    // The threshold narrows in steps: without a devId the default of -70 is answered with no
    // lookup, and a product holding -80 gives -80 for its devices.
    registerHomeStoreApi(cloud, "jarvo.m.device.rssi.info.query", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t threshold = kDefaultRssiThreshold;
        if (std::string devId = call.params["devId"].stringValue(); !devId.empty()) {
            auto device = homes.visibleDevice(devId, cloudUidOf(call));
            if (!device)
                return unseenDevice();
            // The key is tested before it is read, so a product without a threshold of its own
            // leaves the default in place.
            if (auto product = homes.product(device->productId); product && (*product).contains("rssiThreshold"))
                threshold = (*product)["rssiThreshold"].intValue();
        }
        return CloudReply::ok(Value::dict({ { "value", threshold } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.client.conf.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        std::string key = call.params["key"].stringValue();
        // Only an absent key lists everything; a key that is present but empty goes on to the
        // parameter error below.
        if (key.empty() && !call.params.contains("key")) {
            // Without a key (the camera settings and the home screen ask so):
            // every kept text by key, and the multi-camera entry's switch and
            // threshold, on from two cameras unless kept otherwise.
            Value texts = Value::dict({ { "offlineSwitchRemind", kDefaultOfflineText }, { "ipcSwitch", true },
                { "ipcThreshold", kDefaultCameraThreshold } });
            // Kept texts are set after the defaults so that they win: a kept "ipcThreshold" of 4
            // replaces the 2.
            for (const auto& [id, doc] : call.cloud.store().documents(kClientConf))
                texts.set(id, doc["value"]);
            return CloudReply::ok(texts);
        }
        if (key.empty())
            return cloudParamError("\"key\" names the text");
        auto doc = call.cloud.store().document(kClientConf, key);
        if (doc)
            return CloudReply::ok((*doc)["value"]);
        // Reached only when no text is kept under the key. Other unknown keys get an empty text,
        // not an error.
        if (key == "offlineSwitchRemind")
            return CloudReply::ok(Value(kDefaultOfflineText));
        return CloudReply::ok(Value(""));
    });

    // Neither account nor device narrows this list; which services a device offers is told by its
    // own attribute bits.
    registerHomeStoreApi(cloud, "jarvo.m.app.third.party.info", { "2.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        Value list = Value::array();
        for (const auto& [id, service] : call.cloud.store().documents(kPartners))
            list.append(service);
        return CloudReply::ok(list);
    });

    // Any device the account sees is said to offer the reminder; its product plays no part.
    registerHomeStoreApi(cloud, "jarvo.m.linkage.dynamic.configuration", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["entityType"].intValue() != 1)
            return cloudParamError("only devices (entityType 1) are configured");
        auto device = homes.visibleDevice(call.params["entityId"].stringValue(), cloudUidOf(call));
        if (!device)
            return unseenDevice();
        return CloudReply::ok(Value::dict({ { "offlineReminder", true } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.quick.function.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (!homes.visibleDevice(devId, cloudUidOf(call)))
            return unseenDevice();
        // Another function type is an empty list here but a parameter error in the switch call.
        // The device is checked first, so an unseen one is refused whatever the type.
        if (call.params["functionType"].intValue() != 2)
            return CloudReply::ok(Value::array());
        bool on = offlineReminderOn(call.cloud.store(), cloudUidOf(call), devId);
        return CloudReply::ok(Value::array({ Value::dict({ { "devId", devId }, { "functionType", 2 }, { "enabled", on } }) }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.linkage.quick.function.switch", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (!homes.visibleDevice(devId, cloudUidOf(call)))
            return unseenDevice();
        if (call.params["functionType"].intValue() != 2)
            return cloudParamError("only the offline reminder (functionType 2) switches here");
        // Without this check a missing "enable" would be read as a boolean and kept as a choice
        // the caller never made.
        if (!call.params.contains("enable"))
            return cloudParamError("\"enable\" is needed");
        // The id must have the same form as in offlineReminderOn, or the switch would not be read
        // back. With the uid in it, two accounts that see one device switch independently.
        auto status = call.cloud.store().putDocument(kReminders, cloudUidOf(call) + "/" + devId,
            Value::dict({ { "enabled", call.params["enable"].boolValue() } }));
        if (!status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });
}
