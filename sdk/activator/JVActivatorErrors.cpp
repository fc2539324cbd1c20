/*
 * Builds the activator's errors, all in the JVSDKErrorDomain domain, so that callers tell them
 * apart by code and the messages stay in one place.
 */
#include "sdk/activator/JVActivatorErrors.h"

#include "foundation/sdk/NSErrorJVSDK.h"

NSError JVActivatorErrors::timeout()
{
    return NSError(JVSDKErrorDomain, JVActivatorErrorTimeout, "timeout");
}

NSError JVActivatorErrors::noRoute(const std::string& detail)
{
    return NSError(JVSDKErrorDomain, JVActivatorErrorNoRoute, "no route to the Wi-Fi network: " + detail);
}

NSError JVActivatorErrors::fiveGHz()
{
    return NSError(JVSDKErrorDomain, JVActivatorError5GHz, "the phone is on a 5 GHz network; join a 2.4 GHz one");
}

NSError JVActivatorErrors::apExchange(const std::string& detail)
{
    return NSError(JVSDKErrorDomain, JVActivatorErrorAPExchange, "the device's hotspot exchange failed: " + detail);
}

// The detail is the whole message here, with no prefix as in noRoute() and apExchange(), so pass a
// complete phrase.
NSError JVActivatorErrors::badArgument(const std::string& detail)
{
    return NSError(JVSDKErrorDomain, JVActivatorErrorBadArgument, detail);
}
