#pragma once
// CloudCategoryCalls: the manual pairing catalogue the add-device pages
// browse (docs/protocols.md 38): level-1 categories, each with level-2
// groups of products, and the products' link modes.
//
//   CloudCategoryCalls::putCatalogue(cloud, Value::array({ level1, ... }));
//
// A level-1 record is {"name", "level1Code", "type", "groups": [level-2]};
// a level-2 record {"name", "tagCode", "level3Items": [products]}. The
// level-1 call answers the list without groups and the first category's
// groups as "defaultLevel2List"; the sub-list call answers one category's
// groups. With no catalogue stored both answer empty lists. The guide
// call answers the stored guide pages. The sub-device call answers the
// products a gateway of one kind pairs under it (Zigbee 0x1000, Wi-Fi
// gateways 0x4000): those whose capability has a bit of the kind.
//
// Thread-safety: handlers run on server threads; the store locks.

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudCategoryCalls {
public:
    static constexpr const char* kLevelOneApi = "jarvo.m.category.scheme.level.one.list";
    static constexpr const char* kSubListApi = "jarvo.m.category.scheme.sub.list";

    static constexpr const char* kLeadApi = "jarvo.m.common.lead.tip";
    static constexpr const char* kSubDeviceApi = "jarvo.m.category.scheme.sub.device.list";

    static void registerInto(LocalCloud& cloud);
    // The new-user guide's pages, [{"iconUrl", "title", "desText"}], for
    // "jarvo.m.common.lead.tip" type 1; refuses a page without a title.
    static Status putLeadTips(LocalCloud& cloud, const Value& pages);
    // Replaces the catalogue; refuses a record without a level-1 code.
    static Status putCatalogue(LocalCloud& cloud, const Value& level1Records);
    // Replaces the sub-device products; refuses one without a product id.
    static Status putSubDeviceCategories(LocalCloud& cloud, const Value& products);
};
