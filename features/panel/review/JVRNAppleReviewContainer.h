#pragma once
// JVRNAppleReviewContainer: the screen that hosts the store-review script
// app on a panel bridge of its own, whose bundle JVRNAppleReviewBundle gives
// after its digest check. It tells the script app when it shows and hides
// ("onShow" and "onHide" of the target "container"). A base screen with
// light status-bar content, the status bar shown and no top bar: the
// script app draws its own.
//
//   auto review = JVRNAppleReviewContainer::initWithInitialProperties(Value::dict());
//
// Thread rule: main queue.
#include <memory>

#include "features/panel/script/JVRCTBridge.h"
#include "uikit/base/JXBaseViewController.h"

class JVRNAppleReviewContainer : public JXBaseViewController {
    JV_CLASS(JVRNAppleReviewContainer, JXBaseViewController)
public:
    static std::shared_ptr<JVRNAppleReviewContainer> initWithInitialProperties(Value properties);

    const Value& properties() const { return m_properties; }
    std::shared_ptr<JVRCTBridge> bridge() const { return m_bridge; }
    std::shared_ptr<ScriptRootView> rootView() const { return m_rootView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    Value m_properties = Value::dict();
    std::shared_ptr<JVRCTBridge> m_bridge;
    std::shared_ptr<ScriptRootView> m_rootView;
};
