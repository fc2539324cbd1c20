/*
 * Turns the command line into an AlertextOptions value in one pass from left to right, and turns
 * part of that value back into arguments. The argc/argv form only copies its input and leaves the
 * work to the vector form. The first bad option or value ends the pass with an error text, and no
 * partly filled options are returned.
 */
#include "extension/AlertextOptions.h"

#include <charconv>
#include <cmath>

std::expected<AlertextOptions, std::string> AlertextOptions::parse(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // A null entry becomes an empty string, because a std::string must not be built from a null
    // pointer.
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return parse(arguments);
}

std::expected<AlertextOptions, std::string> AlertextOptions::parse(const std::vector<std::string>& arguments)
{
    AlertextOptions options;
    if (!arguments.empty())
        options.program = arguments[0];
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A lone "-" is positional, and so is everything after "--", even "--help".
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first "=" only: "--cloud=a=b" gives the value "a=b".
        if (auto equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        // Stays null for --request-id and --expire, whose fields are not optional strings and are
        // filled separately below.
        std::optional<std::string>* target = nullptr;
        if (name == "--data-root")
            target = &options.dataRoot;
        else if (name == "--bundle")
            target = &options.bundle;
        else if (name == "--cloud")
            target = &options.cloud;
        else if (name != "--request-id" && name != "--expire")
            return std::unexpected("unknown option " + name);
        if (!value) {
            if (i + 1 >= arguments.size())
                return std::unexpected(name + " needs a value");
            // Stepping i past the value keeps the loop from reading it as an argument of its own:
            // in "--request-id --cloud" the id is "--cloud".
            value = arguments[++i];
        }
        if (target) {
            if (value->empty())
                return std::unexpected(name + " needs a value");
            *target = *value;
        } else if (name == "--request-id") {
            // Unlike the three options above, an empty id is accepted.
            options.requestId = *value;
        } else {
            double seconds = 0;
            auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seconds);
            // The whole text has to be a number: "2.5" passes, "5s" leaves a rest and is refused.
            // from_chars also reads "inf", hence the test for a finite value.
            if (error != std::errc() || end != value->data() + value->size() || !std::isfinite(seconds) || seconds <= 0)
                return std::unexpected("--expire needs a positive number of seconds");
            options.expireSeconds = seconds;
        }
    }
    if (positional.size() > 1)
        return std::unexpected("one payload file at most, not " + positional[1]);
    if (!positional.empty())
        options.payloadPath = positional[0];
    return options;
}

std::vector<std::string> AlertextOptions::programArguments() const
{
    std::vector<std::string> out { program };
    // Name and value go out as two arguments, so parse reads them back unchanged even when a value
    // starts with "-". Unset options are left out.
    auto add = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            out.emplace_back(name);
            out.push_back(*value);
        }
    };
    add("--data-root", dataRoot);
    add("--bundle", bundle);
    add("--cloud", cloud);
    return out;
}
