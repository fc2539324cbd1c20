#pragma once
// ProcessInfo: facts about the running program — its arguments, its
// environment, and the two folders every program is started with: the data
// root (the sandbox that holds Documents, Library, tmp and the app-group
// containers) and the bundle folder (the brand's resources).
//
// The program hands its arguments over first thing in main():
//
//   ProcessInfo::processInfo()->setArguments(argc, argv);
//   auto root = ProcessInfo::processInfo()->dataRoot();
//
// Options understood: --data-root DIR and --bundle DIR (also as
// --data-root=DIR). Without them the environment decides (JV_DATA_ROOT,
// JV_BUNDLE_DIR), then the defaults: $XDG_DATA_HOME/kalvorsmart or
// ~/.local/share/kalvorsmart for the data root, the program's own folder for
// the bundle. Tests point both somewhere else with setDataRoot() and
// setBundleDirectory().
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ProcessInfo {
public:
    static std::shared_ptr<ProcessInfo> processInfo();

    // Keeps the arguments and reads the options above from them.
    void setArguments(int argc, const char* const* argv);
    void setArguments(std::vector<std::string> arguments);
    std::vector<std::string> arguments() const;
    // The arguments the program was started with, as the system keeps them
    // (/proc/self/cmdline): available before main, before setArguments.
    static std::vector<std::string> launchArguments();

    // The process's environment now (read afresh on every call).
    std::map<std::string, std::string> environment() const;
    static std::optional<std::string> environmentValue(const std::string& name);

    // The sandbox root, an absolute path without a trailing slash.
    std::string dataRoot() const;
    // An empty path goes back to the options, environment and defaults.
    void setDataRoot(std::string path);

    // The main bundle's folder.
    std::string bundleDirectory() const;
    void setBundleDirectory(std::string path);

    std::string processName() const;
    int processIdentifier() const;
    // The folder the running executable lives in.
    static std::string executableDirectory();
    // The kernel's release text, such as "6.1.0-18-amd64".
    static std::string operatingSystemVersionString();
    // The hardware name, as uname's machine field gives it ("x86_64").
    static std::string machine();
    static std::string hostName();
    static unsigned activeProcessorCount();

private:
    static std::optional<std::string> optionValue(const std::vector<std::string>& args, const std::string& option);

    mutable std::mutex m_lock;
    std::vector<std::string> m_arguments;
    std::string m_dataRootOverride;
    std::string m_bundleOverride;
};
