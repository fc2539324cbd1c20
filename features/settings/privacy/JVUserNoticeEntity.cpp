#include "features/settings/privacy/JVUserNoticeEntity.h"

#include <cctype>

namespace {

std::string noticeText(const Value& value)
{
    if (value.isString())
        return value.stringValue();
    if (value.isNumber())
        return value.stringValue();
    return {};
}

} // namespace

JVUserNoticeEntity JVUserNoticeEntity::fromResult(const Value& result)
{
    JVUserNoticeEntity entity;
    if (!result.isDictionary())
        return entity;
    entity.hasUserNotice = true;
    entity.buttonText = noticeText(result["buttonText"]);
    entity.content = noticeText(result["content"]);
    entity.title = noticeText(result["title"]);
    entity.noticeId = result["id"].intValue();
    entity.type = result["type"].intValue();
    return entity;
}

bool JVUserNoticeEntity::hasSafeContent() const
{
    if (content.size() <= 8)
        return false;
    std::string scheme = content.substr(0, 8);
    for (auto& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https://")
        return false;
    for (unsigned char c : content)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}
