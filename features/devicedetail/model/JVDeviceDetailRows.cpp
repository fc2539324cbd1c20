/*
 * Turns a record of facts into the ordered sections of a settings page. build asks layout for the
 * page kind, fills separate row lists for it with the help of the small rule functions, pads the
 * partner grid and then joins the lists that are not empty. Nothing is kept between calls, so the
 * same facts and the same localized texts give the same sections.
 */
#include "features/devicedetail/model/JVDeviceDetailRows.h"

#include "foundation/helpers/JVVersionString.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace JVDeviceDetailRows {

namespace {

namespace Id = JVDeviceDetailItemId;

// The range check comes first because shifting a 64-bit value by 64 or more is undefined in C++.
// Such a bit reads as unset.
bool rawBit(const JVDeviceDetailFacts& f, unsigned bit) { return bit < 64 && ((f.rawAttribute >> bit) & 1u); }
bool attributeBit(const JVDeviceDetailFacts& f, unsigned bit) { return bit < 64 && ((f.attribute >> bit) & 1u); }

JVDeviceDetailItem row(int itemId, const char* key, std::string detail = {}, bool hideArrow = false)
{
    JVDeviceDetailItem item;
    item.itemId = itemId;
    item.name = jv_localized(key);
    item.detail = std::move(detail);
    item.hideArrow = hideArrow;
    return item;
}

JVDeviceDetailItem header(const JVDeviceDetailFacts& f)
{
    // Members may open the edit page to look, but it shows no arrow.
    return row(Id::kHeader, "rename_device", f.hasDevice ? f.deviceName : "", !f.manager);
}

JVDeviceDetailItem sharedBy(const JVDeviceDetailFacts& f)
{
    return row(Id::kSharedBy, "jv_share_beshared", f.sharedBy, true);
}

} // namespace

// The order of the tests matters. A shared device outside the current home gets the shared layout
// even on a mesh page, because that test runs before the mesh one.
Layout layout(const JVDeviceDetailFacts& f)
{
    // A record in the current home is never treated as shared, whatever
    // its share flag says.
    if (f.isGroupPage)
        return !f.inCurrentHome && f.groupShared ? Layout::SharedGroup : Layout::Group;
    if (!f.inCurrentHome && f.deviceShared)
        return Layout::SharedDevice;
    if (f.meshPage || f.deviceType == 12)
        return Layout::MeshDevice;
    return Layout::StandardDevice;
}

bool hidesScenes(const JVDeviceDetailFacts& f)
{
    if (!f.hasDevice)
        return false;
    switch (f.deviceType) {
    case 4:
    case 7:
    case 9:
    case 11:
        return true;
    // For this type either of the two lowest capability bits hides the row: capability 2 hides it,
    // capability 4 does not.
    case 6:
        return (f.capability & 0x3u) != 0;
    default:
        return false;
    }
}

// Types other than 5 and 10 need just a manager and group support. Those two also depend on the
// parent, which must be known and must report a "cadv" version.
bool offersCreateGroup(const JVDeviceDetailFacts& f)
{
    if (!f.manager || !f.supportGroup)
        return false;
    if (f.deviceType != 5 && f.deviceType != 10)
        return true;
    if (!f.hasParent)
        return false;
    // A comparison result of 1 is enough whatever the parent's type. With any other result, a
    // parent that has a version still qualifies if its own type is 10.
    if (f.parentCadv && JVVersionString::versionWithString(*f.parentCadv).compareToVersion("1.0.1") == 1)
        return true;
    // A parent without "cadv" gives no row.
    return f.parentCadv.has_value() && f.parentDeviceType == 10;
}

bool offersNetworkCheck(const JVDeviceDetailFacts& f)
{
    return f.gwType != "v" && f.deviceType != 5 && f.deviceType != 10 && !attributeBit(f, 12);
}

// With 5 items the remainder is 1, so 3 blanks are added to make 8. An empty list stays empty,
// which lets build drop the whole section. Blanks carry item id 0, the same as kPartner, so the id
// alone does not tell them from real partners.
void padPartnerGrid(std::vector<JVDeviceDetailItem>& items)
{
    if (items.empty() || items.size() % 4 == 0)
        return;
    items.resize(items.size() + (4 - items.size() % 4));
}

// Padding does not change the result: 3 items and their padded 4 both give 106, 5 items and their
// padded 8 both give 126.
double partnerGridHeight(std::size_t items)
{
    return items <= 4 ? 106 : 126;
}

// Each layout fills only the lists it needs. The shared layouts leave identity empty, and only the
// standard one can fill offline. The help row is added in every layout, so the result always has
// at least the Other section.
std::vector<JVDeviceDetailSection> build(const JVDeviceDetailFacts& f)
{
    using Kind = JVDeviceDetailSection::Kind;
    std::vector<JVDeviceDetailItem> identity, offline, other;
    std::string identityTitle;
    const Layout kind = layout(f);

    switch (kind) {
    case Layout::SharedGroup:
        other = { sharedBy(f), row(Id::kHelp, "help_and_feedback") };
        break;
    case Layout::SharedDevice:
        other.push_back(sharedBy(f));
        if (rawBit(f, 36))
            other.push_back(row(Id::kSyncControl, "jv_sync_control_item"));
        other.push_back(row(Id::kHelp, "help_and_feedback"));
        break;
    case Layout::Group:
        identityTitle = jv_localized("jv_device_detail_section_group");
        identity.push_back(header(f));
        if (f.manager)
            identity.push_back(row(Id::kGroupDevices, "group_edit_devices", std::to_string(f.groupDeviceCount)));
        if (f.needScene)
            identity.push_back(row(Id::kScenes, "jv_scene_and_automation"));
        // A group in the current home gets this layout even when its share flag is set, so the
        // flag has to be tested again here to withhold the share row.
        if (!f.meshPage && f.manager && !f.groupShared && f.groupType != 2)
            other.push_back(row(Id::kShare, "jv_panel_share_group"));
        other.push_back(row(Id::kHelp, "help_and_feedback"));
        break;
    case Layout::MeshDevice:
    case Layout::StandardDevice: {
        const bool standard = kind == Layout::StandardDevice;
        identity.push_back(header(f));
        identity.push_back(row(Id::kInformation, "jv_equipment_information"));
        if (f.needScene && !hidesScenes(f))
            identity.push_back(row(Id::kScenes, "jv_scene_and_automation"));
        if (standard && f.showOffline)
            offline.push_back(row(Id::kOfflineReminder, "jv_activator_off_line_warn"));
        if (rawBit(f, 32))
            other.push_back(row(Id::kMultiControl, "jv_device_bind_multi_control_link"));
        if (rawBit(f, 36))
            other.push_back(row(Id::kSyncControl, "jv_sync_control_item"));
        if (f.manager && (!standard || !f.hideShareByConfig))
            other.push_back(row(Id::kShare, "menu_title_share"));
        // Mesh devices skip the parent checks of offersCreateGroup; for them the manager role and
        // group support decide alone.
        if (standard ? offersCreateGroup(f) : f.manager && f.supportGroup)
            other.push_back(row(Id::kCreateGroup, "group_create"));
        // The type exclusions here and at the firmware row apply to the standard layout only. A
        // mesh device of any type passes them.
        const bool linkType = !standard || (f.deviceType != 4 && f.deviceType != 7 && f.deviceType != 9);
        if (f.manager && linkType && attributeBit(f, 29))
            other.push_back(row(Id::kLink, "menu_title_link"));
        other.push_back(row(Id::kHelp, "help_and_feedback"));
        if (standard) {
            other.push_back(row(Id::kShortcut, "jv_detail_shortcuts"));
            if (offersNetworkCheck(f)) {
                auto check = row(Id::kNetworkCheck, "jv_device_network_status_init",
                    jv_localized("jv_device_network_check_immediately"));
                check.networkChecking = true;
                other.push_back(check);
            }
        }
        if (f.manager && (!standard || (f.deviceType != 10 && f.deviceType != 8)))
            other.push_back(row(Id::kFirmware, "check_firmware_update"));
        break;
    }
    }

    std::vector<JVDeviceDetailItem> partners = f.partners;
    // A group page without a device has no partner services; a mesh group
    // page shows no grid.
    if ((f.isGroupPage && !f.hasDevice) || (f.meshPage && f.isGroupPage))
        partners.clear();
    // Padding has to follow the clearing above, and both come before the list is moved into its
    // section.
    padPartnerGrid(partners);

    JVDeviceDetailSection identitySection { Kind::Identity, identityTitle, std::move(identity) };
    JVDeviceDetailSection partnerSection { Kind::Partner, jv_localized("jv_device_detail_section_control"), std::move(partners) };
    JVDeviceDetailSection offlineSection { Kind::Offline, jv_localized("jv_activator_dev_off_line_warn"), std::move(offline) };
    JVDeviceDetailSection otherSection { Kind::Other, jv_localized("jv_device_detail_section_other"), std::move(other) };

    std::vector<JVDeviceDetailSection> sections;
    // Empty sections are left out, so a section's index varies from page to page. Tell sections
    // apart by kind, not by position.
    auto add = [&](JVDeviceDetailSection& s) {
        if (!s.items.empty())
            sections.push_back(std::move(s));
    };
    add(identitySection);
    if (!f.meshPage) {
        add(partnerSection);
        add(offlineSection);
    } else if (!f.isGroupPage) {
        add(partnerSection);
    }
    add(otherSection);
    return sections;
}

} // namespace JVDeviceDetailRows
