#pragma once
// CloudColourLampDemo: a colour lamp in the demo home ("Colour lamp"), whose
// tile's functions are its brightness, its colour (hue, saturation and
// value in one text point, input type "colour") and its night light (a
// light of one warm hue: saturation and value, input type "colour_sv").
// The run command seeds it when JV_CLOUD_COLOUR_LAMP=1, after
// CloudDemo::seed(); the device simulator plays it as any demo device.
// Colour values are twelve hex digits (docs/protocols.md 34.7).
//
//   CloudColourLampDemo::seed(cloud);
//
// Thread-safety: as the store.

#include "platform/foundation/NSError.h"

class LocalCloud;

class CloudColourLampDemo {
public:
    static constexpr const char* kDevice = "demo-colour-0001";
    static Status seed(LocalCloud& cloud);
};
