// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
/* Injected I/O faults, loaded with LD_PRELOAD: write, fsync and rename fail on chosen
 * paths, as a full or failing disk would make them fail.
 *
 *   KERF_FAULT_PATH   part of the path a fault applies to (a file opened under a path
 *                     holding it, or a rename from or to one)
 *   KERF_FAULT_CALL   write, fsync or rename
 *   KERF_FAULT_ERRNO  the error number to fail with (default ENOSPC)
 *   KERF_FAULT_AFTER  write only: bytes that succeed before the failure (default 0)
 */
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" {

#define MAX_FD 4096
static char watched[MAX_FD];
static long long written[MAX_FD];

static const char* fault_path(void) { return getenv("KERF_FAULT_PATH"); }
static int call_is(const char* name) {
    const char* c = getenv("KERF_FAULT_CALL");
    return c && strcmp(c, name) == 0;
}
static int matches(const char* path) {
    const char* p = fault_path();
    return p && *p && path && strstr(path, p) != nullptr;
}
static int fault_errno(void) {
    const char* e = getenv("KERF_FAULT_ERRNO");
    return e ? atoi(e) : ENOSPC;
}
static void track(int fd, const char* path) {
    if (fd >= 0 && fd < MAX_FD) {
        watched[fd] = char(matches(path));
        written[fd] = 0;
    }
}

int open(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...) = nullptr;
    if (!real) real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    va_list ap;
    va_start(ap, flags);
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(ap, unsigned)) : 0;
    va_end(ap);
    int fd = real(path, flags, mode);
    track(fd, path);
    return fd;
}
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dirfd, const char* path, int flags, ...) {
    static int (*real)(int, const char*, int, ...) = nullptr;
    if (!real) real = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
    va_list ap;
    va_start(ap, flags);
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(ap, unsigned)) : 0;
    va_end(ap);
    int fd = real(dirfd, path, flags, mode);
    track(fd, path);
    return fd;
}
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));

ssize_t write(int fd, const void* buf, size_t n) {
    static ssize_t (*real)(int, const void*, size_t) = nullptr;
    if (!real) real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    if (fd >= 0 && fd < MAX_FD && watched[fd] && call_is("write")) {
        const char* a = getenv("KERF_FAULT_AFTER");
        long long allowed = (a ? atoll(a) : 0) - written[fd];
        if (allowed <= 0) {
            errno = fault_errno();
            return -1;
        }
        if (static_cast<long long>(n) > allowed) n = static_cast<size_t>(allowed);
        ssize_t r = real(fd, buf, n);
        if (r > 0) written[fd] += r;
        return r;
    }
    return real(fd, buf, n);
}

int fsync(int fd) {
    static int (*real)(int) = nullptr;
    if (!real) real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (fd >= 0 && fd < MAX_FD && watched[fd] && call_is("fsync")) {
        errno = fault_errno();
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*) = nullptr;
    if (!real) real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (call_is("rename") && (matches(from) || matches(to))) {
        errno = fault_errno();
        return -1;
    }
    return real(from, to);
}

}  // extern "C"
