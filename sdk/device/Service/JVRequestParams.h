#pragma once
// The device kit's parameter dictionaries leave out every key whose value
// is nil, where Value::dict would keep it as null; optional arguments
// therefore simply pass nil.
//
//   requestWithApiName(api, jvParams({ { "ids", maybeIds } }), "1.0", ...);
//
// Thread-safety: pure.

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"

inline Value jvParams(std::initializer_list<std::pair<std::string, Value>> pairs)
{
    Value out = Value::dict();
    for (const auto& [key, value] : pairs)
        if (!value.isNil())
            out.set(key, value);
    return out;
}
