#pragma once
// Alphabet sections for a language, as an index bar shows them: A to Z for
// English and for Chinese (by pinyin), kana rows for Japanese, and so on,
// always followed by Latin A to Z and a last "#" section that takes digits,
// symbols and every other script.
//
//   auto collation = JVIndexedCollation::collationForLocale("zh-Hans");
//   std::size_t s = collation->sectionForString("张三");   // the "Z" section
//   collation->sectionTitles()[s];                         // "Z"
//
// Built on ICU's alphabetic index and collator.
// Thread-safety: a collation is immutable; share it across threads.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class JVIndexedCollation {
public:
    // The collation of the language the app shows.
    static std::shared_ptr<const JVIndexedCollation> currentCollation();
    // A collation for a locale or language identifier ("en", "zh-Hans").
    static std::shared_ptr<const JVIndexedCollation> collationForLocale(const std::string& identifier);

    const std::string& localeIdentifier() const;
    const std::vector<std::string>& sectionTitles() const;
    std::size_t sectionForString(std::string_view text) const;
    // Sorts in the language's collation order; equal texts keep their order.
    void sortStrings(std::vector<std::string>& texts) const;
    // -1, 0 or 1, in the language's collation order.
    int compare(std::string_view a, std::string_view b) const;

    ~JVIndexedCollation();

private:
    struct Impl;
    explicit JVIndexedCollation(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
