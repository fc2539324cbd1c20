/*
 * Wraps a list of swipe actions, keeping their order; full swipe stays on unless the caller
 * changes it.
 */
#include "platform/uikit/lists/UISwipeActionsConfiguration.h"

JV_REGISTER_CLASS(UISwipeActionsConfiguration);

std::shared_ptr<UISwipeActionsConfiguration> UISwipeActionsConfiguration::configurationWithActions(
    std::vector<std::shared_ptr<UIContextualAction>> actions)
{
    auto config = std::make_shared<UISwipeActionsConfiguration>();
    config->m_actions = std::move(actions);
    return config;
}
