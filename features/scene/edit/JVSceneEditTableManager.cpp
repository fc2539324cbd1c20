#include "features/scene/edit/JVSceneEditTableManager.h"

JV_REGISTER_CLASS(JVSceneEditTableManager);

std::shared_ptr<JVSceneEditTableManager> JVSceneEditTableManager::managerWithTableView(const std::shared_ptr<UITableView>& tableView)
{
    auto manager = std::make_shared<JVSceneEditTableManager>();
    manager->attachTableView(tableView);
    return manager;
}

void JVSceneEditTableManager::tableView_willDisplayCell_forRowAtIndexPath(UITableView&, UITableViewCell& cell,
    const NSIndexPath& indexPath)
{
    // Placed and in the table's mode (its reorder control made), after the
    // builder handed it its item.
    if (auto* row = dynamic_cast<JVTableViewCell*>(&cell); row && m_dress)
        m_dress(*row, indexPath);
}
