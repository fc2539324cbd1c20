#pragma once
// AccessMessageParser and the status messages: a decrypted access message
// from a node as a typed object.
//
// The eight configuration statuses the configuration client waits for get
// their own classes; any other opcode becomes a JVControlStatusMessage with
// the raw opcode and parameters. Multi-byte fields travel little-endian and
// are held most significant byte first (the address 0x0102 travels as 02 01
// and is held as 01 02); a vendor model identifier is held as company then
// model, 4 bytes. A status shorter than its layout gives no object; nothing
// is read past the end of the input.
//
//   auto status = AccessMessageParser::parseData(params, opcode, src);
//   if (auto app = std::dynamic_pointer_cast<ModelAppStatusMessage>(status)) ...
//
// Thread-safety: pure; the messages are values once made.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"

class StatusMessageProtocol {
public:
    virtual ~StatusMessageProtocol() = default;
    virtual bool isConfigMessage() const = 0;
    const Bytes& sourceAddress() const { return m_sourceAddress; }
    void setSourceAddress(Bytes address) { m_sourceAddress = std::move(address); }

private:
    Bytes m_sourceAddress;
};

class JVControlStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return false; }
    Bytes opCode;
    Bytes payload;
};

struct CompositionElement {
    std::int32_t sigModelCount { 0 };
    std::int32_t vendorModelCount { 0 };
    std::vector<Bytes> sigModels;
    std::vector<Bytes> vendorModels;

    // nullopt when the data is shorter than its declared models.
    static std::optional<CompositionElement> initWithData(const Bytes& data);
    std::vector<Bytes> allSigAndVendorModels() const;
};

class CompositionStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
    Bytes page;
    Bytes companyIdentifier;
    Bytes productIdentifier;
    Bytes productVersion;
    Bytes replayProtectionCount;
    Bytes features;
    std::vector<CompositionElement> elements;
};

class AppKeyStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
    std::uint64_t statusCode { 0 };
    Bytes netKeyIndex;
    Bytes appKeyIndex;
};

class ModelAppStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
    std::uint64_t statusCode { 0 };
    Bytes elementAddress;
    Bytes appKeyIndex;
    Bytes modelIdentifier;
};

class ModelPublicationStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
    std::uint64_t statusCode { 0 };
    bool credentialFlag { false };
    Bytes elementAddress;
    Bytes appKeyIndex;
    Bytes modelIdentifier;
    Bytes publishAddress;
    Bytes publishTTL;
    Bytes publishPeriod;
    Bytes publishRetransmitCount;
    Bytes publishRetransmitInterval;
};

class ModelSubscriptionStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
    std::uint64_t statusCode { 0 };
    Bytes elementAddress;
    Bytes subscriptionAddress;
    Bytes modelIdentifier;
};

class NetworkTransmitStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
};

class NodeIdentifyStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
};

class NodeResetStatusMessage : public StatusMessageProtocol {
public:
    bool isConfigMessage() const override { return true; }
};

class AccessMessageParser {
public:
    // The opcode as received: 1 byte, or 2 when the first has its top bit set.
    static std::shared_ptr<StatusMessageProtocol> parseData(const Bytes& parameters, const Bytes& opcode,
        const Bytes& sourceAddress);

    // The opcode of a decrypted access PDU as the upper transport reads it
    // (1 or 2 bytes; a vendor opcode's third byte stays in the parameters),
    // or nullopt for an empty PDU.
    static std::optional<std::pair<Bytes, Bytes>> splitOpcode(const Bytes& accessPDU);

    // The status byte's value as it came: 0 is success and anything else a
    // refusal, a code newer than the ones we know included, so that a node's
    // unknown refusal never passes configuration as if it worked.
    static std::uint64_t statusCodeOf(std::uint8_t byte) { return byte; }
};
