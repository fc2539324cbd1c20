#pragma once
// JVSearchActivatorService: the nearby search engine. A caller starts it
// with a mask of technology bits; the engine makes one service per bit by
// class name (the bit's name + "Service") from the class registry, starts
// the services of the mask, merges what several technologies see of one
// device, and passes everything on to its delegate. It routes "configure",
// "activate", "stop" and "reset" to each entry's technology, and while a
// BLE+Wi-Fi device (kind 6) gets its Wi-Fi it polls the cloud for devices
// activated with the run's token ("jarvo.m.device.list.token" 3.0, every
// 2 s for 100 s).
//
//   auto engine = JVSearchActivatorService::create();
//   engine->setDelegate(context);                  // weak
//   JVSearchActivatorConfig config;  config.token = registerString;
//   if (auto started = engine->startActivatorService(JVASActivatorAuto | JVASActivatorRouter, config); !started) ...
//   engine->startConfig({ entry }, entry->activatorType);
//   engine->stopConfig(engine->activatorType(), config, false);
//
// Merging: entries of kinds 0, 5 and 6 are kept by device uuid. The first
// report of a uuid goes on; a later Wi-Fi report of a device first seen
// over Bluetooth turns that entry into a Wi-Fi entry in place (or, for
// the device being configured right now, binds it through automatic
// pairing and stops the Bluetooth run); every other repeat is dropped.
//
// A mask with a bit no service answers, or a token shorter than 10
// characters, is refused with an error and starts nothing.
//
// Thread rule: main queue. Services hand their reports over on the main
// queue; the poll's waits run on the platform clock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "sdk/activator/search/JVASActivatorAutoService.h"

class JVSearchActivatorService : public JVSearchActivatorDelegate,
                                 public std::enable_shared_from_this<JVSearchActivatorService> {
public:
    static constexpr double kPollInterval = 2.0;
    static constexpr double kPollWindow = 100;
    static constexpr const char* kListTokenApi = "jarvo.m.device.list.token";

    // Makes a service by class name; nullptr when there is none.
    using ServiceFactory = std::function<std::shared_ptr<JVASActivatorAutoService>(const std::string& className)>;

    // By default services come from the class registry.
    static std::shared_ptr<JVSearchActivatorService> create(ServiceFactory factory = {});
    // Registers the technology classes by name (done by create).
    static void registerTechnologies();

    void setDelegate(std::weak_ptr<JVSearchActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    void setIsCustomUI(bool value) { m_isCustomUI = value; }
    void setNoNeedChangeDeviceStatus(bool value) { m_noNeedChangeDeviceStatus = value; }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    Status startActivatorService(std::int64_t mask, const JVSearchActivatorConfig& config);
    void startConfig(const JVActivatorDeviceModels& entries, std::int64_t activatorType);
    void activeDevice(const JVActivatorDeviceModelPtr& entry);
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache);
    void resetUnbindDevices(const JVActivatorDeviceModels& entries);
    void activatorInitial(const std::vector<JVSearchActivatorDeviceListModel>& lists);
    void getTokenSuccess(std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure);
    // Starts the poll window now.
    void searchDevice();

    std::int64_t activatorType() const { return m_activatorType; }
    const JVSearchActivatorConfig& config() const { return m_config; }
    const std::string& listToken() const { return m_token; }
    bool isPolling() const { return m_polling; }
    int pollRounds() const { return m_pollRounds; }
    std::shared_ptr<JVASActivatorAutoService> serviceFor(std::int64_t bit) const;
    const std::map<std::string, JVActivatorDeviceModels>& deviceDic() const { return m_deviceDic; }
    JVActivatorDeviceModelPtr blewifiDeviceModel() const { return m_blewifiDeviceModel; }

    // What the services report.
    bool respondsTo(JVSearchActivatorOp) const override { return true; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override;
    void activatorAction_deviceModel(std::uint64_t action, const JVActivatorDeviceModelPtr& entry) override;
    void searchActivator_didReceiveDevice_error(JVDeviceActivatorProtocol* service,
        const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error) override;
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries) override;
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
        const JVActivatorDeviceModels& entries, const std::optional<NSError>& error) override;
    void activatorAction_actionStatus_deviceModels(std::uint64_t action, std::uint64_t status,
        const JVActivatorDeviceModels& entries) override;

private:
    JVSearchActivatorService() = default;
    void initServices(const ServiceFactory& factory);
    std::shared_ptr<JVASActivatorAutoService> prepared(std::int64_t bit);
    void pollStep(unsigned generation);
    void takePollAnswer(const Value& answer);
    void pollReport(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error);
    std::shared_ptr<JVSearchActivatorDelegate> delegateFor(JVSearchActivatorOp op) const;

    std::weak_ptr<JVSearchActivatorDelegate> m_delegate;
    std::int64_t m_activatorType { 0 };
    std::map<std::string, std::shared_ptr<JVASActivatorAutoService>> m_activatorDic;
    std::map<std::string, JVActivatorDeviceModels> m_deviceDic;
    JVActivatorDeviceModelPtr m_blewifiDeviceModel;
    JVSearchActivatorConfig m_config;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::string m_token;
    double m_startDate { 0 };
    std::set<std::string> m_publishedSet;
    bool m_stopRunning { false };
    bool m_isCustomUI { false };
    bool m_noNeedChangeDeviceStatus { false };
    bool m_polling { false };
    int m_pollRounds { 0 };
    unsigned m_pollGeneration { 0 };
};
