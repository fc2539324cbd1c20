/*
 * Turns contacts into vCard text and back, and keeps the app's list in one such file. A save
 * parses the whole file, appends the new contact and writes the full list again, so a field must
 * be known to both the writer and the parser or the next save drops it. The two methods that touch
 * the file take the lock; the conversions work only on their arguments and take none.
 */
#include "platform/foundation/CNContactStore.h"

#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

// Not recursive: saveNewContact holds it from reading to writing and so parses the file itself, as
// calling contacts() there would lock it twice.
std::mutex g_storeLock;

std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += "\\;"; break;
        case '\n': out += "\\n"; break;
        // Dropped, so a "\r\n" inside a text is written as one escaped line break.
        case '\r': break;
        default: out += c;
        }
    }
    return out;
}

std::string unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        // Apart from the line break, an escaped character stands for itself: "\;" gives ";".
        out += (next == 'n' || next == 'N') ? '\n' : next;
    }
    return out;
}

// Splits on the separators that are not escaped.
std::vector<std::string_view> splitUnescaped(std::string_view text, char separator)
{
    // The parts are views into the text, still escaped, and must not outlive it. There is at least
    // one, even for empty text, so callers may take the first without a check.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Steps over the escaped character, so "a\;b;c" splits into "a\;b" and "c".
            ++i;
        } else if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A parameter's value may hold no separators of the line's own.
std::string parameterText(const std::string& text)
{
    // A quote left in would also upset the parser's search for the colon outside quotes.
    // "work;x:1" becomes "workx1".
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ' ')
            out += c;
    return out;
}

// Falls back from the personal names to the organization, then to the first number. The result is
// only written, as FN; the parser does not read it back.
std::string fullName(const CNContact& c)
{
    std::string name = c.givenName;
    if (!c.familyName.empty())
        name += (name.empty() ? "" : " ") + c.familyName;
    if (name.empty())
        name = c.organizationName;
    if (name.empty() && !c.phoneNumbers.empty())
        name = c.phoneNumbers.front().value;
    return name;
}

// Lines of the text with folded lines joined again.
std::vector<std::string> unfoldedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first blank marks the fold and is removed; further ones belong to the text.
        // "ORG:ab" followed by " cd" gives "ORG:abcd".
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

bool CNContact::isEmpty() const
{
    // Entries with an empty value do not count as a number.
    bool noPhone = true;
    for (const auto& p : phoneNumbers)
        noPhone = noPhone && p.value.empty();
    return givenName.empty() && familyName.empty() && organizationName.empty() && noPhone;
}

std::string CNContactStore::filePath()
{
    return (std::filesystem::path(libraryDirectory()) / "Contacts" / "contacts.vcf").string();
}

std::string CNContactStore::vCardFromContacts(const std::vector<CNContact>& contacts)
{
    std::string out;
    for (const auto& c : contacts) {
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        out += "UID:" + escape(c.identifier) + "\r\n";
        out += "FN:" + escape(fullName(c)) + "\r\n";
        // The semicolons between the parts stay unescaped, as they separate them; the last three
        // parts are left empty.
        out += "N:" + escape(c.familyName) + ";" + escape(c.givenName) + ";;;\r\n";
        if (!c.organizationName.empty())
            out += "ORG:" + escape(c.organizationName) + "\r\n";
        for (const auto& phone : c.phoneNumbers) {
            if (phone.value.empty())
                continue;
            std::string type = parameterText(phone.label);
            out += "TEL;VALUE=text" + (type.empty() ? std::string() : ";TYPE=\"" + type + "\"") + ":" + escape(phone.value) + "\r\n";
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

std::vector<CNContact> CNContactStore::contactsFromVCard(const std::string& text)
{
    std::vector<CNContact> contacts;
    std::optional<CNContact> card;
    for (const auto& line : unfoldedLines(text)) {
        // The value starts after the first colon outside quotes: in TEL;TYPE="a:b":123 it is 123.
        std::size_t colon = std::string::npos;
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == ':' && !quoted) {
                colon = i;
                break;
            }
        }
        if (colon == std::string::npos)
            continue;
        std::string_view head(line.data(), colon);
        std::string_view value(line.data() + colon + 1, line.size() - colon - 1);
        auto params = splitUnescaped(head, ';');
        std::string name(params.front());
        for (auto& ch : name)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (name == "BEGIN" && value == "VCARD") {
            // A BEGIN inside an open card starts afresh, and only END adds a card, so one cut
            // short is left out.
            card.emplace();
        } else if (name == "END" && card) {
            contacts.push_back(std::move(*card));
            card.reset();
        } else if (!card) {
            continue;
        } else if (name == "UID") {
            card->identifier = unescape(value);
        } else if (name == "N") {
            auto parts = splitUnescaped(value, ';');
            card->familyName = unescape(parts[0]);
            if (parts.size() > 1)
                card->givenName = unescape(parts[1]);
        } else if (name == "ORG") {
            card->organizationName = unescape(splitUnescaped(value, ';').front());
        } else if (name == "TEL") {
            CNLabeledPhoneNumber phone;
            // Starts at 1 because the first part is the property's name. With several TYPE
            // parameters the last one becomes the label.
            for (std::size_t i = 1; i < params.size(); ++i) {
                std::string_view p = params[i];
                if (p.size() > 5 && (p.substr(0, 5) == "TYPE=" || p.substr(0, 5) == "type=")) {
                    std::string type(p.substr(5));
                    std::erase(type, '"');
                    phone.label = type;
                }
            }
            std::string number = unescape(value);
            // Numbers may come as a URI: "tel:+44" is kept as "+44".
            if (number.starts_with("tel:"))
                number.erase(0, 4);
            phone.value = number;
            card->phoneNumbers.push_back(std::move(phone));
        }
    }
    return contacts;
}

std::vector<CNContact> CNContactStore::contacts() const
{
    std::lock_guard lock(g_storeLock);
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(filePath());
    // Without bytes from the file the answer is an empty list, not an error.
    return bytes ? contactsFromVCard(stringFromBytes(*bytes)) : std::vector<CNContact> {};
}

Result<CNContact> CNContactStore::saveNewContact(const CNContact& contact) const
{
    if (contact.isEmpty())
        return std::unexpected(NSError(kErrorDomain, kErrorCodeValidationFailed, "The contact has no name and no number."));
    std::lock_guard lock(g_storeLock);
    std::string path = filePath();
    auto folder = std::filesystem::path(path).parent_path().string();
    if (auto made = NSFileManager::defaultManager()->createDirectoryAtPath(folder, true); !made)
        return std::unexpected(NSError(kErrorDomain, kErrorCodeWriteFailed, made.error().localizedDescription()));
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
    auto all = bytes ? contactsFromVCard(stringFromBytes(*bytes)) : std::vector<CNContact> {};
    // Any identifier the caller set is replaced in this copy; the caller's own contact stays
    // unchanged.
    CNContact saved = contact;
    saved.identifier = NSUUID().UUIDString();
    all.push_back(saved);
    if (auto written = NSFileManager::writeAtomically(path, bytesFromString(vCardFromContacts(all))); !written)
        return std::unexpected(NSError(kErrorDomain, kErrorCodeWriteFailed, written.error().localizedDescription()));
    return saved;
}
