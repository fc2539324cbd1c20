/*
 * Answers two lookups from the store's records and turns them into JSON. Both take only POST and
 * reply 405 to other methods; only the DNS query also reads the body, with 400 when it is not a
 * JSON list.
 */
#include "tools/cloud/CloudServiceEndpoints.h"

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudNumberForms.h"

CloudHttpReply CloudServiceEndpoints::dnsQuery(const CloudHttpRequest& request, const CloudStore& store)
{
    if (request.method != "POST")
        return CloudHttpReply::text(405, "method not allowed");
    auto query = Value::fromJSON(request.body);
    if (!query || !query->isArray())
        return CloudHttpReply::text(400, "the query is not a list");
    // Starts as a dictionary, so a query without a known host still answers with an object.
    Value answers = Value(Value::Dictionary {});
    for (const Value& item : query->arrayValue()) {
        std::string host = item["domain"].stringValue();
        auto record = host.empty() ? std::nullopt : store.dnsRecord(host);
        // An unknown or empty host is skipped, and the rest of the list is still answered.
        if (!record)
            continue;
        Value::Array ips;
        for (const auto& ip : record->ips)
            ips.emplace_back(ip);
        answers.set(host, Value::dict({ { "Ips", Value(std::move(ips)) }, { "ttl", record->ttl } }));
    }
    return CloudHttpReply::json(answers.toJSON());
}

CloudHttpReply CloudServiceEndpoints::certsQuery(const CloudHttpRequest& request, const CloudStore& store)
{
    if (request.method != "POST")
        return CloudHttpReply::text(405, "method not allowed");
    // The body is not read: the reply lists every pin entry the store returns, whatever was asked.
    Value::Array entries;
    for (const auto& entry : store.pinEntries()) {
        Value::Array certs;
        for (const auto& cert : entry.certs)
            certs.push_back(Value::dict({ { "sha256", cert.sha256 }, { "eTime", CloudNumberForms::integerTime(cert.eTime) } }));
        entries.push_back(Value::dict({ { "domain", entry.domain }, { "certs", Value(std::move(certs)) } }));
    }
    return CloudHttpReply::json(Value(std::move(entries)).toJSON());
}
