#pragma once
// JVSceneMapPoint: the mark the city map puts at its centre, where the
// place it names lies; it carries no title.
//
//   JVSceneMapPoint point(map->centerCoordinate());
//   map->addAnnotation(point.annotation());
//
// Thread-safety: a plain value.

#include "platform/uikit/map/MKMapView.h"

struct JVSceneMapPoint {
    explicit JVSceneMapPoint(CLLocationCoordinate2D at) : coordinate(at) {}
    MKPointAnnotation annotation() const { return MKPointAnnotation { coordinate, "" }; }

    CLLocationCoordinate2D coordinate;
};
