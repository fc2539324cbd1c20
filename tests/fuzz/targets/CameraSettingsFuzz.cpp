// The camera settings' readers of outside bytes: a camera's protocol-801
// answers, the panel-configuration cache file and the cloud's panel
// configuration answer.

#include "features/camera/settings/JarvoSmartCameraPanelConfigCache.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiHelper.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

class FuzzWifiAnswers : public JarvoSmartCameraSwitchWifiHelperDelegate {
public:
    void wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListItemModel&) override { ++heard; }
    void wifihelper_didReceiveWifiList(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListModel&) override { ++heard; }
    void wifihelper_didReceiveWifiConnectResult(JarvoSmartCameraSwitchWifiHelper&,
        const JarvoSmartCameraWifiConnectResultModel&) override { ++heard; }
    int heard { 0 };
};

} // namespace

// Any answer decodes without surprises; the current network is gone from
// a list; an answer to nothing the helper sent reaches no page.
int cameraWifiAnswer(const std::uint8_t* data, std::size_t size)
{
    auto body = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!body)
        return 0;
    const Value& answer = (*body)["data"];
    auto item = JarvoSmartCameraWifiListItemModel::fromValue(answer);
    JV_FUZZ_CHECK(!item.version || !item.version->empty());
    auto list = JarvoSmartCameraWifiListModel::fromValue(answer);
    JV_FUZZ_CHECK(list.list.size() <= answer["list"].arrayValue().size());
    std::string origin = item.ssid.empty() ? std::string("home") : item.ssid;
    list.removeNetworksNamed(origin);
    for (const auto& n : list.list)
        JV_FUZZ_CHECK(n.ssid != origin);
    (void)JarvoSmartCameraWifiConnectResultModel::fromValue(answer);
    auto helper = std::make_shared<JarvoSmartCameraSwitchWifiHelper>("cam_fuzz");
    auto pages = std::make_shared<FuzzWifiAnswers>();
    helper->setDelegate(pages);
    helper->handleAnswer(*body);
    JV_FUZZ_CHECK(pages->heard == 0);
    return 0;
}

// A cache file reads as entries of the promised shape, which write back
// and read again the same.
int cameraPanelConfigCache(const std::uint8_t* data, std::size_t size)
{
    auto entries = JarvoSmartCameraPanelConfigCache::readEntries(Bytes(data, data + size));
    if (!entries)
        return 0;
    for (const auto& [key, config] : entries->dictionaryValue()) {
        JV_FUZZ_CHECK(key.size() == 32);
        JV_FUZZ_CHECK(config.isDictionary());
    }
    auto bytes = entries->toPlist(Value::PlistFormat::Binary);
    if (!bytes)
        return 0;
    auto again = JarvoSmartCameraPanelConfigCache::readEntries(*bytes);
    JV_FUZZ_CHECK(again && again->dictionaryValue().size() == entries->dictionaryValue().size());
    return 0;
}

// A configuration answer picks one generation and one theme, and what of
// it is kept always fits a property list.
int cameraUiConfigAnswer(const std::uint8_t* data, std::size_t size)
{
    auto answer = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer)
        return 0;
    std::uint64_t theme = JarvoSmartCameraSettingManager::themeOfConfig(*answer);
    JV_FUZZ_CHECK(theme == 0 || theme == 1);
    (void)JarvoSmartCameraSettingManager::isNewGeneration(*answer);
    if (!answer->isDictionary())
        return 0;
    Value kept = JarvoSmartCameraPanelConfigCache::storable(*answer);
    JV_FUZZ_CHECK(kept.isDictionary());
    auto plist = Value::dict({ { std::string(32, 'a'), kept } }).toPlist(Value::PlistFormat::Binary);
    if (plist)
        JV_FUZZ_CHECK(JarvoSmartCameraPanelConfigCache::readEntries(*plist).has_value());
    return 0;
}

} // namespace jvfuzz
