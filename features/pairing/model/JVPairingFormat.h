#pragma once
// jv_pairingFormat: a localised format with one place ("%ld", "%d", "%@"
// or "%s") filled with a value, as text (never as a printf format); a format without a place gets the value
// after a space, so a translation that lost its place still says it.
//
//   jv_pairingFormat(jv_localized("config_sub_device_search_config_success_tip"), "3")

#include <string>

std::string jv_pairingFormat(const std::string& format, const std::string& value);
