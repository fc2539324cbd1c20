#pragma once
// JVConfigFileReadWriter: the hub's file store of one environment.
//
// Every change (set, batch set, remove) is queued on the store's own serial
// IO queue; the list update and the disk write of one change run in the
// same task, so changes apply one at a time, in order. The meta file and
// each data file are replaced atomically (temporary file and rename), so a
// process killed mid-write leaves either the old or the new file. Lookups
// run on the caller's thread against the current list, which starts empty
// until the initial load queued by create() has run.
//
//   auto store = JVConfigFileReadWriter::create(dir, JVConfigEncryptUtil::encryptLocalData,
//                                               JVConfigEncryptUtil::decryptLocalData);
//   store->setConfig(record, Value::dict({{"wait", "600"}}));
//   store->ioTaskSync([] {});   // waits for queued changes
//
// Queued changes keep the store alive until they have run.
//
// Thread-safety: every call is safe from any thread.

#include <map>
#include <memory>

#include "foundation/config/JVConfigFileReader.h"
#include "platform/foundation/Dispatch.h"

class JVConfigFileReadWriter : public JVConfigFileReader,
                               public JVConfigSetter,
                               public std::enable_shared_from_this<JVConfigFileReadWriter> {
public:
    // Makes the store and queues its initial load.
    static std::shared_ptr<JVConfigFileReadWriter> create(std::string rootPath, CryptBlock encryptBlock,
        CryptBlock decryptBlock);

    std::vector<JVConfigMetaData> allMetaData() override;

    void setConfig(const JVConfigMetaData& record, const Value& data) override;
    void batchSetConfigs(const std::vector<JVConfigMetaData>& records, const std::vector<Value>& dataArray) override;
    void removeConfigWithName(const std::string& name, const std::string& group) override;
    void removeConfig(const JVConfigMetaData& record) override;
    void removeConfigs(const std::vector<JVConfigMetaData>& records) override;

    // At once when already on the IO queue, else synchronously on it.
    void ioTaskSync(Task task);
    void ioTaskAsync(Task task);

    // One record's update of `list`: the replace rule of the store.
    void updateMetaData(const JVConfigMetaData& record, const Value& data, std::vector<JVConfigMetaData>& list,
        std::vector<std::string>& outDelFiles, std::map<std::string, Value>& outAddFiles);
    // Additions, then the meta file, then deletions; a failed write stops
    // there, so the files on disk keep describing one state.
    void writeToDiskWithMetaDataList(const std::vector<JVConfigMetaData>& list,
        const std::vector<std::string>& deleteFiles, const std::map<std::string, Value>& addFiles);

    // Prefer create(); public for std::make_shared.
    JVConfigFileReadWriter(std::string rootPath, CryptBlock encryptBlock, CryptBlock decryptBlock);

private:
    bool writeSealed(const std::string& fileName, const std::string& json);
    std::vector<JVConfigMetaData> currentList();
    void replaceList(std::vector<JVConfigMetaData> list);

    std::shared_ptr<DispatchQueue> m_ioQueue;
    std::mutex m_listLock;
    std::vector<JVConfigMetaData> m_metaDataList;
};
