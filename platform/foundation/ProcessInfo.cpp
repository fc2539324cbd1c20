#include "platform/foundation/ProcessInfo.h"

#include <fstream>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string absoluteClean(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        p = path;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string nonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::shared_ptr<ProcessInfo> ProcessInfo::processInfo()
{
    static const std::shared_ptr<ProcessInfo>& shared = *new std::shared_ptr<ProcessInfo>(std::make_shared<ProcessInfo>());
    return shared;
}

void ProcessInfo::setArguments(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        args.emplace_back(argv[i]);
    setArguments(std::move(args));
}

void ProcessInfo::setArguments(std::vector<std::string> arguments)
{
    std::lock_guard lock(m_lock);
    m_arguments = std::move(arguments);
}

std::vector<std::string> ProcessInfo::launchArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> out;
    std::string one;
    while (std::getline(in, one, '\0'))
        out.push_back(one);
    return out;
}

std::vector<std::string> ProcessInfo::arguments() const
{
    std::lock_guard lock(m_lock);
    return m_arguments;
}

std::map<std::string, std::string> ProcessInfo::environment() const
{
    std::map<std::string, std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq == std::string::npos)
            continue;
        env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return env;
}

std::optional<std::string> ProcessInfo::environmentValue(const std::string& name)
{
    if (const char* v = std::getenv(name.c_str()))
        return std::string(v);
    return std::nullopt;
}

std::optional<std::string> ProcessInfo::optionValue(const std::vector<std::string>& args, const std::string& option)
{
    // Skip argv[0]; the last occurrence wins, as with most command lines.
    std::optional<std::string> found;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" come files, whatever their names.
        if (a == "--")
            break;
        if (a == option && i + 1 < args.size())
            found = args[++i];
        else if (a.size() > option.size() + 1 && a.compare(0, option.size(), option) == 0 && a[option.size()] == '=')
            found = a.substr(option.size() + 1);
    }
    if (found && found->empty())
        return std::nullopt;
    return found;
}

std::string ProcessInfo::dataRoot() const
{
    std::string chosen;
    {
        std::lock_guard lock(m_lock);
        if (!m_dataRootOverride.empty())
            chosen = m_dataRootOverride;
        else if (auto opt = optionValue(m_arguments, "--data-root"))
            chosen = *opt;
    }
    if (chosen.empty())
        chosen = nonEmptyEnv("JV_DATA_ROOT");
    if (chosen.empty()) {
        std::string xdg = nonEmptyEnv("XDG_DATA_HOME");
        // XDG says relative values are to be ignored.
        if (!xdg.empty() && xdg.front() == '/')
            chosen = xdg + "/kalvorsmart";
    }
    if (chosen.empty()) {
        std::string home = nonEmptyEnv("HOME");
        if (home.empty())
            home = std::filesystem::temp_directory_path().string();
        chosen = home + "/.local/share/kalvorsmart";
    }
    return absoluteClean(chosen);
}

void ProcessInfo::setDataRoot(std::string path)
{
    std::lock_guard lock(m_lock);
    m_dataRootOverride = std::move(path);
}

std::string ProcessInfo::bundleDirectory() const
{
    std::string chosen;
    {
        std::lock_guard lock(m_lock);
        if (!m_bundleOverride.empty())
            chosen = m_bundleOverride;
        else if (auto opt = optionValue(m_arguments, "--bundle"))
            chosen = *opt;
    }
    if (chosen.empty())
        chosen = nonEmptyEnv("JV_BUNDLE_DIR");
    if (chosen.empty())
        chosen = executableDirectory();
    return absoluteClean(chosen);
}

void ProcessInfo::setBundleDirectory(std::string path)
{
    std::lock_guard lock(m_lock);
    m_bundleOverride = std::move(path);
}

std::string ProcessInfo::processName() const
{
    {
        std::lock_guard lock(m_lock);
        if (!m_arguments.empty() && !m_arguments.front().empty())
            return std::filesystem::path(m_arguments.front()).filename().string();
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.filename().string();
}

int ProcessInfo::processIdentifier() const
{
    return int(getpid());
}

std::string ProcessInfo::executableDirectory()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string ProcessInfo::operatingSystemVersionString()
{
    struct utsname u {};
    return uname(&u) == 0 ? std::string(u.release) : std::string();
}

std::string ProcessInfo::machine()
{
    struct utsname u {};
    return uname(&u) == 0 ? std::string(u.machine) : std::string();
}

std::string ProcessInfo::hostName()
{
    char buf[HOST_NAME_MAX + 1] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

unsigned ProcessInfo::activeProcessorCount()
{
    unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}
