#pragma once
// The host part the diagnosis pings and traces: an address with every
// "https://" taken out (the environment's records and the hosts typed in
// keep it).

#include <string>

inline std::string jv_netDiagnoWithoutSecureScheme(std::string address)
{
    static const std::string scheme = "https://";
    for (std::size_t at; (at = address.find(scheme)) != std::string::npos;)
        address.erase(at, scheme.size());
    return address;
}
