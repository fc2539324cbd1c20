#pragma once
// JVSceneEditTableManager: the table builder of the scene editor. It makes
// each row's cell as every table builder does (by its item's class, handed
// the item and told cellWillAppear); as the table shows the cell, placed and
// in the table's mode, it lets the editor dress it for its row (its parts'
// names, its kind's overlay, the room the reorder handle takes). A row the
// user dragged goes to its delegate, as with every table builder.
//
//   auto manager = JVSceneEditTableManager::managerWithTableView(table);
//   manager->setDress([](JVTableViewCell& cell, const NSIndexPath& at) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "uikit/table/JVTableViewManager.h"

class JVSceneEditTableManager : public JVTableViewManager {
    JV_CLASS(JVSceneEditTableManager, JVTableViewManager)
public:
    using Dress = std::function<void(JVTableViewCell&, const NSIndexPath&)>;

    static std::shared_ptr<JVSceneEditTableManager> managerWithTableView(const std::shared_ptr<UITableView>& tableView);

    void setDress(Dress dress) { m_dress = std::move(dress); }

    void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath) override;

private:
    Dress m_dress;
};
