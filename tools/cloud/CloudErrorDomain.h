#pragma once
// The error domain of every failure the local cloud reports about itself
// (its store, broker access, certificates), as opposed to a call's answer.
inline constexpr const char* kLocalCloudErrorDomain = "JVLocalCloudErrorDomain";
