#pragma once
// The version of the native interface the app offers to panel bundles; the
// cloud requests carry it ("appRnVersion") and panel events report it.
//
// Thread-safety: a constant.

#include <string>

class JarvoRNApi {
public:
    static std::string version() { return "5.23"; }
};
