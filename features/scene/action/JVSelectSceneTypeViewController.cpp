#include "features/scene/action/JVSelectSceneTypeViewController.h"

#include "features/scene/action/JVSceneActionNavigation.h"
#include "features/scene/action/JVSceneActionRows.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelectSceneTypeViewController);

void JVSelectSceneTypeViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_execute_smart")));
    m_rows = std::make_shared<JVSceneActionRows>(view(), JV_NaviBarHeight());
    std::weak_ptr<JVSelectSceneTypeViewController> weak = weakFromThis<JVSelectSceneTypeViewController>();
    bool manual = JVSceneActionNavigation::editingManualScene();
    const char* titles[] = { "jv_execute_secene", "jv_touch_smart" };
    const char* ids[] = { "setaction_scene", "setaction_auto" };
    for (std::size_t i = 0; i < 2; ++i) {
        JVSceneActionRows::Row row;
        row.title = jv_localized(titles[i]);
        row.identifier = ids[i];
        row.alpha = i == 0 && manual ? 0.4 : 1.0;
        row.mark = i == 0 && manual ? JVSceneActionRows::Mark::Warning : JVSceneActionRows::Mark::Arrow;
        row.tap = [weak, i] {
            if (auto self = weak.lock())
                self->tapRow(i);
        };
        m_rows->add(row);
    }
}

void JVSelectSceneTypeViewController::tapRow(std::size_t row)
{
    if (row == 0) {
        if (JVSceneActionNavigation::editingManualScene()) {
            JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support_one_click_execute"), nullptr);
            return;
        }
        JVSceneActionNavigation::gotoSelectSceneVC();
    } else {
        JVSceneActionNavigation::gotoSelectAutoVC();
    }
}
