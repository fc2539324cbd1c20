#include "modulekit/JVModuleHookInfo.h"

#include <utility>

JVModuleHookInfo JVModuleHookInfo::hookInfoWith(std::string protocol, std::string selector)
{
    JVModuleHookInfo info;
    info.m_hookProtocol = std::move(protocol);
    info.m_hookSelectorArr.push_back(std::move(selector));
    return info;
}
