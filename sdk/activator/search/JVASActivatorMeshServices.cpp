#include "sdk/activator/search/JVASActivatorMeshServices.h"

#include "foundation/log/JVLogger.h"

JV_REGISTER_CLASS(JVASActivatorBleMeshService);
JV_REGISTER_CLASS(JVASActivatorSigMeshService);

void JVASActivatorBleMeshService::startSearchDevice()
{
    JVLOG(1, "JVActivatorModule", "mesh search is not available");
}

void JVASActivatorBleMeshService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (!entries.empty())
        failEntries(entries, JVSearchNotAvailable("Mesh pairing"));
}

void JVASActivatorBleMeshService::activeDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (entry)
        failEntries({ entry }, JVSearchNotAvailable("Mesh pairing"));
}

void JVASActivatorBleMeshService::stopConfig(std::int64_t, const JVSearchActivatorConfig&, bool) {}

void JVASActivatorSigMeshService::startSearchDevice()
{
    JVLOG(1, "JVActivatorModule", "SIG mesh search is not available");
}

void JVASActivatorSigMeshService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (!entries.empty())
        failEntries(entries, JVSearchNotAvailable("SIG mesh pairing"));
}

void JVASActivatorSigMeshService::activeDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (entry)
        failEntries({ entry }, JVSearchNotAvailable("SIG mesh pairing"));
}

void JVASActivatorSigMeshService::stopConfig(std::int64_t, const JVSearchActivatorConfig&, bool) {}
