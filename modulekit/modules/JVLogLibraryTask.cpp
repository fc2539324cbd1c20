/*
 * Publishes run mode and priority as class methods registered by selector, so they can be looked
 * up without a task object; start() then hands over to JVLoggerImpl.
 */
#include "modulekit/modules/JVLogLibraryTask.h"

#include "foundation/log/JVLoggerImpl.h"
#include "modulekit/JVClassMethodTable.h"

JV_REGISTER_CLASS(JVLogLibraryTask);
JV_REGISTER_CLASS_METHOD(JVLogLibraryTask, JVLaunchTaskProtocol::kRunModeSelector, &JVLogLibraryTask::runMode);
JV_REGISTER_CLASS_METHOD(JVLogLibraryTask, JVLaunchTaskProtocol::kPrioritySelector, &JVLogLibraryTask::priority);

unsigned long JVLogLibraryTask::runMode() { return JVLaunchTaskProtocol::kRunModeMainSync; }

unsigned long JVLogLibraryTask::priority() { return kPriority; }

void JVLogLibraryTask::start() { JVLoggerImpl::startLog(); }
