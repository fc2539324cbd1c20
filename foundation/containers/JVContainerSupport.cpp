#include "foundation/containers/JVContainerSupport.h"

#include "foundation/runtime/JVCrashProtection.h"

namespace jvcontainer {

void reportFault(const char* name, std::string reason)
{
    JVCrashProtection::jvCrash_logCrashWithException(NSException { name, std::move(reason), Value(), {} });
}

} // namespace jvcontainer
