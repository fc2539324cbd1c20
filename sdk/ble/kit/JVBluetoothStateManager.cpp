#include "sdk/ble/kit/JVBluetoothStateManager.h"

std::int64_t JVBluetoothStateManager::stateOf(std::int64_t raw)
{
    return raw == 3 || raw == 4 || raw == 5 ? raw : 4;
}

void JVBluetoothStateManager::bringUp()
{
    if (m_agent)
        return;
    m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
    m_agent->addDelegate(shared_from_this());
}

std::int64_t JVBluetoothStateManager::state()
{
    bringUp();
    return stateOf(std::int64_t(m_agent->state()));
}

void JVBluetoothStateManager::setDelegate(std::weak_ptr<JVBluetoothStateManagerDelegate> delegate)
{
    m_delegate = std::move(delegate);
    bringUp();
}

void JVBluetoothStateManager::onBLECentralDidUpdateState(int state)
{
    if (auto d = m_delegate.lock())
        d->stateManager_didChangeState(*this, state);
}
