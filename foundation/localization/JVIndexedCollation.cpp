/*
 * Sorts texts into index-bar sections and compares them by a locale's rules, using ICU. Building a
 * collation flattens ICU's buckets into a title list plus a bucket-to-section table;
 * sectionForString then asks ICU for a bucket and translates it through that table. Finished
 * collations sit in a process-wide cache and change no more, apart from the mutex that guards the
 * collator.
 */
#include "foundation/localization/JVIndexedCollation.h"

#include <unicode/alphaindex.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "foundation/localization/NSLocaleJVLanguage.h"

namespace {

constexpr const char* kOtherSectionTitle = "#";

icu::Locale icuLocale(const std::string& identifier)
{
    // ICU reads "zh-Hans-CN" style tags; the platform also writes "zh_CN".
    std::string tag = identifier;
    std::replace(tag.begin(), tag.end(), '_', '-');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    // An empty tag is tested separately because ICU can accept it without an error; here it means
    // English, like a tag ICU rejects.
    if (U_FAILURE(status) || locale.isBogus() || tag.empty())
        return icu::Locale::getEnglish();
    return locale;
}

} // namespace

struct JVIndexedCollation::Impl {
    std::string identifier;
    std::vector<std::string> titles;
    // ICU bucket number to section number.
    std::vector<std::size_t> sectionOfBucket;
    std::unique_ptr<icu::AlphabeticIndex::ImmutableIndex> index;
    std::unique_ptr<icu::Collator> collator;
    // Collators are not safe to share between threads while comparing.
    mutable std::mutex collatorLock;
};

JVIndexedCollation::JVIndexedCollation(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) { }

JVIndexedCollation::~JVIndexedCollation() = default;

std::shared_ptr<const JVIndexedCollation> JVIndexedCollation::collationForLocale(const std::string& identifier)
{
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const JVIndexedCollation>> cache;
    // Held while building too, so two threads asking for the same identifier share one collation.
    // The raw identifier is the cache key: "zh_CN" and "zh-CN" are cached apart although they give
    // the same ICU locale.
    std::lock_guard guard(lock);
    if (auto it = cache.find(identifier); it != cache.end())
        return it->second;

    auto impl = std::make_unique<Impl>();
    impl->identifier = identifier;
    const icu::Locale locale = icuLocale(identifier);
    UErrorCode status = U_ZERO_ERROR;
    icu::AlphabeticIndex builder(locale, status);
    // Adds A to Z beside the locale's own labels, so Latin text gets letter sections in other
    // languages too.
    builder.addLabels(icu::Locale::getEnglish(), status);
    impl->index.reset(builder.buildImmutableIndex(status));
    impl->collator.reset(icu::Collator::createInstance(locale, status));
    // ICU calls do nothing once status holds a failure, so this one check covers every step above.
    if (U_FAILURE(status) || !impl->index || !impl->collator) {
        // Must be cleared first, or the English calls would see the old failure and build nothing.
        status = U_ZERO_ERROR;
        icu::AlphabeticIndex english(icu::Locale::getEnglish(), status);
        impl->index.reset(english.buildImmutableIndex(status));
        impl->collator.reset(icu::Collator::createInstance(icu::Locale::getEnglish(), status));
    }

    // With no index there are no buckets, and "#" ends up as the only section, number 0.
    const int32_t buckets = impl->index ? impl->index->getBucketCount() : 0;
    for (int32_t i = 0; i < buckets; ++i) {
        const auto* bucket = impl->index->getBucket(i);
        if (bucket->getLabelType() == U_ALPHAINDEX_NORMAL) {
            std::string title;
            bucket->getLabel().toUTF8String(title);
            // The current title count is the number the title pushed next will get, so this line
            // must come before that push.
            impl->sectionOfBucket.push_back(impl->titles.size());
            impl->titles.push_back(std::move(title));
        } else {
            // ICU's underflow, inflow and overflow buckets have no letter. They get a placeholder,
            // since the number of "#" is known only after all letters are counted. For English,
            // bucket 0 is underflow, buckets 1 to 26 map to sections 0 to 25, and bucket 27 is
            // overflow; both ends become section 26.
            impl->sectionOfBucket.push_back(std::size_t(-1));
        }
    }
    const std::size_t other = impl->titles.size();
    impl->titles.push_back(kOtherSectionTitle);
    for (auto& section : impl->sectionOfBucket) {
        if (section == std::size_t(-1))
            section = other;
    }

    std::shared_ptr<const JVIndexedCollation> collation(new JVIndexedCollation(std::move(impl)));
    cache.emplace(identifier, collation);
    return collation;
}

std::shared_ptr<const JVIndexedCollation> JVIndexedCollation::currentCollation()
{
    return collationForLocale(JV_SystemLanguage().value_or("en"));
}

const std::string& JVIndexedCollation::localeIdentifier() const { return m_impl->identifier; }

const std::vector<std::string>& JVIndexedCollation::sectionTitles() const { return m_impl->titles; }

std::size_t JVIndexedCollation::sectionForString(std::string_view text) const
{
    // "#" is in the list of every collation, so the subtraction cannot wrap.
    const std::size_t other = m_impl->titles.size() - 1;
    if (!m_impl->index)
        return other;
    UErrorCode status = U_ZERO_ERROR;
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    const int32_t bucket = m_impl->index->getBucketIndex(unicode, status);
    if (U_FAILURE(status) || bucket < 0 || std::size_t(bucket) >= m_impl->sectionOfBucket.size())
        return other;
    return m_impl->sectionOfBucket[std::size_t(bucket)];
}

int JVIndexedCollation::compare(std::string_view a, std::string_view b) const
{
    // Without a collator, or when ICU reports an error below, the order is plain byte order.
    if (!m_impl->collator)
        return a < b ? -1 : (b < a ? 1 : 0);
    UErrorCode status = U_ZERO_ERROR;
    std::lock_guard guard(m_impl->collatorLock);
    const UCollationResult result = m_impl->collator->compareUTF8(
        icu::StringPiece(a.data(), int32_t(a.size())), icu::StringPiece(b.data(), int32_t(b.size())), status);
    if (U_FAILURE(status))
        return a < b ? -1 : (b < a ? 1 : 0);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

void JVIndexedCollation::sortStrings(std::vector<std::string>& texts) const
{
    // The collator lock is taken anew for each comparison, so other threads can compare while a
    // long sort runs.
    std::stable_sort(texts.begin(), texts.end(), [this](const std::string& a, const std::string& b) {
        return compare(a, b) < 0;
    });
}
