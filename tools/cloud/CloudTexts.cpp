/*
 * Finds the Chinese text for an id in a constant table and falls back to the English one the
 * caller passed. text() asks isChinese() about the language and find() for the entry; localized()
 * sends a failed reply's message through text() with the error code as id. The search halves the
 * table, so its order is checked while compiling.
 */
#include "tools/cloud/CloudTexts.h"

#include <algorithm>
#include <iterator>

#include "tools/cloud/CloudCountryCalls.h"

namespace {

// Both views point at string literals, which live as long as the program, so entries can be handed
// out by pointer.
struct Text {
    std::string_view id;
    std::string_view chinese;
};

// Failures are keyed by their error code (one text per code: the English
// messages say more, for the developer reading a log), the home's weather
// by its picture's name, cities by a name of their own, and the scene
// condition pickers' words (a kind, a weather choice, a comparison) by
// what they name.
constexpr Text kChinese[] = {
    { "AMAZON_CODE_INVALID", "亚马逊授权码无效" },
    { "API_NOT_FOUND", "不支持的接口" },
    { "APP_PRODUCT_UNSUPPORT", "此应用不支持该产品" },
    { "CAMERA_STORAGE_ORDER_NOT_EXISTED", "未开通云存储服务" },
    { "DECRYPT_FAILED", "数据解密失败" },
    { "DEVICE_ALREADY_BIND", "设备已被绑定" },
    { "DEVICE_HAS_RESET_FACTORY", "设备已恢复出厂设置" },
    { "DEVICE_NOT_EXIST", "设备不存在" },
    { "DEVICE_NOT_MANUFACTURED", "设备未经授权生产" },
    { "DEVICE_NO_RESPONSE", "设备无响应" },
    { "DEVICE_OFFLINE", "设备已离线" },
    { "DEVICE_OVERRUN", "设备数量已达上限" },
    { "DND_NOT_EXIST", "免打扰计划不存在" },
    { "EMAIL_CODE_WRONG", "验证码错误" },
    { "FILE_NOT_UPLOADED", "文件尚未上传" },
    { "GW_OFFLINE", "网关已离线" },
    { "HOME_NOT_EXIST", "家庭不存在" },
    { "ILLEGAL_CLIENT_ID", "应用未获授权" },
    { "IS_EXISTS", "已存在" },
    { "JARVO_COMMON_ERROR", "操作失败，请稍后重试" },
    { "MEMORY_POINT_NOT_EXIST", "收藏点不存在" },
    { "MESH_ADDRESS_EXHAUSTED", "Mesh 地址已用完" },
    { "MESH_ADDRESS_INVALID", "Mesh 地址无效" },
    { "MESH_ADDRESS_TAKEN", "Mesh 地址已被占用" },
    { "MESH_GROUP_FULL", "Mesh 群组已满" },
    { "MESH_NODE_JOINED", "设备已在 Mesh 网络中" },
    { "MESH_SOURCE_RENEW_LIMIT", "Mesh 地址更换次数已达上限" },
    { "MULTI_CONTROL_KEY_TAKEN", "该按键已在其他多控组中" },
    { "MULTI_CONTROL_LIMIT", "多控数量已达上限" },
    { "MULTI_CONTROL_NOT_SWITCH", "该功能不是开关" },
    { "MULTI_CONTROL_NO_FREE_KEY", "没有可用的按键" },
    { "MULTI_CONTROL_OTHER_HOME", "设备不在同一个家庭" },
    { "MULTI_CONTROL_TOO_FEW", "多控至少需要两个设备" },
    { "NAME_TOO_LONG", "名称过长" },
    { "NODE_ID_EXISTS", "节点编号已被占用" },
    { "NOTICE_NOT_FOUND", "通知不存在" },
    { "NOT_A_CAMERA", "该设备不是摄像机" },
    { "NOT_EXISTS", "内容不存在" },
    { "NO_AVAILABLE_NODE_ID", "没有可用的节点编号" },
    { "NO_PERMISSION", "没有权限" },
    { "NO_UPGRADE", "已是最新版本" },
    { "PARAM_ERROR", "参数错误" },
    { "PARAM_ILLEGAL", "参数不合法" },
    { "PERMISSION_DENIED", "没有操作权限" },
    { "PUSH_SIGN_INVALID", "推送签名无效" },
    { "QR_PROTOCOL_NOT_RECOGNIZED", "无法识别的二维码" },
    { "QR_TOKEN_INVALID", "二维码已失效" },
    { "REQUEST_REPLAYED", "请求重复" },
    { "RULE_NOT_EXIST", "场景不存在" },
    { "SCENE_CONDITION_UNSUPPORTED", "不支持的场景条件" },
    { "SCENE_DEVICE_NOT_IN_HOME", "场景中的设备不在此家庭" },
    { "SCENE_EXECUTOR_UNKNOWN", "不支持的场景动作" },
    { "SCENE_EXPR_INVALID", "场景条件无效" },
    { "SCENE_GROUP_NOT_IN_HOME", "场景中的群组不在此家庭" },
    { "SCENE_LIMIT_EXCEEDED", "场景数量已达上限" },
    { "SCENE_NOTICE_OWNER_ONLY", "仅家庭所有者可设置场景通知" },
    { "SCENE_RULE_NOT_IN_HOME", "场景中的自动化不在此家庭" },
    { "SCENE_RULE_SELF_REFERENCE", "场景不能操作自身" },
    { "SERVED_NOT_EXISTED", "未开通该服务" },
    { "SHARE_TO_SELF", "不能分享给自己" },
    { "SING_VALIDATE_FALED", "签名校验失败" },
    { "SYNC_DEVICE_TAKEN", "该设备已被关联" },
    { "SYNC_DP_INVALID", "关联的功能无效" },
    { "SYNC_LIMIT", "关联设备数量已达上限" },
    { "SYNC_MAIN_IS_LINKED", "已关联的设备不能作为主设备" },
    { "SYSTEM_ERROR", "系统繁忙，请稍后重试" },
    { "TIMER_LIMIT", "定时数量已达上限" },
    { "TIMER_NOT_FOUND", "定时不存在" },
    { "TIME_VALIDATE_FAILED", "请求时间无效，请检查手机时间" },
    { "UI_NOT_EXIST", "面板不存在" },
    { "USER_AUTH_FAILED", "授权失败" },
    { "USER_CODE_EXPIRED", "验证码已过期" },
    { "USER_CODE_FREQUENTLY", "验证码发送过于频繁，请稍后再试" },
    { "USER_DIFFIENT_COUNTRY_URL", "账号属于其他地区" },
    { "USER_EMAIL_ILLEGAL", "邮箱格式不正确" },
    { "USER_MOBILE_ILLEGAL", "手机号格式不正确" },
    { "USER_NOT_EXISTS", "账号不存在" },
    { "USER_PASSWD_WRONG", "账号或密码错误" },
    { "USER_REG_PHONE_CODE_ERROR", "验证码错误" },
    { "USER_SESSION_INVALID", "登录已失效，请重新登录" },
    { "USER_SESSION_LOSS", "登录已失效，请重新登录" },
    { "city_berlin", "柏林" },
    { "city_london", "伦敦" },
    { "city_new_york", "纽约" },
    { "city_sydney", "悉尼" },
    { "city_tokyo", "东京" },
    { "condition_aqi", "空气质量" },
    { "condition_condition", "天气" },
    { "condition_face_recognised", "识别到人脸" },
    { "condition_humidity", "湿度" },
    { "condition_lock_member", "家人回家" },
    { "condition_temp", "温度" },
    { "duration_hour", "小时" },
    { "duration_minute", "分钟" },
    { "duration_second", "秒" },
    { "held_lasts_for", "持续时间" },
    { "operator_above", "高于" },
    { "operator_below", "低于" },
    { "operator_equal", "等于" },
    { "weather_choice_cloudy", "多云" },
    { "weather_choice_rain", "下雨" },
    { "weather_choice_snow", "下雪" },
    { "weather_choice_sunny", "晴天" },
    { "weather_clear", "晴朗" },
    { "weather_cloudy", "多云" },
    { "weather_overcast", "阴" },
    { "weather_rain", "小雨" },
    { "weather_sunny", "晴" },
};

// Compares each id with the one before it. The order is by byte, where capitals come before the
// underscore and the underscore before small letters: DEVICE_NOT_MANUFACTURED therefore precedes
// DEVICE_NO_RESPONSE, since T sorts before the underscore.
constexpr bool sortedById()
{
    for (std::size_t i = 1; i < std::size(kChinese); ++i)
        if (!(kChinese[i - 1].id < kChinese[i].id))
            return false;
    return true;
}
// An entry out of place stops the build; at run time it could make find() miss ids that are in the
// table.
static_assert(sortedById(), "the table is looked up by halving: keep it sorted by id, each id once");

// Null when the table has no such id. The pointer is into the static table, so nobody owns or
// frees it.
const Text* find(std::string_view id)
{
    auto it = std::lower_bound(std::begin(kChinese), std::end(kChinese), id,
        [](const Text& entry, std::string_view wanted) { return entry.id < wanted; });
    // lower_bound gives the first entry not below the id, which need not be the id itself:
    // weather_fog lands on weather_overcast and is turned down here. An id past weather_sunny
    // gives the end, so that is tested before the entry is read.
    return it != std::end(kChinese) && it->id == id ? &*it : nullptr;
}

} // namespace

bool CloudTexts::isChinese(std::string_view lang)
{
    // The country list decides what counts as simplified Chinese, so both follow one rule.
    return CloudCountryCalls::languageOf(std::string(lang)) == "zh-Hans";
}

std::string CloudTexts::text(std::string_view id, std::string_view english, std::string_view lang)
{
    // Both tests must hold. With lang zh, weather_rain gives 小雨; an id without an entry drops
    // through to the English text, as does any other language.
    if (isChinese(lang))
        if (const Text* entry = find(id))
            return std::string(entry->chinese);
    return std::string(english);
}

CloudReply CloudTexts::localized(CloudReply reply, std::string_view lang)
{
    // Only the message changes; errorCode stays, so a client can match on it in any language.
    // text() returns a new string before the assignment, so the view of the old message still
    // holds while it is read.
    if (!reply.success)
        reply.errorMessage = text(reply.errorCode, reply.errorMessage, lang);
    return reply;
}
