#pragma once
// One analytics record of what happened on a LAN connection: a connect
// started (1), a request written (3), a reply matched (4), a client closed
// by the app (5), a connection ended without error (6), a request failed
// with its connection (7), a request to a gateway that was not connected
// (8). JarvoSocketLogService collects and posts them in batches.
//
// Thread-safety: a plain record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"
#include "sdk/base/lan/JarvoSmartSocketWriteModel.h"

class JarvoAPMSocketModel {
public:
    const std::string& devId() const { return m_devId; }
    void setDevId(std::string value) { m_devId = std::move(value); }
    const std::string& des() const { return m_des; }
    void setDes(std::string value) { m_des = std::move(value); }
    const std::string& code() const { return m_code; }
    void setCode(std::string value) { m_code = std::move(value); }
    const std::shared_ptr<JarvoSmartSocketWriteModel>& writeModel() const { return m_writeModel; }
    void setWriteModel(std::shared_ptr<JarvoSmartSocketWriteModel> value) { m_writeModel = std::move(value); }
    const std::vector<JarvoSmartSocketReadModel>& readModels() const { return m_readModels; }
    void setReadModels(std::vector<JarvoSmartSocketReadModel> value) { m_readModels = std::move(value); }
    std::uint32_t type() const { return m_type; }
    void setType(std::uint32_t value) { m_type = value; }
    const Value& extInfo() const { return m_extInfo; }
    void setExtInfo(Value value) { m_extInfo = std::move(value); }
    // Seconds since 1970.
    double time() const { return m_time; }
    void setTime(double value) { m_time = value; }

    // "msg" holds the replies when there are any, else the request.
    Value attributes() const;
    // All but `code`.
    JarvoAPMSocketModel copy() const;

private:
    std::string m_devId;
    std::string m_des;
    std::string m_code;
    std::shared_ptr<JarvoSmartSocketWriteModel> m_writeModel;
    std::vector<JarvoSmartSocketReadModel> m_readModels;
    std::uint32_t m_type { 0 };
    Value m_extInfo;
    double m_time { 0 };
};
