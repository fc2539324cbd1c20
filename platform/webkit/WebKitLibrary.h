#pragma once
// The web engine's libraries (WebKitGTK with GTK, libsoup and its
// JavaScriptCore) load when the first web page starts the engine, not with
// the program: they bring some ninety libraries of their own, whose
// loading and relocation every launch paid for before main, and whose
// pages stayed resident in sessions that never showed a web page.
//
// Code of this folder calls the engine through WebKitCalls.h, included
// last, which sends each call through the loaded table.

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string>

#include "platform/foundation/LazyLibrary.h"

#define JV_WEBKIT_FUNCTIONS(X) \
    X(gdk_window_get_scale_factor) X(jsc_options_set_boolean) X(gtk_container_add) X(gtk_container_get_type) X(gtk_init_check) \
    X(gtk_offscreen_window_new) X(gtk_widget_destroy) X(gtk_widget_get_type) X(gtk_widget_get_window) \
    X(gtk_widget_realize) X(gtk_widget_set_size_request) X(gtk_widget_show_all) X(gtk_window_get_type) \
    X(gtk_window_resize) X(gtk_window_set_default_size) X(jsc_value_is_null) X(jsc_value_is_undefined) \
    X(jsc_value_to_json) X(soup_cookie_free) X(soup_cookie_get_domain) X(soup_cookie_get_http_only) \
    X(soup_cookie_get_name) X(soup_cookie_get_path) X(soup_cookie_get_secure) X(soup_cookie_get_value) \
    X(soup_cookie_new) X(soup_cookie_set_http_only) X(soup_cookie_set_same_site_policy) \
    X(soup_cookie_set_secure) X(soup_message_headers_foreach) X(soup_message_headers_get_one) X(soup_message_headers_replace) X(webkit_back_forward_list_get_nth_item) \
    X(webkit_cookie_manager_add_cookie) X(webkit_cookie_manager_add_cookie_finish) \
    X(webkit_cookie_manager_delete_cookie) X(webkit_cookie_manager_delete_cookie_finish) \
    X(webkit_cookie_manager_get_all_cookies) X(webkit_cookie_manager_get_all_cookies_finish) \
    X(webkit_cookie_manager_get_cookies) X(webkit_cookie_manager_get_cookies_finish) \
    X(webkit_cookie_manager_get_type) X(webkit_javascript_result_get_js_value) \
    X(webkit_navigation_action_get_frame_name) X(webkit_navigation_action_get_navigation_type) \
    X(webkit_navigation_action_get_request) \
    X(webkit_navigation_action_is_redirect) X(webkit_navigation_action_is_user_gesture) \
    X(webkit_navigation_policy_decision_get_navigation_action) X(webkit_navigation_policy_decision_get_type) \
    X(webkit_network_error_quark) X(webkit_policy_decision_ignore) X(webkit_policy_decision_use) \
    X(webkit_policy_error_quark) X(webkit_script_dialog_close) X(webkit_script_dialog_confirm_set_confirmed) \
    X(webkit_script_dialog_get_dialog_type) X(webkit_script_dialog_get_message) \
    X(webkit_script_dialog_prompt_get_default_text) X(webkit_script_dialog_prompt_set_text) \
    X(webkit_script_dialog_ref) X(webkit_script_dialog_unref) \
    X(webkit_security_manager_register_uri_scheme_as_secure) X(webkit_settings_get_user_agent) \
    X(webkit_settings_new) X(webkit_settings_set_hardware_acceleration_policy) \
    X(webkit_settings_set_javascript_can_open_windows_automatically) X(webkit_settings_set_user_agent) \
    X(webkit_uri_request_get_http_headers) X(webkit_uri_request_get_http_method) X(webkit_uri_request_get_uri) X(webkit_uri_request_new) \
    X(webkit_uri_scheme_request_finish) X(webkit_uri_scheme_request_finish_error) \
    X(webkit_uri_scheme_request_get_uri) X(webkit_uri_scheme_request_get_web_view) \
    X(webkit_user_content_manager_add_script) X(webkit_user_content_manager_new) \
    X(webkit_user_content_manager_register_script_message_handler) \
    X(webkit_user_content_manager_register_script_message_handler_in_world) \
    X(webkit_user_content_manager_unregister_script_message_handler) \
    X(webkit_user_content_manager_unregister_script_message_handler_in_world) X(webkit_user_script_new) \
    X(webkit_user_script_new_for_world) X(webkit_user_script_unref) \
    X(webkit_web_context_allow_tls_certificate_for_host) X(webkit_web_context_get_cookie_manager) \
    X(webkit_web_context_get_security_manager) X(webkit_web_context_new_with_website_data_manager) \
    X(webkit_web_context_register_uri_scheme) X(webkit_web_view_can_go_back) \
    X(webkit_web_view_evaluate_javascript) X(webkit_web_view_evaluate_javascript_finish) \
    X(webkit_web_view_get_back_forward_list) X(webkit_web_view_get_context) X(webkit_web_view_get_settings) \
    X(webkit_web_view_get_snapshot) X(webkit_web_view_get_snapshot_finish) X(webkit_web_view_get_title) \
    X(webkit_web_view_get_type) X(webkit_web_view_get_uri) X(webkit_web_view_go_back) \
    X(webkit_web_view_go_to_back_forward_list_item) X(webkit_web_view_is_loading) X(webkit_web_view_load_html) \
    X(webkit_web_view_load_request) X(webkit_web_view_load_uri) X(webkit_web_view_new_with_context) \
    X(webkit_web_view_reload_bypass_cache) X(webkit_web_view_stop_loading) \
    X(webkit_web_view_terminate_web_process) X(webkit_website_data_manager_new)

struct WebKitLibrary {
    JV_WEBKIT_FUNCTIONS(JV_LAZY_MEMBER)

    // The process's one copy, loaded on the first call; null when the
    // engine's library or one of its functions is missing, and then
    // loadError() says which.
    static const WebKitLibrary* shared();
    static const std::string& loadError();
};

// The loaded library, for code that runs once the engine has started (a
// missing library ends the process here, with its reason).
const WebKitLibrary& webKit();
