/*
 * Answers app settings calls, serves the help pages and keeps the data behind them. registerInto()
 * gives a cloud an empty state and registers four API calls; the setters then fill that state, and
 * the calls and handle() read it. The states of all clouds lie in one process-wide map keyed by
 * the cloud's address, and one lock guards it. publishPages() tells the app where the pages are,
 * handles() picks out the requests that belong here, and handle() answers them from a fixed table
 * or, for the shortcut page and the store lookup, from the request's parameters.
 */
#include "tools/cloud/CloudSettingsCalls.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "tools/cloud/CloudDomainCalls.h"
#include "tools/cloud/CloudHtmlPage.h"
#include "tools/cloud/CloudObjectStorage.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// What one cloud holds; guarded by settingsLock() and gone when the cloud is destroyed.
struct SettingsState {
    Value offer;
    std::map<std::string, Value> notices; // uid ("" for all) -> notice
    // Pairs of uid and notice id, in the order of confirming. They outlive the notice itself, so a
    // notice set again under the same id stays hidden from those who confirmed it.
    std::vector<std::pair<std::string, std::int64_t>> confirmed;
    std::map<std::string, std::int64_t> storeApps;
};

// Must be held for as long as a reference into settingsStates() is in use.
std::mutex& settingsLock()
{
    static std::mutex m;
    return m;
}

std::map<const LocalCloud*, SettingsState>& settingsStates()
{
    static std::map<const LocalCloud*, SettingsState> states;
    return states;
}

bool confirmedBy(const SettingsState& state, const std::string& uid, std::int64_t id)
{
    for (const auto& [who, notice] : state.confirmed)
        if (who == uid && notice == id)
            return true;
    return false;
}

// The pages' texts: plain stand-ins of what a brand would publish.
std::optional<std::pair<std::string, std::string>> pageContent(const std::string& name)
{
    // Built once, on the first call. Each name is the path after "/pages/", so "about" is served
    // at "/pages/about". The bodies are ready markup that handle() passes on without escaping, so
    // a "<" or "&" meant as text must be written as an entity here.
    static const std::map<std::string, std::pair<std::string, std::string>> pages = {
        { "privacy", { "Privacy Policy", "<p>We keep your account, homes and devices to run them for you, and nothing else.</p>" } },
        { "service", { "Service Agreement", "<p>Use the app to run the devices you own or were given.</p>" } },
        { "logoff", { "Close account", "<p>Closing your account removes your homes and devices. This cannot be undone.</p>" } },
        { "about", { "About Kalvor", "<p>Kalvor makes smart-home devices and this app to run them.</p>" } },
        { "licences", { "Open source licences", "<p>This app uses open source components under their own licences.</p>" } },
        { "pairing-help", { "Pairing help",
                              "<p>Keep the device powered and within a few metres of the phone, with Bluetooth on.</p>"
                              "<p>Reset the device until its light blinks quickly, then search again.</p>" } },
        // The pairing guide: each answer is one of the app's four pairing actions.
        { "pairing-guide", { "What does the device's light do?",
                               "<p>Reset the device: hold its button for 5 seconds until the light blinks.</p>"
                               "<a id=\"guide_ez\" href=\"hybrid://guide/pushActivatorEZModeView\">It blinks quickly</a>"
                               "<a id=\"guide_ap\" href=\"hybrid://guide/pushActivatorAPModeView\">It blinks slowly</a>"
                               "<a id=\"guide_qr\" href=\"hybrid://guide/pushActivatorQCModeView\">It is a camera</a>"
                               "<a id=\"guide_ble\" href=\"hybrid://guide/pushBLEActivatorView\">It shows the Bluetooth sign</a>" } },
        // The pairing steps' help pages, by app link.
        { "router-help", { "Setting up the router",
                             "<p>Turn on the router's 2.4 GHz Wi-Fi and give it a name of its own.</p>"
                             "<p>Use WPA2 with a password of at most 58 characters, and keep the phone on that network.</p>" } },
        { "network-failure", { "The device could not join",
                                 "<p>Check the Wi-Fi password and that the router lets new devices join.</p>"
                                 "<p>Move the device closer to the router, reset it and try again.</p>" } },
        // The pairing kit's other help pages, by app link.
        { "pairing-faq", { "Pairing FAQ",
                             "<p>The device is not found: reset it until its light blinks quickly (EZ) or slowly (AP).</p>"
                             "<p>The phone must be on the router's 2.4 GHz Wi-Fi, close to the device.</p>" } },
        { "wifi-device", { "Devices on Wi-Fi", "<p>Wi-Fi devices join the router's 2.4 GHz network with the password you give.</p>" } },
        { "pairing-judge", { "Which mode to pick", "<p>A quickly blinking light means EZ mode; a slowly blinking one means AP mode.</p>" } },
        { "search-failure", { "No device found", "<p>Power the device, keep it close, reset it and search again.</p>" } },
        { "pairing-method", { "How pairing works", "<p>The app hands the device your Wi-Fi and a token; the device joins and registers with the cloud.</p>" } },
        { "camera-store", { "Face recognition service",
                              "<p>Your camera tells the people it sees apart and names the ones you know.</p>"
                              "<p>One year: 29.99 USD.</p>" } },
        { "notice", { "Privacy notice", "<p>We updated our privacy policy. Please read and agree to keep using the app.</p>" } },
        // Where the app's beta invitation leads.
        { "beta-join", { "Join the Kalvor Smart beta",
                           "<p>Thank you for trying new versions of Kalvor Smart before everyone else.</p>"
                           "<p>Install the beta build named in your tester invitation, then open the app as usual: "
                           "your homes and devices stay as they are.</p>"
                           "<p>Tell us what you find through Help centre, My feedback.</p>" } },
        // Support's number goes to the app's phone sheet (call, copy, add to contacts).
        { "help", { "Help centre",
                      "<p>Answers to common questions.</p><a id=\"help_my_feedback\" href=\"kalvorsmart://helpAndFeedBack\">My feedback</a>"
                      "<p>Call support:</p><a id=\"help_support_phone\" href=\"#\" onclick=\"JVBridge.call('phone.handlePhoneNumber',"
                      "{phoneNumber:'+1 800 555 0199'});return false;\">+1 800 555 0199</a>" } },
    };
    auto it = pages.find(name);
    if (it == pages.end())
        return std::nullopt;
    return it->second;
}

// The home-screen shortcut page: what a phone would put on its home screen
// (the name, the icon, the link into the app). The name arrives encoded
// once by the app's address builder, so one decode here gives the text.
CloudHttpReply shortcutPage(const CloudHttpRequest& request)
{
    // A missing parameter counts as an empty text; only devName and schemeUrl are required below.
    auto value = [&](const char* key) {
        auto it = request.query.find(key);
        return it == request.query.end() ? std::string() : it->second;
    };
    std::string name = value("devName"), scheme = value("schemeUrl"), icon = value("icon"), lang = value("lang");
    // Only a link into an app: a scheme of letters, digits, "+", "-", "."
    // and never a script.
    auto colon = scheme.find("://");
    // Without "://", or with nothing before it, there is no scheme to check: "://home" is refused.
    bool appLink = colon != std::string::npos && colon > 0;
    for (std::size_t i = 0; appLink && i < colon; ++i) {
        char c = scheme[i];
        // isalnum() needs the unsigned value, since a negative char is undefined there.
        appLink = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    }
    std::string lower = scheme.substr(0, appLink ? colon : 0);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "javascript" || lower == "http" || lower == "https" || lower == "data")
        appLink = false;
    if (name.empty() || !appLink) {
        return CloudHttpReply::text(400, "devName and an app's schemeUrl are needed");
    }
    // All four values come from the request, so each is escaped before it enters the markup, the
    // link inside its quotes too.
    std::string body = "<p id=\"shortcut_name\">" + CloudHtmlPage::escaped(name) + "</p><p>Icon: " + CloudHtmlPage::escaped(icon)
        + "</p><p>Language: " + CloudHtmlPage::escaped(lang) + "</p><p>Tap Share, then Add to Home Screen.</p>"
        + "<a id=\"shortcut_open\" href=\"" + CloudHtmlPage::escaped(scheme) + "\">Open " + CloudHtmlPage::escaped(name) + "</a>";
    CloudHttpReply reply;
    reply.body = CloudHtmlPage::page("Add to Home Screen", body);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

} // namespace

// Call this before the setters, since it replaces whatever state the cloud had with an empty one.
void CloudSettingsCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(settingsLock());
        settingsStates()[&cloud] = SettingsState {};
    }
    // Only the address is captured, and it serves just as a key. Without the removal the entry
    // would stay in the map for the rest of the process.
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(settingsLock());
        settingsStates().erase(key);
    });

    // version and clientType must be strings but are not compared with anything: the reply is the
    // offer as set, or a default Value when none was.
    cloud.registerApi("jarvo.m.app.version.upgrade", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        if (!call.params["version"].isString() || !call.params["clientType"].isString())
            return CloudReply::error("PARAM_ERROR", "version and clientType are needed");
        std::lock_guard guard(settingsLock());
        return CloudReply::ok(settingsStates()[&call.cloud].offer);
    } });

    // Gives the account's own notice first, then the one for all, skipping what this account has
    // confirmed. With its own notice 7 confirmed and notice 9 set for all, the account gets 9, and
    // after confirming that a default Value.
    cloud.registerApi("jarvo.m.notice.new.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::lock_guard guard(settingsLock());
        auto& state = settingsStates()[&call.cloud];
        for (const std::string& who : { call.session->uid, std::string() }) {
            auto it = state.notices.find(who);
            if (it != state.notices.end() && !it->second.isNil() && !confirmedBy(state, call.session->uid, it->second["id"].intValue()))
                return CloudReply::ok(it->second);
        }
        return CloudReply::ok(Value());
    } });

    // Accepts only the id of a notice this account could be shown, its own or the one for all;
    // another account's id gets NOTICE_NOT_FOUND.
    cloud.registerApi("jarvo.m.notice.user.confirm", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (!call.params["noticeId"].isNumber())
            return CloudReply::error("PARAM_ERROR", "noticeId is needed as a number");
        std::int64_t id = call.params["noticeId"].intValue();
        std::lock_guard guard(settingsLock());
        auto& state = settingsStates()[&call.cloud];
        bool known = false;
        for (const auto& [who, notice] : state.notices)
            if ((who.empty() || who == call.session->uid) && notice["id"].intValue() == id)
                known = true;
        if (!known)
            return CloudReply::error("NOTICE_NOT_FOUND", "no such notice for this account");
        // Confirming twice also answers true but leaves one record.
        if (!confirmedBy(state, call.session->uid, id))
            state.confirmed.emplace_back(call.session->uid, id);
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.dravo.storage.upload.sign", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        const Value& p = call.params;
        std::string method = p.contains("method") ? p["method"].stringValue() : "PUT";
        std::string fileName = p["uploadFileName"].stringValue();
        std::string type = p["type"].stringValue();
        if (method != "PUT" || fileName.empty() || type.empty())
            return CloudReply::error("PARAM_ERROR", "uploads need a file name, a content type and the PUT method");
        std::string cloudKey = CloudObjectStorage::makeCloudKey(p["biz"].stringValue(), fileName);
        // The address is made for this content type, so the reply names the same type as the
        // header to send; its end time is now plus the fixed lifetime.
        std::string url = call.cloud.storageUploadUrl(cloudKey, type, call.now + LocalCloud::kStorageUrlLifetime);
        std::size_t split = url.find("/storage/");
        if (split == std::string::npos)
            return CloudReply::error("SYSTEM_ERROR", "storage address without its path");
        split += std::string_view("/storage/").size();
        return CloudReply::ok(Value::dict({
            { "endUri", url.substr(0, split) },
            { "cloudkey", url.substr(split) },
            { "headers", Value::dict({ { "Content-Type", type } }) },
        }));
    } });
}

void CloudSettingsCalls::setUpgradeOffer(LocalCloud& cloud, const Value& offer)
{
    std::lock_guard guard(settingsLock());
    settingsStates()[&cloud].offer = offer;
}

// Keeps at most one notice for each uid, and one for all under the empty uid. A new notice
// replaces the old; a nil one removes it, and removing an absent one does nothing.
void CloudSettingsCalls::setNotice(LocalCloud& cloud, const std::string& uid, const Value& notice)
{
    std::lock_guard guard(settingsLock());
    auto& notices = settingsStates()[&cloud].notices;
    if (notice.isNil())
        notices.erase(uid);
    else
        notices[uid] = notice;
}

// Returns a copy, so the caller can read it without the lock; a cloud without a state gives an
// empty list.
std::vector<std::pair<std::string, std::int64_t>> CloudSettingsCalls::confirmations(const LocalCloud& cloud)
{
    std::lock_guard guard(settingsLock());
    auto it = settingsStates().find(&cloud);
    return it == settingsStates().end() ? std::vector<std::pair<std::string, std::int64_t>> {} : it->second.confirmed;
}

void CloudSettingsCalls::setStoreApp(LocalCloud& cloud, const std::string& bundleId, std::int64_t trackId)
{
    std::lock_guard guard(settingsLock());
    settingsStates()[&cloud].storeApps[bundleId] = trackId;
}

// Gives the app the addresses of the pages, by domain records for the region and by app links.
// Every page name used here must have an entry in pageContent(), except "screen", which handle()
// answers itself; a name without one would lead to a 404.
void CloudSettingsCalls::publishPages(LocalCloud& cloud, const std::string& regionCode)
{
    // The web container trusts the cloud's pages under "localhost" (its
    // default domain rules), so the pages are named there when it can be.
    const auto& names = cloud.hostNames();
    std::string host = std::find(names.begin(), names.end(), "localhost") != names.end() ? "localhost" : cloud.apiHost();
    // Host and port are copied at this call. With host "localhost" and port 8080, the page "help"
    // becomes the uri "pages/help", without a leading slash.
    auto entry = [&](const std::string& key, const std::string& page) {
        return Value::dict({ { "appDomain", host }, { "appPort", int(cloud.port()) }, { "uri", "pages/" + page },
            { "key", key } });
    };
    CloudDomainCalls::setDomains(cloud, regionCode,
        Value::dict({
            { "help_center", Value::array({ entry("main_page", "help"), entry("feedback", "help"), entry("categorie", "help") }) },
            { "faq", Value::array({ entry("logoff", "logoff"), entry("mesh4", "pairing-help"), entry("indicator", "pairing-guide") }) },
            { "screen", Value::array({ entry("screen", "screen") }) },
            // Where a camera's paid services are bought (CloudFaceServiceCalls).
            { "cloud_camera_store", Value::array({ entry("ipc_device_service", "camera-store") }) },
        }));
    CloudDomainCalls::setAppLinks(cloud,
        Value::dict({ { "privacy", cloud.url("/pages/privacy", host) }, { "service_url", cloud.url("/pages/service", host) },
            { "sourcecomponent", cloud.url("/pages/licences", host) }, { "about", cloud.url("/pages/about", host) },
            { "Router_help", cloud.url("/pages/router-help", host) }, { "Network_failure", cloud.url("/pages/network-failure", host) },
            { "faq", cloud.url("/pages/pairing-faq", host) }, { "wifi_device_url", cloud.url("/pages/wifi-device", host) },
            { "judge_url", cloud.url("/pages/pairing-judge", host) }, { "search_failure_url", cloud.url("/pages/search-failure", host) },
            { "method_url", cloud.url("/pages/pairing-method", host) } }));
}

// Tells whether a request is one for handle(). Only GET requests qualify, and the path "/" is not
// enough alone, as it must also carry serveType.
bool CloudSettingsCalls::handles(const CloudHttpRequest& request)
{
    // The camera store is the domain itself: the app asks its root with the
    // service it sells ("?deviceId=...&serveType=ai_vision&homeId=...").
    bool store = request.path == "/" && request.query.contains("serveType");
    return request.method == "GET" && (request.path.starts_with("/pages/") || request.path == "/store/lookup" || store);
}

// Expects a request that handles() accepted: apart from "/" and the store lookup the path is cut
// after "/pages/", and a shorter path would make substr() throw.
CloudHttpReply CloudSettingsCalls::handle(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    if (request.path == "/store/lookup") {
        auto bundle = request.query.find("bundleId");
        // Copied out under the lock, so the reply is built without it. It stays empty when
        // bundleId is absent or was not set, and the reply is then a resultCount of 0 with an
        // empty list.
        std::optional<std::int64_t> trackId;
        {
            std::lock_guard guard(settingsLock());
            auto state = settingsStates().find(&cloud);
            if (state != settingsStates().end() && bundle != request.query.end()) {
                auto app = state->second.storeApps.find(bundle->second);
                if (app != state->second.storeApps.end())
                    trackId = app->second;
            }
        }
        Value answer = trackId ? Value::dict({ { "resultCount", 1 }, { "results", Value::array({ Value::dict({ { "trackId", *trackId } }) }) } })
                               : Value::dict({ { "resultCount", 0 }, { "results", Value::array() } });
        return CloudHttpReply::json(answer.toJSON());
    }
    // Must come before the table lookup, which has no "screen" and would give 404.
    if (request.path == "/pages/screen")
        return shortcutPage(request);
    const bool store = request.path == "/";
    // The bare path "/pages/" gives an empty name, which is not in the table, so it ends in a 404
    // as well.
    auto page = pageContent(store ? std::string("camera-store") : request.path.substr(std::string_view("/pages/").size()));
    if (!page)
        return CloudHttpReply::text(404, "not found");
    CloudHttpReply reply;
    reply.body = CloudHtmlPage::page(page->first, page->second);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}
