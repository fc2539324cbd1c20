/*
 * Starts the link list refresh without callbacks, so the task learns nothing of its outcome.
 */
#include "modulekit/modules/JVDomainQueryTask.h"

#include "foundation/domains/JVDomainQueryRequest.h"

JV_REGISTER_CLASS(JVDomainQueryTask);

void JVDomainQueryTask::start() { JVDomainQueryRequest::updateLocalURLListWithSuccess(nullptr, nullptr); }
