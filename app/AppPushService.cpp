#include "app/AppPushService.h"

#include <filesystem>
#include <optional>

#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/RemotePushStandIn.h"

namespace fs = std::filesystem;

namespace {

bool runnable(const fs::path& path)
{
    std::error_code ec;
    auto perms = fs::status(path, ec).permissions();
    // The regular-file test also rejects missing paths, whose unknown permissions have all bits
    // set and would pass the mask.
    return fs::is_regular_file(path, ec) && (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
}

std::string extensionProgram(const fs::path& appex)
{
    // A program named by the environment is returned without the runnable check, ahead of both
    // candidates.
    if (auto named = ProcessInfo::environmentValue("JV_NOTIFICATION_EXTENSION"); named && !named->empty())
        return *named;
    for (const fs::path& candidate : { appex / "alertext",
             fs::path(ProcessInfo::executableDirectory()).parent_path() / "extension" / "alertext" })
        if (runnable(candidate))
            return candidate.string();
    // An empty string means no extension program was found.
    return {};
}

} // namespace

void AppPushService::install()
{
    auto info = ProcessInfo::processInfo();
    fs::path root = info->dataRoot();
    fs::path appex = fs::path(info->bundleDirectory()) / "PlugIns" / "alertext.appex";
    RemotePushStandIn::Options options;
    auto spool = ProcessInfo::environmentValue("JV_PUSH_SPOOL");
    options.spool = spool && !spool->empty() ? fs::path(*spool) : root / "PushService" / "spool";
    options.tokenFile = root / "PushService" / "token";
    options.extension = extensionProgram(appex);
    options.extensionArguments = { "--data-root", root.string(), "--bundle", appex.string() };
    std::optional<std::string> cloud;
    auto args = info->arguments();
    // Starts after the program name. The last --cloud given wins, and one without a following
    // value is ignored.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--cloud" && i + 1 < args.size())
            cloud = args[++i];
        else if (args[i].starts_with("--cloud="))
            cloud = args[i].substr(8);
    }
    // An explicit but empty --cloud= still counts as given, so the environment is not consulted
    // and the extension gets no cloud argument.
    if (!cloud)
        cloud = ProcessInfo::environmentValue("JV_CLOUD_FILE");
    if (cloud && !cloud->empty()) {
        options.extensionArguments.push_back("--cloud");
        // Made absolute so that the path does not depend on the extension's working directory.
        options.extensionArguments.push_back(fs::absolute(*cloud).string());
    }
    RemotePushStandIn::setShared(RemotePushStandIn::make(std::move(options)));
}

void AppPushService::attach(const std::shared_ptr<UIApplication>& app)
{
    if (auto push = RemotePushStandIn::shared())
        push->attach(app);
}
