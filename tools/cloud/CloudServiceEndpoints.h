#pragma once
// CloudServiceEndpoints: the two services beside the API.
//
//   POST /v1/dns_query    [{"domain": host}, ...]
//                      -> {host: {"Ips": [...], "ttl": seconds}, ...}
//   POST /v1/certs_query  [{}]
//                      -> [{"domain": host, "certs": [{"sha256", "eTime"}]}]
//
// Hosts the cloud has no answer for are left out of the DNS reply.
//
// Thread-safety: stateless; safe from any thread.

#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class CloudStore;

class CloudServiceEndpoints {
public:
    static CloudHttpReply dnsQuery(const CloudHttpRequest& request, const CloudStore& store);
    static CloudHttpReply certsQuery(const CloudHttpRequest& request, const CloudStore& store);
};
