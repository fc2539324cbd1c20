#pragma once
// JVBLEMeshBaseDeviceDP: a data-point codec of the proprietary mesh, one per
// product type, and the base of them all. Going out, a codec accepts a
// data-point dictionary when it knows any of its keys and turns the first
// key it can encode into one mesh command; coming in, it decodes a node's
// 20-byte report (byte 3 the node number, 7 the opcode: 0xDB status, 0xEB
// extended, 0xDC online; 9 the product type; 10-19 parameters).
//
// The base knows "2" (time synchronisation, type 189) and encodes "1" (all
// on/off, type 176) for the codecs that list it.
//
//   JVBLEMeshLightDP light;
//   if (light.validateDP(dps)) auto command = light.toCommand();
//
// Thread-safety: none; the hub holds its codecs under its own lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"

// One decoded report.
struct JVBLEMeshDPModel {
    std::uint32_t address { 0 };
    Value dps;
    bool isOnline { true };
    // A light reported a stored scene: the hub asks which, half a second
    // later.
    bool wantsSceneQuery { false };
};

class JVBLEMeshBaseDeviceDP {
public:
    virtual ~JVBLEMeshBaseDeviceDP() = default;

    virtual unsigned product() const { return 8; }
    virtual const std::vector<std::string>& keyList() const;

    // Keeps the dictionary when it holds a key of the list.
    bool validateDP(const Value& dps);
    // The first command an accepted key encodes; nullopt for none.
    std::optional<JVBLEMeshCommand> toCommand() const;

    virtual std::optional<JVBLEMeshDPModel> parseDataToDP(const Bytes& frame) const;
    // `pcc` is the reporting device's, when the caller knows it.
    virtual std::optional<JVBLEMeshDPModel> parseOnlineStateDataToDP(const Bytes& frame, bool isFirst, const std::string& pcc = {}) const;

    // Binary texts, most significant digit first; anything but '1' is 0.
    static std::int64_t getDecimalByBinary(const std::string& binary);
    static std::string decimalToBinary(std::int64_t value, std::size_t length);
    // "01" for 1 ... "10" for 16; empty for another number.
    static std::string productStr(unsigned product);

protected:
    virtual std::optional<JVBLEMeshCommand> encode(const std::string& key) const;
    const Value& temp() const { return m_temp; }
    static JVBLEMeshCommand make(std::uint64_t type, std::vector<std::string> params, std::string description);
    static std::string hex2(std::int64_t value);

private:
    Value m_temp;
};

class JVBLEMeshLightDP : public JVBLEMeshBaseDeviceDP {
public:
    unsigned product() const override { return 1; }
    const std::vector<std::string>& keyList() const override;
    std::optional<JVBLEMeshDPModel> parseDataToDP(const Bytes& frame) const override;
    std::optional<JVBLEMeshDPModel> parseOnlineStateDataToDP(const Bytes& frame, bool isFirst, const std::string& pcc = {}) const override;

    static JVBLEMeshCommand colour(int r, int g, int b, int warm, int cool, int num, int step, int valid);

protected:
    std::optional<JVBLEMeshCommand> encode(const std::string& key) const override;

private:
    std::optional<JVBLEMeshCommand> sceneModel(const std::string& key) const;
};

class JVBLEMeshElectricianDP : public JVBLEMeshBaseDeviceDP {
public:
    unsigned product() const override { return 2; }
    const std::vector<std::string>& keyList() const override;
    std::optional<JVBLEMeshDPModel> parseDataToDP(const Bytes& frame) const override;
    std::optional<JVBLEMeshDPModel> parseOnlineStateDataToDP(const Bytes& frame, bool isFirst, const std::string& pcc = {}) const override;

    static std::string hexToBinaryString(const std::string& hex);
    static std::string binaryToHexString(const std::string& binary);

protected:
    std::optional<JVBLEMeshCommand> encode(const std::string& key) const override;

private:
    JVBLEMeshCommand subSwitchState() const;
};

class JVBLEMeshActuatorDP : public JVBLEMeshBaseDeviceDP {
public:
    unsigned product() const override { return 16; }
    const std::vector<std::string>& keyList() const override;
    std::optional<JVBLEMeshDPModel> parseDataToDP(const Bytes& frame) const override;
    std::optional<JVBLEMeshCommand> setAlarm(bool alarm) const;

    // Status and extended reports of actuators and sensors.
    static std::optional<JVBLEMeshDPModel> parseKlvReport(const Bytes& frame);

protected:
    std::optional<JVBLEMeshCommand> encode(const std::string& key) const override;
};

class JVBLEMeshSensorDP : public JVBLEMeshBaseDeviceDP {
public:
    unsigned product() const override { return 4; }
    const std::vector<std::string>& keyList() const override;
    std::optional<JVBLEMeshDPModel> parseDataToDP(const Bytes& frame) const override;
};
