#pragma once
// phone.handlePhoneNumber {"phoneNumber": text} (older family): the phone
// number sheet (JVPhoneService); answers the empty text, or 4001
// "phoneNumber parameter invalid" without a number text.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVPhonePlugin : public JVBasePlugin {
    JV_CLASS(JVPhonePlugin, JVBasePlugin)
public:
    JVPhonePlugin();
};
