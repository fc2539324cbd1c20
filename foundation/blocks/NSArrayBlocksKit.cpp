#include "foundation/blocks/NSArrayBlocksKit.h"

void bk_each(const Value& array, const std::function<void(const Value&)>& block)
{
    if (!block)
        return;
    for (const auto& element : array.arrayValue())
        block(element);
}

Value bk_select(const Value& array, const std::function<bool(const Value&)>& block)
{
    Value::Array out;
    if (block) {
        for (const auto& element : array.arrayValue())
            if (block(element))
                out.push_back(element);
    }
    return Value(std::move(out));
}

Value bk_map(const Value& array, const std::function<Value(const Value&)>& block)
{
    Value::Array out;
    if (block) {
        out.reserve(array.arrayValue().size());
        for (const auto& element : array.arrayValue()) {
            Value mapped = block(element);
            out.push_back(mapped.isNil() ? Value::null() : std::move(mapped));
        }
    }
    return Value(std::move(out));
}
