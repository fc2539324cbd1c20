/*
 * Looks up a picture by its path inside the skin bundle: "jv_scene_add" is asked for as
 * "JVSmartSceneDefaultUISkin.bundle/jv_scene_add".
 */
#include "features/scene/list/UIImageJVSceneDefaultSkin.h"

UIImagePtr jv_scene_default_skin_imageNamed(const std::string& name)
{
    return UIImage::imageNamed("JVSmartSceneDefaultUISkin.bundle/" + name);
}
