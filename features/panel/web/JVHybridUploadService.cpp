/*
 * Registers the class; the upload itself is inherited from JVUploadService.
 */
#include "features/panel/web/JVHybridUploadService.h"

JV_REGISTER_CLASS(JVHybridUploadService);
