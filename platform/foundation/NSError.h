#pragma once
// Error objects and the value-or-error type.
//
// Every failure the system reports is an NSError: a domain, a numeric code
// and a message (some Bluetooth and pairing errors carry a string code too),
// and, when it stands for a lower layer's failure, that failure as its
// underlying error.
// Fallible synchronous calls return Result<T>; asynchronous calls hand an
// NSError to their failure callback. Nothing throws across a module boundary.
//
//   Result<Value> v = Value::fromJSON(text);
//   if (!v) log(v.error().description());
//   JV_TRY(auto doc, Value::fromJSON(text));   // propagates the error

#include <expected>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Macros.h"

class NSError {
public:
    NSError() = default;
    NSError(std::string domain, long code, std::string message, std::string stringCode = {})
        : m_domain(std::move(domain)), m_code(code), m_message(std::move(message)), m_stringCode(std::move(stringCode)) {}

    static NSError errorWithDomain(std::string domain, long code, std::string message)
    {
        return NSError(std::move(domain), code, std::move(message));
    }

    const std::string& domain() const { return m_domain; }
    long code() const { return m_code; }
    // The localised description in the platform's terms.
    const std::string& localizedDescription() const { return m_message; }
    const std::string& message() const { return m_message; }
    // String codes of the Bluetooth and pairing families; empty otherwise.
    const std::string& stringCode() const { return m_stringCode; }

    // The lower layer's failure this one stands for (a transport error
    // behind an API's network error); null when there is none.
    const NSError* underlyingError() const { return m_underlying.get(); }
    NSError& setUnderlyingError(NSError underlying)
    {
        m_underlying = std::make_shared<const NSError>(std::move(underlying));
        return *this;
    }

    // "domain(code): message" for logs and bug reports.
    std::string description() const;

    bool operator==(const NSError& other) const;

private:
    std::string m_domain;
    long m_code { 0 };
    std::string m_message;
    std::string m_stringCode;
    // Shared, so copying an error stays cheap; never changed once set.
    std::shared_ptr<const NSError> m_underlying;
};

template<class T>
using Result = std::expected<T, NSError>;

// Result<void> for operations with no value.
using Status = std::expected<void, NSError>;

inline std::unexpected<NSError> makeError(std::string domain, long code, std::string message)
{
    return std::unexpected<NSError>(NSError(std::move(domain), code, std::move(message)));
}

// JV_TRY(decl, expr): evaluates a Result; returns its error from the calling
// function, or binds the value to `decl`.
#define JV_TRY(decl, expr)                                                       \
    auto JV_CONCAT(jv_try_, __LINE__) = (expr);                                  \
    if (!JV_CONCAT(jv_try_, __LINE__))                                           \
        return std::unexpected(std::move(JV_CONCAT(jv_try_, __LINE__)).error()); \
    decl = std::move(*JV_CONCAT(jv_try_, __LINE__))

// JV_TRY_STATUS(expr): the same for a Status.
#define JV_TRY_STATUS(expr)                                                      \
    do {                                                                         \
        auto jv_try_status_ = (expr);                                            \
        if (!jv_try_status_)                                                     \
            return std::unexpected(std::move(jv_try_status_).error());          \
    } while (0)
