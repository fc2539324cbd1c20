#include "sdk/device/Service/JVSocketServiceLanLink.h"

#include "sdk/device/Service/JVSocketService.h"

JVSocketServiceLanLink::JVSocketServiceLanLink(std::shared_ptr<JVSocketService> service)
    : m_service(service ? std::move(service) : JVSocketService::sharedInstance())
{
}

bool JVSocketServiceLanLink::isLinked(const std::string& devId) const { return m_service->isLinked(devId); }

double JVSocketServiceLanLink::protocolVersion(const std::string& devId) const
{
    return m_service->isLinked(devId) ? m_service->protocolVersion(devId) : 0;
}

void JVSocketServiceLanLink::publish(const std::string& gwId, const std::string& devId, const Value& dps,
    SuccessBlock success, FailureBlock failure)
{
    m_service->deviceDpPublish(gwId, devId, dps,
        [success = std::move(success)](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JVSocketServiceLanLink::request(const std::string& devId, int type, const Value& body, RequestSuccess success,
    FailureBlock failure)
{
    m_service->tcpRequest(devId, type, body, std::move(success), std::move(failure));
}
