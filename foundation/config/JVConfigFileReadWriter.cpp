#include "foundation/config/JVConfigFileReadWriter.h"

#include <algorithm>

#include "platform/foundation/NSFileManager.h"

JVConfigFileReadWriter::JVConfigFileReadWriter(std::string rootPath, CryptBlock encryptBlock, CryptBlock decryptBlock)
    : JVConfigFileReader(std::move(rootPath), std::move(encryptBlock), std::move(decryptBlock))
    , m_ioQueue(DispatchQueue::serial("JVConfigFileReadWriter.io"))
{
}

std::shared_ptr<JVConfigFileReadWriter> JVConfigFileReadWriter::create(std::string rootPath, CryptBlock encryptBlock,
    CryptBlock decryptBlock)
{
    auto store = std::make_shared<JVConfigFileReadWriter>(std::move(rootPath), std::move(encryptBlock),
        std::move(decryptBlock));
    store->ioTaskAsync([store] {
        auto fm = NSFileManager::defaultManager();
        bool isDirectory = false;
        if (!fm->fileExistsAtPath(store->m_rootPath, isDirectory) || !isDirectory)
            (void)fm->createDirectoryAtPath(store->m_rootPath, true);
        store->replaceList(store->loadMetaDataList().value_or(std::vector<JVConfigMetaData> {}));
    });
    return store;
}

std::vector<JVConfigMetaData> JVConfigFileReadWriter::currentList()
{
    std::lock_guard guard(m_listLock);
    return m_metaDataList;
}

void JVConfigFileReadWriter::replaceList(std::vector<JVConfigMetaData> list)
{
    std::lock_guard guard(m_listLock);
    m_metaDataList = std::move(list);
}

std::vector<JVConfigMetaData> JVConfigFileReadWriter::allMetaData() { return currentList(); }

void JVConfigFileReadWriter::ioTaskSync(Task task)
{
    if (!task)
        return;
    if (m_ioQueue->isCurrent())
        task();
    else
        m_ioQueue->sync(std::move(task));
}

void JVConfigFileReadWriter::ioTaskAsync(Task task)
{
    if (task)
        m_ioQueue->async(std::move(task));
}

void JVConfigFileReadWriter::updateMetaData(const JVConfigMetaData& record, const Value& data,
    std::vector<JVConfigMetaData>& list, std::vector<std::string>& outDelFiles, std::map<std::string, Value>& outAddFiles)
{
    ioTaskSync([&] {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.isSameSeriesTo(record); });
        if (it != list.end()) {
            if (record.compare(*it) == JVConfigOrder::Ascending)
                return;
            outDelFiles.push_back(JV_CONFIG_DATA_FILE(*it));
            list.erase(it);
        }
        list.push_back(record);
        outAddFiles[JV_CONFIG_DATA_FILE(record)] = data;
    });
}

bool JVConfigFileReadWriter::writeSealed(const std::string& fileName, const std::string& json)
{
    Bytes bytes = bytesFromString(json);
    if (m_encryptBlock) {
        auto sealed = m_encryptBlock(bytes);
        if (!sealed)
            return false; // a failed seal leaves the file as it was
        bytes = std::move(*sealed);
    }
    return NSFileManager::writeAtomically(m_rootPath + "/" + fileName, bytes).has_value();
}

void JVConfigFileReadWriter::writeToDiskWithMetaDataList(const std::vector<JVConfigMetaData>& list,
    const std::vector<std::string>& deleteFiles, const std::map<std::string, Value>& addFiles)
{
    ioTaskSync([&] {
        // The data go down before the meta file names them, and the old data
        // files go only once it does: a process killed anywhere in between,
        // or a write that fails, leaves a meta file whose every record has
        // its data. A record without them would be asked of the cloud by its
        // version and patched on nothing.
        for (const auto& [name, data] : addFiles)
            if (!writeSealed(name, data.toJSON()))
                return;
        Value meta = Value::array();
        for (const auto& r : list)
            meta.append(r.toJSON());
        if (!writeSealed(kMetaFileName, meta.toJSON()))
            return;
        auto fm = NSFileManager::defaultManager();
        for (const auto& name : deleteFiles) {
            // A record replaced by one of the same file name keeps its new file.
            if (addFiles.contains(name))
                continue;
            std::string path = m_rootPath + "/" + name;
            if (fm->fileExistsAtPath(path))
                (void)fm->removeItemAtPath(path);
        }
    });
}

void JVConfigFileReadWriter::setConfig(const JVConfigMetaData& record, const Value& data)
{
    if (!data.isDictionary())
        return;
    batchSetConfigs({ record }, { data });
}

void JVConfigFileReadWriter::batchSetConfigs(const std::vector<JVConfigMetaData>& records,
    const std::vector<Value>& dataArray)
{
    std::size_t n = std::min(records.size(), dataArray.size());
    if (n == 0)
        return;
    std::vector<JVConfigMetaData> rs(records.begin(), records.begin() + long(n));
    std::vector<Value> ds(dataArray.begin(), dataArray.begin() + long(n));
    ioTaskAsync([self = shared_from_this(), rs = std::move(rs), ds = std::move(ds)] {
        auto list = self->currentList();
        std::vector<std::string> deletes;
        std::map<std::string, Value> adds;
        for (std::size_t i = 0; i < rs.size(); i++)
            if (ds[i].isDictionary())
                self->updateMetaData(rs[i], ds[i], list, deletes, adds);
        self->replaceList(list);
        self->writeToDiskWithMetaDataList(list, deletes, adds);
    });
}

void JVConfigFileReadWriter::removeConfigWithName(const std::string& name, const std::string& group)
{
    if (name.empty() || group.empty())
        return;
    ioTaskAsync([self = shared_from_this(), name, group] {
        auto list = self->currentList();
        std::vector<std::string> deletes;
        std::erase_if(list, [&](const JVConfigMetaData& r) {
            if (r.name == name && r.group == group) {
                deletes.push_back(JV_CONFIG_DATA_FILE(r));
                return true;
            }
            return false;
        });
        self->replaceList(list);
        self->writeToDiskWithMetaDataList(list, deletes, {});
    });
}

void JVConfigFileReadWriter::removeConfig(const JVConfigMetaData& record) { removeConfigs({ record }); }

void JVConfigFileReadWriter::removeConfigs(const std::vector<JVConfigMetaData>& records)
{
    if (records.empty())
        return;
    ioTaskAsync([self = shared_from_this(), records] {
        auto list = self->currentList();
        std::erase_if(list, [&](const JVConfigMetaData& r) {
            return std::find(records.begin(), records.end(), r) != records.end();
        });
        std::vector<std::string> deletes;
        for (const auto& r : records)
            deletes.push_back(JV_CONFIG_DATA_FILE(r));
        self->replaceList(list);
        self->writeToDiskWithMetaDataList(list, deletes, {});
    });
}
