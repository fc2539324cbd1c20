#pragma once
// JVLoginModuleUIConfigBiz: a brand's login type options, asked of the
// JVLoginModuleConfigProtocol service when one is registered (the app
// registers none, so the defaults ship): which account kinds the screens
// accept (0 phone only, 1 e-mail only, 2 both), a fixed country code, and
// whether code login is offered.
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

class JVLoginModuleConfigProtocol {
public:
    static constexpr const char* kProtocolName = "JVLoginModuleConfigProtocol";
    virtual ~JVLoginModuleConfigProtocol() = default;
    // nullopt: not answered, the default applies.
    virtual std::optional<std::optional<std::string>> fixedCountryCode() { return std::nullopt; }
    virtual std::optional<bool> showAuthCodeLogin() { return std::nullopt; }
    virtual std::optional<long> loginAndRegisterType() { return std::nullopt; }
};

class JVLoginModuleUIConfigBiz {
public:
    static std::optional<std::string> fixedCountryCode();
    static bool showAuthCodeLogin();
    static long loginAndRegisterType();
    static bool onlySupportEmail() { return loginAndRegisterType() == 1; }
    static bool onlySupportPhone() { return loginAndRegisterType() == 0; }
    static bool supportAllLoginType() { return loginAndRegisterType() == 2; }
};
