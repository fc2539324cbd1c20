#include "foundation/log/JVLoggerFileFormatter.h"

#include <cmath>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/log/JVLoggerConsoleFormatter.h"
#include "foundation/log/JVLogSettings.h"

JVLoggerFileFormatter::JVLoggerFileFormatter()
    : m_key(JVLogSettings::logEncryptionKey())
{
}

std::optional<std::string> JVLoggerFileFormatter::_formatLog(const JVLogRecord& record)
{
    std::string module = JVLoggerConsoleFormatter::getModuleStringWithMessage(record);
    if (!jvtext::isValidUTF8(record.message) || !jvtext::isValidUTF8(record.function) || !jvtext::isValidUTF8(module))
        return std::nullopt;
    Value line = Value::dict({
        { "payload", Value::array({ Value::dict({ { "func", record.function } }), Value::dict({ { "log", record.message } }) }) },
        { "timestamp", Value(std::int64_t(std::trunc(record.timestamp))) },
        { "level", JVLoggerConsoleFormatter::getFlagStringWithMessage(record) },
        { "module", module },
    });
    return line.toJSON();
}

std::optional<std::string> JVLoggerFileFormatter::_encryptString(const std::string& text) const
{
    return jv_AES128EncryptWithKey(text, m_key);
}

std::optional<std::string> JVLoggerFileFormatter::formatLogMessage(const JVLogRecord& record)
{
    auto json = _formatLog(record);
    if (!json)
        return std::nullopt;
    return _encryptString(*json);
}
