#pragma once
// JVSceneAddActionUtil: what the editor's add buttons open. A condition
// button opens the chooser of condition kinds; an action button the
// chooser of action kinds, or, for a scene its gateway keeps
// ("action_zigbee"), the device picker of that gateway's sub-devices (all
// the home's devices when the scene allows them). It remembers the id of
// the rule being edited until the editor goes away, which the editor says
// with kNotificationSceneEditVCDealloc. Each step records its usage
// event (JVSceneEditEvents.h).
//
//   JVSceneAddActionUtil::sharedInstance()->addActionWithItem(
//       JVSceneAddActionUtil::Item { "action_zigbee", gatewayId, false });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include "platform/foundation/Value.h"

// Posted by the scene editor as it goes, with no object.
inline constexpr const char* kNotificationSceneEditVCDealloc = "kNotificationSceneEditVCDealloc";

class JVSceneAddActionUtil {
public:
    struct Item {
        // "auto_condition", "auto_action" or "action_zigbee".
        std::string type;
        // The gateway of a gateway-kept scene.
        Value parentId;
        bool allowAllDevice { false };
    };

    static std::shared_ptr<JVSceneAddActionUtil> sharedInstance();

    // By the item's type; another type does nothing (false).
    bool addActionWithItem(const Item& item);
    void autoConditionWithItem(const Item& item);
    void autoActionWithItem(const Item& item);
    void zigbeeActionWithItem(const Item& item);
    // The sheet of the match type: all conditions (2), any (1), cancel.
    void conditionSwitch();

    const std::optional<std::string>& ruleId() const { return m_ruleId; }
    void setRuleId(std::optional<std::string> ruleId) { m_ruleId = std::move(ruleId); }
    void eraseRuleId() { m_ruleId.reset(); }
    // "parentId" as text: a number in decimal; null or "null" is none.
    static std::optional<std::string> gatewayIdText(const Value& parentId);

    // What the condition chooser's choice opens (the editor sets it).
    void setConditionChosen(std::function<void(const JVSceneItemTypeModel&)> chosen)
    {
        m_conditionChosen = std::move(chosen);
    }

private:
    std::optional<std::string> m_ruleId;
    std::function<void(const JVSceneItemTypeModel&)> m_conditionChosen;
};
