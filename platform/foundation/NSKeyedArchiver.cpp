#include "platform/foundation/NSKeyedArchiver.h"

namespace {

// Marks the dictionary as one of ours: a stray property list is refused,
// not read as an object with every value missing.
constexpr const char* kArchiverKey = "$archiver";
constexpr const char* kArchiverName = "NSKeyedArchiver";
constexpr const char* kRootKey = "$root";

} // namespace

NSCoder::NSCoder() : m_values(Value::dict()) { }

void NSCoder::encodeObject_forKey(const Value& object, std::string_view key)
{
    // Nil has no place in a property list: an absent value stays absent.
    if (object.isNil())
        return;
    m_values.set(std::string(key), object);
}

Value NSCoder::decodeObjectForKey(std::string_view key) const
{
    return m_values.contains(key) ? m_values[key] : Value();
}

std::int64_t NSCoder::decodeInt64ForKey(std::string_view key) const { return decodeObjectForKey(key).intValue(); }

Result<Bytes> NSCoder::encodedData() const
{
    Value archive = Value::dict({ { kArchiverKey, kArchiverName }, { kRootKey, m_values } });
    auto bytes = archive.toPlist(Value::PlistFormat::Binary);
    if (!bytes)
        return makeError(kErrorDomain, CannotWrite, "The object holds a value an archive cannot keep: " + bytes.error().message());
    return bytes;
}

Result<NSCoder> NSCoder::coderWithData(const Bytes& data)
{
    auto archive = Value::fromPlist(data);
    if (!archive || !archive->isDictionary() || (*archive)[kArchiverKey].stringValue() != kArchiverName
        || !(*archive)[kRootKey].isDictionary())
        return makeError(kErrorDomain, NotAnArchive, "The data is not a keyed archive");
    NSCoder coder;
    coder.m_values = (*archive)[kRootKey];
    return coder;
}
