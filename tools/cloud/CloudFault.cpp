#include "tools/cloud/CloudFault.h"

CloudFault CloudFault::make(std::string match, Kind kind)
{
    CloudFault fault;
    fault.match = std::move(match);
    fault.kind = kind;
    return fault;
}

CloudFault CloudFault::serverError(std::string match, std::string errorCode, std::string errorMessage)
{
    CloudFault fault = make(std::move(match), Kind::ServerError);
    fault.errorMessage = errorMessage.empty() ? errorCode : std::move(errorMessage);
    fault.errorCode = std::move(errorCode);
    return fault;
}

CloudFault CloudFault::overrideResult(std::string match, Value result)
{
    CloudFault fault = make(std::move(match), Kind::OverrideResult);
    fault.result = std::move(result);
    return fault;
}

CloudFault CloudFault::httpStatus(std::string match, int status, std::string body)
{
    CloudFault fault = make(std::move(match), Kind::HttpStatus);
    fault.status = status;
    fault.body = std::move(body);
    return fault;
}
