/*
 * Splits mesh access messages into opcode and parameters, and turns the parameters into the status
 * object that fits the opcode. splitOpcode yields the two parts in the form parseData takes them;
 * parseData checks the length for the opcode, decodes the fields and stamps the source address on
 * the result. Two-byte identifiers and addresses arrive little-endian and are held big-endian. An
 * opcode with no branch of its own still gives a message, carrying the raw bytes. No state is kept
 * between calls.
 */
#include "sdk/mesh/sig/AccessMessageParser.h"

#include "sdk/base/log/JVSDKLog.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/MeshBytes.h"

namespace {

// 2 little-endian bytes at `at`, held big-endian.
Bytes parserLE16(const Bytes& data, std::size_t at)
{
    // Does not check bounds: the caller makes sure that at + 1 is inside `data`. Bytes 01 80
    // become 80 01, the address 0x8001.
    return Bytes { data[at + 1], data[at] };
}

// A SIG (2) or vendor (4: company then model) identifier at `at`.
Bytes parserModel(const Bytes& data, std::size_t at, bool vendor)
{
    // Each half is swapped by itself and the company stays first: 34 12 78 56 becomes 12 34 56 78.
    Bytes model = parserLE16(data, at);
    if (vendor)
        meshAppend(model, parserLE16(data, at + 2));
    return model;
}

std::shared_ptr<StatusMessageProtocol> parseComposition(const Bytes& p)
{
    // The fixed part is 11 bytes, one for the page and five fields of two. A payload of exactly 11
    // bytes is accepted and has no elements.
    if (p.size() <= 10) {
        JVSDKLog(2, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "aPayload %s lenth is %zu too short",
            hexEncode(p).c_str(), p.size());
        return nullptr;
    }
    auto message = std::make_shared<CompositionStatusMessage>();
    message->page = Bytes { p[0] };
    message->companyIdentifier = parserLE16(p, 1);
    message->productIdentifier = parserLE16(p, 3);
    message->productVersion = parserLE16(p, 5);
    message->replayProtectionCount = parserLE16(p, 7);
    message->features = parserLE16(p, 9);
    std::size_t at = 11;
    while (at + 4 <= p.size()) {
        // An element is a 4-byte head, whose last two bytes count the models, then 2 bytes per SIG
        // model and 4 per vendor model. Counts of 3 and 1 give 4 + 6 + 4 = 14.
        std::size_t length = 4 + 2 * std::size_t(p[at + 2]) + 4 * std::size_t(p[at + 3]);
        // An element cut short ends the loop; those read before it are kept.
        if (at + length > p.size())
            break;
        auto element = CompositionElement::initWithData(meshSubFrom(p, at, at + length));
        // Elements without models are left out, so an index into `elements` need not be the
        // element's position in the node.
        if (element && element->sigModelCount + element->vendorModelCount > 0)
            message->elements.push_back(std::move(*element));
        at += length;
    }
    return message;
}

} // namespace

std::optional<CompositionElement> CompositionElement::initWithData(const Bytes& data)
{
    if (data.size() < 4)
        return std::nullopt;
    CompositionElement element;
    element.sigModelCount = data[2];
    element.vendorModelCount = data[3];
    // Checked here as well as in parseComposition because the counts drive the unchecked reads
    // below. Bytes past `need` are ignored.
    std::size_t need = 4 + 2 * std::size_t(data[2]) + 4 * std::size_t(data[3]);
    if (data.size() < need)
        return std::nullopt;
    std::size_t at = 4;
    for (int i = 0; i < element.sigModelCount; ++i, at += 2) {
        element.sigModels.push_back(parserModel(data, at, false));
        JVSDKLog(1, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "app model: %s",
            hexEncode(element.sigModels.back()).c_str());
    }
    for (int i = 0; i < element.vendorModelCount; ++i, at += 4) {
        element.vendorModels.push_back(parserModel(data, at, true));
        JVSDKLog(1, "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, "vendor model: %s",
            hexEncode(element.vendorModels.back()).c_str());
    }
    return element;
}

// SIG models come first, then vendor ones; an entry's size, 2 or 4 bytes, tells them apart.
std::vector<Bytes> CompositionElement::allSigAndVendorModels() const
{
    std::vector<Bytes> all = sigModels;
    all.insert(all.end(), vendorModels.begin(), vendorModels.end());
    return all;
}

std::optional<std::pair<Bytes, Bytes>> AccessMessageParser::splitOpcode(const Bytes& accessPDU)
{
    if (accessPDU.empty())
        return std::nullopt;
    std::size_t length = (accessPDU[0] & 0x80) ? 2 : 1;
    // A PDU that ends inside its opcode gives nothing; one that is just an opcode gives empty
    // parameters.
    if (accessPDU.size() < length)
        return std::nullopt;
    return std::pair { Bytes(accessPDU.begin(), accessPDU.begin() + long(length)),
        Bytes(accessPDU.begin() + long(length), accessPDU.end()) };
}

std::shared_ptr<StatusMessageProtocol> AccessMessageParser::parseData(const Bytes& p, const Bytes& opcode,
    const Bytes& sourceAddress)
{
    // The branches test the size along with the value, since 02 and 00 02 have the same value.
    // Opcodes over two bytes get a value no branch matches and end in the last one.
    std::uint32_t op = opcode.size() <= 2 ? meshValue(opcode) : 0xFFFFFFFF;
    std::shared_ptr<StatusMessageProtocol> result;
    if (opcode.size() == 1 && op == 0x02) {
        result = parseComposition(p);
    } else if (opcode.size() == 2 && op == 0x8003) {
        if (p.size() < 4)
            return nullptr;
        auto m = std::make_shared<AppKeyStatusMessage>();
        m->statusCode = statusCodeOf(p[0]);
        // Two 12-bit indexes share three bytes, the net key in the low half. Bytes 23 61 45 pack
        // to 0x456123, giving net key 0x123 and app key 0x456.
        std::uint32_t packed = std::uint32_t(p[1]) | (std::uint32_t(p[2]) << 8) | (std::uint32_t(p[3]) << 16);
        m->netKeyIndex = meshBE(packed & 0xFFF, 2);
        m->appKeyIndex = meshBE((packed >> 12) & 0xFFF, 2);
        result = m;
    } else if (opcode.size() == 2 && op == 0x803E) {
        // The length alone tells the model's kind: 5 bytes before it, then 2 for SIG or 4 for
        // vendor. Any other length is refused.
        if (p.size() != 7 && p.size() != 9)
            return nullptr;
        auto m = std::make_shared<ModelAppStatusMessage>();
        m->statusCode = statusCodeOf(p[0]);
        m->elementAddress = parserLE16(p, 1);
        m->appKeyIndex = parserLE16(p, 3);
        m->modelIdentifier = parserModel(p, 5, p.size() == 9);
        result = m;
    } else if (opcode.size() == 2 && op == 0x8019) {
        if (p.size() != 12 && p.size() != 14)
            return nullptr;
        auto m = std::make_shared<ModelPublicationStatusMessage>();
        m->statusCode = statusCodeOf(p[0]);
        m->elementAddress = parserLE16(p, 1);
        m->publishAddress = parserLE16(p, 3);
        // The low 12 bits are the key index and bit 12 is the credential flag: bytes 05 10 read as
        // 0x1005, index 5 with the flag set.
        std::uint16_t keyField = std::uint16_t(p[5] | (p[6] << 8));
        m->appKeyIndex = meshBE(keyField & 0x0FFF, 2);
        m->credentialFlag = (keyField & 0x1000) != 0;
        m->publishTTL = Bytes { p[7] };
        m->publishPeriod = Bytes { p[8] };
        // One byte holds both retransmit fields: 0x2A is count 2 in the low three bits and
        // interval 5 in the upper five.
        m->publishRetransmitCount = Bytes { std::uint8_t(p[9] & 0x07) };
        m->publishRetransmitInterval = Bytes { std::uint8_t(p[9] >> 3) };
        m->modelIdentifier = parserModel(p, 10, p.size() == 14);
        result = m;
    } else if (opcode.size() == 2 && op == 0x801F) {
        if (p.size() != 7 && p.size() != 9)
            return nullptr;
        auto m = std::make_shared<ModelSubscriptionStatusMessage>();
        m->statusCode = statusCodeOf(p[0]);
        m->elementAddress = parserLE16(p, 1);
        m->subscriptionAddress = parserLE16(p, 3);
        m->modelIdentifier = parserModel(p, 5, p.size() == 9);
        result = m;
    } else if (opcode.size() == 2 && op == 0x804A) {
        // A reset status has no parameters, so the object's type is the whole message.
        result = std::make_shared<NodeResetStatusMessage>();
    } else if (opcode.size() == 2 && op == 0x8025) {
        result = std::make_shared<NetworkTransmitStatusMessage>();
    } else if (opcode.size() == 2 && op == 0x8048) {
        result = std::make_shared<NodeIdentifyStatusMessage>();
    } else {
        // Keeps opcode and payload untouched for the receiver to decode. A null result therefore
        // means a known opcode with a wrong length, not an unknown one.
        auto m = std::make_shared<JVControlStatusMessage>();
        m->opCode = opcode;
        m->payload = p;
        result = m;
    }
    // Null here when the composition was too short; the other refusals have already returned.
    if (result)
        result->setSourceAddress(sourceAddress);
    return result;
}
