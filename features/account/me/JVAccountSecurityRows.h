#pragma once
// JVAccountSecurityRows: which rows the account and security page shows for
// a user, as data, so the page only draws them:
//
//   auto rows = JVAccountSecurityRows::rowsFor(JVAccountSecurityRows::factsOfSignedInUser());
//   for (const auto& row : rows) ...   // {section, key, data}
//
// A phone row unless the account is reached by e-mail alone from a country
// without mobile sign-up; an e-mail row with the address; a row for the
// social account the user registered with; the region; the password; the
// gesture lock (switch and change, or set-up) when the brand offers it;
// closing the account. A brand's JVUserCenterConfigProtocol service may
// hide the account rows, the region, the password, the lock or closing.
//
// Thread-safety: stateless; main thread for factsOfSignedInUser.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class JVAccountSecurityRows {
public:
    struct Facts {
        std::string phone;
        std::string email;
        std::string countryCode;
        std::int64_t regFrom { 0 };
        std::string snsNickname;
        std::vector<std::string> mobileRegisterCountryCodes;
        bool gestureOffered { false };
        bool hasPattern { false };
        std::string region;
        // The brand's row switches (JVUserCenterConfigProtocol), all on
        // unless it answers otherwise.
        struct Switches {
            bool bindAccount { true };
            bool accountLocation { true };
            bool changePassword { true };
            bool gestures { true };
            bool terminateAccount { true };
        } shown;
    };
    struct Row {
        std::string section;
        std::string key;
        Value data;
    };

    static Facts factsOfSignedInUser();
    static std::vector<Row> rowsFor(const Facts& facts);
    // The title key of the social row for a registration source; "" for none.
    static std::string socialTitleKey(std::int64_t regFrom);
    // Every country of the list with this calling code, joined by " / ".
    static std::string regionText(const std::string& countryCode);
};
