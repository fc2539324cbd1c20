/*
 * Lists the environment conditions of a shared catalogue and opens the value picker for the one
 * tapped. The kinds come from the catalogue's last result when it has one, otherwise from a load;
 * both ways copy them into m_kinds and then build the rows. Each row keeps its index into m_kinds,
 * which choose() uses to find the kind again.
 */
#include "features/scene/condition/JVSelectWhetherViewController.h"

#include "features/scene/condition/JVConditionPageTable.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSelConditionTableViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelectWhetherViewController);

void JVSelectWhetherViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_weather_change")));
    view()->setBackgroundColor(JV_HexColor(0xF5F6F7));
    view()->addSubview(tableView());
    auto catalogue = JVSceneConditionCatalogue::shared();
    // A catalogue already held is shown at once, without a request and without asking for the
    // temperature unit or home again.
    if (catalogue->last()) {
        m_kinds = catalogue->last()->envConditions;
        rebuild();
        return;
    }
    std::weak_ptr<JVSelectWhetherViewController> weak = weakFromThis<JVSelectWhetherViewController>();
    auto user = JarvoSmartUser::sharedInstance();
    // A missing user counts as not having this unit, so the load still goes ahead.
    catalogue->load(user && user->tempUnit() == 2, JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
        [weak](const JVSceneConditionCatalogue::Catalogue& c) {
            if (auto self = weak.lock()) {
                self->m_kinds = c.envConditions;
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            // The error is shown only while the screen still exists; once it is gone, a late
            // failure passes silently.
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

const std::shared_ptr<JVTableView>& JVSelectWhetherViewController::tableView()
{
    // Created on first use, so viewDidLoad() and rebuild() share one table whichever asks first.
    if (!m_tableView) {
        m_tableView = JVConditionPageTable([](JVTableViewMaker& m) { m.cls("item", "JVSelConditionTableViewCell"); });
        m_tableView->setSeparatorColor(UIColor::clearColor());
    }
    return m_tableView;
}

void JVSelectWhetherViewController::rebuild()
{
    // The screen owns the table and the table keeps the row blocks, so a strong reference here
    // would form a cycle.
    std::weak_ptr<JVSelectWhetherViewController> weak = weakFromThis<JVSelectWhetherViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(16);
        for (std::size_t i = 0; i < m_kinds.size(); ++i)
            m.cell("item")
                .height(56)
                .accessibilityIdentifier("weather_" + m_kinds[i].entitySubId)
                .rawModel(m_kinds[i])
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->choose(i);
                });
    });
}

void JVSelectWhetherViewController::choose(std::size_t index)
{
    // A row's index may be older than the current list, so one past its end is ignored.
    if (index < m_kinds.size())
        JVSelConditionTableViewCell::openWeatherKind(m_kinds[index], navigationController());
}
