#pragma once
// JVNetDiagnoDomains: the standard list of hosts the diagnosis screen
// checks: the cloud's API and MQTT hosts of the current environment, its
// image host for the region, the maker's web site, a search engine of the
// region and the phone maker's site. Every host but the MQTT one is pinged
// and traced; that one is traced only.
//
// The fixed hosts are configuration: the brand's custom.json may name them
// under "netDiagnosisHosts" (keys "imageHostAY", "imageHost", "officialWeb",
// "baidu", "google", "apple"); the defaults below serve otherwise.
//
// Thread-safety: pure, except current(), which reads the signed-in user: main thread.

#include <string>
#include <vector>

#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "platform/foundation/Value.h"

struct JVNetDiagnoHosts {
    std::string imageHostAY { "images-ay.kalvorsmart.com" };
    std::string imageHost { "images.kalvorsmart.com" };
    std::string officialWeb { "www.kalvorsmart.com" };
    std::string baidu { "www.baidu.com" };
    std::string google { "www.google.com" };
    std::string apple { "www.apple.com" };

    // The defaults with what `config` names replaced.
    static JVNetDiagnoHosts fromConfig(const Value& config);
};

namespace JVNetDiagnoDomains {

// `endpoints` is the environment's domain record ("mobileApiUrl", "mobileMqttsUrl").
std::vector<JVNetDiagnoDomain> standardList(const std::string& regionCode, const Value& endpoints, const JVNetDiagnoHosts& hosts);

// The list for the signed-in user's region (or the region of the phone's
// country) and the current environment.
std::vector<JVNetDiagnoDomain> current();

} // namespace JVNetDiagnoDomains
