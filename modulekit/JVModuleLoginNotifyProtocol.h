#pragma once
// The account notifies. A module lists the names it wants in
// registRespondsNotifies() and publishes a method of the same name:
//
//   JV_REGISTER_SELECTOR(JVHomeModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
//                        &JVHomeModuleImpl::userDidLoginSuccess);

class JVModuleLoginNotifyProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleLoginNotifyProtocol";
    static constexpr const char* kUserDidRegisterSuccess = "userDidRegisterSuccess";
    static constexpr const char* kUserDidLoginSuccess = "userDidLoginSuccess";
    static constexpr const char* kUserDidAutoLoginSuccess = "userDidAutoLoginSuccess";
    static constexpr const char* kUserDidLogOut = "userDidLogOut";
    static constexpr const char* kUserDidForcedLogOut = "userDidForcedLogOut";

    virtual ~JVModuleLoginNotifyProtocol() = default;
};
