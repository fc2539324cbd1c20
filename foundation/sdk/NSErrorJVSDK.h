#pragma once
// The device SDK's errors: one domain, numeric codes, and the table that
// turns the cloud's error-code strings into those codes.
//
//   failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error")));
//   failure(jvsdk_errorWithCodeString(reply["errorCode"].stringValue(), reply["errorMsg"].stringValue()));
//
// An error made from a code string keeps that string as its failure reason
// in NSError::stringCode().

#include <cstdint>
#include <string_view>

#include "platform/foundation/NSError.h"

inline constexpr const char* JVSDKErrorDomain = "com.jarvosmart.sdk";

enum JVSDKErrorCode : long {
    JVSDKErrorNetwork = 1500,
    JVSDKErrorCommon = 1501,
    JVSDKErrorPanelDecompress = 1502,
    JVSDKErrorPanelSize = 1503,
    JVSDKErrorTimeValidateFailed = 1504,
    JVSDKErrorGatewayOffline = 1505,
    JVSDKErrorIsExists = 1506,
    JVSDKErrorIllegalDpData = 1507,
    JVSDKErrorDeviceHasResetFactory = 1508,
    JVSDKErrorUserSessionLoss = 1509,
    JVSDKErrorUserSessionInvalid = 1510,
    JVSDKErrorQRProtocolNotRecognized = 1511,
    JVSDKErrorNoAvailableNodeId = 1513,
    JVSDKErrorUserMobileError = 1514,
    JVSDKErrorUserMobileIllegal = 1515,
    JVSDKErrorUserRegPhoneCodeError = 1516,
    JVSDKErrorEmailWrong = 1517,
    JVSDKErrorUserEmailIllegal = 1518,
    JVSDKErrorEmailCodeWrong = 1519,
    JVSDKErrorNotExists = 1520,
};

// The code is taken as its 32 bits read unsigned, as the SDK always has
// reported it: -3 becomes 4294967293.
NSError jvsdk_errorWithErrorCode(std::int32_t code, std::string_view errorMsg);
// Unknown and empty code strings give JVSDKErrorCommon.
NSError jvsdk_errorWithCodeString(std::string_view codeString, std::string_view errorMsg);

// The table lookup alone: the code for a cloud error-code string.
long jvsdk_errorCodeForCodeString(std::string_view codeString);
