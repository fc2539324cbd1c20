/*
 * Starts a row with an empty dictionary as custom data, a white background, and delete and more
 * titles localized once, at construction.
 */
#include "uikit/table/JVTableViewCellItem.h"

#include "foundation/localization/NSStringJVLocalized.h"

JV_REGISTER_CLASS(JVTableViewCellItem);

JVTableViewCellItem::JVTableViewCellItem()
    : m_customData(Value::dict({}))
    , m_deleteTitle(jv_localized("jv_delete"))
    , m_moreTitle(jv_localized("action_more"))
    , m_backgroundColor(UIColor::whiteColor())
{
}
