/*
 * Converts one pinned certificate to and from a dictionary, using the same two keys both ways.
 */
#include "sdk/base/pinning/JarvoCertificateItemModel.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

std::optional<JarvoCertificateItemModel> JarvoCertificateItemModel::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return std::nullopt;
    JarvoCertificateItemModel item;
    // A missing or non-string digest leaves sha256 empty; the item is still returned.
    if (value["sha256"].isString())
        item.sha256 = value["sha256"].stringValue();
    item.eTime = jvsdk_toDouble(value["eTime"]);
    return item;
}

Value JarvoCertificateItemModel::toValue() const
{
    return Value::dict({ { "sha256", sha256 }, { "eTime", eTime } });
}
