#include "features/home/model/JVHomeRowEntities.h"

#include "foundation/localization/NSStringJVLocalized.h"

std::shared_ptr<JVHomeEmptyEntity> JVHomeEmptyEntity::forRole(std::int64_t role)
{
    auto entity = std::make_shared<JVHomeEmptyEntity>();
    if (role > 0) {
        entity->type = 0;
        entity->buttonTitle = jv_localized("home_add_device");
        entity->tipTitle = jv_localized("jv_home_tip_add_device");
    } else {
        entity->type = kNoButton;
        entity->buttonTitle = jv_localized("jv_home_empty_more");
        entity->tipTitle = jv_localized("jv_home_empty_tip");
    }
    return entity;
}
