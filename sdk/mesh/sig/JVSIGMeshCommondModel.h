#pragma once
// JVSIGMeshCommondModel: one message the app sends to a node or a group,
// as opcode, parameters and whether a TID is appended; JVSIGMeshCommander
// turns it into network PDUs.
//
// Initialisers take two-byte values (addresses, key indexes, lightness,
// hue, saturation, temperature, SIG model identifiers) most significant
// byte first and write them least significant first, as the Mesh Profile
// and Mesh Model specifications lay them out; a vendor model identifier is
// 4 bytes, company then model. An argument of the wrong width is an error.
//
//   JV_TRY(auto bind, JVSIGMeshCommondModel::modelAppBind(element, appKeyIndex, model));
//   JV_TRY(auto out, JVSIGMeshCommander::assemble(state, deviceKey, node, bind, counter));
//
// Thread-safety: values.

#include <cstdint>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/MeshMessagePDU.h"

class JVSIGMeshCommondModel {
public:
    JVSIGMeshCommondModel() = default;
    JVSIGMeshCommondModel(std::int32_t opCode, Bytes payload, bool useTID)
        : m_opCode(opCode), m_payload(std::move(payload)), m_useTID(useTID)
    {
    }

    std::int32_t opCode() const { return m_opCode; }
    const Bytes& payload() const { return m_payload; }
    bool useTID() const { return m_useTID; }
    // The opcode written most significant byte first in the bytes it needs.
    Bytes opcodeBytes() const;
    // A configuration opcode (carried with a device key).
    bool isConfigMessage() const;

    static Result<JVSIGMeshCommondModel> appKeyAdd(const Bytes& appKey, const Bytes& appKeyIndex,
        const Bytes& netKeyIndex);
    static Result<JVSIGMeshCommondModel> modelAppBind(const Bytes& elementAddress, const Bytes& appKeyIndex,
        const Bytes& modelIdentifier);
    static Result<JVSIGMeshCommondModel> modelPublicationSet(const Bytes& elementAddress, const Bytes& publishAddress,
        const Bytes& appKeyIndex, bool credentialFlag, const Bytes& publishTTL, const Bytes& publishPeriod,
        const Bytes& retransmitCount, const Bytes& retransmitInterval, const Bytes& modelIdentifier);
    static Result<JVSIGMeshCommondModel> modelSubscription(const Bytes& elementAddress,
        const Bytes& subscriptionAddress, const Bytes& modelIdentifier, bool isAddSubscription);
    // Transmit count (0-7) in bits 0-2, interval steps (0-31) in bits 3-7.
    static Result<JVSIGMeshCommondModel> networkTransmitSet(std::uint8_t transmitCount, std::uint8_t intervalSteps);
    static Result<JVSIGMeshCommondModel> nodeIdentitySet(const Bytes& netKeyIndex, const Bytes& identity);
    static Result<JVSIGMeshCommondModel> genericOnOffSet(const Bytes& state, bool useUnacknowledged);
    static Result<JVSIGMeshCommondModel> lightLightnessSet(const Bytes& lightness, bool useUnacknowledged);
    static Result<JVSIGMeshCommondModel> lightCTLTemperatureSet(const Bytes& temperature, const Bytes& deltaUV,
        bool useUnacknowledged);
    static Result<JVSIGMeshCommondModel> lightHSLSet(const Bytes& lightness, const Bytes& hue,
        const Bytes& saturation, bool useUnacknowledged);
    // Vendor opcodes 0x09 (0x0A unacknowledged) of company 0x07D0.
    static JVSIGMeshCommondModel vendorData(const Bytes& data, bool useUnacknowledged);
    // Vendor opcode 0x0C of company 0x07D0: a data-point query.
    static JVSIGMeshCommondModel vendorQuery(const Bytes& data);
    // Composition Data Get of page 0xFF (the highest page the node has).
    static JVSIGMeshCommondModel compositionDataGet();
    static JVSIGMeshCommondModel nodeReset();
    static JVSIGMeshCommondModel genericOnOffGet();
    static JVSIGMeshCommondModel lightLightnessGet();
    static JVSIGMeshCommondModel lightCTLTemperatureGet();
    static JVSIGMeshCommondModel lightHSLGet();

private:
    std::int32_t m_opCode { 0 };
    Bytes m_payload;
    bool m_useTID { false };
};

class JVSIGMeshCommander {
public:
    // With the state's application key.
    static Result<MeshOutgoingMessage> assemble(const MeshState& state, const Bytes& destination,
        const JVSIGMeshCommondModel& message, SequenceNumber& counter);
    // With a node's device key; an empty key is an error.
    static Result<MeshOutgoingMessage> assemble(const MeshState& state, const Bytes& deviceKey,
        const Bytes& destination, const JVSIGMeshCommondModel& message, SequenceNumber& counter);
};
