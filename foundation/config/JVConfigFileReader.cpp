#include "foundation/config/JVConfigFileReader.h"

#include <algorithm>

#include "platform/foundation/NSFileManager.h"

JVConfigFileReader::JVConfigFileReader(std::string rootPath, CryptBlock encryptBlock, CryptBlock decryptBlock)
    : m_rootPath(std::move(rootPath))
    , m_encryptBlock(std::move(encryptBlock))
    , m_decryptBlock(std::move(decryptBlock))
{
}

Value JVConfigFileReader::readJSONFile(const std::string& fileName) const
{
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(m_rootPath + "/" + fileName);
    if (!bytes)
        return Value();
    if (m_decryptBlock) {
        bytes = m_decryptBlock(*bytes);
        if (!bytes)
            return Value();
    }
    auto json = Value::fromJSON(stringFromBytes(*bytes));
    if (!json || !(json->isDictionary() || json->isArray()))
        return Value();
    return *json;
}

std::optional<std::vector<JVConfigMetaData>> JVConfigFileReader::loadMetaDataList() const
{
    Value json = readJSONFile(kMetaFileName);
    if (!json.isArray())
        return std::nullopt;
    std::vector<JVConfigMetaData> list;
    auto fm = NSFileManager::defaultManager();
    for (const Value& entry : json.arrayValue()) {
        auto r = JVConfigMetaData::fromJSON(entry);
        // A record whose data file never reached the disk holds nothing: the
        // hub asks for it afresh instead of patching nothing.
        if (r && fm->fileExistsAtPath(m_rootPath + "/" + JV_CONFIG_DATA_FILE(*r)))
            list.push_back(*r);
    }
    return list;
}

std::vector<JVConfigMetaData> JVConfigFileReader::allMetaData()
{
    std::lock_guard guard(m_lock);
    if (!m_loaded)
        m_loaded = loadMetaDataList();
    return m_loaded.value_or(std::vector<JVConfigMetaData> {});
}

std::optional<JVConfigMetaData> JVConfigFileReader::configWithName(const std::string& name, const std::string& group)
{
    if (name.empty() || group.empty())
        return std::nullopt;
    for (const auto& r : allMetaData())
        if (r.name == name && r.group == group)
            return r;
    return std::nullopt;
}

Value JVConfigFileReader::queryDataByConfigInfo(const std::optional<JVConfigMetaData>& record)
{
    if (!record)
        return Value();
    auto list = allMetaData();
    if (std::find(list.begin(), list.end(), *record) == list.end())
        return Value();
    return readJSONFile(JV_CONFIG_DATA_FILE(*record));
}
