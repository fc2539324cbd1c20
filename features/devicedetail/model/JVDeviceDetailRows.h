#pragma once
// The rows of a device's or group's settings page, decided from a plain
// record of what the page knows (JVDeviceDetailFacts): which layout applies
// (shared group, group, shared device, mesh device, standard device), which
// rows each layout shows for the user's role and the device's attribute
// bits, and in which sections. The decision is a pure function so that the
// whole table of cases can be checked without a cloud; the page model
// (JXDeviceDetailServiceModel) only gathers the facts.
//
//   JVDeviceDetailFacts facts = ...;
//   for (const auto& section : JVDeviceDetailRows::build(facts)) ...
//
// Row ids tie a row to its tap action; modules that hang actions off a row
// register them with JVDeviceDetailRowActions.
//
// Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace JVDeviceDetailItemId {
inline constexpr int kPartner = 0;
inline constexpr int kHeader = 10010;
inline constexpr int kInformation = 1005;
inline constexpr int kScenes = 10012;
inline constexpr int kGroupDevices = 1012;
inline constexpr int kOfflineReminder = 10011;
inline constexpr int kMultiControl = 1022;
inline constexpr int kSyncControl = 1033;
inline constexpr int kShare = 1003;
inline constexpr int kCreateGroup = 1010;
inline constexpr int kLink = 1020;
inline constexpr int kHelp = 1015;
inline constexpr int kShortcut = 1021;
inline constexpr int kNetworkCheck = 9999;
inline constexpr int kFirmware = 1002;
inline constexpr int kSharedBy = 1016;
} // namespace JVDeviceDetailItemId

struct JVDeviceDetailItem {
    int itemId { 0 };
    std::string name;
    std::string detail;
    bool hideArrow { false };
    bool networkChecking { false };
    std::string imageKey;
    std::string url;
    std::string attributeKey;
    bool operator==(const JVDeviceDetailItem&) const = default;
};

struct JVDeviceDetailSection {
    enum class Kind { Identity, Partner, Offline, Other };
    Kind kind { Kind::Other };
    std::string title;
    std::vector<JVDeviceDetailItem> items;
};

// What the page knows about its device or group when it builds its rows.
struct JVDeviceDetailFacts {
    bool isGroupPage { false };
    // The current home's role is 1 (administrator) or 2 (owner).
    bool manager { false };
    bool needScene { true };
    bool showOffline { false };
    // The page treats the device or group as a proprietary-mesh one.
    bool meshPage { false };
    // The current home lists this device (device page) or group (group page).
    bool inCurrentHome { false };
    bool hideShareByConfig { false };

    // The device, when the page has one (a group page may have none).
    bool hasDevice { false };
    std::string deviceName;
    std::uint64_t deviceType { 0 };
    bool deviceShared { false };
    // The cloud record's raw "attribute" and the decoded one the kit keeps.
    std::uint64_t rawAttribute { 0 };
    std::uint64_t attribute { 0 };
    std::uint64_t capability { 0 };
    bool supportGroup { false };
    std::string gwType;
    // The parent gateway, for sub-devices: its "wifi" module's "cadv"
    // version (none when it has none) and its own device type.
    bool hasParent { false };
    std::optional<std::string> parentCadv;
    std::uint64_t parentDeviceType { 0 };

    // The group, on group pages.
    bool hasGroup { false };
    bool groupShared { false };
    std::uint64_t groupType { 0 };
    std::int64_t groupDeviceCount { 0 };

    // Who shared a shared device or group (name, else phone or e-mail).
    std::string sharedBy;
    // Partner services the device supports, as grid items (without fillers).
    std::vector<JVDeviceDetailItem> partners;
};

namespace JVDeviceDetailRows {

enum class Layout { SharedGroup, Group, SharedDevice, MeshDevice, StandardDevice };

Layout layout(const JVDeviceDetailFacts& facts);
std::vector<JVDeviceDetailSection> build(const JVDeviceDetailFacts& facts);

// Gateways whose scenes row is hidden.
bool hidesScenes(const JVDeviceDetailFacts& facts);
// The create-group rule of a device page.
bool offersCreateGroup(const JVDeviceDetailFacts& facts);
// The network-check rule of a device page.
bool offersNetworkCheck(const JVDeviceDetailFacts& facts);
// Fills a grid up to whole rows of four with blank items.
void padPartnerGrid(std::vector<JVDeviceDetailItem>& items);
// Row height of the partner grid: 106 up to four items, 126 above.
double partnerGridHeight(std::size_t items);

} // namespace JVDeviceDetailRows
