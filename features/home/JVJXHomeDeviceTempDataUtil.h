#pragma once
// The tiles whose quick-operation panel the user unfolded, kept in the
// key-value store under "kJarvoHomeStatusKey" as an array of tile keys
// ("<devId or groupId>[_<homeId>][_<roomId>]", home and room taken from the
// group when there is one). Loaded once, written through on every change,
// emptied at logout.
//
//   bool open = JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(device, nullptr);
//
// Thread-safety: main thread; the shared instance is created once.

#include <memory>
#include <set>
#include <string>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

class JVJXHomeDeviceTempDataUtil {
public:
    static constexpr const char* kStatusKey = "kJarvoHomeStatusKey";

    static std::shared_ptr<JVJXHomeDeviceTempDataUtil> sharedInstance();
    // Loads the stored set; tests make fresh instances to see a restart.
    JVJXHomeDeviceTempDataUtil();

    bool isFoldWithDeviceModel(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group) const;
    void updateFoldStatus(bool folded, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group);
    void removeAllStatus();
    static std::string deviceKeyWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group);

private:
    std::set<std::string> m_statusSet;
};
