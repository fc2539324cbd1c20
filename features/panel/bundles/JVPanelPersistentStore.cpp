/*
 * Keeps unpacked panels and product language files in one root folder and removes the least
 * recently used ones when it grows past a limit. A map from entry name to size and last access
 * time drives that choice; it is touched on a serial queue and mirrored to a record file in the
 * root. Storing a panel unpacks into a hidden folder, swaps it into place, then saves an MD5
 * digest per file in the key-value store. The exist checks compare the files on disk with those
 * digests, while the getters look only for the folder and note the access. The map must be loaded
 * before an entry is updated, since each update rewrites the whole record.
 */
#include "features/panel/bundles/JVPanelPersistentStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "features/panel/bundles/JVPanelFolderSwap.h"
#include "features/panel/bundles/JVPanelNames.h"
#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/TarGzArchive.h"
#include "platform/uikit/app/UIApplication.h"

namespace fs = std::filesystem;

namespace {

double nowSeconds()
{
    return Clock::current().wallNow();
}

// Opening at the end makes tellg the file's size. An empty file gives empty bytes, while nullopt
// means that it could not be opened or read in full.
std::optional<Bytes> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    auto size = in.tellg();
    if (size < 0)
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

bool isHidden(const std::string& name)
{
    return !name.empty() && name.front() == '.';
}

// Every plain file under `dir`, as paths relative to it ("a/b.js").
std::optional<std::vector<std::string>> listFiles(const std::string& dir)
{
    std::error_code ec;
    std::vector<std::string> out;
    fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end;
    if (ec)
        return std::nullopt;
    const std::string prefix = fs::path(dir).generic_string() + "/";
    for (; it != end; it.increment(ec)) {
        if (ec)
            return std::nullopt;
        // symlink_status does not follow links, so a link is seen as one. Links and special files
        // add a marker in place of their path, which makes the listing differ from the recorded
        // file paths and the verification fail. Directories add nothing.
        auto status = it->symlink_status(ec);
        std::string path = it->path().generic_string();
        if (fs::is_symlink(status))
            out.push_back("\x01symlink");
        else if (fs::is_regular_file(status) && path.starts_with(prefix))
            out.push_back(path.substr(prefix.size()));
        else if (!fs::is_directory(status))
            out.push_back("\x01special");
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

JVPanelPersistentStoreMetaItem JVPanelPersistentStoreMetaItem::metaItemWithJSONObj(const Value& json)
{
    JVPanelPersistentStoreMetaItem item;
    item.lastAccessTime = json["time"].doubleValue();
    auto size = json["size"].intValue();
    // A negative or zero size in the record becomes 0, since a cast of -1 to the unsigned type
    // would give a huge size and upset the cleanup's sum.
    item.fileOrDirSize = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    return item;
}

Value JVPanelPersistentStoreMetaItem::JSONObj() const
{
    return Value::dict({ { "time", lastAccessTime }, { "size", static_cast<std::int64_t>(fileOrDirSize) } });
}

std::shared_ptr<JVPanelPersistentStore> JVPanelPersistentStore::sharedInstance()
{
    // The instance is allocated once and never destroyed, so late queue tasks and notifications at
    // exit still find it.
    static auto& instance = *new auto(std::make_shared<JVPanelPersistentStore>(JV_FilePath(JV_DocDirectory(), "panel").value_or(JV_DocDirectory() + "/panel")));
    return instance;
}

JVPanelPersistentStore::JVPanelPersistentStore(std::string rootDirPath)
    : m_rootDirPath(std::move(rootDirPath))
    , m_queue(DispatchQueue::serial("jv.panel.store"))
{
}

JVPanelPersistentStore::~JVPanelPersistentStore()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::string JVPanelPersistentStore::metaItemsMapFilePath() const
{
    return (fs::path(m_rootDirPath) / kMetaFileName).string();
}

std::optional<JVPanelPersistentStoreConfig> JVPanelPersistentStore::config() const
{
    std::lock_guard lock(m_configLock);
    return m_config;
}

// A synchronous call onto the serial queue from the queue itself would deadlock, so a task already
// running there goes on inline. Otherwise the caller blocks until the task is done, which lets
// tasks capture the caller's locals by reference.
void JVPanelPersistentStore::onStoreQueue(Task task)
{
    if (m_queue->isCurrent())
        task();
    else
        m_queue->sync(std::move(task));
}

// The queue is serial, so this empty task runs only after everything queued before it. Called on
// the queue itself, it returns at once.
void JVPanelPersistentStore::waitUntilIdle()
{
    onStoreQueue([] { });
}

// Passing nullopt selects the default limits. Until a config is set here, cleanupIfNeeded does
// nothing, so going to the background removes no files.
void JVPanelPersistentStore::setupWithConfig(std::optional<JVPanelPersistentStoreConfig> config)
{
    {
        std::lock_guard lock(m_configLock);
        m_config = config.value_or(JVPanelPersistentStoreConfig {});
    }
    setup();
}

// Needs a shared_ptr owner, because the queued task and the observer both hold the store weakly.
// That is why this work cannot be done in the constructor.
void JVPanelPersistentStore::setup()
{
    std::weak_ptr<JVPanelPersistentStore> weak = weak_from_this();
    m_queue->async([weak] {
        if (auto self = weak.lock()) {
            self->checkAndCreateRootDirIfNeeded();
            self->loadMetaItemsLocked();
        }
    });
    // Removing the earlier observer first leaves a single one after repeated setups, so one
    // background event starts one cleanup.
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get(), UIApplicationDidEnterBackgroundNotification);
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, UIApplicationDidEnterBackgroundNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->applicationDidEnterBackground();
        });
}

void JVPanelPersistentStore::applicationDidEnterBackground()
{
    cleanupIfNeeded();
}

void JVPanelPersistentStore::checkAndCreateRootDirIfNeeded()
{
    std::error_code ec;
    // The root must be a real directory: a plain file or a link in its place is removed, then the
    // folder is created. Swap recovery comes last because it works inside the root, and the
    // callers load the map only after it.
    auto status = fs::symlink_status(m_rootDirPath, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        fs::remove_all(m_rootDirPath, ec);
    if (!fs::is_directory(m_rootDirPath, ec))
        fs::create_directories(m_rootDirPath, ec);
    JVPanelFolderSwap::recoverSwaps(m_rootDirPath);
}

void JVPanelPersistentStore::loadMetaItemsFileOrCreateIfNeeded()
{
    onStoreQueue([this] {
        checkAndCreateRootDirIfNeeded();
        loadMetaItemsLocked();
    });
}

// Runs on the store queue. A readable record fills the map as it stands; without one, the visible
// entries of the root are measured and written as a new record. The rebuilt entries all get the
// present time, so the earlier order of use is lost.
void JVPanelPersistentStore::loadMetaItemsLocked()
{
    auto bytes = readFile(metaItemsMapFilePath());
    Value records;
    if (bytes) {
        records = Value::fromJSON(stringFromBytes(*bytes)).value_or(Value());
        // A record cut short or garbled is rebuilt from the folder, as a
        // missing one is.
        if (!records.isDictionary()) {
            DamagedFile::moveAside(metaItemsMapFilePath(), "unreadable");
            bytes.reset();
        }
    }
    if (!bytes) {
        records = Value::dict();
        std::error_code ec;
        for (fs::directory_iterator it(m_rootDirPath, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // The record must not list itself, and dot names such as ".unpack-…" are working
            // folders, not stored entries.
            if (name == kMetaFileName || isHidden(name))
                continue;
            JVPanelPersistentStoreMetaItem item { nowSeconds(), calculateSizeWithPath(it->path().string()) };
            records.set(name, item.JSONObj());
        }
        (void)NSFileManager::writeAtomically(metaItemsMapFilePath(), bytesFromString(records.toJSON()));
    }
    m_metaItemsMap.clear();
    if (records.isDictionary())
        for (const auto& [key, value] : records.dictionaryValue())
            m_metaItemsMap[key] = JVPanelPersistentStoreMetaItem::metaItemWithJSONObj(value);
    m_metaLoaded = true;
}

// Runs on the store queue with the map already loaded; otherwise the write below would replace the
// record with one holding little more than this entry. The size is measured only when the name is
// new, and later calls change just the time.
void JVPanelPersistentStore::updateMetaItemWithFileOrDirPath(const std::string& path)
{
    std::string key = fs::path(path).filename().string();
    auto it = m_metaItemsMap.find(key);
    if (it == m_metaItemsMap.end())
        it = m_metaItemsMap.emplace(key, JVPanelPersistentStoreMetaItem { 0, calculateSizeWithPath(path) }).first;
    it->second.lastAccessTime = nowSeconds();
    syncMetaItemsMapToFile();
}

void JVPanelPersistentStore::syncMetaItemsMapToFile()
{
    Value records = Value::dict();
    for (const auto& [key, item] : m_metaItemsMap)
        records.set(key, item.JSONObj());
    (void)NSFileManager::writeAtomically(metaItemsMapFilePath(), bytesFromString(records.toJSON()));
}

std::map<std::string, JVPanelPersistentStoreMetaItem> JVPanelPersistentStore::metaItems()
{
    std::map<std::string, JVPanelPersistentStoreMetaItem> copy;
    // The copy is made on the queue, so it cannot catch the map halfway through a change.
    onStoreQueue([&] { copy = m_metaItemsMap; });
    return copy;
}

// Adds up plain files recursively; links and special files count as 0 and are not followed. Hidden
// children are skipped, so an unpack in progress does not count. A folder with files of 300 and
// 200 bytes and one link gives 500.
std::uint64_t JVPanelPersistentStore::calculateSizeWithPath(const std::string& path)
{
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status))
        return 0;
    if (fs::is_regular_file(status)) {
        auto size = fs::file_size(path, ec);
        return ec ? 0 : size;
    }
    if (!fs::is_directory(status))
        return 0;
    std::uint64_t total = 0;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (isHidden(it->path().filename().string()))
            continue;
        total += calculateSizeWithPath(it->path().string());
    }
    return total;
}

void JVPanelPersistentStore::cleanupIfNeeded()
{
    std::weak_ptr<JVPanelPersistentStore> weak = weak_from_this();
    m_queue->async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        auto config = self->config();
        if (!config)
            return;
        // The size is measured from the disk, not summed from the map. With a limit of 100 MB and
        // 130 MB on disk, 30 MB is passed on as the excess.
        std::uint64_t size = calculateSizeWithPath(self->m_rootDirPath);
        if (config->storeCostLimit >= size)
            return;
        self->cleanupWithOversize(size - config->storeCostLimit);
    });
}

void JVPanelPersistentStore::cleanupWithOversize(std::uint64_t oversize)
{
    std::weak_ptr<JVPanelPersistentStore> weak = weak_from_this();
    auto run = [weak, oversize] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!self->m_metaLoaded)
            self->loadMetaItemsLocked();
        auto config = self->config().value_or(JVPanelPersistentStoreConfig {});
        std::vector<std::pair<std::string, JVPanelPersistentStoreMetaItem>> items(
            self->m_metaItemsMap.begin(), self->m_metaItemsMap.end());
        // Oldest access first, so the entries unused for longest are marked first.
        std::stable_sort(items.begin(), items.end(),
            [](const auto& a, const auto& b) { return a.second.lastAccessTime < b.second.lastAccessTime; });
        // Removes a quarter of the limit beyond the excess, so that the next small download does
        // not start another cleanup. With a limit of 100 MB and 30 MB too much the goal is 55 MB:
        // old entries of 20 MB each are marked until the sum of 60 passes it, which leaves about
        // 70 MB.
        const double goal = 0.25 * static_cast<double>(config.storeCostLimit) + static_cast<double>(oversize);
        double total = 0;
        std::vector<std::string> marked;
        for (const auto& [key, item] : items) {
            total += static_cast<double>(item.fileOrDirSize);
            marked.push_back(key);
            if (total > goal)
                break;
        }
        std::error_code ec;
        for (const auto& key : marked) {
            // The keys come from a file on disk and are joined to the root for a recursive delete,
            // so a key such as ".." must not get through. Skipped keys stay in the map.
            if (key == kMetaFileName || !JVPanelIsSafeName(key))
                continue;
            fs::remove_all(fs::path(self->m_rootDirPath) / key, ec);
            self->m_metaItemsMap.erase(key);
        }
        self->syncMetaItemsMapToFile();
    };
    // From cleanupIfNeeded this is already on the queue, so measuring and deleting form one task
    // and no store can slip in between.
    if (m_queue->isCurrent())
        run();
    else
        m_queue->async(run);
}

void JVPanelPersistentStore::clearPersistentStore()
{
    std::weak_ptr<JVPanelPersistentStore> weak = weak_from_this();
    m_queue->async([weak] {
        if (auto self = weak.lock()) {
            std::error_code ec;
            fs::remove_all(self->m_rootDirPath, ec);
            self->m_metaItemsMap.clear();
            // Clearing the flag makes the next access reload the map. The root itself comes back
            // when the next panel or language file is stored.
            self->m_metaLoaded = false;
        }
    });
}

// Builds the folder name: "abc" and "1.0.2" give "abc_1.0.2", and a business pack of type RN gives
// "abc_1.0.2_biz", so it sits beside the main pack. Other types do not alter the name. A result
// equal to the record file's name is refused, as the panel would take the record's place.
std::optional<std::string> JVPanelPersistentStore::panelDirName(const std::string& uiId, const std::string& uiVer,
    const std::string& uiType, bool rnBizPack)
{
    if (!JVPanelIsSafeName(uiId) || !JVPanelIsSafeName(uiVer))
        return std::nullopt;
    std::string name = uiId + "_" + uiVer;
    if (uiType == "RN" && rnBizPack)
        name += "_biz";
    if (name == kMetaFileName)
        return std::nullopt;
    return name;
}

// An unknown type gives an empty name.
std::string JVPanelPersistentStore::entryFileName(const std::string& uiType, bool rnBizPack)
{
    if (uiType == "H5")
        return "index.html";
    if (uiType == "RN")
        return rnBizPack ? "ios.busi.jsbundle" : "main.jsbundle";
    return {};
}

// The key depends on the folder's name alone, not its path, so the digests are still found if the
// root directory moves.
std::string JVPanelPersistentStore::integrityKey(const std::string& dirName)
{
    return jv_sha1String(std::string_view(dirName));
}

// Returns false without touching the error when an argument is empty or the archive is not a plain
// file; later failures fill it in. The unpacking, the swap and the bookkeeping run as one queue
// task while the caller waits.
bool JVPanelPersistentStore::storePanelWithTarFile(const std::string& tarFile, const std::string& uiId,
    const std::string& uiType, const std::string& uiVer, bool rnBizPack, NSError* error)
{
    std::error_code ec;
    if (tarFile.empty() || uiId.empty() || uiVer.empty() || !fs::is_regular_file(tarFile, ec))
        return false;
    // A full disk is said as such; any other failure is the unpack's.
    std::optional<NSError> outOfSpace;
    auto fail = [&] {
        if (error)
            *error = outOfSpace ? *outOfSpace : jvsdk_errorWithErrorCode(kUnpackErrorCode, jv_localized("panel_uncompress_error"));
        return false;
    };
    auto dirName = panelDirName(uiId, uiVer, uiType, rnBizPack);
    if (!dirName)
        return fail();
    loadMetaItemsFileOrCreateIfNeeded();

    bool ok = false;
    onStoreQueue([&] {
        const fs::path target = fs::path(m_rootDirPath) / *dirName;
        // The work folder lies in the root, beside its target, and its leading dot keeps it out of
        // size sums and rebuilt records. The UUID keeps it apart from leftovers of an earlier run.
        const fs::path work = fs::path(m_rootDirPath) / (".unpack-" + NSUUID().UUIDString());
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        auto files = TarGzArchive::extract(tarFile, work.string());
        if (!files) {
            if (NSFileManager::isOutOfSpace(files.error()))
                outOfSpace = files.error();
            fs::remove_all(work, ec);
            fs::remove_all(target, ec);
            return;
        }
        Value digests = Value::dict();
        for (const auto& relative : *files) {
            auto bytes = readFile((work / relative).string());
            if (!bytes) {
                fs::remove_all(work, ec);
                fs::remove_all(target, ec);
                return;
            }
            // The digest is taken from the file as it was written to disk, keyed by its relative
            // path, for instance "a/b.js".
            digests.set(relative, jv_md5String(*bytes));
        }
        // The installed panel stays until the new one has its place: an open
        // panel keeps its files and a failed rename loses nothing.
        if (!JVPanelFolderSwap::swap(work.string(), target.string())) {
            fs::remove_all(work, ec);
            return;
        }
        // Saved only after the swap, so a failed swap leaves the old folder with its matching
        // digests.
        JVSLKVOperator::setStringValue_forKey(Value(digests.toJSON()), integrityKey(*dirName));
        updateMetaItemWithFileOrDirPath(target.string());
        ok = true;
    });
    if (!ok)
        return fail();
    if (!uiType.empty())
        updateLatestVersion(uiVer, uiId, uiType);
    return true;
}

// True only when the folder holds exactly the recorded files with unchanged contents, the entry
// file among them. Equal counts together with a digest for each listed file rule out both missing
// and extra files: 3 digests and 4 files fail before anything is read. Every file is read and
// hashed on the calling thread, so the cost grows with the panel's size.
bool JVPanelPersistentStore::verifyPanelFilesWithDirectory(const std::string& dirPath,
    const std::string& entryFileName) const
{
    Value record = JVSLKVOperator::stringValueForKey(integrityKey(fs::path(dirPath).filename().string()));
    if (!record.isString())
        return false;
    auto digests = Value::fromJSON(record.stringValue());
    if (!digests || !digests->isDictionary() || !(*digests)[entryFileName].isString())
        return false;
    auto files = listFiles(dirPath);
    if (!files || files->size() != digests->dictionaryValue().size())
        return false;
    for (const auto& relative : *files) {
        const Value& expected = (*digests)[relative];
        if (!expected.isString())
            return false;
        auto bytes = readFile((fs::path(dirPath) / relative).string());
        if (!bytes || jv_md5String(*bytes) != expected.stringValue())
            return false;
    }
    return true;
}

bool JVPanelPersistentStore::rnPanelExistWithUiId(const std::string& uiId, const std::string& uiVer,
    bool rnBizPack) const
{
    auto dirName = panelDirName(uiId, uiVer, "RN", rnBizPack);
    if (!dirName)
        return false;
    return verifyPanelFilesWithDirectory((fs::path(m_rootDirPath) / *dirName).string(), entryFileName("RN", rnBizPack));
}

bool JVPanelPersistentStore::h5PanelExistWithUiId(const std::string& uiId, const std::string& uiVer) const
{
    auto dirName = panelDirName(uiId, uiVer, "H5", false);
    if (!dirName)
        return false;
    return verifyPanelFilesWithDirectory((fs::path(m_rootDirPath) / *dirName).string(), "index.html");
}

// Checks only that the folder exists, not the target file or its digests; the exist methods do
// that. The access time is updated later on the queue, so the path is returned without waiting for
// disk writes.
std::optional<std::string> JVPanelPersistentStore::getPanelWithDirURL(const std::string& dirPath,
    const std::string& targetFileName, bool updateLastAccessTime)
{
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec))
        return std::nullopt;
    if (updateLastAccessTime) {
        std::weak_ptr<JVPanelPersistentStore> weak = weak_from_this();
        m_queue->async([weak, dirPath] {
            if (auto self = weak.lock()) {
                if (!self->m_metaLoaded)
                    self->loadMetaItemsLocked();
                self->updateMetaItemWithFileOrDirPath(dirPath);
            }
        });
    }
    return (fs::path(dirPath) / targetFileName).string();
}

std::optional<std::string> JVPanelPersistentStore::getRNPanelWithUiId(const std::string& uiId,
    const std::string& uiVer, bool rnBizPack)
{
    auto dirName = panelDirName(uiId, uiVer, "RN", rnBizPack);
    if (!dirName)
        return std::nullopt;
    return getPanelWithDirURL((fs::path(m_rootDirPath) / *dirName).string(), entryFileName("RN", rnBizPack), true);
}

std::optional<std::string> JVPanelPersistentStore::getH5PanelWithUiId(const std::string& uiId, const std::string& uiVer)
{
    auto dirName = panelDirName(uiId, uiVer, "H5", false);
    if (!dirName)
        return std::nullopt;
    return getPanelWithDirURL((fs::path(m_rootDirPath) / *dirName).string(), "index.html", true);
}

std::optional<std::string> JVPanelPersistentStore::getPanelLatestVersionByUiId(const std::string& uiId,
    const std::string& uiType) const
{
    Value v = JVSLKVOperator::stringValueForKey("latest_" + uiId + "_" + uiType);
    if (!v.isString() || v.stringValue().empty())
        return std::nullopt;
    return v.stringValue();
}

// Keeps the version stored last, without comparing numbers. For "abc" of type "RN" the key is
// "latest_abc_RN".
void JVPanelPersistentStore::updateLatestVersion(const std::string& uiVer, const std::string& uiId,
    const std::string& uiType)
{
    if (uiVer.empty() || uiId.empty() || uiType.empty())
        return;
    JVSLKVOperator::setStringValue_forKey(Value(uiVer), "latest_" + uiId + "_" + uiType);
}

// Product "p1" with time 1700 gives "p1_1700.json" directly in the root, so language files share
// the map and the cleanup with panels. A new time means a new file.
std::optional<std::string> JVPanelPersistentStore::langFilePath(const std::string& productId,
    std::int64_t i18nTime) const
{
    if (!JVPanelIsSafeName(productId))
        return std::nullopt;
    return (fs::path(m_rootDirPath) / (productId + "_" + std::to_string(i18nTime) + ".json")).string();
}

bool JVPanelPersistentStore::storeProductLangWithJSONObj(const Value& json, const std::string& productId,
    std::int64_t i18nTime, NSError* error)
{
    if (json.isNil() || productId.empty())
        return false;
    // Only a dictionary or an array may be the top level; a bare text or number is refused with an
    // error. Nil or an empty product id returns false with no error set.
    if (!json.isDictionary() && !json.isArray()) {
        if (error)
            *error = NSError("NSCocoaErrorDomain", 3840, "Invalid top-level type in JSON write");
        return false;
    }
    return storeProductLangWithJSONString(json.toJSON(), productId, i18nTime, error);
}

// The text is written as given, without a parse; one that is not JSON shows up on reading, as an
// empty Value.
bool JVPanelPersistentStore::storeProductLangWithJSONString(const std::string& text, const std::string& productId,
    std::int64_t i18nTime, NSError* error)
{
    auto path = langFilePath(productId, i18nTime);
    if (!path) {
        if (error)
            *error = NSError("JVPanelPersistentStoreErrorDomain", 1, "unsafe product id");
        return false;
    }
    loadMetaItemsFileOrCreateIfNeeded();
    Status written;
    onStoreQueue([&] {
        written = NSFileManager::writeAtomically(*path, bytesFromString(text));
        // Only a successful write gets an entry, so the map does not list a file that was never
        // made.
        if (written)
            updateMetaItemWithFileOrDirPath(*path);
    });
    if (!written) {
        if (error)
            *error = written.error();
        return false;
    }
    return true;
}

// An unsafe id, a missing file and unreadable JSON all give the same empty Value. The file is read
// on the calling thread; only the access time goes through the queue.
Value JVPanelPersistentStore::getProductLangWithProductId(const std::string& productId, std::int64_t i18nTime,
    bool updateLastAccessTime)
{
    auto path = langFilePath(productId, i18nTime);
    if (!path)
        return Value();
    auto bytes = readFile(*path);
    if (!bytes)
        return Value();
    Value parsed = Value::fromJSON(stringFromBytes(*bytes)).value_or(Value());
    if (updateLastAccessTime) {
        std::weak_ptr<JVPanelPersistentStore> weak = weak_from_this();
        m_queue->async([weak, p = *path] {
            if (auto self = weak.lock()) {
                if (!self->m_metaLoaded)
                    self->loadMetaItemsLocked();
                self->updateMetaItemWithFileOrDirPath(p);
            }
        });
    }
    return parsed;
}

bool JVPanelPersistentStore::productLangExistWithProductId(const std::string& productId, std::int64_t i18nTime) const
{
    auto path = langFilePath(productId, i18nTime);
    if (!path)
        return false;
    auto bytes = readFile(*path);
    // The whole text must parse, so a file cut short counts as absent.
    return bytes && Value::fromJSON(stringFromBytes(*bytes)).has_value();
}
