/*
 * Turns a member's role number into its localised name, looked up afresh on each call; a number
 * outside the four cases gives an empty string, so callers need no check beforehand.
 */
#include "features/family/ui/JVFamilyMemberTexts.h"

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace jvfamily {

std::string roleText(std::int64_t role)
{
    switch (role) {
    case JVSmartFamilyBiz::kOwner:
        return jv_localized("jv_owner");
    case JVSmartFamilyBiz::kAdmin:
        return jv_localized("jv_manager");
    case JVSmartFamilyBiz::kMember:
        return jv_localized("family_ordinary_member");
    case JVSmartFamilyBiz::kCustom:
        return jv_localized("family_custom_member");
    default:
        return "";
    }
}

} // namespace jvfamily
