// The login service's main screen may be taken over (the store-review
// module shows its container there during the review period), so its
// protocol has a hook proxy.
#include "modulekit/JVModuleHookProxy.h"
#include "modulekit/services/JVModuleMainLoginProtocol.h"

namespace {

class JVModuleMainLoginHookProxy final : public JVModuleHookProxyOf<JVModuleMainLoginProtocol> {
public:
    Screen mainLoginViewController() override
    {
        return forward("mainLoginViewController", &JVModuleMainLoginProtocol::mainLoginViewController);
    }
};

} // namespace

JV_REGISTER_HOOK_PROXY(JVModuleMainLoginProtocol, JVModuleMainLoginHookProxy);
