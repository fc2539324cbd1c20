#include "features/scene/condition/JVSelectWhetherViewController.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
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
    m_rows.emplace(view());
    auto catalogue = JVSceneConditionCatalogue::shared();
    if (catalogue->last()) {
        m_kinds = catalogue->last()->envConditions;
        rebuild();
        return;
    }
    std::weak_ptr<JVSelectWhetherViewController> weak = weakFromThis<JVSelectWhetherViewController>();
    auto user = JarvoSmartUser::sharedInstance();
    catalogue->load(user && user->tempUnit() == 2, JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
        [weak](const JVSceneConditionCatalogue::Catalogue& c) {
            if (auto self = weak.lock()) {
                self->m_kinds = c.envConditions;
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void JVSelectWhetherViewController::rebuild()
{
    m_rows->clear();
    m_rows->header("", 16);
    std::weak_ptr<JVSelectWhetherViewController> weak = weakFromThis<JVSelectWhetherViewController>();
    for (std::size_t i = 0; i < m_kinds.size(); ++i)
        m_rows->arrowRow(m_kinds[i].entityName, "", "weather_" + m_kinds[i].entitySubId, [weak, i] {
            if (auto self = weak.lock())
                self->choose(i);
        }, 56);
}

void JVSelectWhetherViewController::choose(std::size_t index)
{
    if (index >= m_kinds.size())
        return;
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    picker->setModel(m_kinds[index]);
    if (auto nav = navigationController())
        nav->pushViewController(picker, true);
}
