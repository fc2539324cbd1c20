#pragma once
// JVConfigFileReader: the configuration files of one folder, read only.
//
// The folder holds "config_hub.meta" (the JSON array of records) and one
// data file per record, named by JV_CONFIG_DATA_FILE; every file is sealed
// as a whole by the encrypt callback. Files that cannot be read, opened or
// parsed read as absent, and a record whose data file is missing is left out
// of the list.
//
// The plain reader loads its list on the first allMetaData() and keeps it
// (trying again while the meta file is missing); JVConfigFileReadWriter
// keeps a live list instead.
//
// Thread-safety: every call is safe from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/JVConfigGetter.h"
#include "platform/foundation/Bytes.h"

class JVConfigFileReader : public JVConfigGetter {
public:
    using CryptBlock = std::function<std::optional<Bytes>(const Bytes&)>;
    static constexpr const char* kMetaFileName = "config_hub.meta";

    JVConfigFileReader(std::string rootPath, CryptBlock encryptBlock, CryptBlock decryptBlock);

    const std::string& rootPath() const { return m_rootPath; }

    std::optional<JVConfigMetaData> configWithName(const std::string& name, const std::string& group) override;
    std::vector<JVConfigMetaData> allMetaData() override;
    Value queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record) override;

    // The records of the meta file that have a data file; nullopt when the
    // meta file is missing or unreadable.
    std::optional<std::vector<JVConfigMetaData>> loadMetaDataList() const;
    // A file of the folder: read, opened with the decrypt callback (when
    // set) and parsed (an object or an array); nil on any failure.
    Value readJSONFile(const std::string& fileName) const;

protected:
    std::string m_rootPath;
    CryptBlock m_encryptBlock;
    CryptBlock m_decryptBlock;

private:
    std::mutex m_lock;
    std::optional<std::vector<JVConfigMetaData>> m_loaded;
};
