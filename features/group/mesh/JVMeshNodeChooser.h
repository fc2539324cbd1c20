#pragma once
// JVMeshNodeChooser: the two lists a mesh group page chooses between, the
// group's members (section 0) and the nodes that may join (section 1), both
// as loaded and as the user has left them. A tap moves an online node to the
// other list; the changes a run makes are what differs from the loaded lists.
//
//   chooser.load(members, candidates);
//   return chooser.cell(table, path, "mesh_device_");   // the table's cell
//   if (chooser.tap(JVMeshNodeChooser::tagOf(path))) table->reloadData();
//   run->start(nodesOf(chooser.leaving()), nodesOf(chooser.joining()), ...);
//
// Thread-safety: main thread.

#include <memory>
#include <string>
#include <vector>

#include "features/group/mesh/JVBleMeshGroupFailureView.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "sdk/device/Service/JVDeviceGroupService.h"

class NSIndexPath;
class UITableView;
class UITableViewCell;

class JVMeshNodeChooser {
public:
    const std::vector<std::string>& members() const { return m_members; }
    const std::vector<std::string>& others() const { return m_others; }
    long rows(long section) const { return long(section == 0 ? m_members.size() : m_others.size()); }

    void clear();
    // Both lists as loaded from the group: the members, and the candidates
    // that are none.
    void load(std::vector<std::string> members, const std::vector<std::string>& candidates);
    // A node that says it holds the address joins the members shown.
    void hear(const std::string& devId);
    // The members heard so far become the loaded ones; every other candidate
    // is offered, the new ones as loaded too.
    void settle(const std::vector<std::string>& candidates);

    // The row's cell, tagged with its section and row (what `tap` reads),
    // named "<prefix><section>_<row>" and showing the row's node.
    std::shared_ptr<UITableViewCell> cell(UITableView& table, const NSIndexPath& path, const std::string& accessibilityPrefix) const;
    // The tag of a row's cell.
    static int tagOf(const NSIndexPath& path);
    // Moves the tagged row's node to the other list; an offline node stays
    // and the dialog that says it cannot be managed shows. False for a tag
    // that names no row.
    bool tap(int tag);

    // Loaded members no longer chosen, in list order.
    std::vector<std::string> leaving() const;
    // Loaded others now chosen, in list order.
    std::vector<std::string> joining() const;
    bool changed() const { return !leaving().empty() || !joining().empty(); }

    // The failed nodes as the failure summary lists them, in run order.
    std::vector<JVBleMeshGroupFailure> failuresOf(const std::vector<JVMeshGroupRun::Failure>& failures) const;
    // The text a failure code is shown with.
    static std::string failureText(int code);
    // A node's row as the cell shows it, from the home's cache.
    static JarvoSmartGroupDevListModel entryFor(const std::string& devId, bool checked);

private:
    std::vector<std::string> m_members, m_others, m_loadedMembers, m_loadedOthers;
};
