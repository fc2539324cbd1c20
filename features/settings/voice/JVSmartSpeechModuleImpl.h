#pragma once
// JVSmartSpeechModuleImpl: the voice control module of the brand's module
// list. It serves JVSpeechProtocol (opens voice control over the top
// screen), the app's voice engine behind JVVoiceProtocol
// (JVSpeechVoiceEngine), and the route "jv_family_speech" the home-screen
// shortcut and outside links open (which always answers NO, as the screen
// is presented rather than routed).
//
// Thread-safety: main thread.

#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVSpeechProtocol.h"
#include "platform/foundation/NSObject.h"

inline constexpr const char* JV_URL_SMARTHOUSE_JV_FAMILY_SPEECH = "jv_family_speech";

class JVSmartSpeechModuleImpl : public NSObject, public JVModuleRouteRegisterProtocol,
                                public JVModuleServiceRegisterProtocol, public JVSpeechProtocol {
    JV_CLASS(JVSmartSpeechModuleImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    void showSpeechController() override;
};
