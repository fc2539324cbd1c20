/*
 * Runs ICU regular expressions over UTF-8 text. Each call converts the text to UTF-16, compiles
 * the pattern afresh, searches, and converts any resulting text back, so nothing is cached and
 * repeated calls pay for compilation again.
 */
#include "foundation/helpers/NSRegularExpressionJV.h"

#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

// Gives null when the pattern does not compile. The matcher keeps a reference to text instead of
// copying it, so the caller's string must outlive the matcher and stay unchanged; that is why
// callers hold the subject in a named local.
std::unique_ptr<icu::RegexMatcher> matcher(std::string_view pattern, const icu::UnicodeString& text, uint32_t flags = 0)
{
    UErrorCode status = U_ZERO_ERROR;
    auto compiled = std::make_unique<icu::RegexMatcher>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), int32_t(pattern.size()))), flags, status);
    if (U_FAILURE(status))
        return nullptr;
    compiled->reset(text);
    return compiled;
}

icu::UnicodeString regexSubject(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

} // namespace

bool jv_regexFind(std::string_view pattern, std::string_view text)
{
    icu::UnicodeString subject = regexSubject(text);
    auto m = matcher(pattern, subject);
    if (!m)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    bool found = m->find(0, status);
    return U_SUCCESS(status) && found;
}

std::string jv_regexReplace(std::string_view pattern, std::string_view text, std::string_view replacement)
{
    icu::UnicodeString subject = regexSubject(text);
    auto m = matcher(pattern, subject);
    if (!m)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString replaced = m->replaceAll(regexSubject(replacement), status);
    // A replacement can fail too, for example when "$3" names a group the pattern lacks; the text
    // then comes back unchanged.
    if (U_FAILURE(status))
        return std::string(text);
    std::string out;
    replaced.toUTF8String(out);
    return out;
}

std::optional<std::vector<std::string>> jv_regexMatchPieces(
    std::string_view pattern, std::string_view text, bool ignoringCase)
{
    icu::UnicodeString subject = regexSubject(text);
    auto m = matcher(pattern, subject, ignoringCase ? UREGEX_CASE_INSENSITIVE : 0);
    if (!m)
        return std::nullopt;
    std::vector<std::string> pieces;
    while (m->find()) {
        UErrorCode status = U_ZERO_ERROR;
        // Group 0 is the whole match, so each match adds groupCount() + 1 pieces to one flat list.
        // The pattern "(a)(b)?" over "ab a" gives "ab", "a", "b", "a", "a", "". No match gives an
        // empty list, not nullopt.
        for (int32_t group = 0; group <= m->groupCount(); ++group) {
            std::string piece;
            m->group(group, status).toUTF8String(piece);
            if (U_FAILURE(status))
                return pieces;
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}
