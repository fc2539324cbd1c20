#pragma once
// CloudTestCalls: a test's handles on a running cloud, served only when
// LocalCloudOptions::testCalls is on (`kalvorcloud --test-calls`), for
// peers written in any language that run the cloud as a program:
//
//   POST /test/clock  {"advance": 600}  or  {"skew": -30}
//        -> {"success": true, "result": {"now": 1700000642, "skew": 600}}
//   GET  /test/codes?to=<phone or e-mail>
//        -> {"success": true, "result": {"code": "123456"}}, the last code
//           sent to that name (NOT_EXISTS when none was)
//
// Anything else under /test/ is 404; so is all of it with the calls off.

#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

namespace CloudTestCalls {

constexpr const char* kPrefix = "/test/";
CloudHttpReply handle(LocalCloud& cloud, const CloudHttpRequest& request);

} // namespace CloudTestCalls
