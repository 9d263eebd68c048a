/*
 * Gives marked declarations default visibility, so the shared library exports them.
 */
#pragma once
#define OBCOMMON_EXPORT __attribute__((visibility("default")))
