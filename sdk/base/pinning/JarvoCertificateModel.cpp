#include "sdk/base/pinning/JarvoCertificateModel.h"

#include <algorithm>
#include <cctype>

std::vector<std::string> JarvoCertificateModel::sha256s() const
{
    std::vector<std::string> digests;
    digests.reserve(certs.size());
    for (const auto& cert : certs) {
        std::string digest = cert.sha256;
        std::ranges::transform(digest, digest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        digests.push_back(std::move(digest));
    }
    return digests;
}

bool JarvoCertificateModel::isOutOfDate(double now) const
{
    return std::ranges::any_of(certs, [now](const auto& cert) { return cert.eTime - now < kRenewalWindow; });
}

std::optional<JarvoCertificateModel> JarvoCertificateModel::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return std::nullopt;
    JarvoCertificateModel model;
    if (value["domain"].isString())
        model.domain = value["domain"].stringValue();
    for (const Value& element : value["certs"].arrayValue())
        if (auto item = JarvoCertificateItemModel::fromValue(element))
            model.certs.push_back(std::move(*item));
    return model;
}

Value JarvoCertificateModel::toValue() const
{
    Value list = Value::array();
    for (const auto& cert : certs)
        list.append(cert.toValue());
    return Value::dict({ { "domain", domain }, { "certs", std::move(list) } });
}
