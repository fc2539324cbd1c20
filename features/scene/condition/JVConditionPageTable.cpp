/*
 * Places a page's table by subtracting the bar's height from the screen's, so an 800-point screen
 * under an 88-point bar gives a table at 88, 712 high.
 */
#include "features/scene/condition/JVConditionPageTable.h"

#include "platform/uikit/graphics/UIColor.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<JVTableView> JVConditionPageTable(const JVTableView::MakerBlock& cells)
{
    const double top = JV_NaviBarHeight();
    auto table = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
        UITableViewStyle::Grouped);
    table->setBackgroundColor(UIColor::clearColor());
    table->jv_config_bundle(cells, "JVSmartSceneModule");
    return table;
}
