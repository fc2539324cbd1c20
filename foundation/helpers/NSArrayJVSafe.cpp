#include "foundation/helpers/NSArrayJVSafe.h"

#include "foundation/helpers/NSObjectJVConvert.h"

const Value& jv_safeObjectAtIndex(const Value& array, std::int64_t index)
{
    if (index < 0 || !array.isArray())
        return Value::nil();
    return array[std::size_t(index)];
}

void jv_safeAddObject(Value& array, const Value& object)
{
    if (!object.isNil())
        array.append(object);
}

void jv_safeInsertObject(Value& array, const Value& object, std::int64_t index)
{
    if (object.isNil() || index < 0)
        return;
    if (std::uint64_t(index) == array.count() && (array.isNil() || array.isArray())) {
        array.append(object);
        return;
    }
    Value::Array* items = array.asArray();
    if (!items || std::uint64_t(index) > items->size())
        return;
    items->insert(items->begin() + std::ptrdiff_t(index), object);
}

void jv_safeSetObject(Value& dictionary, const Value& object, const Value& key)
{
    if (object.isNil() || key.isNilOrNull())
        return;
    dictionary.set(key.isString() ? *key.asString() : jv_description(key), object);
}
