#pragma once
// UISwipeActionsConfiguration: the actions a swipe on one row reveals, the
// first one nearest the edge the swipe starts from. An empty configuration
// means "no actions" (not the table's standard delete).

#include <memory>
#include <vector>

#include "platform/uikit/lists/UIContextualAction.h"

class UISwipeActionsConfiguration : public NSObject {
    JV_CLASS(UISwipeActionsConfiguration, NSObject)
public:
    UISwipeActionsConfiguration() = default;
    static std::shared_ptr<UISwipeActionsConfiguration> configurationWithActions(std::vector<std::shared_ptr<UIContextualAction>> actions);

    const std::vector<std::shared_ptr<UIContextualAction>>& actions() const { return m_actions; }
    // A swipe across most of the row runs the first action.
    bool performsFirstActionWithFullSwipe() const { return m_fullSwipe; }
    void setPerformsFirstActionWithFullSwipe(bool v) { m_fullSwipe = v; }

private:
    std::vector<std::shared_ptr<UIContextualAction>> m_actions;
    bool m_fullSwipe { true };
};
