#pragma once
// JVADiscoveryManager: the background Bluetooth discovery of the pairing
// module. startScanType keeps the found devices of some kinds for a flow
// page (its EZ-to-Bluetooth hand-over reads deviceList); startScanVCName
// also turns on the found-device dialog for one screen: when a device
// turns up while that screen (or the add-device root page, when allowed)
// is on top, the dialog offers to add it and its add button opens the
// radar page. The completion runs once the dialog is done with.
//
//   JVADiscoveryManager::sharedInstance()->startScanVCName("JVHomeIndexViewController", [] { ... });
//   JVADiscoveryManager::sharedInstance()->stopScan();
//
// Thread rule: main thread only.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "sdk/activator/search/JVSearchActivatorService.h"

class JVADiscoveryManager : public JVSearchActivatorDelegate, public std::enable_shared_from_this<JVADiscoveryManager> {
public:
    static std::shared_ptr<JVADiscoveryManager> sharedInstance();

    void startScanType(const std::set<std::uint64_t>& types, const std::string& vcName);
    void startScanVCName(const std::string& vcName, std::function<void()> completion);
    // Without clearCache the radio keeps what it heard (a hand-over pairs it next).
    void stopScan(bool clearCache = true);
    // Allowed again (the add-device page shows its manual page once more),
    // the dialog offers at once what was heard while it could not show, so
    // it comes as the page shows and not at the next device heard.
    void setRootVCShowDialog(bool show);
    bool rootVCShowDialog() const { return m_rootShowDialog; }
    const JVActivatorDeviceModels& deviceList() const { return m_devices; }
    bool dialogShowing() const { return m_dialogShowing; }
    bool isScanning() const { return m_engine != nullptr; }
    // Counts the searches started; a screen that started one compares it at
    // its end, so a screen outliving its visit cannot stop the next one's.
    std::uint64_t searchesStarted() const { return m_searchesStarted; }
    // Opens the radar page over the top screen (the dialog's add button).
    static bool openRadarPage();

    bool respondsTo(JVSearchActivatorOp op) const override { return op == JVSearchActivatorOp::DeviceUpdate; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override;

    // Forgets everything (tests).
    void reset();

private:
    void startEngine();
    void maybeShowDialog();
    void dialogDone();

    std::shared_ptr<JVSearchActivatorService> m_engine;
    std::set<std::uint64_t> m_types;
    JVActivatorDeviceModels m_devices;
    std::string m_vcName;
    std::function<void()> m_completion;
    bool m_dialogOn { false };
    bool m_dialogShowing { false };
    bool m_rootShowDialog { true };
    std::uint64_t m_searchesStarted { 0 };
};
