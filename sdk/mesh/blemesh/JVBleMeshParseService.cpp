#include "sdk/mesh/blemesh/JVBleMeshParseService.h"

#include <cstdlib>
#include <string>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVBLEMeshSettings.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

void JVBleMeshParseService::parseReceivedDataWithBytes(const Bytes& frame)
{
    JVBLEMeshDPSHub::sharedInstance()->parseReceivedData(frame);
}

std::shared_ptr<JarvoSmartDeviceModel> JVBleMeshParseService::getModelByAddress(unsigned node)
{
    if (node == 0)
        return nullptr;
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(JVCurrentMesh::homeId()))
        if (device->deviceType() == 6 && JVBLEMeshNodeId::fromRecord(device->nodeId()) == node)
            return device;
    return nullptr;
}

unsigned JVBleMeshParseService::bigType(const JarvoSmartDeviceModel& device)
{
    const std::string& pcc = device.pcc();
    if (pcc.size() <= 3)
        return 0;
    return unsigned(std::strtoul(pcc.substr(2, 2).c_str(), nullptr, 16));
}

void JVBleMeshParseService::parseReceivedOnlineStateDataWithBytes(const Bytes& frame)
{
    if (frame.size() < 20)
        return;
    // Each entry stands alone: a first node without a product type does not
    // hide the second node's state.
    for (bool first : { true, false }) {
        auto device = getModelByAddress(frame[first ? 10 : 14]);
        if (!device)
            continue;
        unsigned type = bigType(*device);
        if (type == 0)
            continue;
        JVBLEMeshDPSHub::sharedInstance()->parseReceivedOnlineStateData(frame, type, first, device->pcc());
    }
}

namespace {

void postBool(const char* name, bool value)
{
    NSNotificationCenter::defaultCenter().post(name, JVNotificationPayload::make(Value(value)));
}

// ASCII text of the bytes; empty when any byte is above 127.
std::string ascii(const Bytes& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b > 127)
            return "";
        out.push_back(char(b));
    }
    return out;
}

void addressAnswer(const Bytes& frame)
{
    JV_BLEMESH_LOG_DEBUG("Distribute_Address " + jvsdk_hexString(Bytes(frame.begin(), frame.begin() + 20)));
    auto context = JVBLEMeshContext::sharedInstance();
    if (frame[10] == context->newAddress() && frame[10] != 0) {
        context->setLongTermKey(JVBLEMeshSettings::longTermKey());
        if (auto node = context->peripheral())
            node->address = frame[10];
        postBool(kJVBLEMeshModifyAddress, true);
    } else {
        postBool(kJVBLEMeshModifyAddress, false);
    }
}

void authKeyChunk(const Bytes& frame)
{
    auto context = JVBLEMeshContext::sharedInstance();
    std::uint8_t index = frame[10], n = frame[11];
    if (n > 7) {
        JV_BLEMESH_LOG_ERROR("authkey chunk too long, dropped.");
        return;
    }
    unsigned sum = 0;
    for (std::size_t i = 10; i <= std::size_t(11 + n); ++i)
        sum += frame[i];
    if (std::uint8_t(sum) != frame[12 + n]) {
        JV_BLEMESH_LOG_ERROR("authkey check sum failed, not eqaul.");
        return;
    }
    if (!context->appendAuthKeyData(frame.data() + 12, n, index == 0)) {
        JV_BLEMESH_LOG_ERROR("authkey answer longer than its buffer, dropped.");
        context->clearAuthKeyData();
        return;
    }
    if (index != 0xFF)
        return;
    Bytes data = context->authKeyData();
    if (data.empty() || data[0] != data.size())
        return;
    std::size_t k = data.size() > 1 ? data[1] : 0;
    if (2 + k >= data.size()) {
        postBool(kJVBLEMeshRequestAuthKey, false);
        return;
    }
    Bytes keyBytes(data.begin() + 2, data.begin() + 2 + std::ptrdiff_t(k));
    std::size_t u = data[2 + k];
    std::size_t uuidAt = 3 + k;
    if (uuidAt + u > data.size()) {
        postBool(kJVBLEMeshRequestAuthKey, false);
        return;
    }
    Bytes uuidBytes(data.begin() + std::ptrdiff_t(uuidAt), data.begin() + std::ptrdiff_t(uuidAt + u));
    std::string key = ascii(keyBytes), uuid = ascii(uuidBytes);
    if (key.size() == 32)
        key = jv_md5String(key).substr(8, 16);
    bool allZero = true;
    for (std::uint8_t b : uuidBytes)
        allZero = allZero && b == 0;
    if (u == 0 || allZero || key.empty() || uuid.empty()) {
        postBool(kJVBLEMeshRequestAuthKey, false);
        return;
    }
    context->setAuthKey(key);
    context->setUuid(uuid);
    if (auto node = context->peripheral())
        node->uuid = uuid;
    JV_BLEMESH_LOG_INFO("auth key received, uuid: " + uuid);
    postBool(kJVBLEMeshRequestAuthKey, true);
}

} // namespace

bool JVBLEMeshNotifyDataParseService::parseBuffer(const Bytes& frame)
{
    if (frame.size() < 20)
        return false;
    if (frame[7] == 0xDF) {
        authKeyChunk(frame);
        return true;
    }
    if (frame[7] == 0xE1)
        addressAnswer(frame);
    return false;
}
