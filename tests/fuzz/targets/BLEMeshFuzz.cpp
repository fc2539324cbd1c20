// Proprietary mesh input comes from any node in range and from the mesh's
// gateway through the cloud: notifications (sealed or not), advertisements,
// auth-key chunks, raw gateway reports and data-point dictionaries for the
// codecs all take any bytes.

#include <algorithm>

#include "platform/foundation/Value.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"
#include "sdk/mesh/blemesh/JVBleMeshParseService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

const JVMeshBlock kMeshFuzzSession { 0x47, 0xa0, 0xcf, 0xd9, 0xe8, 0x28, 0x3e, 0xb1, 0xd0, 0xf3, 0x67, 0x79, 0xaa, 0x56,
    0x91, 0x56 };

// Gives exactly 20 bytes whatever the input size, so fixed indexes such as frame[3] or frame[9]
// stay in range. Longer input is cut; 5 bytes are followed by 15 zeros.
Bytes frameOf(const std::uint8_t* data, std::size_t size)
{
    Bytes frame(data, data + std::min<std::size_t>(size, 20));
    frame.resize(20, 0);
    return frame;
}

} // namespace

// Byte 20, the first one past the frame, decides whether the frame is opened, so inputs of 20
// bytes or fewer arrive plain.
int blemeshNotification(const std::uint8_t* data, std::size_t size)
{
    Bytes frame = frameOf(data, size);
    // Half the inputs go through the link's opening, half arrive plain.
    if (size > 20 && (data[20] & 1))
        JarvoSmartBleMeshChannel::open(frame, kMeshFuzzSession, 0x11223344);
    JVBLEMeshNotifyDataParseService::parseBuffer(frame);
    auto model = JVBLEMeshDPSHub::sharedInstance()->decode(frame);
    // The address is compared with the frame as it stands after any opening: frame[3] = 0x12 must
    // give 0x1200.
    if (model)
        JV_FUZZ_CHECK(model->address == std::uint32_t(frame[3]) << 8);
    // The context is shared by the whole process; without the reset, one input's state could
    // change how the next one runs.
    JVBLEMeshContext::sharedInstance()->reset();
    return 0;
}

int blemeshAdvertisement(const std::uint8_t* data, std::size_t size)
{
    Bytes manufacturer(data, data + size);
    auto node = JVBleMeshDeviceModel::modelWithAdvertisement(
        Value::dict({ { "kCBAdvDataManufacturerData", manufacturer }, { "kCBAdvDataLocalName", "out_of_mesh" } }));
    // Checked both ways: 33 bytes must give a node, any other size none. Only then are bytes 15
    // and 16 read below.
    JV_FUZZ_CHECK(bool(node) == (size == 33));
    if (node) {
        // High byte first: 0x01, 0x02 gives 0x0102.
        JV_FUZZ_CHECK(node->address == (std::uint32_t(data[15]) << 8 | data[16]));
        JV_FUZZ_CHECK(node->productId.size() == 8 && node->vendorInfo.size() == 12);
    }
    return 0;
}

int blemeshAuthKey(const std::uint8_t* data, std::size_t size)
{
    auto context = JVBLEMeshContext::sharedInstance();
    context->reset();
    // Each 10 bytes become one 0xDF answer: index, length, payload, checksum.
    for (std::size_t at = 0; at < size; at += 10) {
        Bytes frame(20, 0);
        frame[7] = 0xDF;
        // A short last chunk keeps its zeros: 25 input bytes make three frames, the last with five
        // data bytes.
        for (std::size_t i = 0; i < 10 && at + i < size; ++i)
            frame[10 + i] = data[at + i];
        // The parser must claim the frame even when its index, length or checksum is nonsense.
        JV_FUZZ_CHECK(JVBLEMeshNotifyDataParseService::parseBuffer(frame));
        // Checked after each chunk, since the key data builds up across frames.
        JV_FUZZ_CHECK(context->authKeyData().size() <= JVBLEMeshContext::kAuthKeyCapacity);
    }
    context->reset();
    return 0;
}

int blemeshRawReport(const std::uint8_t* data, std::size_t size)
{
    JVBLEMeshManager::sharedInstance()->rawReport(Bytes(data, data + size));
    return 0;
}

int blemeshCodec(const std::uint8_t* data, std::size_t size)
{
    auto hub = JVBLEMeshDPSHub::sharedInstance();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A JSON object exercises encoding; all other input falls through to the decoders.
    if (auto dps = Value::fromJSON(text); dps && dps->isDictionary()) {
        if (auto command = hub->commandFor("1280", "0001", *dps, false))
            JV_FUZZ_CHECK(command->frameLength() <= 20 && command->command().size() <= 20);
        return 0;
    }
    for (std::uint8_t product : { 1, 2, 4, 8, 16 }) {
        Bytes frame = frameOf(data, size);
        // Overwriting this byte lets one input reach all five product values.
        frame[9] = product;
        hub->decode(frame);
        JVBLEMeshElectricianDP switches;
        JVBLEMeshLightDP light;
        switches.parseOnlineStateDataToDP(frame, true, "0602");
        light.parseOnlineStateDataToDP(frame, false);
    }
    return 0;
}

}
