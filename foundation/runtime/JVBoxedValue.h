#pragma once
// JVBoxedValue: a result of a call by name that has no loose-value form (a
// rectangle, a structure, a pointer), kept whole so the caller can take it
// back out with its real type.
//
//   Value r = *jv_performSelector(*view, "frame");
//   if (auto box = r.objectAs<JVBoxedValue>())
//       if (const CGRect* frame = box->get<CGRect>()) ...
//
// Thread-safety: immutable after construction.

#include <any>
#include <string>

#include "platform/foundation/NSObject.h"

class JVBoxedValue : public NSObject {
    JV_CLASS(JVBoxedValue, NSObject)
public:
    JVBoxedValue(std::any value, std::string typeName);

    const std::any& value() const { return m_value; }
    // The compiler's name of the boxed type.
    const std::string& typeName() const { return m_typeName; }
    template<class T> const T* get() const { return std::any_cast<T>(&m_value); }

    std::string description() const override;

private:
    std::any m_value;
    std::string m_typeName;
};
