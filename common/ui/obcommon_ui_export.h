/*
 * Gives marked symbols default visibility, so other modules can link them.
 */
#pragma once
#define OBCOMMON_UI_EXPORT __attribute__((visibility("default")))
