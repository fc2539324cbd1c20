#pragma once
// JVHybridBridgeCall: one call a page sent over a bridge channel, decoded
// and with its answer already bound to the document that asked.
//
//   auto call = JVHybridBridgeCall::decode(message, webView, JVHybridContainerVC::kBridgeChannel);
//   if (call) call->dispatch(plugins);   // "plugin.nav.setTitle" -> plugins["plugin.nav"], method "setTitle"
//
// The page's text is {"id", "name", "arg"}; "name" splits at its last "."
// into namespace and method; a null "arg" is passed as nil. The answer
// goes back as {"id", "answer", "finished"}; once an answer said finished,
// later ones are dropped, so every call ends at most once. A namespace or
// method nobody answers ends with 1201.
//
// Checking who sent the call (frame, trust) is the caller's job.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"

struct WKFrameMessage;
class WKWebView;

struct JVHybridBridgeCall {
    std::string pluginNamespace;
    std::string method;
    Value argument;
    JVHybridCompletion answer;

    static std::optional<JVHybridBridgeCall> decode(const WKFrameMessage& message, const std::shared_ptr<WKWebView>& webView,
        const std::string& channel);

    void dispatch(const std::map<std::string, std::shared_ptr<JVHybridPlugin>>& plugins) const;
};
