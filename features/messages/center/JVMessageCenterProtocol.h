#pragma once
// JVMessageCenterProtocol: the message centre's service. It asks nothing
// yet: other modules open the centre by its routes
// (JV_URL_MESSAGECENTER_MESSAGECENTER, JV_URL_MESSAGECENTER_PUSH_SETTING);
// the service says the module is there.
//
//   if (JVModule::serviceOfProtocol<JVMessageCenterProtocol>()) ...
//
// Thread-safety: main thread only.

class JVMessageCenterProtocol {
public:
    static constexpr const char* kProtocolName = "JVMessageCenterProtocol";
    virtual ~JVMessageCenterProtocol() = default;
};
