#pragma once
// WGS-84 (what location services give) to and from GCJ-02 (what maps of
// mainland China use). Outside mainland China both directions return the
// input unchanged. The reverse direction iterates the forward offset
// until it lands within a millimetre of the map's point. Pure functions;
// any thread.

#include "foundation/geo/JVLocationCoordinate2D.h"

bool jv_outOfChina(double latitude, double longitude);

// The raw offsets, with x = longitude - 105 and y = latitude - 35.
double jv_transformLat(double x, double y);
double jv_transformLon(double x, double y);

JVLocationCoordinate2D JV_CoordinateWGS84ToGCJ02(JVLocationCoordinate2D coordinate);
JVLocationCoordinate2D JV_CoordinateGCJ02ToWGS84(JVLocationCoordinate2D coordinate);
