/*
 * Keeps an icon font registered with the process, replaces it from the cloud and turns icon names
 * into UTF-8 glyphs. An update is a chain of callbacks: the current font is registered on the main
 * queue, the version is compared on the service's serial queue, then a description is fetched, and
 * the file it points to is downloaded and handed to the install step. That step checks the file,
 * swaps it in, and stores the version and name map that later updates and lookups read. The chain
 * uses shared_from_this, so the service must be owned by a shared_ptr before an update starts.
 */
#include "uikit/iconfont/JVIconfontService.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/crypto/MessageDigest.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/uikit/graphics/FontFile.h"
#include "platform/uikit/graphics/FontRegistry.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

// The codes used with this domain tell where an update stopped: 1 is the transfer, 2 to 6 are the
// steps of installDownload in order, and 7 is the final registration.
constexpr const char* kDomain = "JVIconfontService";

// Reads the whole file byte for byte; binary mode matters because the font is hashed from this
// result. A file that cannot be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// The queue is serial, so version checks, session creation and installs of overlapping updates run
// one block at a time, though their steps may interleave.
JVIconfontService::JVIconfontService() : m_queue(DispatchQueue::serial("jv.iconfont")) {}

JVIconfontService::~JVIconfontService()
{
    JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "JVIconfontService is dealloc");
    // The update's callbacks hold the service strongly, so this runs only after the last of them
    // is released. The session is null when no download was ever started.
    if (m_sessionTtf)
        m_sessionTtf->invalidateAndCancel();
}

std::shared_ptr<JVIconfontService> JVIconfontService::shareInstance()
{
    // Never destroyed: at exit its destructor would reach the logger and the
    // URL session's statics after they are gone.
    static const auto* shared = new std::shared_ptr<JVIconfontService>(std::make_shared<JVIconfontService>());
    return *shared;
}

std::string JVIconfontService::iconfontDir()
{
    return JV_FilePath(JV_DocDirectory(), "iconfont").value_or(JV_DocDirectory() + "/iconfont");
}

std::string JVIconfontService::ttfFilePath() const
{
    return iconfontDir() + "/iconfont.ttf";
}

std::optional<std::string> JVIconfontService::defaultFontPath()
{
    return NSBundle::mainBundle()->pathForResource("DURezadIviverirArovudeVir.bundle/iconfont", "ttf");
}

bool JVIconfontService::setIconfontWithPath(const std::string& path)
{
    std::string chosen = path;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing and
    // also leads to the bundled font.
    if (!std::filesystem::exists(chosen, ec)) {
        JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "Font not found: %s", chosen.c_str());
        auto builtIn = defaultFontPath();
        if (!builtIn)
            return false;
        chosen = *builtIn;
    }
    // The bundled font stands in for a missing file only. A file that exists but cannot be read as
    // a font ends here with false.
    if (!FontFile::inspect(chosen))
        return false;
    if (auto status = FontRegistry::shared().registerAppFont(chosen); !status) {
        JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "Failed to load font: %s", status.error().message().c_str());
        return false;
    }
    return true;
}

void JVIconfontService::finish(const Completion& completion, Outcome outcome, std::optional<NSError> error)
{
    if (!completion)
        return;
    // The block captures copies because it runs after this call has returned, when the caller's
    // references may be gone.
    DispatchQueue::main()->async([completion, outcome, error] { completion(outcome, error); });
}

void JVIconfontService::getIconfontVersion(std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.iconfont.version.get", Value(), "1.0",
        [success = std::move(success)](const Value& result) {
            if (success)
                success(result["version"].stringValue());
        },
        std::move(failure));
}

void JVIconfontService::downloadIconfont(const std::string&, std::function<void(const Value&)> success,
    std::function<void(const NSError&)> failure)
{
    // Fetches a description and no font bytes. updateIconfont takes the file's URL from its "ttf"
    // entry; installDownload reads "ttfFileMd5" and "iconname".
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.cssttf.get", Value::dict({ { "type", "ttfIconname" } }), "1.0", std::move(success), std::move(failure));
}

void JVIconfontService::updateIconfont(Completion completion)
{
    auto self = shared_from_this();
    // Queued before the cloud is asked, so the current font is registered even when the request
    // fails later.
    DispatchQueue::main()->async([self] { setIconfontWithPath(self->ttfFilePath()); });
    getIconfontVersion(
        [self, completion](const std::string& version) {
            self->m_queue->async([self, completion, version] {
                const std::string stored = JVSLKVOperator::stringValueForKey(kVersionKey).stringValue();
                std::error_code ec;
                // The test is for equality, not order: with "5" stored, an answer of "4" also
                // starts a download, which lets the cloud go back to an earlier font. An equal
                // version still downloads when the file has disappeared.
                if (stored == version && std::filesystem::exists(self->ttfFilePath(), ec))
                    return self->finish(completion, Outcome::UpToDate, std::nullopt);
                self->downloadIconfont(version,
                    [self, completion, version](const Value& description) {
                        self->m_queue->async([self, completion, version, description] {
                            const std::string url = description["ttf"].stringValue();
                            // The session gets m_queue as its delegate queue, so that the
                            // download's answer is handled in turn with the other steps. Keeping
                            // it in a member lets the destructor cancel it.
                            self->m_sessionTtf = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(
                                JarvoSmartSDK::sharedInstance()->sessionConfiguration(), {}, self->m_queue);
                            self->m_sessionTtf
                                ->downloadTaskWithRequest_completionHandler(NSURLRequest::requestWithURL(url),
                                    [self, completion, version, description](const std::string& location,
                                        const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                                        auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                                        // A response that is not HTTP casts to null and counts as
                                        // a failure. A status such as 404 may come without an
                                        // error, hence the substitute with code 1.
                                        if (error || !http || http->statusCode() != 200)
                                            return self->finish(completion, Outcome::Failed,
                                                error.value_or(NSError(kDomain, 1, "the font download failed")));
                                        // Called directly and not queued, so the downloaded file
                                        // is checked and copied before this handler returns.
                                        self->installDownload(location, version, description, completion);
                                    })
                                ->resume();
                        });
                    },
                    [self, completion](const NSError& e) { self->finish(completion, Outcome::Failed, e); });
            });
        },
        [self, completion](const NSError& e) { self->finish(completion, Outcome::Failed, e); });
}

void JVIconfontService::installDownload(const std::string& file, const std::string& version, const Value& description,
    const Completion& completion)
{
    std::error_code ec;
    // The size is tested before the file is read, so an oversized download is never loaded into
    // memory. The limit is inclusive: with the default, 4194304 bytes pass and 4194305 do not.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > m_maximumFontSize)
        return finish(completion, Outcome::Failed, NSError(kDomain, 2, "the font file is larger than allowed"));
    auto bytes = readText(file);
    if (!bytes)
        return finish(completion, Outcome::Failed, NSError(kDomain, 3, "the font file cannot be read"));
    const std::string md5 = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, Bytes(bytes->begin(), bytes->end())));
    if (md5 != description["ttfFileMd5"].stringValue())
        return finish(completion, Outcome::Failed, NSError(kDomain, 4, "the font file does not match its MD5"));
    // Matching the MD5 shows only that the file is the one described. The family must match too,
    // because labels ask for the font by that name.
    auto info = FontFile::inspect(file);
    if (!info || info->familyName != kFamily)
        return finish(completion, Outcome::Failed, NSError(kDomain, 5, "the download is not the icon font"));

    // Next to the target, then one rename: the old font stays whole until
    // the new one replaces it.
    const std::string dir = iconfontDir();
    std::filesystem::create_directories(dir, ec);
    const std::string staged = dir + "/.iconfont.ttf.download";
    // Copies instead of renaming straight from the download location, which may be on another
    // volume where a rename fails. The call resets ec, so a folder that could not be created shows
    // up here as a failed copy.
    std::filesystem::copy_file(file, staged, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec)
        std::filesystem::rename(staged, ttfFilePath(), ec);
    if (ec) {
        // Clears away a partial copy, or a full one whose rename failed. Overwriting ec does no
        // harm, since the failure is already decided.
        std::filesystem::remove(staged, ec);
        return finish(completion, Outcome::Failed, NSError(kDomain, 6, "the font file cannot be replaced"));
    }
    // Stored only after the rename. Were the version written first and the rename then failed, the
    // next update would find equal versions and an existing file, and would keep the old font.
    JVSLKVOperator::setStringValue_forKey(version, kVersionKey);
    JVSLKVOperator::setStringValue_forKey(description["iconname"].stringValue(), kNameMapKey);
    auto self = shared_from_this();
    // The completion is called directly here because this block already runs on the main queue.
    DispatchQueue::main()->async([self, completion] {
        const bool registered = setIconfontWithPath(self->ttfFilePath());
        if (completion)
            completion(registered ? Outcome::Installed : Outcome::Failed,
                registered ? std::nullopt : std::optional(NSError(kDomain, 7, "the new font cannot be registered")));
    });
}

std::optional<std::string> JVIconfontService::getDefaultIconMapString()
{
    auto path = NSBundle::mainBundle()->pathForResource("DURezadIviverirArovudeVir.bundle/iconname", "json");
    return path ? readText(*path) : std::nullopt;
}

std::optional<std::string> JVIconfontService::getIconfontString()
{
    const std::string stored = JVSLKVOperator::stringValueForKey(kNameMapKey).stringValue();
    // No stored map, or an empty one, means the bundled map applies.
    if (!stored.empty())
        return stored;
    return getDefaultIconMapString();
}

Value JVIconfontService::getIconfontMap()
{
    auto text = getIconfontString();
    if (!text)
        return Value();
    // Text that is not valid JSON gives the same empty Value as a missing map, so callers need not
    // tell the two apart.
    return Value::fromJSON(*text).value_or(Value());
}

std::optional<std::string> JVIconfontService::glyphForHex(const std::string& hex)
{
    std::string_view digits = hex;
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.remove_prefix(2);
    std::uint32_t value = 0;
    for (char c : digits) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f')                        ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')                        ? c - 'A' + 10
                                                            : -1;
        // Parsing ends at the first character that is not a hex digit, so "e61a;" reads the same
        // as "e61a".
        if (d < 0)
            break;
        // Long input may wrap around 32 bits, which is defined for unsigned values and leaves the
        // low 16 bits right. "1F600" therefore becomes 0xF600 after the mask below.
        value = value * 16 + std::uint32_t(d);
    }
    const char32_t unit = char32_t(value & 0xFFFF);
    // A lone surrogate is no character: nothing to draw.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return std::nullopt;
    std::string out;
    // Three lengths are enough because the value is at most 0xFFFF. 0x41 stays one byte, 0xE9
    // becomes C3 A9, and 0xE61A becomes EE 98 9A: its top 4 bits, then 6, then 6.
    if (unit < 0x80) {
        out += char(unit);
    } else if (unit < 0x800) {
        out += char(0xC0 | (unit >> 6));
        out += char(0x80 | (unit & 0x3F));
    } else {
        out += char(0xE0 | (unit >> 12));
        out += char(0x80 | ((unit >> 6) & 0x3F));
        out += char(0x80 | (unit & 0x3F));
    }
    return out;
}

std::optional<std::string> JVIconfontService::iconForKey(const std::string& key)
{
    // The map is fetched and parsed anew on each call, so a newly installed map takes effect at
    // once; a caller with many icons can take getIconfontMap once instead.
    const Value entry = getIconfontMap()[key];
    if (!entry.isString() || entry.stringValue().empty())
        return std::nullopt;
    return glyphForHex(entry.stringValue());
}
