#include "features/home/nohome/JVHomeEmptyEntity.h"

#include "foundation/localization/NSStringJVLocalized.h"

JVHomeEmptyEntity JVHomeEmptyEntity::forRole(std::int64_t role)
{
    if (role > 0)
        return { jv_localized("jv_home_tip_add_device"), jv_localized("home_add_device"), kFilledButton };
    return { jv_localized("jv_home_empty_tip"), jv_localized("jv_home_empty_more"), kNoButton };
}
