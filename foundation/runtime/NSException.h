#pragma once
// NSException: the record of a fault that crash protection caught and
// reports: a name, the reason text, optional details and the call stack as
// the platform prints it, one frame per line.
//
// Nothing throws it; it is data handed to the analytics and crash services.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct NSException {
    std::string name;
    std::string reason;
    Value userInfo;
    std::vector<std::string> callStackSymbols;
};
