#pragma once
// AlertextOptions: the extension's command line, read once. Options take
// their value as the next argument or after "=" (--cloud=FILE); a value is
// never read as an option, "--" ends the options, and the one argument
// left is the payload file, whatever its name. Later readers of the
// arguments (the data root, the bundle, the cloud description) get only
// what was parsed here (programArguments), so a payload or request id
// named like an option cannot steer them.
//
//   auto options = AlertextOptions::parse(argc, argv);
//   if (!options) { fputs(options.error().c_str(), stderr); return 64; }
//   ProcessInfo::processInfo()->setArguments(options->programArguments());
//
// Thread-safety: a value type.

#include <expected>
#include <optional>
#include <string>
#include <vector>

struct AlertextOptions {
    std::string program;
    std::optional<std::string> dataRoot;
    std::optional<std::string> bundle;
    std::optional<std::string> cloud;
    std::string requestId;
    double expireSeconds { 30 };
    std::string payloadPath;
    bool help { false };

    // The error names the argument that was refused.
    static std::expected<AlertextOptions, std::string> parse(const std::vector<std::string>& arguments);
    static std::expected<AlertextOptions, std::string> parse(int argc, const char* const* argv);

    // The program and the parsed options, each as "--name VALUE".
    std::vector<std::string> programArguments() const;
};
