// The manager's cloud side: the gateway forms of a few commands and the
// product-name cache.
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"

#include <cctype>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"

namespace {

// The gateway's text form as one run of lower-case hex digits.
std::string packed(const JVBLEMeshCommand& command, const char* description)
{
    std::string out;
    for (char c : command.raw())
        if (std::isxdigit(static_cast<unsigned char>(c)))
            out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    JV_BLEMESH_LOG_DEBUG(std::string(description) + " " + out);
    return out;
}

}

std::string JVBLEMeshManager::rawDataDeleteGroupAddress(std::uint32_t group, const std::string& pcc)
{
    return packed(deleteGroupAddressCommand(group, pcc), "remove group raw");
}

std::string JVBLEMeshManager::rawDataDeleteDeviceAddress(std::uint32_t node, std::uint32_t group, const std::string& pcc)
{
    return packed(handleGroupCommand(node, pcc, group, false), "del one device from group raw");
}

std::string JVBLEMeshManager::rawDataAddDeviceAddress(std::uint32_t node, std::uint32_t group, const std::string& pcc)
{
    return packed(handleGroupCommand(node, pcc, group, true), "add one device from group raw");
}

std::string JVBLEMeshManager::rawDataKickoutLight(std::uint32_t node, const std::string& pcc)
{
    return packed(kickoutCommand(node, pcc), "kick out device raw");
}

std::string JVBLEMeshManager::rawDataGetStatusAll(std::uint32_t node, const std::string& pcc)
{
    return packed(statusAllCommand(node, pcc), "get light rgb raw");
}

std::string JVBLEMeshManager::rawDataCountDown(std::uint32_t node, const std::string& pcc)
{
    return packed(countdownCommand(node, pcc), "get count down raw");
}

std::string JVBLEMeshManager::rawDataGetDevicesAddressWithGroupAddress(std::uint32_t group, const std::string& pcc)
{
    std::string text = devicesAddressWithGroupAddressCommand(group, pcc).raw();
    JV_BLEMESH_LOG_DEBUG("raw get device address from group " + text);
    return text;
}

void JVBLEMeshManager::getProductNameByProductId(const std::string& productId,
    std::function<void(const std::optional<std::string>&)> completion)
{
    auto answer = [completion](std::optional<std::string> name) {
        DispatchQueue::main()->async([completion, name] {
            if (completion)
                completion(name);
        });
    };
    if (auto known = m_productNames.find(productId); known != m_productNames.end() && !known->second.empty())
        return answer(known->second);
    if (!m_meshService)
        m_meshService = std::make_shared<JVBlueMeshService>();
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    m_meshService->getProductNameByProductId(productId,
        [weak, productId, answer](const Value& result) {
            std::string name = result.isString() ? result.stringValue() : result.isNil() ? std::string() : result.toJSON();
            if (name.empty())
                return answer(std::nullopt);
            if (auto self = weak.lock())
                self->m_productNames[productId] = name;
            answer(name);
        },
        [answer](const NSError&) { answer(std::nullopt); });
}
