/*
 * Keeps sealed records in an LMDB environment, one directory per store. A caller's key is hashed
 * into the entry name and its value sealed with a second derived key; once the store is open,
 * every change goes through write(), and reads come back through get(), which undoes the seal.
 * Opening checks the data file first, moves a damaged one aside and carries over what can still be
 * read from it. Transactions hold m_mapLock shared and resizing holds it exclusively, because LMDB
 * allows no resize while this process has a transaction open.
 */
#include "foundation/kv/JVSLKVStore.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <lmdb.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "foundation/crypto/MessageDigest.h"
#include "foundation/kv/JVSLKVFileCheck.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/DiskWrites.h"
#include "platform/foundation/LaunchReadings.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

// 16 MiB to begin with; grow() doubles it when a write finds the map full.
constexpr std::size_t kInitialMapSize = 16u << 20;
constexpr unsigned kMaxReaders = 512;
// If every attempt finds the map full, the eighth runs after seven doublings: from 16 MiB that is
// 2 GiB, and then write() gives up.
constexpr int kMaxWriteAttempts = 8;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Entry names are HMAC-SHA-256 digests.
constexpr std::size_t kEntryNameSize = 32;
// Our own code for a file the check refused, beside LMDB's.
constexpr int kDamagedFile = -30000;

MDB_env* env(void* p) { return static_cast<MDB_env*>(p); }
MDB_txn* txn(void* p) { return static_cast<MDB_txn*>(p); }

// Borrows the bytes without copying, so `b` has to outlive the LMDB call. The cast is needed
// because MDB_val has no const form; use it only for names and records passed in.
MDB_val val(const Bytes& b)
{
    return MDB_val { b.size(), const_cast<std::uint8_t*>(b.data()) };
}

// Gives each job its own key from the one store key: a different purpose text yields an unrelated
// digest.
Bytes derive(const Bytes& key, std::string_view purpose)
{
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA256, key, bytesFromString(purpose));
}

NSError lmdbError(int rc, std::string_view what)
{
    return NSError(JVSLKVStore::kErrorDomain, rc, std::string(what) + ": " + mdb_strerror(rc));
}

// What LMDB answers for a file that is not a store it can use.
bool isDamage(int rc)
{
    return rc == MDB_INVALID || rc == MDB_VERSION_MISMATCH || rc == MDB_CORRUPTED || rc == MDB_PAGE_NOTFOUND
        || rc == kDamagedFile;
}

// Whoever receives this has to close `env`; `dbi` is of no use after that.
struct Opened {
    MDB_env* env;
    MDB_dbi dbi;
};

// Opens the environment of `path` and checks its file with no write able
// to commit meanwhile (inside a write transaction, never reading the map).
Result<Opened> openEnvironment(const std::string& path)
{
    MDB_env* e = nullptr;
    if (int rc = mdb_env_create(&e); rc != MDB_SUCCESS)
        return std::unexpected(lmdbError(rc, "mdb_env_create"));
    // From mdb_env_create on, each failure has to close the environment, even when mdb_env_open
    // itself failed. An open transaction must be ended before this is called.
    auto fail = [&](int rc, std::string_view what) {
        mdb_env_close(e);
        return std::unexpected(lmdbError(rc, what));
    };
    // LMDB accepts the reader count only before mdb_env_open.
    if (int rc = mdb_env_set_maxreaders(e, kMaxReaders); rc != MDB_SUCCESS)
        return fail(rc, "mdb_env_set_maxreaders");
    if (int rc = mdb_env_set_mapsize(e, kInitialMapSize); rc != MDB_SUCCESS)
        return fail(rc, "mdb_env_set_mapsize");
    // NOTLS: read transactions are short and may run on any pool thread.
    // NOMETASYNC: data pages are flushed at every commit, the meta page
    // with the next one, so a power cut can undo only the last commit.
    unsigned flags = MDB_NOTLS | MDB_NOMETASYNC | (DiskWrites::reachDisk() ? 0u : unsigned(MDB_NOSYNC));
    if (int rc = mdb_env_open(e, path.c_str(), flags, 0600); rc != MDB_SUCCESS)
        return fail(rc, "mdb_env_open " + path);

    MDB_txn* t = nullptr;
    MDB_dbi dbi = 0;
    if (int rc = mdb_txn_begin(e, nullptr, 0, &t); rc != MDB_SUCCESS)
        return fail(rc, "mdb_txn_begin");
    if (auto fault = JVSLKVFileCheck::check(path + "/data.mdb")) {
        mdb_txn_abort(t);
        mdb_env_close(e);
        return makeError(JVSLKVStore::kErrorDomain, kDamagedFile, *fault);
    }
    // The null name picks the environment's main database. Its handle is opened in the transaction
    // that guarded the check, and the commit below is what makes it available to later ones.
    if (int rc = mdb_dbi_open(t, nullptr, 0, &dbi); rc != MDB_SUCCESS) {
        mdb_txn_abort(t);
        return fail(rc, "mdb_dbi_open");
    }
    // mdb_txn_commit ends the transaction even when it fails, so no abort follows here.
    if (int rc = mdb_txn_commit(t); rc != MDB_SUCCESS)
        return fail(rc, "mdb_txn_commit");
    return Opened { e, dbi };
}

// Writes what a damaged copy still held into the fresh store, as it was
// sealed: a record that was damaged fails its own check when read.
void restoreSalvaged(const Opened& opened, const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (entries.empty())
        return;
    MDB_txn* t = nullptr;
    if (mdb_txn_begin(opened.env, nullptr, 0, &t) != MDB_SUCCESS)
        return;
    for (const auto& [name, record] : entries) {
        MDB_val k { name.size(), const_cast<char*>(name.data()) };
        MDB_val v { record.size(), const_cast<char*>(record.data()) };
        // All entries share one transaction, so one failed put drops them all and the new store
        // stays empty. Opening goes on either way, as the caller gets no result.
        if (mdb_put(t, opened.dbi, &k, &v, 0) != MDB_SUCCESS) {
            mdb_txn_abort(t);
            return;
        }
    }
    (void)mdb_txn_commit(t);
}

// What the damaged copy still holds, and a line saying what it lost:
// counts of pages and entries only, the names being the keyed digests.
std::vector<std::pair<std::string, std::string>> salvageAndSay(const std::string& aside)
{
    // The size keeps out entries a damaged page may yield whose names cannot be digests of this
    // store.
    auto salvaged = JVSLKVFileCheck::salvageWithReport(aside, kEntryNameSize);
    // Both counts are unsigned, so the comparison prevents a wrap when the file is longer than the
    // part in use. 120 pages in use with 100 in the file means 20 cut off.
    std::uint64_t cut = salvaged.pagesInUse > salvaged.pagesInFile ? salvaged.pagesInUse - salvaged.pagesInFile : 0;
    std::fprintf(stderr,
        "%s: kept %zu entries (%zu from pages no readable branch led to); %llu of its %llu pages were cut off, "
        "%zu pages its trees named could not be read, and the entries they held are lost\n",
        aside.c_str(), salvaged.entries.size(), salvaged.foundByScan, static_cast<unsigned long long>(cut),
        static_cast<unsigned long long>(salvaged.pagesInUse), salvaged.unreadablePages);
    return std::move(salvaged.entries);
}

// Releases the context on each early return of seal() and unseal(). `ctx` is null when the
// allocation failed, which both test before using it.
struct CipherContext {
    EVP_CIPHER_CTX* ctx { EVP_CIPHER_CTX_new() };
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

// Only the codes isDamage() lists lead to the second opening; a full disk or a refused permission
// is returned as an error with the data file left where it is. The second opening is not repeated:
// if it fails too, its error is the one returned. Salvage needs both a new store and a copy moved
// aside.
Result<std::shared_ptr<JVSLKVStore>> JVSLKVStore::open(const std::string& directory, const std::string& identifier,
    const Bytes& key)
{
    if (key.size() != 16)
        return makeError(kErrorDomain, EINVAL, "the store key must be 16 bytes");
    auto path = safeJoin(directory, identifier);
    // The slash test keeps each store a direct child of the directory: "a/b" would otherwise name
    // a nested one.
    if (!path || identifier.find('/') != std::string::npos)
        return makeError(kErrorDomain, EINVAL, "bad store identifier \"" + identifier + "\"");
    if (auto made = NSFileManager::defaultManager()->createDirectoryAtPath(*path, true); !made)
        return std::unexpected(made.error());

    std::string dataFile = *path + "/data.mdb";
    LaunchReadings::noteReading(dataFile);
    auto opened = openEnvironment(*path);
    if (!opened && isDamage(int(opened.error().code()))) {
        auto aside = DamagedFile::moveAsideTo(dataFile, "unusable (" + opened.error().message() + ")");
        opened = openEnvironment(*path);
        // What the damaged copy still holds comes along (kept dismissals,
        // choices): starting empty would undo them all for one bad page.
        if (opened && aside)
            restoreSalvaged(*opened, salvageAndSay(*aside));
    }
    if (!opened)
        return std::unexpected(opened.error());
    LaunchReadings::noteReadFinished(dataFile);
    auto [e, dbi] = *opened;
    Bytes valueKey = derive(key, "JVSLKV value key");
    // The digest has 32 bytes and AES-128 takes 16, so the first half is used. Changing either
    // purpose text or this cut would make existing entries unreadable.
    valueKey.resize(16);
    return std::make_shared<JVSLKVStore>(Private {}, e, dbi, derive(key, "JVSLKV name key"), std::move(valueKey),
        *path);
}

JVSLKVStore::JVSLKVStore(Private, void* env, unsigned dbi, Bytes nameKey, Bytes valueKey, std::string path)
    : m_env(env)
    , m_dbi(dbi)
    , m_nameKey(std::move(nameKey))
    , m_valueKey(std::move(valueKey))
    , m_path(std::move(path))
{
}

// LMDB wants no transaction open at the close; write() and get() both end theirs before they
// return.
JVSLKVStore::~JVSLKVStore()
{
    mdb_env_close(env(m_env));
}

// The same key gives the same name each time, which is how an entry is found again. The digest
// cannot be turned back, so the store has no way to list its callers' keys.
Bytes JVSLKVStore::entryName(std::string_view key) const
{
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA256, m_nameKey, bytesFromString(key));
}

// Record: kind, nonce, ciphertext, tag. The entry name and the kind are
// authenticated too, so a record copied under another key fails to open.
std::optional<Bytes> JVSLKVStore::seal(Kind kind, const Bytes& name, const std::uint8_t* data, std::size_t size) const
{
    // Byte 0 is the kind, 1 to 12 the nonce, the ciphertext starts at 13 and the tag fills the
    // last 16. A 5-byte text makes a record of 1 + 12 + 5 + 16 = 34 bytes.
    Bytes record(1 + kNonceSize + size + kTagSize);
    record[0] = std::uint8_t(kind);
    std::uint8_t* nonce = record.data() + 1;
    // GCM breaks down when a nonce repeats under one key, so each write draws a new one, even for
    // an unchanged value, and fails when no random bytes are to be had.
    if (RAND_bytes(nonce, int(kNonceSize)) != 1)
        return std::nullopt;
    CipherContext c;
    int len = 0;
    std::uint8_t* out = nonce + kNonceSize;
    // A null output means the bytes are authenticated but not encrypted: first the name, then the
    // kind, an order unseal() has to repeat. GCM adds no padding, so the ciphertext is as long as
    // the value and the final call writes nothing; the tag can be fetched only after it. An empty
    // value skips the data step.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, m_valueKey.data(), nonce) != 1
        || EVP_EncryptUpdate(c.ctx, nullptr, &len, name.data(), int(name.size())) != 1
        || EVP_EncryptUpdate(c.ctx, nullptr, &len, record.data(), 1) != 1
        || (size && EVP_EncryptUpdate(c.ctx, out, &len, data, int(size)) != 1)
        || EVP_EncryptFinal_ex(c.ctx, out + size, &len) != 1
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, int(kTagSize), out + size) != 1)
        return std::nullopt;
    return record;
}

std::optional<Bytes> JVSLKVStore::unseal(Kind kind, const Bytes& name, const Bytes& record) const
{
    // The shortest record, that of an empty value, has 29 bytes. Anything shorter must be refused
    // here, or the subtraction for `size` would wrap to a huge number.
    if (record.size() < 1 + kNonceSize + kTagSize || record[0] != std::uint8_t(kind))
        return std::nullopt;
    const std::uint8_t* nonce = record.data() + 1;
    const std::uint8_t* in = nonce + kNonceSize;
    std::size_t size = record.size() - 1 - kNonceSize - kTagSize;
    Bytes plain(size);
    std::array<std::uint8_t, kTagSize> tag;
    std::memcpy(tag.data(), in + size, kTagSize);
    CipherContext c;
    int len = 0;
    // The tag is set before the final call because that call compares it. Until then `plain` holds
    // unverified bytes, so it is returned only when the whole chain succeeds.
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, m_valueKey.data(), nonce) != 1
        || EVP_DecryptUpdate(c.ctx, nullptr, &len, name.data(), int(name.size())) != 1
        || EVP_DecryptUpdate(c.ctx, nullptr, &len, record.data(), 1) != 1
        || (size && EVP_DecryptUpdate(c.ctx, plain.data(), &len, in, int(size)) != 1)
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag.data()) != 1
        || EVP_DecryptFinal_ex(c.ctx, plain.data() + size, &len) != 1)
        return std::nullopt;
    return plain;
}

void JVSLKVStore::adoptGrownMap() const
{
    // Another process grew the map; take its size. Needs no transaction of
    // ours open, hence the exclusive lock.
    std::unique_lock lock(m_mapLock);
    mdb_env_set_mapsize(env(m_env), 0);
}

// Waits until this process's running transactions have ended, so the caller must not hold
// m_mapLock. Two threads that both met a full map each double it: 16 MiB becomes 64.
void JVSLKVStore::grow()
{
    std::unique_lock lock(m_mapLock);
    MDB_envinfo info {};
    mdb_env_info(env(m_env), &info);
    mdb_env_set_mapsize(env(m_env), info.me_mapsize * 2);
}

// Runs `body` in a write transaction and commits when it answers MDB_SUCCESS, otherwise aborts. A
// full or resized map is dealt with and the whole round repeated, so `body` may run several times:
// it must change nothing but the transaction it is given, and answer an LMDB code.
bool JVSLKVStore::write(const std::function<int(void*)>& body)
{
    for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
        int rc = MDB_SUCCESS;
        {
            // The inner scope drops this shared lock before grow() or adoptGrownMap() asks for the
            // exclusive one; held any longer, the thread would wait for itself.
            std::shared_lock lock(m_mapLock);
            MDB_txn* t = nullptr;
            rc = mdb_txn_begin(env(m_env), nullptr, 0, &t);
            if (rc == MDB_SUCCESS) {
                rc = body(t);
                if (rc == MDB_SUCCESS)
                    rc = mdb_txn_commit(t);
                else
                    mdb_txn_abort(t);
            }
        }
        if (rc == MDB_SUCCESS)
            return true;
        if (rc == MDB_MAP_FULL)
            grow();
        else if (rc == MDB_MAP_RESIZED)
            adoptGrownMap();
        else
            return false;
    }
    return false;
}

// Sealing happens once, before the transaction, so a retry writes the same record and other
// writers are not kept waiting for it. An earlier entry under the key is replaced whatever its
// kind, since the kind is not part of the name.
bool JVSLKVStore::put(Kind kind, std::string_view key, const std::uint8_t* data, std::size_t size)
{
    Bytes name = entryName(key);
    auto record = seal(kind, name, data, size);
    if (!record)
        return false;
    return write([&](void* t) {
        MDB_val k = val(name);
        MDB_val v = val(*record);
        return mdb_put(txn(t), m_dbi, &k, &v, 0);
    });
}

std::optional<Bytes> JVSLKVStore::get(Kind kind, std::string_view key) const
{
    Bytes name = entryName(key);
    Bytes record;
    // The second round is for a map that another process has grown; a second resize in a row gives
    // up with nullopt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::shared_lock lock(m_mapLock);
        MDB_txn* t = nullptr;
        int rc = mdb_txn_begin(env(m_env), nullptr, MDB_RDONLY, &t);
        if (rc == MDB_MAP_RESIZED) {
            lock.unlock();
            adoptGrownMap();
            continue;
        }
        if (rc != MDB_SUCCESS)
            return std::nullopt;
        MDB_val k = val(name);
        MDB_val v {};
        rc = mdb_get(t, m_dbi, &k, &v);
        if (rc == MDB_SUCCESS) {
            auto* p = static_cast<const std::uint8_t*>(v.mv_data);
            // LMDB's pointer leads into the map and holds only while the transaction is open, so
            // the record is copied before the abort, which is simply how a read ends.
            record.assign(p, p + v.mv_size);
        }
        mdb_txn_abort(t);
        if (rc != MDB_SUCCESS)
            return std::nullopt;
        return unseal(kind, name, record);
    }
    return std::nullopt;
}

bool JVSLKVStore::setString(std::string_view value, std::string_view key)
{
    return put(Kind::Text, key, reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
}

bool JVSLKVStore::setData(const Bytes& value, std::string_view key)
{
    return put(Kind::Data, key, value.data(), value.size());
}

bool JVSLKVStore::setDate(double value, std::string_view key)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Stores the exact bit pattern, lowest byte first, so the record does not depend on the
    // machine's byte order. 1.0 is 0x3FF0000000000000 and becomes six zero bytes, then F0, then
    // 3F.
    std::array<std::uint8_t, 8> le;
    for (std::size_t i = 0; i < le.size(); ++i)
        le[i] = std::uint8_t(bits >> (8 * i));
    return put(Kind::Date, key, le.data(), le.size());
}

std::optional<std::string> JVSLKVStore::getString(std::string_view key) const
{
    auto plain = get(Kind::Text, key);
    if (!plain)
        return std::nullopt;
    return stringFromBytes(*plain);
}

std::optional<Bytes> JVSLKVStore::getData(std::string_view key) const
{
    return get(Kind::Data, key);
}

std::optional<double> JVSLKVStore::getDate(std::string_view key) const
{
    auto plain = get(Kind::Date, key);
    // The loop below indexes eight bytes, so any other length is refused first.
    if (!plain || plain->size() != 8)
        return std::nullopt;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t((*plain)[i]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool JVSLKVStore::removeValueForKey(std::string_view key)
{
    return removeValuesForKeys({ std::string(key) });
}

bool JVSLKVStore::removeValuesForKeys(const std::vector<std::string>& keys)
{
    std::vector<Bytes> names;
    names.reserve(keys.size());
    for (const auto& key : keys)
        names.push_back(entryName(key));
    return write([&](void* t) {
        for (const auto& name : names) {
            MDB_val k = val(name);
            int rc = mdb_del(txn(t), m_dbi, &k, nullptr);
            // A missing name is passed over; answering MDB_NOTFOUND would make write() abort and
            // undo the removals already made. Any other error does undo the whole list.
            if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND)
                return rc;
        }
        return MDB_SUCCESS;
    });
}

bool JVSLKVStore::sync()
{
    // Commits leave the meta page for later, so this is what makes the last one durable; the 1
    // forces the flush even where the environment's flags put it off. When writes need not reach
    // the disk, it answers true without flushing.
    return !DiskWrites::reachDisk() || mdb_env_sync(env(m_env), 1) == MDB_SUCCESS;
}
