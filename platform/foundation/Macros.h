/*
 * Joins two tokens after expanding them, through a second macro.
 */
#pragma once
#define JV_CONCAT_INNER(a, b) a##b
#define JV_CONCAT(a, b) JV_CONCAT_INNER(a, b)
