#pragma once
// CloudDomainCalls: the page-address lists of the app.
//
// "jarvo.m.app.domain.query" 2.0 {"bizCode": "ALL" or one code} answers the
// business-domain list of the caller's region (the signed-in account's
// region; needs a session): business code -> [{appDomain, appPort, uri,
// key}]. "jarvo.m.app.build.common.get" 2.0 answers the app links: link
// key -> URL. Both answer what a test set, an empty object before that.
//
//   CloudDomainCalls::setDomains(cloud, "EU", Value::dict({{"faq", Value::array({...})}}));
//
// Thread-safety: any thread.

#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudDomainCalls {
public:
    static void registerInto(LocalCloud& cloud);
    static void setDomains(LocalCloud& cloud, const std::string& regionCode, const Value& domains);
    static void setAppLinks(LocalCloud& cloud, const Value& links);
};
