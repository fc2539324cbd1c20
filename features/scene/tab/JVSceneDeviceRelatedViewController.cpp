#include "features/scene/tab/JVSceneDeviceRelatedViewController.h"

#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/run/JVSceneRunner.h"
#include "features/scene/tab/JVSceneCardControls.h"
#include "platform/uikit/controls/UIButton.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneDeviceRelatedViewController);

JVSceneLists::SceneList JVSceneDeviceRelatedViewController::related(const JVSceneLists::SceneList& all,
    const std::string& entityId)
{
    JVSceneLists::SceneList uses;
    if (entityId.empty())
        return uses;
    for (const auto& rule : all) {
        if (!rule || rule->recommendType != 0 || rule->collectionType != 0)
            continue;
        bool found = false;
        for (const auto& a : rule->actions)
            found = found || (a && a->entityId == entityId);
        for (const auto& c : rule->conditions)
            found = found || (c && c->entityId == entityId);
        if (found)
            uses.push_back(rule);
    }
    auto pages = JVSceneLists::split(uses);
    JVSceneLists::SceneList out = pages.scenes;
    out.insert(out.end(), pages.automations.begin(), pages.automations.end());
    return out;
}

void JVSceneDeviceRelatedViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setTitle(jv_localized("jv_scene_device_related"));
    m_empty = std::make_shared<UILabel>();
    m_empty->setText(jv_localized("jv_scene_empty_tip"));
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_empty->setTextColor(JV_HexColor(0xA2A3AA));
    m_empty->setFrame(CGRect::make(16, JV_NaviBarHeight() + 100, JV_ScreenWidth() - 32, 40));
    view()->addSubview(m_empty);
    loadData();
}

void JVSceneDeviceRelatedViewController::loadData()
{
    std::weak_ptr<JVSceneDeviceRelatedViewController> weak = weakFromThis<JVSceneDeviceRelatedViewController>();
    JVSceneListStore::shared()->loadWithoutTemplates(
        [weak](const JVSceneListStore::Result&) {
            if (auto self = weak.lock()) {
                self->m_rules = related(JVSceneListStore::shared()->all(), self->m_entityId);
                self->rebuild();
            }
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneDeviceRelatedViewController::rebuild()
{
    for (const auto& card : m_cards)
        card->removeFromSuperview();
    m_cards.clear();
    m_empty->setHidden(!m_rules.empty());
    double width = JV_ScreenWidth();
    double y = JV_NaviBarHeight() + 16;
    std::weak_ptr<JVSceneDeviceRelatedViewController> weak = weakFromThis<JVSceneDeviceRelatedViewController>();
    for (std::size_t row = 0; row < m_rules.size(); ++row) {
        const auto& rule = m_rules[row];
        auto card = std::make_shared<UIControl>();
        card->setFrame(CGRect::make(16, y, width - 32, 64));
        card->setBackgroundColor(jv_colorWithHexString(Value(JVSceneLists::cardColor(*rule))));
        card->layer()->setCornerRadius(12);
        card->setAccessibilityIdentifier("related_rule_" + std::to_string(row));
        auto name = std::make_shared<UILabel>();
        name->setFrame(CGRect::make(12, 0, width - 56, 64));
        name->setText(rule->name);
        name->setTextColor(UIColor::whiteColor());
        name->setFont(UIFont::boldSystemFontOfSize(15));
        card->addSubview(name);
        if (JVSceneLists::belongsToScenePage(*rule)) {
            // The card runs the scene; this opens it.
            auto edit = JVSceneCardControls::editButton(CGRect::make(width - 32 - 48, 18, 36, 28),
                "related_edit_" + std::to_string(row), [weak, row] {
                    if (auto self = weak.lock())
                        self->editRule(row);
                });
            card->addSubview(edit);
        } else {
            auto toggle = JVSceneCardControls::automationSwitch(CGRect::make(width - 32 - 60, 17, 48, 29), rule->enabled,
                "related_switch_" + std::to_string(row), [weak, row] {
                    if (auto self = weak.lock())
                        self->switchRule(row);
                });
            card->addSubview(toggle);
        }
        card->addTarget(
            [weak, row](UIControl&) {
                if (auto self = weak.lock())
                    self->tapRule(row);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(card);
        m_cards.push_back(card);
        y += 74;
    }
}

void JVSceneDeviceRelatedViewController::tapRule(std::size_t row)
{
    if (row >= m_rules.size())
        return;
    // A tap-to-run scene runs; an automation opens in the editor.
    if (JVSceneLists::belongsToScenePage(*m_rules[row]))
        JVSceneRunner::shared()->run(m_rules[row]);
    else
        editRule(row);
}

void JVSceneDeviceRelatedViewController::editRule(std::size_t row)
{
    if (row < m_rules.size())
        std::make_shared<JVSmartSceneProtocolImpl>()->editScene(m_rules[row]);
}

void JVSceneDeviceRelatedViewController::switchRule(std::size_t row)
{
    if (row >= m_rules.size() || JVSceneLists::belongsToScenePage(*m_rules[row]))
        return;
    auto rule = m_rules[row];
    std::weak_ptr<JVSceneDeviceRelatedViewController> weak = weakFromThis<JVSceneDeviceRelatedViewController>();
    JVSceneListStore::shared()->switchAutomation(rule->sceneId, !rule->enabled,
        [weak] {
            if (auto self = weak.lock())
                self->rebuild();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->rebuild();
            JXProgressUtils::showError(error);
        });
    rebuild();
}
