#include "features/panel/web/JVHybridBridgeCall.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "platform/webkit/WKWebView.h"

std::optional<JVHybridBridgeCall> JVHybridBridgeCall::decode(const WKFrameMessage& message,
    const std::shared_ptr<WKWebView>& webView, const std::string& channel)
{
    auto body = Value::fromJSON(message.body);
    if (!body || !body->isDictionary() || !(*body)["name"].isString())
        return std::nullopt;
    JVHybridBridgeCall call;
    std::string name = (*body)["name"].stringValue();
    auto dot = name.rfind('.');
    call.pluginNamespace = dot == std::string::npos ? std::string() : name.substr(0, dot);
    call.method = dot == std::string::npos ? name : name.substr(dot + 1);
    call.argument = (*body)["arg"].isNull() ? Value() : (*body)["arg"];

    auto finished = std::make_shared<bool>(false);
    std::weak_ptr<WKWebView> web = webView;
    call.answer = [web, channel, id = (*body)["id"], finished, document = message.documentId](const Value& result,
                      bool done) {
        if (*finished)
            return;
        *finished = done;
        if (auto view = web.lock())
            view->answerBridge(channel, document,
                Value::dict({ { "id", id }, { "answer", result.isNil() ? Value::null() : result }, { "finished", done } })
                    .toJSON());
    };
    return call;
}

void JVHybridBridgeCall::dispatch(const std::map<std::string, std::shared_ptr<JVHybridPlugin>>& plugins) const
{
    auto plugin = plugins.find(pluginNamespace);
    if (plugin == plugins.end() || !plugin->second) {
        answer(JVP_RetError(JVHybridErrorNotSupported, pluginNamespace + " plugin not exist"), true);
        return;
    }
    if (!plugin->second->invoke(method, argument, answer))
        answer(JVP_RetError(JVHybridErrorNotSupported, method + " method not exist"), true);
}
