#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"

JVBLEMeshDPSHub::JVBLEMeshDPSHub()
{
    m_codecs.push_back(std::make_unique<JVBLEMeshBaseDeviceDP>());
    m_codecs.push_back(std::make_unique<JVBLEMeshLightDP>());
    m_codecs.push_back(std::make_unique<JVBLEMeshElectricianDP>());
    m_codecs.push_back(std::make_unique<JVBLEMeshActuatorDP>());
    m_codecs.push_back(std::make_unique<JVBLEMeshSensorDP>());
}

std::shared_ptr<JVBLEMeshDPSHub> JVBLEMeshDPSHub::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVBLEMeshDPSHub>());
    return instance;
}

std::optional<std::string> JVBLEMeshDPSHub::checkPcc(const Value& dps)
{
    std::lock_guard l(m_lock);
    for (auto& codec : m_codecs)
        if (codec->validateDP(dps))
            return JVBLEMeshBaseDeviceDP::productStr(codec->product());
    return std::nullopt;
}

std::optional<JVBLEMeshCommand> JVBLEMeshDPSHub::commandFor(const std::string& nodeId, const std::string& pcc,
    const Value& dps, bool isGroup)
{
    std::optional<JVBLEMeshCommand> command;
    {
        std::lock_guard l(m_lock);
        for (auto& codec : m_codecs) {
            if (!codec->validateDP(dps))
                continue;
            command = codec->toCommand();
            break;
        }
    }
    if (!command)
        return command;
    command->pcc = pcc;
    command->address = JVBLEMeshNodeId::addressOfText(nodeId);
    command->isGroup = isGroup;
    // A link frame holds 20 bytes: a longer command (a scene of too many
    // bytes, a value's text that is not hex) would be cut, so none is made.
    if (command->frameLength() > 20 || command->command().size() > 20)
        return std::nullopt;
    return command;
}

bool JVBLEMeshDPSHub::sendCommandWithNodeId(const std::string& nodeId, const std::string& pcc, const Value& dps,
    bool isGroup)
{
    auto link = JVBLEMeshLink::current();
    if (!link)
        return false;
    auto command = commandFor(nodeId, pcc, dps, isGroup);
    if (!command)
        return false;
    link->sendCommand(*command);
    return true;
}

std::optional<std::string> JVBLEMeshDPSHub::rawFor(const std::string& nodeId, const std::string& pcc,
    const Value& dps, bool isGroup)
{
    auto command = commandFor(nodeId, pcc, dps, isGroup);
    if (!command)
        return std::nullopt;
    return command->raw();
}

std::optional<JVBLEMeshDPModel> JVBLEMeshDPSHub::decode(const Bytes& frame)
{
    if (frame.size() < 20)
        return std::nullopt;
    std::lock_guard l(m_lock);
    for (auto& codec : m_codecs)
        if (codec->product() == frame[9])
            return codec->parseDataToDP(frame);
    return std::nullopt;
}

void JVBLEMeshDPSHub::parseReceivedData(const Bytes& frame)
{
    auto model = decode(frame);
    if (!model)
        return;
    JVMeshDeviceCacheService::sharedInstance()->updateMeshDeviceDpsByDeviceAddress(model->address, model->dps,
        JVCurrentMesh::homeId(), 6);
    if (model->wantsSceneQuery)
        querySceneLater(model->address);
}

void JVBLEMeshDPSHub::parseReceivedOnlineStateData(const Bytes& frame, unsigned product, bool isFirst,
    const std::string& pcc)
{
    std::optional<JVBLEMeshDPModel> model;
    {
        std::lock_guard l(m_lock);
        for (auto& codec : m_codecs) {
            if (codec->product() == product) {
                model = codec->parseOnlineStateDataToDP(frame, isFirst, pcc);
                break;
            }
        }
    }
    if (!model)
        return;
    JVMeshDeviceCacheService::sharedInstance()->updateMeshDeviceDpsByDeviceAddress(model->address, model->dps,
        JVCurrentMesh::homeId(), model->isOnline, 6);
}

void JVBLEMeshDPSHub::querySceneLater(std::uint32_t address)
{
    DispatchQueue::main()->after(0.5, [address] {
        std::int64_t homeId = JVCurrentMesh::homeId();
        for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId)) {
            if (device->deviceType() != 6 || JVMeshDeviceCacheService::addressOf(*device) != address)
                continue;
            JVBLEMeshCommand command;
            command.commandType = 188;
            command.address = address;
            command.pcc = device->pcc();
            command.dataParams = { "10", "01", "ff" };
            command.logDescription = "fetch device light model";
            auto link = JVBLEMeshLink::current();
            if (link && link->isLogin() && device->isMeshBleOnline()) {
                link->sendCommand(command);
            } else if (auto road = JVCurrentMesh::rawRoad()) {
                road->publishRawDataWithRaw(command.raw(), device->pcc(), nullptr, nullptr);
            }
        }
    });
}
