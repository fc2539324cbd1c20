#include "platform/foundation/NSDateFormatter.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "platform/foundation/ICUSupport.h"

using namespace icusupport;

struct NSDateFormatter::Cache {
    std::unique_ptr<icu::DateFormat> format;
};

namespace {

icu::DateFormat::EStyle icuStyle(NSDateFormatter::Style style)
{
    switch (style) {
    case NSDateFormatter::Style::None: return icu::DateFormat::kNone;
    case NSDateFormatter::Style::Short: return icu::DateFormat::kShort;
    case NSDateFormatter::Style::Medium: return icu::DateFormat::kMedium;
    case NSDateFormatter::Style::Long: return icu::DateFormat::kLong;
    case NSDateFormatter::Style::Full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

} // namespace

NSDateFormatter::NSDateFormatter() : m_locale(NSLocale::currentLocale()), m_timeZone(NSTimeZone::defaultTimeZone()) {}

NSDateFormatter::~NSDateFormatter() = default;

void NSDateFormatter::invalidate()
{
    m_cache.reset();
}

NSDateFormatter::Cache& NSDateFormatter::cache() const
{
    if (m_cache)
        return *m_cache;
    m_cache = std::make_unique<Cache>();
    icu::Locale loc = icusupport::locale(m_locale.localeIdentifier());
    UErrorCode status = U_ZERO_ERROR;
    if (!m_pattern.empty()) {
        m_cache->format = std::make_unique<icu::SimpleDateFormat>(fromUTF8(m_pattern), loc, status);
    } else if (m_dateStyle != Style::None || m_timeStyle != Style::None) {
        m_cache->format.reset(icu::DateFormat::createDateTimeInstance(icuStyle(m_dateStyle), icuStyle(m_timeStyle), loc));
    }
    if (U_FAILURE(status))
        m_cache->format.reset();
    if (m_cache->format) {
        m_cache->format->setTimeZone(*m_timeZone.impl().zone);
        m_cache->format->setLenient(m_lenient);
    }
    return *m_cache;
}

std::string NSDateFormatter::dateFormat() const
{
    std::lock_guard lock(m_lock);
    if (!m_pattern.empty())
        return m_pattern;
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(cache().format.get());
    if (!simple)
        return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return toUTF8(pattern);
}

void NSDateFormatter::setDateFormat(std::string pattern)
{
    std::lock_guard lock(m_lock);
    m_pattern = std::move(pattern);
    m_dateStyle = m_timeStyle = Style::None;
    invalidate();
}

NSDateFormatter::Style NSDateFormatter::dateStyle() const
{
    std::lock_guard lock(m_lock);
    return m_dateStyle;
}

void NSDateFormatter::setDateStyle(Style style)
{
    std::lock_guard lock(m_lock);
    m_dateStyle = style;
    m_pattern.clear();
    invalidate();
}

NSDateFormatter::Style NSDateFormatter::timeStyle() const
{
    std::lock_guard lock(m_lock);
    return m_timeStyle;
}

void NSDateFormatter::setTimeStyle(Style style)
{
    std::lock_guard lock(m_lock);
    m_timeStyle = style;
    m_pattern.clear();
    invalidate();
}

NSLocale NSDateFormatter::locale() const
{
    std::lock_guard lock(m_lock);
    return m_locale;
}

void NSDateFormatter::setLocale(NSLocale locale)
{
    std::lock_guard lock(m_lock);
    m_locale = std::move(locale);
    invalidate();
}

NSTimeZone NSDateFormatter::timeZone() const
{
    std::lock_guard lock(m_lock);
    return m_timeZone;
}

void NSDateFormatter::setTimeZone(NSTimeZone zone)
{
    std::lock_guard lock(m_lock);
    m_timeZone = std::move(zone);
    invalidate();
}

bool NSDateFormatter::isLenient() const
{
    std::lock_guard lock(m_lock);
    return m_lenient;
}

void NSDateFormatter::setLenient(bool lenient)
{
    std::lock_guard lock(m_lock);
    m_lenient = lenient;
    invalidate();
}

std::string NSDateFormatter::stringFromDate(const NSDate& date) const
{
    std::lock_guard lock(m_lock);
    auto& format = cache().format;
    if (!format)
        return {};
    icu::UnicodeString out;
    format->format(toUDate(date), out);
    return toUTF8(out);
}

std::optional<NSDate> NSDateFormatter::dateFromString(std::string_view text) const
{
    std::lock_guard lock(m_lock);
    auto& format = cache().format;
    if (!format || text.empty())
        return std::nullopt;
    icu::UnicodeString input = fromUTF8(text);
    icu::ParsePosition pos(0);
    double ms = format->parse(input, pos);
    if (pos.getErrorIndex() != -1 || pos.getIndex() == 0)
        return std::nullopt;
    if (!m_lenient && pos.getIndex() != input.length())
        return std::nullopt;
    return fromUDate(ms);
}

std::string NSDateFormatter::AMSymbol() const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icusupport::locale(locale().localeIdentifier()), status);
    int32_t count = 0;
    const icu::UnicodeString* ampm = symbols.getAmPmStrings(count);
    return U_SUCCESS(status) && count > 0 ? toUTF8(ampm[0]) : "AM";
}

std::string NSDateFormatter::PMSymbol() const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icusupport::locale(locale().localeIdentifier()), status);
    int32_t count = 0;
    const icu::UnicodeString* ampm = symbols.getAmPmStrings(count);
    return U_SUCCESS(status) && count > 1 ? toUTF8(ampm[1]) : "PM";
}

std::string NSDateFormatter::dateFormatFromTemplate(std::string_view skeleton, const NSLocale& loc)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icusupport::locale(loc.localeIdentifier()), status));
    if (U_FAILURE(status) || !generator)
        return {};
    icu::UnicodeString pattern = generator->getBestPattern(fromUTF8(skeleton), status);
    return U_FAILURE(status) ? std::string() : toUTF8(pattern);
}

std::string NSDateFormatter::localizedStringFromDate(const NSDate& date, Style dateStyle, Style timeStyle)
{
    NSDateFormatter f;
    f.setDateStyle(dateStyle);
    f.setTimeStyle(timeStyle);
    return f.stringFromDate(date);
}
