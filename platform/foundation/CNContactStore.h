#pragma once
// CNContactStore: the address book. A desktop has none, so the app keeps
// its own: one vCard file (version 4.0) in the app's data root,
// "Library/Contacts/contacts.vcf", written atomically (a new file beside
// it, renamed over it), so a crash mid-save leaves the list as it was.
// Only the app writes it (the extension has no contacts), so one lock in
// the process keeps two saves from losing one another.
//
//   CNMutableContact person;
//   person.givenName = "Ada";
//   person.phoneNumbers.push_back({ "", "+44 20 7946 0000" });   // unlabelled
//   if (auto saved = CNContactStore().saveNewContact(person); !saved) { ... }
//   auto everyone = CNContactStore().contacts();
//
// Texts are escaped as vCard asks (backslash, comma, semicolon, line
// breaks), so a name can never add a field or a card of its own.
//
// Thread-safety: every call is safe from any thread.

#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

struct CNLabeledPhoneNumber {
    std::string label; // empty: unlabelled
    std::string value;

    bool operator==(const CNLabeledPhoneNumber&) const = default;
};

struct CNContact {
    std::string identifier;
    std::string givenName;
    std::string familyName;
    std::string organizationName;
    std::vector<CNLabeledPhoneNumber> phoneNumbers;

    bool operator==(const CNContact&) const = default;
    // Nothing a person could be found by.
    bool isEmpty() const;
};
using CNMutableContact = CNContact;

class CNContactStore {
public:
    static constexpr const char* kErrorDomain = "CNErrorDomain";
    static constexpr long kErrorCodeRecordDoesNotExist = 200;
    static constexpr long kErrorCodeValidationFailed = 300;
    static constexpr long kErrorCodeWriteFailed = 500;

    // The store's file under the current data root.
    static std::string filePath();

    // Adds the contact with a new identifier, which the answer carries; an
    // empty contact is refused.
    Result<CNContact> saveNewContact(const CNContact& contact) const;
    // Every contact, in the order they were added.
    std::vector<CNContact> contacts() const;

    // The cards of the vCard text, and back (tests; foreign files).
    static std::vector<CNContact> contactsFromVCard(const std::string& text);
    static std::string vCardFromContacts(const std::vector<CNContact>& contacts);
};
