#include "platform/foundation/NSDate.h"

#include "platform/foundation/Value.h"

NSDate NSDate::now()
{
    return NSDate(Clock::current().wallNow());
}

NSDate NSDate::dateWithTimeIntervalSinceNow(TimeInterval seconds)
{
    return NSDate(Clock::current().wallNow() + seconds);
}

NSDate NSDate::distantPast()
{
    // The platform's: year 0001-01-01 00:00:00 UTC.
    return dateWithTimeIntervalSinceReferenceDate(-63114076800.0);
}

NSDate NSDate::distantFuture()
{
    // The platform's: year 4001-01-01 00:00:00 UTC.
    return dateWithTimeIntervalSinceReferenceDate(63113904000.0);
}

TimeInterval NSDate::timeIntervalSinceNow() const
{
    return m_seconds - Clock::current().wallNow();
}

Value NSDate::toValue() const
{
    return Value::date(m_seconds);
}

std::optional<NSDate> NSDate::fromValue(const Value& v)
{
    if (!v.isDate())
        return std::nullopt;
    return NSDate(v.dateValue());
}
