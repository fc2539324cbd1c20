/*
 * Shows two fixed rows and sends a tap on either to the matching flow. viewDidLoad makes the table
 * through its lazy getter, describes the rows once and gives each a block that carries its index
 * to tapRow. The controller itself keeps no state besides the table.
 */
#include "features/scene/action/JVSelectSceneTypeViewController.h"

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneSelectActionDatasource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"

JV_REGISTER_CLASS(JVSelectSceneTypeViewController);
JV_INSTANCE_VARIABLES(JVSelectSceneTypeViewController, m_tableView)

const std::shared_ptr<JVTableView>& JVSelectSceneTypeViewController::tableView()
{
    if (!m_tableView) {
        // The table starts below the navigation bar and gives up the same height, so its bottom
        // edge meets the screen's.
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
            UITableViewStyle::Grouped);
        m_tableView->jv_config_bundle(
            [](JVTableViewMaker& m) { m.cls("JVSceneSelectActionTableViewCell", "JVSceneSelectActionTableViewCell"); },
            "JVSmartSceneModule");
    }
    return m_tableView;
}

void JVSelectSceneTypeViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_execute_smart")));
    view()->addSubview(tableView());
    // Read once per load: the first row's look does not follow a later change of the edited scene.
    const bool manual = JVSmartSceneUtil::editingManualScene();
    // The controller owns the table and the row blocks go to the table, so a strong reference here
    // could keep both alive forever. A tap after the controller is gone does nothing.
    std::weak_ptr<JVSelectSceneTypeViewController> weak = weakFromThis<JVSelectSceneTypeViewController>();
    auto tap = [weak](std::size_t row) {
        return [weak, row](const auto&) {
            if (auto self = weak.lock())
                self->tapRow(row);
        };
    };
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(16).footerHeight(0.01).backgroundColor(UIColor::clearColor());
        m.cell("JVSceneSelectActionTableViewCell").height(56).accessibilityIdentifier("setaction_scene")
            .customData(Value::dict({ { "title", jv_localized("jv_execute_secene") }, { "available", !manual } }))
            .selectBlock(tap(0));
        m.cell("JVSceneSelectActionTableViewCell").height(56).accessibilityIdentifier("setaction_auto")
            .customData(Value::dict({ { "title", jv_localized("jv_touch_smart") }, { "available", true } }))
            .selectBlock(tap(1));
    });
}

// Row 0 is passed on even when it is shown as unavailable, as nothing here checks that again. Any
// index other than 0 opens the automation picker, so a third row would need its own branch.
void JVSelectSceneTypeViewController::tapRow(std::size_t row)
{
    if (row == 0)
        JVSceneSelectActionDatasource::handleExcuteSceneClick();
    else
        JVSmartSceneUtil::gotoSelectAutoVC();
}
