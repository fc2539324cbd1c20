/*
 * Shows the menu of action kinds as a table, with one row for each entry the datasource offers.
 * viewDidLoad hands the controller's type, device type and extra info to a new datasource, reads
 * the entries from it and builds the rows; a tap goes back to the datasource as a row index. The
 * setters therefore have to run before the view loads, since later changes do not reach the
 * datasource from here.
 */
#include "features/scene/action/JVSelActionViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"

JV_REGISTER_CLASS(JVSelActionViewController);
JV_INSTANCE_VARIABLES(JVSelActionViewController, m_tableview)

const char* JVSelActionViewController::identifierOfKind(unsigned kind)
{
    // The position in this table is the entry's kind, so the order matters: kind 3 gives
    // "setaction_delay", and 5 or above gives an empty identifier.
    static const char* kIds[] = { "setaction_scene", "setaction_auto", "send_message", "setaction_delay", "setaction_device" };
    return kind < std::size(kIds) ? kIds[kind] : "";
}

const std::shared_ptr<JVTableView>& JVSelActionViewController::tableview()
{
    if (!m_tableview) {
        const double top = JV_NaviBarHeight();
        m_tableview = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableview->setBackgroundColor(JV_HexColor(0xF7F7F7));
        m_tableview->setSeparatorColor(UIColor::clearColor());
        m_tableview->jv_config_bundle([](JVTableViewMaker& m) { m.cls(kCellId, "JVSceneSelectActionTableViewCell"); },
            "JVSmartSceneModule");
    }
    return m_tableview;
}

void JVSelActionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_choose_action")));
    m_dataSource = std::make_shared<JVSceneSelectActionDatasource>();
    m_dataSource->setType(m_type);
    m_dataSource->setDeviceType(m_deviceType);
    m_dataSource->setSceneExtraInfo(m_extra);
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    view()->addSubview(tableview());
    const auto entries = m_dataSource->availableActions();
    // The row blocks hold the datasource weakly and carry only the row's index, so
    // clickHeaderIndex must count the entries in the same order as availableActions returned them.
    std::weak_ptr<JVSceneSelectActionDatasource> source = m_dataSource;
    tableview()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(16).backgroundColor(UIColor::clearColor());
        for (std::size_t i = 0; i < entries.size(); ++i)
            m.cell(kCellId).height(56).rawModel(entries[i]).accessibilityIdentifier(identifierOfKind(entries[i].type))
                .selectBlock([source, i](const auto&) {
                    if (auto s = source.lock())
                        s->clickHeaderIndex(i);
                });
    });
}
