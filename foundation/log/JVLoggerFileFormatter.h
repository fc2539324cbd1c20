#pragma once
// JVLoggerFileFormatter: one encrypted line per record for the log files
// that are uploaded to the cloud.
//
// The record becomes compact JSON
//   {"level":"INFO","module":"Home","payload":[{"func":"load"},{"log":"..."}],"timestamp":1700000000}
// ("module" is "OtherModule" when the record has none, "timestamp" whole
// seconds since 1970), encrypted with AES-128-ECB and PKCS#7 padding under
// the log key (JVLogSettings), written as lower-case hex. A file can be read
// back line by line with
//   xxd -r -p <<< "$line" | openssl enc -d -aes-128-ecb -K <hex of the key>
//
// Thread-safety: stateless after construction.

#include <optional>
#include <string>

#include "foundation/log/JVLogFormatter.h"

class JVLoggerFileFormatter : public JVLogFormatter {
public:
    // Takes the log key from JVLogSettings now.
    JVLoggerFileFormatter();
    explicit JVLoggerFileFormatter(std::string key) : m_key(std::move(key)) { }

    std::optional<std::string> formatLogMessage(const JVLogRecord& record) override;

    // The JSON text of the record; nullopt when it cannot be serialised
    // (text that is not UTF-8).
    static std::optional<std::string> _formatLog(const JVLogRecord& record);

private:
    std::optional<std::string> _encryptString(const std::string& text) const;

    std::string m_key;
};
