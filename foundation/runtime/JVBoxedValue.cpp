#include "foundation/runtime/JVBoxedValue.h"

JV_REGISTER_ABSTRACT_CLASS(JVBoxedValue);

JVBoxedValue::JVBoxedValue(std::any value, std::string typeName)
    : m_value(std::move(value))
    , m_typeName(std::move(typeName))
{
}

std::string JVBoxedValue::description() const
{
    return "<JVBoxedValue: " + m_typeName + ">";
}
