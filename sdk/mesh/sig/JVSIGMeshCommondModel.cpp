#include "sdk/mesh/sig/JVSIGMeshCommondModel.h"

#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"

namespace {

std::unexpected<NSError> commandArgumentError(const char* what)
{
    return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, what));
}

bool isTwo(const Bytes& value)
{
    return value.size() == 2;
}

// A SIG model as 2 bytes LE, a vendor model as company and model, each LE.
std::optional<Bytes> commandModel(const Bytes& model)
{
    if (model.size() == 2)
        return meshSwap16(model);
    if (model.size() == 4) {
        Bytes out = meshSwap16(Bytes(model.begin(), model.begin() + 2));
        meshAppend(out, meshSwap16(Bytes(model.begin() + 2, model.end())));
        return out;
    }
    return std::nullopt;
}

std::int32_t setOpcode(std::int32_t acknowledged, bool useUnacknowledged)
{
    return useUnacknowledged ? acknowledged + 1 : acknowledged;
}

} // namespace

Bytes JVSIGMeshCommondModel::opcodeBytes() const
{
    auto value = std::uint32_t(m_opCode);
    if (value <= 0xFF)
        return Bytes { std::uint8_t(value) };
    if (value <= 0xFFFF)
        return meshBE(value, 2);
    return meshBE(value, 3);
}

bool JVSIGMeshCommondModel::isConfigMessage() const
{
    switch (m_opCode) {
    case 0x00: case 0x03: case 0x8008: case 0x801B: case 0x801C: case 0x8024: case 0x803D: case 0x8047:
    case 0x8049:
        return true;
    default:
        return false;
    }
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::appKeyAdd(const Bytes& appKey, const Bytes& appKeyIndex,
    const Bytes& netKeyIndex)
{
    if (appKey.size() != 16 || !isTwo(appKeyIndex) || !isTwo(netKeyIndex))
        return commandArgumentError("AppKey Add takes a 16-byte key and two 2-byte indexes");
    std::uint32_t packed = (meshValue(netKeyIndex) & 0xFFF) | ((meshValue(appKeyIndex) & 0xFFF) << 12);
    Bytes payload { std::uint8_t(packed), std::uint8_t(packed >> 8), std::uint8_t(packed >> 16) };
    meshAppend(payload, appKey);
    return JVSIGMeshCommondModel(0x00, payload, false);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::modelAppBind(const Bytes& elementAddress,
    const Bytes& appKeyIndex, const Bytes& modelIdentifier)
{
    auto model = commandModel(modelIdentifier);
    if (!isTwo(elementAddress) || !isTwo(appKeyIndex) || !model)
        return commandArgumentError("Model App Bind takes 2-byte address and index and a 2- or 4-byte model");
    Bytes payload = meshSwap16(elementAddress);
    meshAppend(payload, meshSwap16(appKeyIndex));
    meshAppend(payload, *model);
    return JVSIGMeshCommondModel(0x803D, payload, false);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::modelPublicationSet(const Bytes& elementAddress,
    const Bytes& publishAddress, const Bytes& appKeyIndex, bool credentialFlag, const Bytes& publishTTL,
    const Bytes& publishPeriod, const Bytes& retransmitCount, const Bytes& retransmitInterval,
    const Bytes& modelIdentifier)
{
    auto model = commandModel(modelIdentifier);
    if (!isTwo(elementAddress) || !isTwo(publishAddress) || !isTwo(appKeyIndex) || publishTTL.empty()
        || publishPeriod.empty() || retransmitCount.empty() || retransmitInterval.empty() || !model)
        return commandArgumentError("Malformed Model Publication Set arguments");
    Bytes payload = meshSwap16(elementAddress);
    meshAppend(payload, meshSwap16(publishAddress));
    std::uint16_t keyField = std::uint16_t((meshValue(appKeyIndex) & 0x0FFF) | (credentialFlag ? 0x1000 : 0));
    payload.push_back(std::uint8_t(keyField));
    payload.push_back(std::uint8_t(keyField >> 8));
    payload.push_back(publishTTL[0]);
    payload.push_back(publishPeriod[0]);
    payload.push_back(std::uint8_t((retransmitCount[0] & 0x07) | (retransmitInterval[0] << 3)));
    meshAppend(payload, *model);
    return JVSIGMeshCommondModel(0x03, payload, false);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::modelSubscription(const Bytes& elementAddress,
    const Bytes& subscriptionAddress, const Bytes& modelIdentifier, bool isAddSubscription)
{
    auto model = commandModel(modelIdentifier);
    if (!isTwo(elementAddress) || !isTwo(subscriptionAddress) || !model)
        return commandArgumentError("Malformed Model Subscription arguments");
    Bytes payload = meshSwap16(elementAddress);
    meshAppend(payload, meshSwap16(subscriptionAddress));
    meshAppend(payload, *model);
    return JVSIGMeshCommondModel(isAddSubscription ? 0x801B : 0x801C, payload, false);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::networkTransmitSet(std::uint8_t transmitCount,
    std::uint8_t intervalSteps)
{
    if (transmitCount > 7 || intervalSteps > 31)
        return commandArgumentError("Transmit count 0-7 and interval steps 0-31");
    return JVSIGMeshCommondModel(0x8024, Bytes { std::uint8_t(transmitCount | (intervalSteps << 3)) }, false);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::nodeIdentitySet(const Bytes& netKeyIndex, const Bytes& identity)
{
    if (!isTwo(netKeyIndex) || identity.size() != 1)
        return commandArgumentError("Node Identity Set takes a 2-byte index and 1 identity byte");
    Bytes payload = meshSwap16(netKeyIndex);
    meshAppend(payload, identity);
    return JVSIGMeshCommondModel(0x8047, payload, false);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::genericOnOffSet(const Bytes& state, bool useUnacknowledged)
{
    if (state.size() != 1 || state[0] > 1)
        return commandArgumentError("The on/off state is one byte, 0 or 1");
    return JVSIGMeshCommondModel(setOpcode(0x8202, useUnacknowledged), state, true);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::lightLightnessSet(const Bytes& lightness, bool useUnacknowledged)
{
    if (!isTwo(lightness))
        return commandArgumentError("Lightness is 2 bytes");
    return JVSIGMeshCommondModel(setOpcode(0x824C, useUnacknowledged), meshSwap16(lightness), true);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::lightCTLTemperatureSet(const Bytes& temperature,
    const Bytes& deltaUV, bool useUnacknowledged)
{
    if (!isTwo(temperature) || !isTwo(deltaUV))
        return commandArgumentError("Temperature and delta UV are 2 bytes each");
    Bytes payload = meshSwap16(temperature);
    meshAppend(payload, deltaUV);
    return JVSIGMeshCommondModel(setOpcode(0x8264, useUnacknowledged), payload, true);
}

Result<JVSIGMeshCommondModel> JVSIGMeshCommondModel::lightHSLSet(const Bytes& lightness, const Bytes& hue,
    const Bytes& saturation, bool useUnacknowledged)
{
    if (!isTwo(lightness) || !isTwo(hue) || !isTwo(saturation))
        return commandArgumentError("Lightness, hue and saturation are 2 bytes each");
    Bytes payload = meshSwap16(lightness);
    meshAppend(payload, meshSwap16(hue));
    meshAppend(payload, meshSwap16(saturation));
    return JVSIGMeshCommondModel(setOpcode(0x8276, useUnacknowledged), payload, true);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::vendorData(const Bytes& data, bool useUnacknowledged)
{
    return JVSIGMeshCommondModel(useUnacknowledged ? 0xCAD007 : 0xC9D007, data, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::vendorQuery(const Bytes& data)
{
    return JVSIGMeshCommondModel(0xCCD007, data, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::compositionDataGet()
{
    return JVSIGMeshCommondModel(0x8008, Bytes { 0xFF }, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::nodeReset()
{
    return JVSIGMeshCommondModel(0x8049, Bytes {}, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::genericOnOffGet()
{
    return JVSIGMeshCommondModel(0x8201, Bytes {}, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::lightLightnessGet()
{
    return JVSIGMeshCommondModel(0x824B, Bytes {}, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::lightCTLTemperatureGet()
{
    return JVSIGMeshCommondModel(0x8261, Bytes {}, false);
}

JVSIGMeshCommondModel JVSIGMeshCommondModel::lightHSLGet()
{
    return JVSIGMeshCommondModel(0x826D, Bytes {}, false);
}

namespace {

Result<MeshOutgoingMessage> commanderAssemble(const MeshState& state, const Bytes& key, bool isAppKey,
    const Bytes& destination, const JVSIGMeshCommondModel& message, SequenceNumber& counter)
{
    Bytes parameters = message.payload();
    // The low byte of the SEQ the message is about to take.
    if (message.useTID())
        parameters.push_back(std::uint8_t(counter.nextValue()));
    return AccessMessagePDU::assemble(message.opcodeBytes(), parameters, key, isAppKey, state, destination, counter);
}

} // namespace

Result<MeshOutgoingMessage> JVSIGMeshCommander::assemble(const MeshState& state, const Bytes& destination,
    const JVSIGMeshCommondModel& message, SequenceNumber& counter)
{
    Bytes appKey = state.appKey();
    if (appKey.size() != 16)
        return std::unexpected(MeshErrors::make(MeshErrors::NoKey, "No application key"));
    return commanderAssemble(state, appKey, true, destination, message, counter);
}

Result<MeshOutgoingMessage> JVSIGMeshCommander::assemble(const MeshState& state, const Bytes& deviceKey,
    const Bytes& destination, const JVSIGMeshCommondModel& message, SequenceNumber& counter)
{
    if (deviceKey.size() != 16)
        return std::unexpected(MeshErrors::make(MeshErrors::NoKey, "No device key for the node"));
    return commanderAssemble(state, deviceKey, false, destination, message, counter);
}
