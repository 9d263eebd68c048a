/* Linked into every target of the sanitizer build (the OB_SANITIZE block of
 * CMakeLists.txt). GCC links UndefinedBehaviorSanitizer as a runtime of its
 * own beside AddressSanitizer's; both read log_path, but UBSan hands it to
 * __sanitizer_set_report_path, which the dynamic linker resolves to
 * AddressSanitizer's copy, so UBSan's reports stayed on stderr, where a
 * report of a child whose output no one reads is lost. At load this gives
 * UBSan's own copy the log_path of UBSAN_OPTIONS, so its reports land in
 * the report folder with the others. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

__attribute__((constructor)) static void ob_ubsan_report_path(void)
{
    const char* options = getenv("UBSAN_OPTIONS");
    const char* at = options ? strstr(options, "log_path=") : NULL;
    if (!at)
        return;
    at += strlen("log_path=");
    char path[4096];
    const size_t length = strcspn(at, ":");
    if (length == 0 || length >= sizeof path)
        return;
    memcpy(path, at, length);
    path[length] = '\0';
    void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!ubsan)
        return;
    /* Looked up in UBSan's runtime itself, not the first in load order. */
    void (*set)(const char*) = (void (*)(const char*))dlsym(ubsan, "__sanitizer_set_report_path");
    if (set)
        set(path);
    dlclose(ubsan);
}
