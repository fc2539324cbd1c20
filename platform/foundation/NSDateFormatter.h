#pragma once
// NSDateFormatter: dates to text and back with ICU patterns
// ("yyyy-MM-dd HH:mm:ss") or the locale's styles, in a locale and time zone.
//
//   NSDateFormatter f;                                // current locale, default zone
//   f.setDateFormat("yyyy-MM-dd HH:mm:ss");
//   std::string text = f.stringFromDate(NSDate::now());
//   std::optional<NSDate> back = f.dateFromString(text);
//
// Parsing is strict unless set lenient: the whole text must match.
// Setting a style replaces the pattern, setting a pattern replaces the
// styles, as on the platform.
//
// Thread-safety: one formatter may be shared between threads (calls are
// serialised inside); changing its settings while others use it is allowed.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

class NSDateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    NSDateFormatter();
    ~NSDateFormatter();
    NSDateFormatter(const NSDateFormatter&) = delete;
    NSDateFormatter& operator=(const NSDateFormatter&) = delete;

    // The pattern in use; with styles set, the locale's pattern for them.
    std::string dateFormat() const;
    void setDateFormat(std::string pattern);
    Style dateStyle() const;
    void setDateStyle(Style style);
    Style timeStyle() const;
    void setTimeStyle(Style style);
    NSLocale locale() const;
    void setLocale(NSLocale locale);
    NSTimeZone timeZone() const;
    void setTimeZone(NSTimeZone zone);
    bool isLenient() const;
    void setLenient(bool lenient);

    std::string stringFromDate(const NSDate& date) const;
    std::optional<NSDate> dateFromString(std::string_view text) const;

    std::string AMSymbol() const;
    std::string PMSymbol() const;

    // The locale's pattern for a skeleton of fields: "jm" gives "h:mm a" in
    // en_US and "HH:mm" in de.
    static std::string dateFormatFromTemplate(std::string_view skeleton, const NSLocale& locale);
    static std::string localizedStringFromDate(const NSDate& date, Style dateStyle, Style timeStyle);

private:
    struct Cache;
    void invalidate();
    Cache& cache() const;

    mutable std::mutex m_lock;
    std::string m_pattern;
    Style m_dateStyle { Style::None };
    Style m_timeStyle { Style::None };
    NSLocale m_locale;
    NSTimeZone m_timeZone;
    bool m_lenient { false };
    mutable std::unique_ptr<Cache> m_cache;
};
