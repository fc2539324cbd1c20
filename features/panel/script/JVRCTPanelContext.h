#pragma once
// JVRCTPanelContext: what one open script panel is about (device or group,
// panel version, flags, its root view and hosting screen). It hangs on the
// panel's bridge (JVRCTBridge::setJv_panelContext) and the panel on top is
// also the current context, where native modules find their device and
// send events to the panel's scripts.
//
//   auto context = std::make_shared<JVRCTPanelContext>();
//   context->setDevId(device->devId());
//   bridge->setJv_panelContext(context);
//   JVRCTPanelContext::setCurrentPanelContext(context);
//
// Thread rule: main queue (fields are plain values set by the panel screen).
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class ScriptRootView;
class UIViewController;

// The panels' fixed error domain.
inline constexpr const char* kJVRCTPanelErrorDomain = "JVRCTPanelErrorDomain";

class JVRCTPanelContext : public NSObject {
    JV_CLASS(JVRCTPanelContext, NSObject)
public:
    static std::shared_ptr<JVRCTPanelContext> currentPanelContext();
    static void setCurrentPanelContext(std::shared_ptr<JVRCTPanelContext> context);

    // Sends an app event to the panel's scripts through its root view's
    // bridge; nothing when the root view is gone.
    void eventDispatcher(const std::string& name, const Value& body = {});

#define JV_CONTEXT_FIELD(Type, name, Setter, initial)            \
    const Type& name() const { return m_##name; }              \
    void Setter(Type value) { m_##name = std::move(value); }   \
private:                                                        \
    Type m_##name { initial };                                   \
public:
    JV_CONTEXT_FIELD(bool, isGroup, setIsGroup, false)
    JV_CONTEXT_FIELD(bool, isVDevice, setIsVDevice, false)
    JV_CONTEXT_FIELD(bool, isMeshDevice, setIsMeshDevice, false)
    JV_CONTEXT_FIELD(bool, isInHybrid, setIsInHybrid, false)
    JV_CONTEXT_FIELD(bool, isActiveDelete, setIsActiveDelete, false)
    JV_CONTEXT_FIELD(bool, isSupportAutorotate, setIsSupportAutorotate, false)
    JV_CONTEXT_FIELD(std::string, gwId, setGwId, )
    JV_CONTEXT_FIELD(std::string, devId, setDevId, )
    JV_CONTEXT_FIELD(std::string, groupId, setGroupId, )
    JV_CONTEXT_FIELD(std::string, uiId, setUiId, )
    JV_CONTEXT_FIELD(std::string, uiVersion, setUiVersion, )
    JV_CONTEXT_FIELD(Value, extraInfo, setExtraInfo, )
    JV_CONTEXT_FIELD(Value, extraInitialProps, setExtraInitialProps, )
    JV_CONTEXT_FIELD(std::string, appRNVersion, setAppRNVersion, )
#undef JV_CONTEXT_FIELD

    std::shared_ptr<ScriptRootView> rootView() const { return m_rootView.lock(); }
    void setRootView(const std::shared_ptr<ScriptRootView>& view) { m_rootView = view; }
    std::shared_ptr<UIViewController> panelVc() const { return m_panelVc.lock(); }
    void setPanelVc(const std::shared_ptr<UIViewController>& vc) { m_panelVc = vc; }

private:
    std::weak_ptr<ScriptRootView> m_rootView;
    std::weak_ptr<UIViewController> m_panelVc;
};

// A native module that wants to know when its bridge's panel context is set.
class JVRCTPanelContextModule {
public:
    virtual ~JVRCTPanelContextModule() = default;
    virtual void panelContextDidSetup() = 0;
};
