/*
 * Builds OpenSSL certificate stores and keeps recently used ones in a list, so that connections
 * with equal settings share one. trustStoreFor() calls makeStore() only when no entry matches. The
 * list holds one reference to each store, and each successful call hands out another, which the
 * caller releases with X509_STORE_free().
 */
#include "platform/foundation/TrustStores.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace {

struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using StoreRef = std::unique_ptr<X509_STORE, StoreFree>;

struct Entry {
    std::string bundleFile;
    std::string hashedFolder;
    std::string extraPEM;
    unsigned long flags;
    StoreRef store;
};

constexpr std::size_t kLimit = 16;

// Stays held while a store is made, so two threads asking for the same set at once share one
// store.
std::mutex g_lock;
// Most recently used first.
std::list<Entry> g_entries;

bool addPEM(X509_STORE* store, const std::string& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    if (!bio)
        return false;
    STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!infos)
        return false;
    bool added = true;
    for (int i = 0; i < sk_X509_INFO_num(infos); ++i)
        if (X509* cert = sk_X509_INFO_value(infos, i)->x509)
            added = X509_STORE_add_cert(store, cert) == 1 && added;
    // The store holds its own references to the certificates, so the whole stack can be freed.
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
    return added;
}

StoreRef makeStore(const SystemAuthorities& system, const std::string& extraPEM, unsigned long flags)
{
    StoreRef store(X509_STORE_new());
    if (!store)
        return nullptr;
    // A hashed folder is read lazily, one authority when a chain needs it;
    // the bundle, parsed whole, only when there is no folder. Neither leaves
    // only the session's authorities.
    if (!system.hashedFolder.empty())
        X509_STORE_load_path(store.get(), system.hashedFolder.c_str());
    else if (!system.bundleFile.empty())
        X509_STORE_load_file(store.get(), system.bundleFile.c_str());
    if (!extraPEM.empty() && !addPEM(store.get(), extraPEM))
        return nullptr;
    X509_STORE_set_flags(store.get(), flags);
    return store;
}

std::string fromEnvironmentOr(const char* variable, const char* fallback)
{
    const char* value = variable ? std::getenv(variable) : nullptr;
    // A variable set to an empty string yields an empty path, which makeStore() skips; the
    // fallback is for an unset one.
    return value ? value : (fallback ? fallback : "");
}

} // namespace

SystemAuthorities defaultSystemAuthorities()
{
    return { fromEnvironmentOr(X509_get_default_cert_file_env(), X509_get_default_cert_file()),
        fromEnvironmentOr(X509_get_default_cert_dir_env(), X509_get_default_cert_dir()) };
}

X509_STORE* trustStoreFor(const SystemAuthorities& system, const std::string& extraPEM, unsigned long flags)
{
    std::lock_guard guard(g_lock);
    for (auto it = g_entries.begin(); it != g_entries.end(); ++it) {
        // Paths are compared, not the contents of the files behind them.
        if (std::tie(it->bundleFile, it->hashedFolder, it->extraPEM, it->flags)
            != std::tie(system.bundleFile, system.hashedFolder, extraPEM, flags))
            continue;
        // Relinks the node without copying it, and `it` stays valid for the lines below.
        g_entries.splice(g_entries.begin(), g_entries, it);
        X509_STORE_up_ref(it->store.get());
        return it->store.get();
    }
    StoreRef store = makeStore(system, extraPEM, flags);
    // A failure is not kept, so the next call tries again.
    if (!store)
        return nullptr;
    X509_STORE* result = store.get();
    X509_STORE_up_ref(result);
    g_entries.push_front({ system.bundleFile, system.hashedFolder, extraPEM, flags, std::move(store) });
    // A seventeenth entry pushes out the last. Only the list's reference goes; a store still held
    // elsewhere lives on.
    if (g_entries.size() > kLimit)
        g_entries.pop_back();
    return result;
}
