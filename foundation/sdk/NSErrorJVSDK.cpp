/*
 * Builds errors in the SDK's domain from either a numeric code or a cloud code string. The string
 * route looks its number up in a fixed table and passes the original string on to the error as
 * well.
 */
#include "foundation/sdk/NSErrorJVSDK.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The array size must match the rows. A size larger than the row count would add an entry with an
// empty name and code 0, and an empty code string would then match it instead of falling back to
// JVSDKErrorCommon.
constexpr std::array<std::pair<std::string_view, long>, 20> kCodeStrings { {
    { "JARVO_NETWORK_ERROR", JVSDKErrorNetwork },
    { "JARVO_COMMON_ERROR", JVSDKErrorCommon },
    { "JARVO_PANEL_DECOMPRESS_ERROR", JVSDKErrorPanelDecompress },
    { "JARVO_PANEL_SIZE_ERROR", JVSDKErrorPanelSize },
    { "TIME_VALIDATE_FAILED", JVSDKErrorTimeValidateFailed },
    { "GW_OFFLINE", JVSDKErrorGatewayOffline },
    { "IS_EXISTS", JVSDKErrorIsExists },
    { "JARVO_ILLEGAL_DP_DATA", JVSDKErrorIllegalDpData },
    { "DEVICE_HAS_RESET_FACTORY", JVSDKErrorDeviceHasResetFactory },
    { "USER_SESSION_LOSS", JVSDKErrorUserSessionLoss },
    { "USER_SESSION_INVALID", JVSDKErrorUserSessionInvalid },
    { "QR_PROTOCOL_NOT_RECOGNIZED", JVSDKErrorQRProtocolNotRecognized },
    { "NO_AVAILABLE_NODE_ID", JVSDKErrorNoAvailableNodeId },
    { "USER_MOBILE_ERROR", JVSDKErrorUserMobileError },
    { "USER_MOBILE_ILLEGAL", JVSDKErrorUserMobileIllegal },
    { "USER_REG_PHONE_CODE_ERROR", JVSDKErrorUserRegPhoneCodeError },
    { "EMAIL_WRONG", JVSDKErrorEmailWrong },
    { "USER_EMAIL_ILLEGAL", JVSDKErrorUserEmailIllegal },
    { "EMAIL_CODE_WRONG", JVSDKErrorEmailCodeWrong },
    { "NOT_EXISTS", JVSDKErrorNotExists },
} };

} // namespace

long jvsdk_errorCodeForCodeString(std::string_view codeString)
{
    // Matching is exact and case-sensitive.
    for (const auto& [name, code] : kCodeStrings) {
        if (name == codeString)
            return code;
    }
    return JVSDKErrorCommon;
}

NSError jvsdk_errorWithErrorCode(std::int32_t code, std::string_view errorMsg)
{
    // Going through uint32_t first prevents sign extension; a direct conversion to long would keep
    // -3 negative.
    return NSError(JVSDKErrorDomain, long(std::uint32_t(code)), std::string(errorMsg));
}

NSError jvsdk_errorWithCodeString(std::string_view codeString, std::string_view errorMsg)
{
    // Unknown strings all share the number 1501, so the kept string is what still tells them
    // apart.
    return NSError(JVSDKErrorDomain, jvsdk_errorCodeForCodeString(codeString), std::string(errorMsg),
        std::string(codeString));
}
