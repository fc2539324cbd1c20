#pragma once
// Value: the loose value of replies, dictionaries and configuration.
//
// One type stands for every object of unknown type the system passes around:
// nil (absent), the null marker, booleans, integers, doubles, texts, bytes,
// dates, arrays, dictionaries and a shared reference to any NSObject.
// Booleans are kept apart from numbers, so JSON true never reads back as 1
// by accident of type, though the typed reads coerce the way the platform's
// loose values do ("1" reads as int 1, 1 reads as bool true).
//
// Values are copied deeply (object references are shared). Reads never fail:
// a missing key, a wrong kind or an index out of range reads as nil, and the
// typed reads of nil give 0, false or empty.
//
// Thread-safety: a Value is a plain value like std::string; reading one from
// several threads is safe, changing it while others read is not.
//
//   Value reply = Value::fromJSON(text).value_or(Value());
//   int64_t code = reply["result"]["code"].intValue();
//   Value dps = Value::dict({{"1", true}, {"2", 25}});
//   dps.set("3", Value());            // setting nil removes the key

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class NSObject;

class Value {
public:
    enum class Kind { Nil, Null, Bool, Integer, Double, String, Data, Date, Array, Dictionary, Object };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    struct NullTag { bool operator==(const NullTag&) const = default; };
    // Seconds since 1970-01-01T00:00:00Z, as the platform's dates count.
    struct DateTag { double secondsSince1970 { 0 }; bool operator==(const DateTag&) const = default; };

    Value() = default;
    Value(std::nullptr_t) = delete; // say Value() for nil or Value::null() for the null marker
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(std::int64_t(i)) {}
    Value(long i) : m_v(std::int64_t(i)) {}
    Value(long long i) : m_v(std::int64_t(i)) {}
    Value(unsigned i) : m_v(std::int64_t(i)) {}
    Value(unsigned long i) : m_v(std::int64_t(i)) {}
    Value(unsigned long long i) : m_v(std::int64_t(i)) {}
    Value(double d) : m_v(d) {}
    Value(float d) : m_v(double(d)) {}
    Value(const char* s);            // nullptr gives nil
    Value(std::string s) : m_v(std::move(s)) {}
    Value(std::string_view s) : m_v(std::string(s)) {}
    Value(Bytes b) : m_v(std::move(b)) {}
    Value(Array a) : m_v(std::move(a)) {}
    Value(Dictionary d) : m_v(std::move(d)) {}
    Value(std::shared_ptr<NSObject> o);  // nullptr gives nil
    template<class T>
        requires std::is_base_of_v<NSObject, T>
    Value(std::shared_ptr<T> o) : Value(std::shared_ptr<NSObject>(std::move(o))) {}

    static Value null() { Value v; v.m_v = NullTag {}; return v; }
    static Value date(double secondsSince1970) { Value v; v.m_v = DateTag { secondsSince1970 }; return v; }
    static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }
    // Nil-safe literal: a pair whose value is nil is stored as the null marker.
    static Value dict(std::initializer_list<std::pair<std::string, Value>> pairs = {});

    Kind kind() const { return Kind(m_v.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isNull() const { return kind() == Kind::Null; }
    // Nil or the null marker.
    bool isNilOrNull() const { return isNil() || isNull(); }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isBool() || isInteger() || isDouble(); }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }
    // True for nil, null, "", empty data, array or dictionary.
    bool isEmpty() const;

    // Typed reads with the platform's coercions; never fail.
    bool boolValue() const;            // numbers != 0; "true"/"yes"/non-zero number texts
    std::int64_t intValue() const;     // doubles truncate; number texts parse; else 0
    double doubleValue() const;
    std::string stringValue() const;   // numbers and bools print ("1", "0.5", "1"/"0"); else ""
    const Bytes& dataValue() const;    // empty unless data
    double dateValue() const;          // seconds since 1970; 0 unless a date
    const Array& arrayValue() const;   // empty unless an array
    const Dictionary& dictionaryValue() const;
    std::shared_ptr<NSObject> objectValue() const;
    template<class T> std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(objectValue()); }

    // Exact access: nullptr when the kind differs.
    const std::string* asString() const { return std::get_if<std::string>(&m_v); }
    const Array* asArray() const { return std::get_if<Array>(&m_v); }
    Array* asArray() { return std::get_if<Array>(&m_v); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&m_v); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&m_v); }

    // Nil-safe lookups.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const { return index < 0 ? nil() : (*this)[std::size_t(index)]; }
    bool contains(std::string_view key) const;
    std::size_t count() const;         // elements of arrays and dictionaries, else 0

    // Mutation. set() turns nil into an empty dictionary first and removes the
    // key when `v` is nil; append() turns nil into an empty array. Both do
    // nothing on values of another kind.
    Value& set(std::string key, Value v);
    Value& remove(std::string_view key);
    Value& append(Value v);
    // Nested set through a path of keys, creating dictionaries on the way;
    // a value of another kind on the way stops it, and a nil `v` creates
    // nothing.
    Value& setPath(std::initializer_list<std::string_view> path, Value v);

    // JSON. Parsing rejects malformed text with a clear error; integers that
    // fit 64 bits stay integers. Writing gives compact JSON with sorted keys;
    // data, dates and objects are written as strings (Base64, ISO-8601,
    // class name), nil as null.
    // Errors are NSCocoaErrorDomain 3840 naming line, column and byte; more
    // than 512 levels of nesting is an error.
    static Result<Value> fromJSON(std::string_view text);
    std::string toJSON(bool pretty = false) const;

    // Property lists (XML and binary). Reading fails with NSCocoaErrorDomain
    // 3840, writing with 3851 (nil, the null marker and objects have no plist
    // form). Nesting is limited to 512 levels. Dates must fall between 1933
    // and 2069; binary lists keep microseconds, XML lists whole seconds.
    enum class PlistFormat { XML, Binary };
    static Result<Value> fromPlist(const Bytes& bytes);
    Result<Bytes> toPlist(PlistFormat format) const;

    static const Value& nil();

    // Deep equality. Integers and doubles are equal when they hold the same
    // number; booleans equal only booleans; objects compare by pointer.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, std::string, Bytes, DateTag, Array, Dictionary,
                 std::shared_ptr<NSObject>>
        m_v;
};
