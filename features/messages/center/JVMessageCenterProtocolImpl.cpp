/*
 * Holds only the class registration; the service has no behaviour.
 */
#include "features/messages/center/JVMessageCenterProtocolImpl.h"

JV_REGISTER_CLASS(JVMessageCenterProtocolImpl);
