#pragma once
// Whether URL loads ask the system's resolver for a host name that is not
// an address, not "localhost" and given no address by the session or the
// request (host address overrides). On unless turned off. Test programs
// turn it off: each peer they reach is named by an address or an
// override, and the machine's name server is shared by every process on
// it, so a made-up name's lookup can wait out the resolver's five-second
// time-out while other programs query too. Such a load then ends at once
// with NSURLErrorCannotFindHost, as an unknown name does. A redirect's new
// host is looked up by the transfer itself and is not covered.
//
// Thread-safety: safe from any thread; set it before the loads it governs.

namespace HostLookups {

void setAskSystemResolver(bool on);
bool askSystemResolver();

} // namespace HostLookups
