#include "uikit/webimage/JVWebImageAppSession.h"

#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

void JVWebImageAppSession::install()
{
    // Read at every download: the trusted authorities may change after launch.
    JVWebImageManager::sharedManager()->setSessionConfigurationProvider(
        [] { return JarvoSmartSDK::sharedInstance()->sessionConfiguration(); });
}
