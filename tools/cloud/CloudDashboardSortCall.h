#pragma once
// "jarvo.m.location.dashboard.sort" 1.0: an administrator of a home stores
// the order of the home's dashboard readings. Parameters {"ids": [reading
// ids, new order]}, the home as the query parameter "gid". Only the home's
// own readings may be named; the rest keep their order after them.
//
// docs/protocols.md, section 19.
//
// Thread-safety: as the cloud's calls.

#include <memory>

class CloudHomeScreenCalls;
class LocalCloud;

void registerDashboardSort(LocalCloud& cloud, std::weak_ptr<CloudHomeScreenCalls> readings);
