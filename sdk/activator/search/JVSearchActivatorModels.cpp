/*
 * Converts technology bits to names and back, folds mesh nodes under a group head, and answers
 * small questions about an entry. The group functions share entries by pointer, so a change to a
 * head is seen by every holder.
 */
#include "sdk/activator/search/JVSearchActivatorModels.h"

#include "sdk/ble/agent/JVBLEPeripheral.h"

#include <utility>

#include "sdk/activator/JVActivatorErrors.h"

namespace {

constexpr std::pair<std::int64_t, const char*> kSearchTechnologyNames[] = {
    { JVASActivatorDefault, "JVASActivatorDefault" },
    { JVASActivatorWired, "JVASActivatorWired" },
    { JVASActivatorBle, "JVASActivatorBle" },
    { JVASActivatorBleMesh, "JVASActivatorBleMesh" },
    { JVASActivatorSigMesh, "JVASActivatorSigMesh" },
    { JVASActivatorSubDevice, "JVASActivatorSubDevice" },
    { JVASActivatorEZ, "JVASActivatorEZ" },
    { JVASActivatorAuto, "JVASActivatorAuto" },
    { JVASActivatorHomeKit, "JVASActivatorHomeKit" },
    { JVASActivatorRouter, "JVASActivatorRouter" },
    { JVASActivatorEnd, "JVASActivatorEnd" },
};

} // namespace

std::string NSStringFromJVASActivator(std::int64_t value)
{
    // Compares whole values, not bits: 4 is found, while 6 (2 + 4) matches no row and gives "".
    for (const auto& [bit, name] : kSearchTechnologyNames)
        if (bit == value)
            return name;
    return {};
}

std::int64_t JVASActivatorFromNSString(const std::string& name)
{
    for (const auto& [bit, known] : kSearchTechnologyNames)
        if (name == known)
            return bit;
    // The default technology's name also gives 0, so 0 alone does not tell an unknown name from
    // that one.
    return 0;
}

std::vector<std::int64_t> JVASActivatorTechnologies()
{
    std::vector<std::int64_t> bits;
    // Doubles from 1 and stops before 512, giving nine bits.
    for (std::int64_t v = 1; v < JVASActivatorEnd; v <<= 1)
        bits.push_back(v);
    return bits;
}

bool JVActivatorIsRefusal(const std::optional<NSError>& error)
{
    return error && (error->stringCode() == "DEVICE_ALREADY_BIND" || error->stringCode() == "APP_PRODUCT_UNSUPPORT");
}

std::vector<std::shared_ptr<JVActivatorDeviceModel>> JVActivatorDeviceModel::members()
{
    // shared_from_this needs the entry to be owned by a shared_ptr already; on a stack object it
    // throws.
    std::vector<std::shared_ptr<JVActivatorDeviceModel>> all { shared_from_this() };
    if (isGroupHead)
        all.insert(all.end(), deviceLists.begin(), deviceLists.end());
    return all;
}

bool JVActivatorDeviceModel::isRefused() const
{
    return JVActivatorIsRefusal(error);
}

JVActivatorDeviceModelPtr JVSearchMeshDeviceManager::handleMeshSubDevice(const JVActivatorDeviceModelPtr& entry,
    bool isNeedNewGroup)
{
    if (!entry)
        return nullptr;
    if (isNeedNewGroup) {
        meshGroupArray.push_back(entry);
        entry->isGroupHead = true;
        return entry;
    }
    if (meshGroupArray.empty())
        return nullptr;
    auto head = meshGroupArray.back();
    head->deviceLists.push_back(entry);
    return head;
}

JVActivatorDeviceModelPtr JVSearchMeshDeviceManager::handleMeshSubDevice(const JVActivatorDeviceModelPtr& entry)
{
    // A null entry adds nothing and returns the current group, which may itself be null.
    if (!entry)
        return deviceModel;
    if (!deviceModel) {
        deviceModel = entry;
        deviceModel->isGroupHead = true;
    } else {
        deviceModel->deviceLists.push_back(entry);
    }
    return deviceModel;
}

Result<std::string> JVSearchListToken(const std::string& registerString)
{
    // Ten is the 2 skipped characters plus the 8 taken: "EUabcdefghXYZ" gives "abcdefgh". The
    // check also keeps substr from throwing or returning a short token.
    if (registerString.size() < 10)
        return std::unexpected(JVActivatorErrors::badArgument("a pairing token has at least 10 characters"));
    return registerString.substr(2, 8);
}

std::string JVActivatorDeviceModel::meshPeripheralId() const
{
    if (bleMeshDeviceModel)
        return bleMeshDeviceModel->identifier();
    // A SIG node without a peripheral is known by its mac instead.
    if (sigMeshDeviceModel)
        return sigMeshDeviceModel->peripheral ? sigMeshDeviceModel->peripheral->UUIDString() : sigMeshDeviceModel->mac;
    return {};
}
