#include "modulekit/JVSocialShareModel.h"

JV_REGISTER_CLASS(JVSocialShareModel);

std::shared_ptr<JVSocialShareModel> JVSocialShareModel::modelWithShareType(std::uint64_t shareType)
{
    return std::make_shared<JVSocialShareModel>(shareType);
}
