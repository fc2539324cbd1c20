#pragma once
// CamSimJpeg: the scene's current picture as a baseline JPEG (libjpeg,
// 4:2:0 from the scene's own I420 planes, so the bytes are what the video
// shows).

#include "platform/foundation/Bytes.h"

class CamSimScene;

class CamSimJpeg {
public:
    static Bytes encode(const CamSimScene& scene, int quality);
};
