#include "modulekit/JVTabItemAttribute.h"

JV_REGISTER_CLASS(JVTabItemAttribute);
