#include "modulekit/JVModuleException.h"

#include <utility>

JVModuleException::JVModuleException(std::string name, std::string reason)
    : std::runtime_error(name + ": " + reason)
    , m_name(std::move(name))
    , m_reason(std::move(reason))
{
}
