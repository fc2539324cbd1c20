// The main native module's device management and gateway sub-devices.
#include "features/panel/script/JVRCTPanelManager.h"
#include "features/panel/script/JVRCTPanelAnswers.h"

#include "foundation/sdk/NSErrorJVSDK.h"

namespace {

NSError invalidDevice()
{
    return jvsdk_errorWithErrorCode(1501, "device id invalid");
}

NSError foreignDevice()
{
    return jvsdk_errorWithErrorCode(1501, "device not of this panel");
}

} // namespace

void JVRCTPanelManager::registerDeviceMethods()
{
    implement("renameTitle", [this](const ScriptCall& call) {
        std::string name = call[0].stringValue();
        auto k = kit();
        if (name.empty() || !k)
            return void(call.callback(2)(jvsdk_errorWithErrorCode(1501, "name is empty")));
        k->renameDevice(devId(), name, [cb = call.callback(1), name](const Value&) { cb({ Value(name) }); },
            answerError(call, 2));
    });

    auto remove = [this](const ScriptCall& call) {
        auto k = kit();
        if (auto c = context())
            c->setIsActiveDelete(true);
        if (!k)
            return void(call.callback(1)(JVRCTPanelDeviceKit::notAvailable()));
        k->removeDevice(devId(), answerEmpty(call, 0), answerError(call, 1));
    };
    implement("removeDevice", remove);
    implement("removeGW", remove);
    implement("deleteDeviceInfo", [this, remove](const ScriptCall& call) {
        auto c = context();
        if (c && c->isMeshDevice()) {
            c->setIsActiveDelete(true);
            auto k = kit();
            if (!k)
                return void(call.callback(1)(JVRCTPanelDeviceKit::notAvailable()));
            return k->removeMeshNode(devId(), answerEmpty(call, 0), answerError(call, 1));
        }
        remove(call);
    });

    implement("checkUpdate", [this](const ScriptCall& call) {
        auto k = kit();
        if (!k)
            return void(call.callback(1)(JVRCTPanelDeviceKit::notAvailable()));
        k->firmwareUpgradeInfo(devId(), answerEmpty(call, 0), answerError(call, 1));
    });

    // Sub-device calls reach only the panel's device and its own children:
    // a panel is downloaded code and gets no say over the rest of the home.
    implement("getSubDeviceList", [this](const ScriptCall& call) {
        auto k = kit();
        std::string id = call[0]["devId"].stringValue();
        if (k && k->deviceWithId(id) && !ownsDevice(id))
            return void(call.callback(2)(foreignDevice()));
        m_tempDevice = k ? k->deviceWithId(id) : nullptr;
        if (!m_tempDevice)
            return void(call.callback(2)(invalidDevice()));
        k->subDevices(m_tempDevice->devId(), [cb = call.callback(1)](const Value& records) {
            Value list = Value::array();
            for (const auto& json : records.arrayValue())
                if (auto device = JarvoSmartDeviceModel::fromJSON(json))
                    list.append(getDevInfoFromDeviceModel(device));
            cb({ list });
        }, answerError(call, 2));
    });

    implement("removeSubDevice", [this](const ScriptCall& call) {
        auto k = kit();
        std::string sub = call[0]["devId"].stringValue();
        if (!k || sub.empty())
            return void(call.callback(2)(invalidDevice()));
        if (!ownsDevice(sub))
            return void(call.callback(2)(foreignDevice()));
        auto home = k->currentHome();
        Value post = Value::dict({ { "meshId", gwId().empty() ? devId() : gwId() }, { "devId", sub } });
        Value get = Value::dict({ { "gid", Value(home ? home->homeId() : 0) } });
        k->request("jarvo.m.device.sub.unbind", post, get, "1.0", answerEmpty(call, 1), answerError(call, 2));
    });

    implement("renameSubDeviceName", [this](const ScriptCall& call) {
        auto k = kit();
        std::string id = call[0]["devId"].stringValue();
        if (k && k->deviceWithId(id) && !ownsDevice(id))
            return void(call.callback(2)(foreignDevice()));
        m_tempDevice = k ? k->deviceWithId(id) : nullptr;
        std::string name = call[0]["name"].stringValue();
        if (!m_tempDevice)
            return void(call.callback(2)(invalidDevice()));
        if (name.empty())
            return void(call.callback(2)(jvsdk_errorWithErrorCode(1501, "name is empty")));
        k->renameDevice(m_tempDevice->devId(), name, answerEmpty(call, 1), answerError(call, 2));
    });

    // New sub-devices join only the panel's own gateway (or a sub-gateway
    // of it). An accepted start answers neither callback: each device and
    // each failure of the run reaches the panel as "activatorDidReceiveDevice".
    implement("activeSubDeviceWithGwId", [this](const ScriptCall& call) {
        auto k = kit();
        std::string gateway = call[0].stringValue();
        if (!k || gateway.empty() || !k->deviceWithId(gateway))
            return void(call.callback(2)(invalidDevice()));
        if (!ownsDevice(gateway))
            return void(call.callback(2)(foreignDevice()));
        k->startSubDevicePairing(gateway, kSubDevicePairingTime,
            [self = this, alive = std::weak_ptr<int>(m_observerOwner)](
                const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) {
                if (alive.lock())
                    self->activator_didReceiveDevice(device, error);
            });
    });
    implement("stopActiveSubDeviceWithGwId", [this](const ScriptCall& call) {
        auto k = kit();
        std::string gateway = call[0].stringValue();
        if (k && !gateway.empty() && ownsDevice(gateway))
            k->stopSubDevicePairing(gateway);
    });
}
