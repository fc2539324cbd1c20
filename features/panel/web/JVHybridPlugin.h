#pragma once
// JVHybridPlugin: one bridge object a trusted page reaches under a
// namespace. A page calls "<namespace>.<method>" with one JSON argument
// (nil when it passed none or null); the method answers through its
// completion with an envelope (JVHybridEnvelope.h) and `finished`:
//
//   class JVHybridKVPlugin : public JVHybridPlugin {
//       JVHybridKVPlugin() {
//           sync("get", [](const Value& key) { return JVP_RetData(...); });
//           async("watch", [this](const Value& arg, JVHybridCompletion done) { m_watch = done; });
//       }
//   };
//
// A synchronous method's result is the answer, given once. An
// asynchronous method answers once with finished = true, or reports events
// with finished = false and keeps its completion; the bridge drops any
// answer after the finished one, so a page hears each call end once.
//
// The container and its web view are held weakly.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVHybridContainerVC;
class WKWebView;

using JVHybridCompletion = std::function<void(const Value& answer, bool finished)>;

class JVHybridPlugin : public NSObject {
    JV_CLASS(JVHybridPlugin, NSObject)
public:
    using SyncMethod = std::function<Value(const Value& argument)>;
    using AsyncMethod = std::function<void(const Value& argument, JVHybridCompletion completion)>;

    std::shared_ptr<JVHybridContainerVC> hybridContainerVC() const { return m_container.lock(); }
    virtual void setHybridContainerVC(const std::shared_ptr<JVHybridContainerVC>& container) { m_container = container; }
    std::shared_ptr<WKWebView> webView() const { return m_webView.lock(); }
    void setWebView(const std::shared_ptr<WKWebView>& webView) { m_webView = webView; }

    bool respondsToMethod(const std::string& method) const
    {
        return m_sync.contains(method) || m_async.contains(method);
    }
    // Runs the method; false (and no answer) when the plugin has none of that name.
    bool invoke(const std::string& method, const Value& argument, const JVHybridCompletion& completion);

protected:
    void sync(std::string name, SyncMethod method) { m_sync[std::move(name)] = std::move(method); }
    void async(std::string name, AsyncMethod method) { m_async[std::move(name)] = std::move(method); }

private:
    std::weak_ptr<JVHybridContainerVC> m_container;
    std::weak_ptr<WKWebView> m_webView;
    std::map<std::string, SyncMethod, std::less<>> m_sync;
    std::map<std::string, AsyncMethod, std::less<>> m_async;
};

// The older family (plain namespaces) answers JSON text; the base gives
// its plugins `vc` and `webView` under the older names.
class JVBasePlugin : public JVHybridPlugin {
    JV_CLASS(JVBasePlugin, JVHybridPlugin)
public:
    std::shared_ptr<JVHybridContainerVC> vc() const { return hybridContainerVC(); }
    void setVc(const std::shared_ptr<JVHybridContainerVC>& container) { setHybridContainerVC(container); }
};
