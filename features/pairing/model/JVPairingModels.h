#pragma once
// The pairing pages' records: the cloud's two-level catalogue (level-1
// categories, level-2 groups of products), a product's link modes, the
// configuration one pairing run carries from step to step and one
// device's result.
//
//   auto catalogue = JVACategoryModel::fromJSON(answer);
//   for (const auto& level1 : catalogue.level1List) ...
//
// Records are plain values read from cloud JSON; a key of the wrong kind
// reads as absent, so outside input never fails a page.
//
// Thread-safety: values; copy freely.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/activator/JVAddDeviceService.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"
#include "platform/foundation/Value.h"

enum JVLinkMode : int {
    JVLinkModeDefault = 0,
    JVLinkModeEZ = 1,
    JVLinkModeAP = 2,
    JVLinkModeZIGSUB = 3,
    JVLinkModeQRCode = 4,
    JVLinkModeNB = 5,
    JVLinkModeGPRS = 6,
    JVLinkModeBT = 7,
    JVLinkModeWC = 8,
    JVLinkMode433SUB = 9,
    JVLinkModeCaptureDevice = 1000,
    JVLinkModeEnd = 1001,
};

// "JVLinkModeEZ" and so on; "" for a value that is no mode.
std::string NSStringFromJVLinkMode(int mode);

struct JVALinkModeModel {
    std::string title;
    std::string desText;
    int linkMode { JVLinkModeDefault };
    Value leadList;

    static JVALinkModeModel fromJSON(const Value& json);
    Value toJSON() const;
};

struct JVDeviceCategoryModel {
    std::string icon;
    std::string name;
    std::string pid;
    std::string activatorDes;
    std::string sale;
    std::int64_t capability { 0 };
    std::string category;
    std::vector<JVALinkModeModel> linkModes;
    bool nProcess { false };
    bool enableLead { false };
    // The category's display texts and help addresses ("zigsubHelpUrl", ...).
    Value display;

    static JVDeviceCategoryModel fromJSON(const Value& json);
    Value toJSON() const;
    bool offersLinkMode(int mode) const;
    // A text of `display`; empty when absent or not a text.
    std::string displayText(std::string_view key) const;
};

// One guide page of a mode: a picture or a short video and its caption.
struct JVALeadModel {
    std::string title;
    std::string iconUrl;
    std::string videoUrl;

    static JVALeadModel fromJSON(const Value& json);
};

// What a prepare step shows for one mode of a product: the mode's guide
// pages and the product's texts for that mode.
struct JVActivatorPrepareModel {
    std::vector<JVALeadModel> leadList;
    std::string helpUrl;
    std::string btnTitle;
    std::string detailText;
    std::string iconUrl;
    std::string videoUrl;

    // The guide pages of the product's first entry of `mode`; the texts
    // from its display keys of the mode's prefix ("ez", "ap", ...): e.g.
    // "ezHelpUrl", "ezAddBtText", "ezTip", "ezTipIconUrl", "ezVideoUrl".
    static JVActivatorPrepareModel forLinkMode(const JVDeviceCategoryModel& category, int mode);
};

struct JVACategoryLevel1Model {
    std::string name;
    std::string level1Code;
    std::string type;

    static JVACategoryLevel1Model fromJSON(const Value& json);
    Value toJSON() const;
};

struct JVACategoryLevel2Model {
    std::string name;
    std::string tagCode;
    std::vector<JVDeviceCategoryModel> level3Items;

    static JVACategoryLevel2Model fromJSON(const Value& json);
    Value toJSON() const;
    // A group without a header.
    bool isUndefined() const { return name == "undefined"; }
};

struct JVACategoryModel {
    std::string superName;
    std::vector<JVACategoryLevel1Model> level1List;
    std::vector<JVACategoryLevel2Model> defaultLevel2List;
    std::vector<JVDeviceCategoryModel> defaultWglist;

    static JVACategoryModel fromJSON(const Value& json);
};

// The guide's pages of an answer {"activatorLeadList": [...]}; entries
// that are no object are skipped, an unreadable answer gives none.
std::vector<JVActivatorLeadModel> JVActivatorLeadListFromJSON(const Value& answer);

std::vector<JVACategoryLevel1Model> JVACategoryLevel1ListFromJSON(const Value& array);
std::vector<JVACategoryLevel2Model> JVACategoryLevel2ListFromJSON(const Value& array);
Value JVACategoryLevel1ListToJSON(const std::vector<JVACategoryLevel1Model>& list);
Value JVACategoryLevel2ListToJSON(const std::vector<JVACategoryLevel2Model>& list);

// What one pairing run carries between its steps. The password is a
// secret: it is never logged and lives only as long as the run.
// What one flow hands the next when it passes the run on (the Wi-Fi
// flow's hand-over to the Bluetooth flow).
struct JVLinkModeParams {
    // Found by the background discovery: the list step shows them.
    JVActivatorDeviceModels deviceModelList;
    // The one device the next flow activates.
    JVActivatorDeviceModelPtr deviceModel;
    // How many mesh devices the chosen list entry groups.
    std::optional<std::size_t> sigOrBleMeshCount;
};

struct JVLinkModeConfig {
    // The product's first mode is the wired gateway's: the scanning step
    // says it is connecting the gateway.
    bool gwOfWC { false };
    bool isSupport5G { false };
    std::string ssid;
    std::string password;
    std::string gwId;
    std::string token;
    std::string productId;
    // The mesh node id of the device being paired.
    std::string nodeId;
    std::optional<NSError> error;
    JVLinkModeParams dictParama;
};

// One room a paired device may be put in.
struct JVAddDeviceResultItemModel {
    std::string name;
    std::int64_t roomId { 0 };
};

struct JVAddDeviceResultModel {
    std::string iconUrl;
    std::string name;
    std::string devId;
    // The gateway a sub-device sits under.
    std::string parentId;
    std::optional<NSError> error;
    Value otherParam;
    // The rooms offered (none for a device that was not added) and the
    // chosen one's index, -1 for none.
    std::vector<JVAddDeviceResultItemModel> itemModes;
    std::int64_t selectedIndex { -1 };
    std::int64_t selectedRoomId() const
    {
        return selectedIndex >= 0 && std::size_t(selectedIndex) < itemModes.size() ? itemModes[std::size_t(selectedIndex)].roomId : 0;
    }
    // The device was refused because another account holds it.
    bool isBoundElsewhere() const { return error && error->stringCode() == "DEVICE_ALREADY_BIND"; }
};
