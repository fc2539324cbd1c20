#pragma once
// HMAccessory, HMService, HMCharacteristic: the accessory records a home
// automation framework hands out while pairing. Nothing on Linux discovers
// accessories; these are the shapes the app's records read, filled by
// whatever stands in for the framework (tests, a future bridge).
//
//   auto accessory = std::make_shared<HMAccessory>("Lamp", true);
//   auto service = std::make_shared<HMService>("2E36328D-...");
//   service->addCharacteristic(std::make_shared<HMCharacteristic>("7645A55F-...", Value("pid")));
//   accessory->addService(service);
//
// Thread-safety: plain records; fill them before handing them on.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

class HMCharacteristic {
public:
    HMCharacteristic(std::string characteristicType, Value value = Value())
        : m_type(std::move(characteristicType)), m_value(std::move(value)) {}
    const std::string& characteristicType() const { return m_type; }
    const Value& value() const { return m_value; }
    void setValue(Value value) { m_value = std::move(value); }

private:
    std::string m_type;
    Value m_value;
};

class HMService {
public:
    explicit HMService(std::string serviceType) : m_type(std::move(serviceType)) {}
    const std::string& serviceType() const { return m_type; }
    const std::vector<std::shared_ptr<HMCharacteristic>>& characteristics() const { return m_characteristics; }
    void addCharacteristic(std::shared_ptr<HMCharacteristic> characteristic) { m_characteristics.push_back(std::move(characteristic)); }

private:
    std::string m_type;
    std::vector<std::shared_ptr<HMCharacteristic>> m_characteristics;
};

class HMAccessory {
public:
    HMAccessory(std::string name, bool reachable) : m_name(std::move(name)), m_reachable(reachable) {}
    const std::string& name() const { return m_name; }
    bool isReachable() const { return m_reachable; }
    void setReachable(bool reachable) { m_reachable = reachable; }
    const std::vector<std::shared_ptr<HMService>>& services() const { return m_services; }
    void addService(std::shared_ptr<HMService> service) { m_services.push_back(std::move(service)); }

private:
    std::string m_name;
    bool m_reachable { false };
    std::vector<std::shared_ptr<HMService>> m_services;
};
