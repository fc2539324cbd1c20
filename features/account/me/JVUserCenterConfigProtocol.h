#pragma once
// JVUserCenterConfigProtocol: a brand's optional service that hides rows of
// the account and security page. Each switch not answered (nullopt), or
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
};
