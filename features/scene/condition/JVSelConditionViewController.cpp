/*
 * Shows the menu of condition kinds and sends each choice to its own screen. Loading the view
 * places an empty table and asks the catalogue for the current home's kinds; a successful answer
 * is stored and the rows are built from it. The temperature unit must therefore be set before the
 * view loads, and a handed-in condition before the answer arrives. Rows either carry a select
 * block or leave the tap to their cell.
 */
#include "features/scene/condition/JVSelConditionViewController.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/condition/JVSelDateViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"

JV_REGISTER_CLASS(JVSelConditionViewController);
JV_INSTANCE_VARIABLES(JVSelConditionViewController, m_tableView)

const std::shared_ptr<JVTableView>& JVSelConditionViewController::tableView()
{
    // The table is made on first use and starts below the navigation bar, its height reduced by
    // the same amount so that it ends at the screen's bottom.
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
            UITableViewStyle::Grouped);
        m_tableView->jv_config_bundle(
            [](JVTableViewMaker& m) {
                // These names tie the row keys used in rebuild to cell classes, so a key used
                // there has to be registered here.
                m.cls("item", "JVSelConditionTableViewCell")
                    .cls("item_manual", "JVSelManualTableViewCell")
                    .cls("item_fence", "JVFenceTableViewCell");
            },
            "JVSmartSceneModule");
    }
    return m_tableView;
}

Value JVSelConditionViewController::customData() const
{
    return m_model ? Value::dict({ { "conditionModel", m_model->toJSON() } }) : Value::dict();
}

void JVSelConditionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_smart_scene_select_condition")));
    view()->setBackgroundColor(JV_HexColor(0xF5F6F7));
    view()->addSubview(tableView());
    loadData();
}

void JVSelConditionViewController::loadData()
{
    // The answer may come after the screen has been closed. The weak pointer lets the screen go,
    // and both callbacks then do nothing.
    std::weak_ptr<JVSelConditionViewController> weak = weakFromThis<JVSelConditionViewController>();
    JVSceneConditionCatalogue::shared()->load(m_fahrenheit, JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
        [weak](const JVSceneConditionCatalogue::Catalogue& c) {
            if (auto self = weak.lock()) {
                // The catalogue has to be stored before rebuild runs, because rebuild dereferences
                // the optional without checking it.
                self->m_catalogue = c;
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void JVSelConditionViewController::rebuild()
{
    // Built once and given to every weather row; each cell decides whether the condition matches
    // its own kind. The block below captures this local by reference, so it must not outlive the
    // call.
    const Value weatherData = customData();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(16);
        m.cell("item_manual").height(56).accessibilityIdentifier("auto_manual");
        for (const auto& kind : m_catalogue->envConditions)
            m.cell("item").height(56).accessibilityIdentifier("auto_conditionlist").rawModel(kind).customData(weatherData);
        // The timer and device rows are not taken from the catalogue. They borrow the same model
        // type with only a name set, because the cell reads its title from there.
        JarvoSmartSceneDPModel timer;
        timer.entityName = jv_localized("timer");
        m.cell("item").height(56).accessibilityIdentifier("auto_conditiontimer").rawModel(timer).selectBlock([](const auto&) {
            auto top = JV_TopViewController();
            if (auto nav = top ? top->navigationController() : nullptr)
                nav->pushViewController(std::make_shared<JVSelDateViewController>(), true);
            jv_usageEvent(kEventTimer);
        });
        JarvoSmartSceneDPModel device;
        device.entityName = jv_localized("jv_smart_scene_device");
        m.cell("item").height(56).accessibilityIdentifier("autoset_device").rawModel(device).selectBlock([](const auto&) {
            JVSmartSceneUtil::gotoSelectConditionDeviceStatus();
            jv_usageEvent(kEventDevice);
        });
        // A member coming home opens the home's locks, a recognised face its cameras.
        for (const auto& kind : m_catalogue->devConditions) {
            // Every device kind gets a select block, even an empty one for types with no screen,
            // since a row without a block falls back to the cell's own tap handling, which opens
            // the weather picker.
            auto& row = m.cell("item").height(56).rawModel(kind);
            // The kind is captured by copy because the tap comes later, when a new load may have
            // replaced the catalogue.
            if (kind.entityType == 11)
                row.selectBlock([kind](const auto&) { JVSmartSceneUtil::gotoSelectConditionHomeMemberWithDpModel(kind); });
            else if (kind.entityType == 9)
                row.selectBlock([](const auto&) { JVSmartSceneUtil::gotoSelectConditionFaceDetect(); });
            else
                row.selectBlock([](const auto&) {});
        }
    });
}
