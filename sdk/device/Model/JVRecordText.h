#pragma once
// How the kit's records read a text field of a cloud or cache reply: a
// number or boolean gives its text, a missing field or null gives "".
#include <string>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/Value.h"

inline std::string jv_recordText(const Value& v) { return jvsdk_toString(v).value_or(""); }

// As jv_recordText, but an array or object (which a text field never
// legitimately holds) gives "" rather than its JSON.
inline std::string jv_recordScalarText(const Value& v)
{
    return v.isArray() || v.isDictionary() ? std::string() : jv_recordText(v);
}
