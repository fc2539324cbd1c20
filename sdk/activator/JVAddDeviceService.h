#pragma once
// JVAddDeviceService: the pairing pages' product lookups in the cloud
// (docs/protocols.md 30.8): a product's display information by product id,
// device uuid or MAC, answered through blocks or, for code already off the
// main queue, by waiting.
//
//   auto service = std::make_shared<JVAddDeviceService>();
//   service->getProductInfoWithProductId(pid, uuid, mac,
//       [](const std::optional<JVDeviceConfigInfo>& info) { ... }, [](const NSError& e) { ... });
//   // on a worker queue:
//   std::optional<JVDeviceConfigInfo> info = service->getConfig(uuid, pid, mac);
//
// The first-use guide, the nearby-search language check and the hotspot
// name test serve the add-device pages (docs/protocols.md 30.14).
//
// getConfig waits at most kConfigTimeLimit seconds on the platform clock
// and answers nothing at once on the main queue, whose blocks the lookup
// needs (waiting there would never end).
//
// Thread rule: the block form from the main queue, blocks on the main
// queue, exactly one of them; getConfig from any other thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoSmartRequest.h"

struct JVDeviceConfigInfo {
    std::string name;
    std::string icon;
    std::string gwId;
    std::string productId;

    // Nothing for a nil or non-dictionary answer.
    static std::optional<JVDeviceConfigInfo> fromJSON(const Value& json);
};

// One tip of the first-use pairing guide.
struct JVActivatorLeadModel {
    std::string desText;
    std::string title;
    std::string iconUrl;
};

// The first-use pairing guide ("jarvo.m.common.lead.tip" 1.0, type 1).
struct JVCommonLeadModel {
    std::vector<JVActivatorLeadModel> activatorLeadList;
    // Non-dictionary answers and non-dictionary elements give no tips.
    static JVCommonLeadModel fromJSON(const Value& json);
};

class JVAddDeviceService {
public:
    static constexpr const char* kProductInfoApi = "jarvo.m.product.info.get";
    static constexpr double kConfigTimeLimit = 10;

    void getProductInfoWithProductId(const std::string& productId, const std::string& uuid, const std::string& mac,
        std::function<void(const std::optional<JVDeviceConfigInfo>&)> success,
        std::function<void(const NSError&)> failure);
    std::optional<JVDeviceConfigInfo> getConfig(const std::string& uuid, const std::string& productKey,
        const std::string& mac, double timeLimit = kConfigTimeLimit);

    // Cellular devices, bound by the code on their label: NB-IoT by the
    // code itself ("jarvo.m.nb.device.user.bind"), GPRS and scanned codes
    // by token ("jarvo.m.device.user.bind"; devId: the product id when not
    // empty, else the token). Success with the bound device's JSON.
    void addNBDeviceWithToken(const std::string& code, std::int64_t homeId, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);
    void addDeviceScanWithProductId(const std::string& productId, const std::string& token, std::int64_t homeId,
        std::function<void(const Value&)> success, std::function<void(const NSError&)> failure);
    // What a scanned code stands for ("jarvo.m.qrcode.parse" 3.0): success
    // with {"actionName", "actionData"}.
    void parseQRCode(const std::string& code, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);
    // The device code of a GPRS label's QR code: its URL's "uuid" parameter.
    static std::optional<std::string> gprsCodeFromQRCode(const std::string& text);
    // The first-use guide of the manual category page.
    static void getNewerLeadInfo(std::function<void(const JVCommonLeadModel&)> success,
        std::function<void(const NSError&)> failure, std::shared_ptr<JarvoSmartRequest> request = nullptr);
    // Whether the cloud offers nearby search in the app's language
    // ("jarvo.m.product.nerwork.search.lang.support" 1.0).
    static void getSearchStatusSuccess(std::function<void(bool)> success, std::function<void(const NSError&)> failure,
        std::shared_ptr<JarvoSmartRequest> request = nullptr);
    // Whether a Wi-Fi name is a device hotspot of this maker: it begins
    // (any case) with one of the brand's AP prefixes or a known device
    // prefix, ends with "nv", or holds "tlinkap". The brand's prefixes are
    // handed in by the caller (JVCustomConfig::apSsidPrefixs()).
    static bool isJarvoDevice(const std::optional<std::string>& ssid, const std::vector<std::string>& brandPrefixes);
    // The phone's offset from GMT as the cloud reads it, "+08:00".
    static std::string timeZoneText();

    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

private:
    std::shared_ptr<JarvoSmartRequest> m_request;
};
