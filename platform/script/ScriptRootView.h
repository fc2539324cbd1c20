#pragma once
// ScriptRootView: shows one registered script component of a bridge.
//
// Made on a bridge with the component's name and its initial properties, it
// asks the bridge to run the component once the bridge's scripts are in,
// then mounts what the script renders as host views (ScriptHostViews) laid
// out by the box layout, on the main queue. After its first frame is on it
// posts kScriptContentDidAppearNotification with itself as object.
//
//   auto root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict({{"devInfo", info}}));
//   root->setFrame(view()->bounds());
//   view()->addSubview(root);
//
// Thread rule: main queue only.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"

class ScriptBridge;

class ScriptRootView : public UIView {
    JV_CLASS(ScriptRootView, UIView)
public:
    static std::shared_ptr<ScriptRootView> make(const std::shared_ptr<ScriptBridge>& bridge, std::string moduleName,
        Value initialProperties);
    ~ScriptRootView() override;

    std::shared_ptr<ScriptBridge> bridge() const { return m_bridge.lock(); }
    const std::string& moduleName() const { return m_moduleName; }
    const Value& initialProperties() const { return m_initialProperties; }
    int rootTag() const { return m_rootTag; }
    bool hasContent() const { return m_appeared; }

    // A render from the script: the view description tree.
    void applyTree(const Value& tree);
    void layoutSubviews() override;

    struct Mounted;

private:
    std::weak_ptr<ScriptBridge> m_bridge;
    std::string m_moduleName;
    Value m_initialProperties;
    int m_rootTag { 0 };
    bool m_appeared { false };
    std::shared_ptr<Mounted> m_mounted;
};
