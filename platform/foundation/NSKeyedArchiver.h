#pragma once
// Keyed archives: an object writes its values under names into a coder
// (encodeWithCoder) and is made again from one by the same names
// (initWithCoder). The archive is a binary property list of one
// dictionary, so integers, doubles, texts, data and nested dictionaries
// come back of the kind they went in as.
//
//   Bytes data = NSKeyedArchiver::archivedDataWithRootObject(zone);
//   Result<Zone> again = NSKeyedUnarchiver::unarchivedObjectFromData<Zone>(data);
//
// where Zone has `void encodeWithCoder(NSCoder&) const` and
// `static Result<Zone> initWithCoder(const NSCoder&)`.
//
// Thread-safety: a coder belongs to one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class NSCoder {
public:
    static constexpr const char* kErrorDomain = "NSCoder";
    enum ErrorCode { NotAnArchive = 1, CannotWrite = 2 };

    NSCoder();

    void encodeObject_forKey(const Value& object, std::string_view key);
    void encodeDouble_forKey(double value, std::string_view key) { encodeObject_forKey(Value(value), key); }
    void encodeBool_forKey(bool value, std::string_view key) { encodeObject_forKey(Value(value), key); }
    void encodeInt64_forKey(std::int64_t value, std::string_view key) { encodeObject_forKey(Value(value), key); }

    bool containsValueForKey(std::string_view key) const { return m_values.contains(key); }
    // Nil when the key is absent; the scalar forms read 0 or false then.
    Value decodeObjectForKey(std::string_view key) const;
    double decodeDoubleForKey(std::string_view key) const { return decodeObjectForKey(key).doubleValue(); }
    bool decodeBoolForKey(std::string_view key) const { return decodeObjectForKey(key).boolValue(); }
    std::int64_t decodeInt64ForKey(std::string_view key) const;

    Result<Bytes> encodedData() const;
    // A coder to read from archive bytes; anything but an archive is refused.
    static Result<NSCoder> coderWithData(const Bytes& data);

private:
    Value m_values;
};

namespace NSKeyedArchiver {

template <typename T> Result<Bytes> archivedDataWithRootObject(const T& object)
{
    NSCoder coder;
    object.encodeWithCoder(coder);
    return coder.encodedData();
}

} // namespace NSKeyedArchiver

namespace NSKeyedUnarchiver {

template <typename T> Result<T> unarchivedObjectFromData(const Bytes& data)
{
    auto coder = NSCoder::coderWithData(data);
    if (!coder)
        return std::unexpected(coder.error());
    return T::initWithCoder(*coder);
}

} // namespace NSKeyedUnarchiver
