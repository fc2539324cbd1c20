#pragma once
// JVAppleIdAuthorizationModel: what one Sign in with Apple gives the app:
// the identity token the cloud exchanges for a session (login type "ap"),
// and the user's e-mail and name, given or restored from the keychain.
// Its log text names the fields present, never their values: the token,
// the e-mail and the name are secrets of the user.
//
// Thread-safety: a value; copy it between threads.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// The parts of a person's name, as the system's name components carry them.
struct JVPersonNameComponents {
    std::optional<std::string> namePrefix;
    std::optional<std::string> givenName;
    std::optional<std::string> middleName;
    std::optional<std::string> familyName;
    std::optional<std::string> nameSuffix;
    std::optional<std::string> nickname;

    // One entry per set part, under the part's property name.
    Value toJSONObject() const;
    static JVPersonNameComponents fromJSONObject(const Value& object);
};

struct JVAppleIdAuthorizationModel {
    // 0 unsupported, 1 unknown, 2 likely real.
    long userStatus { 0 };
    std::string userIdentifier;
    std::string identityToken;
    std::string authorizationCode;
    std::optional<std::string> email;
    std::optional<JVPersonNameComponents> fullName;

    // "JVAppleIdAuthorizationModel{userStatus=2, userIdentifier, identityToken, email, fullName}".
    std::string description() const;
};
