#pragma once
// JVUserCenterConfigProtocol: a brand's optional service that hides rows of
// the account and security page, the settings screen and the about screen.
// Each switch not answered (nullopt), or
// with no service registered, keeps its rows; the app registers none.
//
//   class MyBrandRows : public NSObject, public JVUserCenterConfigProtocol {
//       std::optional<bool> showTerminateAccount() override { return false; }
//   };
//
// Thread-safety: main thread only.

#include <optional>

class JVUserCenterConfigProtocol {
public:
    static constexpr const char* kProtocolName = "JVUserCenterConfigProtocol";
    virtual ~JVUserCenterConfigProtocol() = default;
    // The phone, e-mail and social-account rows.
    virtual std::optional<bool> showBindAccount() { return std::nullopt; }
    virtual std::optional<bool> showAccountLocation() { return std::nullopt; }
    virtual std::optional<bool> showChangePassword() { return std::nullopt; }
    // The gesture lock's rows (the name is the brands' own).
    virtual std::optional<bool> showGesutres() { return std::nullopt; }
    virtual std::optional<bool> showTerminateAccount() { return std::nullopt; }

    // The settings screen's rows.
    virtual std::optional<bool> showSound() { return std::nullopt; }
    virtual std::optional<bool> showPush() { return std::nullopt; }
    virtual std::optional<bool> showLogout() { return std::nullopt; }
    virtual std::optional<bool> showNetworkDiag() { return std::nullopt; }
    virtual std::optional<bool> showCleanCache() { return std::nullopt; }
    virtual std::optional<bool> showAboutEntrance() { return std::nullopt; }

    // The about screen's rows.
    virtual std::optional<bool> showRateUs() { return std::nullopt; }
    virtual std::optional<bool> showAboutFirm() { return std::nullopt; }
    virtual std::optional<bool> showPrivacyPolicy() { return std::nullopt; }
    virtual std::optional<bool> showServiceAgreement() { return std::nullopt; }
    virtual std::optional<bool> showLicense() { return std::nullopt; }
    virtual std::optional<bool> showUploadLog() { return std::nullopt; }
    virtual std::optional<bool> showVersion() { return std::nullopt; }
};
