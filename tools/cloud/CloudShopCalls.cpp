/*
 * Answers a product's shop page query by looking its id up in a table built once, on first use.
 */
#include "tools/cloud/CloudShopCalls.h"

#include <map>

#include "tools/cloud/LocalCloud.h"

std::optional<std::string> CloudShopCalls::pathOf(const std::string& productId)
{
    static const std::map<std::string, std::string> kPages = {
        { "demo.lamp", "goods/demo-lamp" },
        { "demo.plug", "goods/demo-plug" },
        { "lamp.p", "goods/lamp" },
    };
    auto it = kPages.find(productId);
    if (it == kPages.end())
        return std::nullopt;
    return it->second;
}

void CloudShopCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.seller.commodity.url.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        const Value& input = call.params["input"];
        std::string pid = input["pid"].stringValue();
        // A missing product id is the caller's error, unlike an unknown one, which is answered
        // below.
        if (!input.isDictionary() || pid.empty())
            return CloudReply::error("PARAM_ERROR", "input.pid is required");
        auto path = pathOf(pid);
        // Still a successful reply, just without a path: "demo.lamp" gives status 1 and
        // "goods/demo-lamp", while "demo.fan" gives status 0.
        if (!path)
            return CloudReply::ok(Value::dict({ { "commodityStatus", 0 } }));
        return CloudReply::ok(Value::dict({ { "commodityStatus", 1 }, { "path", *path } }));
    } });
}
