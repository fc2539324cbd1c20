#pragma once
// JVPanelPersistentStore: the unpacked panel bundles and the language packs
// under Documents/panel, kept between launches, and the one place that knows
// that layout:
//
//   panel/<uiId>_<uiVer>/          a web panel or a full script bundle
//   panel/<uiId>_<uiVer>_biz/      a script business pack
//   panel/<productId>_<i18nTime>.json   a language pack
//   panel/__access_time__.json     last access and size of every item
//
// A bundle is unpacked into a fresh hidden folder and swapped into place
// (JVPanelFolderSwap): the installed folder is deleted only once the new one
// holds its name, so a failed store keeps the installed panel. The digest of every unpacked file is recorded in the
// key-value store (under the SHA-1 of the folder name) and checked before
// each load: a changed, missing or added file makes the panel absent, so
// the preloader fetches it again. Past the cost limit (50 MiB by default)
// the store drops the least recently used items when the app goes to the
// background.
//
//   auto store = JVPanelPersistentStore::sharedInstance();
//   NSError error;
//   if (!store->storePanelWithTarFile(archive, "abc", "RN", "1.0.2", false, &error)) ...  // 1502
//   if (store->rnPanelExistWithUiId("abc", "1.0.2", false))
//       load(*store->getRNPanelWithUiId("abc", "1.0.2", false));
//
// Thread-safety: writes to the folder, the record file and the access map
// run on the store's serial queue (synchronous calls wait for it; a call
// made on it runs in place). Presence tests and lookups read from the
// caller's thread. Stores block: call them off the main queue.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

struct JVPanelPersistentStoreConfig {
    static constexpr std::uint64_t kDefaultCostLimit = 52'428'800;
    std::uint64_t storeCostLimit { kDefaultCostLimit };
};

struct JVPanelPersistentStoreMetaItem {
    double lastAccessTime { 0 };
    std::uint64_t fileOrDirSize { 0 };

    static JVPanelPersistentStoreMetaItem metaItemWithJSONObj(const Value& json);
    Value JSONObj() const;
};

class JVPanelPersistentStore : public std::enable_shared_from_this<JVPanelPersistentStore> {
public:
    static constexpr const char* kMetaFileName = "__access_time__.json";
    static constexpr int kUnpackErrorCode = 1502;

    // Documents/panel.
    static std::shared_ptr<JVPanelPersistentStore> sharedInstance();
    // A store over another root, for tests and tools.
    explicit JVPanelPersistentStore(std::string rootDirPath);
    ~JVPanelPersistentStore();

    // nullopt: the default configuration.
    void setupWithConfig(std::optional<JVPanelPersistentStoreConfig> config);
    void setup();
    void applicationDidEnterBackground();
    void cleanupIfNeeded();
    void cleanupWithOversize(std::uint64_t oversize);
    void clearPersistentStore();
    // Waits until everything queued on the store queue so far has run.
    void waitUntilIdle();

    const std::string& rootDirPath() const { return m_rootDirPath; }
    std::string metaItemsMapFilePath() const;
    std::optional<JVPanelPersistentStoreConfig> config() const;

    // Panels. `error` receives 1502 "panel_uncompress_error" when unpacking
    // failed; missing arguments or archive answer false with no error.
    bool storePanelWithTarFile(const std::string& tarFile, const std::string& uiId, const std::string& uiType,
        const std::string& uiVer, bool rnBizPack, NSError* error = nullptr);
    bool rnPanelExistWithUiId(const std::string& uiId, const std::string& uiVer, bool rnBizPack) const;
    std::optional<std::string> getRNPanelWithUiId(const std::string& uiId, const std::string& uiVer, bool rnBizPack);
    bool h5PanelExistWithUiId(const std::string& uiId, const std::string& uiVer) const;
    std::optional<std::string> getH5PanelWithUiId(const std::string& uiId, const std::string& uiVer);
    std::optional<std::string> getPanelWithDirURL(const std::string& dirPath, const std::string& targetFileName,
        bool updateLastAccessTime);
    std::optional<std::string> getPanelLatestVersionByUiId(const std::string& uiId, const std::string& uiType) const;
    void updateLatestVersion(const std::string& uiVer, const std::string& uiId, const std::string& uiType);
    // Every file of the folder matches its recorded digest, no file is
    // missing or added, and the entry file is among them.
    bool verifyPanelFilesWithDirectory(const std::string& dirPath, const std::string& entryFileName) const;

    // The folder name of a panel and its entry file name ("" when the kind
    // has none); nullopt for names that are not plain.
    static std::optional<std::string> panelDirName(const std::string& uiId, const std::string& uiVer,
        const std::string& uiType, bool rnBizPack);
    static std::string entryFileName(const std::string& uiType, bool rnBizPack);
    static std::string integrityKey(const std::string& dirName);

    // Language packs.
    bool storeProductLangWithJSONObj(const Value& json, const std::string& productId, std::int64_t i18nTime,
        NSError* error = nullptr);
    bool storeProductLangWithJSONString(const std::string& text, const std::string& productId,
        std::int64_t i18nTime, NSError* error = nullptr);
    Value getProductLangWithProductId(const std::string& productId, std::int64_t i18nTime,
        bool updateLastAccessTime = true);
    bool productLangExistWithProductId(const std::string& productId, std::int64_t i18nTime) const;

    // The access map as the store keeps it (waits for the store queue).
    std::map<std::string, JVPanelPersistentStoreMetaItem> metaItems();
    void loadMetaItemsFileOrCreateIfNeeded();
    static std::uint64_t calculateSizeWithPath(const std::string& path);

private:
    void onStoreQueue(Task task);
    void checkAndCreateRootDirIfNeeded();
    void loadMetaItemsLocked();
    void updateMetaItemWithFileOrDirPath(const std::string& path);
    void syncMetaItemsMapToFile();
    std::optional<std::string> langFilePath(const std::string& productId, std::int64_t i18nTime) const;

    std::string m_rootDirPath;
    std::shared_ptr<DispatchQueue> m_queue;
    // Touched only on the store queue.
    std::map<std::string, JVPanelPersistentStoreMetaItem> m_metaItemsMap;
    bool m_metaLoaded { false };
    mutable std::mutex m_configLock;
    std::optional<JVPanelPersistentStoreConfig> m_config;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};
