#pragma once
// JVNearbyDeviceFace: how a found device shows on the nearby pages: its
// name, the address of its picture (the cloud's iconUrl) and the bundle
// picture shown until that arrives or when it has none. The radar's badge
// and the found list's row read the device's own fields and those of its
// cloud, gateway or Bluetooth records in slightly different orders, each
// by kind; a mesh entry that stands for several nodes says how many.
// Never a letter of the name: without any name a device is "New Device".
//
//   auto face = JVNearbyDeviceFace::forRow(*entry);
//   jv_setImageWithURL(icon, face.iconUrl, UIImage::imageNamed(face.placeholder));
//
// Thread rule: any thread; pure.

#include <string>

#include "sdk/activator/search/JVSearchActivatorModels.h"

struct JVNearbyDeviceFace {
    std::string name;
    std::string iconUrl;
    std::string placeholder;

    static JVNearbyDeviceFace forBadge(JVActivatorDeviceModel& entry);
    static JVNearbyDeviceFace forRow(JVActivatorDeviceModel& entry);
    // "bleconfig_scan_know_mesh_tip" filled with the name and the count.
    static std::string meshGroupText(const std::string& name, std::size_t count);
};
