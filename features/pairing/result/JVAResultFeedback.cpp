#include "features/pairing/result/JVAResultFeedback.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVFeedBackProtocol.h"
#include "uikit/core/JXProgressUtils.h"

std::string jv_resultFeedbackKey(const std::string& devId)
{
    return devId + ":8";
}

void jv_resultFeedback(const JVAddDeviceResultModel& result)
{
    if (result.devId.empty())
        return JXProgressUtils::showError(jv_localized("jv_config_id_not_found"));
    if (auto feedback = JVModule::serviceOfProtocol<JVFeedBackProtocol>())
        feedback->gotoFeedBackViewControllerWithKey(jv_resultFeedbackKey(result.devId), true);
}
