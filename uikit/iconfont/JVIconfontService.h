#pragma once
// JVIconfontService: the icon font ("iconfont") and its name map, which the
// cloud can replace without an app update. At launch updateIconfont
// registers the current font (the downloaded one, else the bundle's), asks
// the cloud for the version and, when it differs from the stored one (as
// text) or the file is gone, downloads the new font.
//
//   JVIconfontService::shareInstance()->updateIconfont();
//   label->setFont(UIFont::fontWithName("iconfont", 20));
//   label->setText(JVIconfontService::iconForKey("icon-dp_power").value_or(""));
//
// A download is used only when it is at most maximumFontSize() bytes, its
// MD5 equals the cloud's text exactly (letter case too) and FreeType reads
// it as a font of the family "iconfont". It then replaces the file in one
// rename (the old font stays in use until the new one is registered) and
// is registered on the main thread. Any failure changes nothing stored;
// the next launch tries again.
//
// Thread-safety: updateIconfont may run on any thread; cloud answers come on
// the main queue and the checks run on a serial queue of the service;
// lookups are safe from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/Value.h"

class JVIconfontService : public std::enable_shared_from_this<JVIconfontService> {
public:
    enum class Outcome { UpToDate, Installed, Failed };
    using Completion = std::function<void(Outcome, const std::optional<NSError>&)>;

    static constexpr const char* kVersionKey = "kDefaultIconfontVersion";
    static constexpr const char* kNameMapKey = "kDefaultIconfontNameMap";
    static constexpr const char* kFamily = "iconfont";

    JVIconfontService();
    ~JVIconfontService();
    static std::shared_ptr<JVIconfontService> shareInstance();

    std::string ttfFilePath() const;
    // Runs the update; `completion` (tests, diagnostics) hears how it ended,
    // on the main queue.
    void updateIconfont(Completion completion = nullptr);
    void getIconfontVersion(std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure);
    void downloadIconfont(const std::string& version, std::function<void(const Value&)> success,
        std::function<void(const NSError&)> failure);

    std::uint64_t maximumFontSize() const { return m_maximumFontSize; }
    void setMaximumFontSize(std::uint64_t bytes) { m_maximumFontSize = bytes; }

    static std::string iconfontDir();
    // Registers the font at the path (the bundle's when the file is missing);
    // main thread. False when nothing could be registered.
    static bool setIconfontWithPath(const std::string& path);
    static std::optional<std::string> getDefaultIconMapString();
    static std::optional<std::string> getIconfontString();
    static Value getIconfontMap();
    static std::optional<std::string> iconForKey(const std::string& key);
    // The hex entry of a name map as one UTF-16 unit (its low 16 bits), in UTF-8.
    static std::optional<std::string> glyphForHex(const std::string& hex);
    static std::optional<std::string> defaultFontPath();

private:
    void finish(const Completion& completion, Outcome outcome, std::optional<NSError> error);
    void installDownload(const std::string& file, const std::string& version, const Value& description, const Completion& completion);

    std::shared_ptr<NSURLSession> m_sessionTtf;
    std::shared_ptr<DispatchQueue> m_queue;
    std::uint64_t m_maximumFontSize { 4 * 1024 * 1024 };
};
