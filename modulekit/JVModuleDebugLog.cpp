#include "modulekit/JVModuleDebugLog.h"

#include <cstdio>
#include <string>

#include "platform/foundation/NSUserDefaults.h"

bool JVModuleDebugEnabled()
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    return defaults && defaults->boolForKey(kJVModuleManagerDebugEnableKey);
}

void JVModuleDebugLog(std::string_view text)
{
    if (!JVModuleDebugEnabled())
        return;
    std::string line = "[JVModule] ";
    line.append(text);
    line.push_back('\n');
    std::fputs(line.c_str(), stderr);
}
