#pragma once
// JVBluetoothStateManager: the Bluetooth power state as pages ask it: the
// central's state when it is 3 (not authorised), 4 (powered off) or 5
// (powered on), 4 for any other (unsupported and unknown included). The
// delegate hears every change of the raw state, on the main queue.
//
//   auto m = std::make_shared<JVBluetoothStateManager>();
//   m->setDelegate(self);
//   if (m->state() == 5) ...
//
// Thread-safety: state() from any thread; the delegate on the main queue.

#include <cstdint>
#include <memory>

#include "sdk/ble/agent/JVBLEAgent.h"

class JVBluetoothStateManager;

class JVBluetoothStateManagerDelegate {
public:
    virtual ~JVBluetoothStateManagerDelegate() = default;
    virtual void stateManager_didChangeState(JVBluetoothStateManager& manager, std::int64_t state) = 0;
};

class JVBluetoothStateManager : public JVBLEAgentDelegate, public std::enable_shared_from_this<JVBluetoothStateManager> {
public:
    // 3, 4 or 5.
    static std::int64_t stateOf(std::int64_t raw);

    std::int64_t state();
    void setDelegate(std::weak_ptr<JVBluetoothStateManagerDelegate> delegate);
    void onBLECentralDidUpdateState(int state) override;

private:
    void bringUp();
    std::shared_ptr<JVBLEAgent> m_agent;
    std::weak_ptr<JVBluetoothStateManagerDelegate> m_delegate;
};
