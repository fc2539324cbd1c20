#pragma once
// What the group member pages (the standard, the Zigbee gateway and the
// mesh group) do alike: read their route query, find a member device, ask
// the new group's name, show the candidate list or its empty state, and
// tell the app of a new group once the page has gone. Kept in one place so
// the pages cannot drift apart in what a user sees.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarItem.h"

class JarvoSmartDeviceModel;
class UILabel;
class UITableView;
class UIView;
class Value;

// A text argument of a page's route query, or "" when it has none.
std::string jv_groupQueryText(const Value& query, const char* key);

// The home's device of that id, or null (also for an empty id).
std::shared_ptr<JarvoSmartDeviceModel> jv_groupDevice(const std::string& devId);

// The name alert, prefilled with `proposed`; `onName` gets a non-empty name
// the user saved (an empty one is refused with a message, the alert stays
// up). Cancel calls nothing.
void jv_askGroupName(const std::string& proposed, std::function<void(const std::string&)> onName);

// Shows the table and tips, or the empty view, and enables Confirm only with
// candidates to choose from.
void jv_showGroupCandidates(UIView& page, UITableView& table, UILabel* tips, JVNavigationBarItem* confirm, bool empty);

// Back to the root of the navigation stack under the closed page, then
// kCreateGroupComplete ({"group": id}).
void jv_announceNewGroup(const std::string& groupId);

// The header over a mesh member page's sections: "added" over section 0,
// "can be added" over the other.
std::shared_ptr<UIView> jv_meshGroupSectionHeader(long section);

// A mesh node that is offline cannot be managed: the dialog that says so,
// with the mesh help page ("faq", "mesh2") behind its first button.
void jv_showMeshNodeUnmanageable();
