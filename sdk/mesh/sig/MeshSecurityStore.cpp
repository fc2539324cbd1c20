/*
 * Keeps the mesh counter's record as one value under a fixed key in a key-value store. open()
 * passes a failure to open on to its caller; load() and save() report StoreFailed when there is no
 * store.
 */
#include "sdk/mesh/sig/MeshSecurityStore.h"

#include "foundation/kv/JVSLKVStore.h"
#include "sdk/mesh/sig/MeshErrors.h"

Result<std::shared_ptr<MeshKVSecurityStore>> MeshKVSecurityStore::open(const std::string& directory,
    const Bytes& storeKey)
{
    auto store = JVSLKVStore::open(directory, "sigmesh", storeKey);
    if (!store)
        return std::unexpected(store.error());
    return std::make_shared<MeshKVSecurityStore>(*store);
}

MeshKVSecurityStore::MeshKVSecurityStore(std::shared_ptr<JVSLKVStore> store)
    : m_store(std::move(store))
{
}

Result<std::optional<Bytes>> MeshKVSecurityStore::load()
{
    if (!m_store)
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "No store for the mesh counter"));
    return m_store->getData(kRecordKey);
}

Status MeshKVSecurityStore::save(const Bytes& record)
{
    // The null test has to come first, and a failed write yields the same StoreFailed error as a
    // missing store.
    if (!m_store || !m_store->setData(record, kRecordKey))
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The mesh counter could not be stored"));
    return {};
}
