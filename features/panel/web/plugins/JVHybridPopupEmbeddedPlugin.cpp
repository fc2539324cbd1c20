/*
 * Gives a popup's page three calls, each passed on to the opener's popup plugin under the popup id
 * fixed at construction. The opener is held weakly and looked up anew in each call, so after it
 * has gone the page still gets an answer.
 */
#include "features/panel/web/plugins/JVHybridPopupEmbeddedPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/plugins/JVHybridPopupPlugin.h"

JV_REGISTER_ABSTRACT_CLASS(JVHybridPopupEmbeddedPlugin);

JVHybridPopupEmbeddedPlugin::JVHybridPopupEmbeddedPlugin(unsigned long popupId,
    const std::shared_ptr<JVHybridPopupPlugin>& host)
    : m_popupId(popupId)
    , m_host(host)
{
    sync("getPopupData", [this](const Value&) {
        auto host = hostPlugin();
        auto data = host ? Value::fromJSON(host->popupDataWithPopupId(m_popupId)) : Result<Value>(Value::null());
        return JVP_RetData(data ? *data : Value::null());
    });
    sync("post", [this](const Value& data) {
        // The return value only acknowledges the post; the posted value itself goes out through
        // the opener's callback.
        if (auto host = hostPlugin())
            host->receiveData_withPopupId(data, m_popupId);
        return JVP_RetVoid();
    });
    sync("close", [this](const Value&) {
        auto host = hostPlugin();
        return host ? host->close(Value::dict({ { "popupId", std::to_string(m_popupId) } })) : JVP_RetVoid();
    });
}
