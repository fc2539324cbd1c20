/*
 * Answers with the program's declared configurations, straight from JVConfigUsage's own table.
 */
#include "foundation/config/JVConfigHub.h"

#include "foundation/config/JVConfigUsage.h"

const std::vector<JVConfigMetaData>& JVConfigHub::p_getUserConfigUsage() { return JVConfigUsage::userConfigUsage(); }
