// A library preloaded into vorn by the tests: it counts the calls through
// which the program meets the system, and makes one of them fail.
//
//   VORN_FAULT_CALL   the kind to fail: read (read, pread), write, open
//                     (open, openat, fopen), rename (renameat, linkat),
//                     ftruncate, alloc (malloc and its kin fail with
//                     ENOMEM), or throw (operator new throws an exception
//                     of no kind the program knows)
//   VORN_FAULT_AT     which call of that kind fails, from 1; 0 or unset
//                     fails none
//   VORN_FAULT_ERRNO  the errno it fails with (default EIO)
//   VORN_FAULT_REPORT a file that gets, at exit, one line "KIND COUNT" for
//                     every kind
//
// Only the program's own calls are seen: the C library's calls to itself
// do not go through these names.

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" {
// The allocation functions below use these glibc entry points instead of `next`, because dlsym may
// itself allocate and would come back into the wrapper that called it.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

// The values index `counts` and `kind_names`, so both orders must agree; `kinds` stays last, as it
// is their size.
enum Kind { k_read, k_write, k_open, k_rename, k_ftruncate, k_alloc, k_throw, kinds };
constexpr const char* kind_names[kinds] = {"read", "write", "open", "rename", "ftruncate", "alloc", "throw"};

std::atomic<long> counts[kinds];
std::atomic<int> setup_state{0};  // 0 not read, 1 reading, 2 read
// Matches no kind, so an unset or unknown VORN_FAULT_CALL makes nothing fail.
int fault_kind = -1;
long fault_at = 0;
int fault_errno = EIO;

// Reads leading digits only: "12x" gives 12, and null, "-5" or a name such as "EIO" gives 0.
long number(const char* text) {
    long n = 0;
    if (text == nullptr) return 0;
    for (; *text >= '0' && *text <= '9'; ++text) n = n * 10 + (*text - '0');
    return n;
}

void read_setup() {
    int expected = 0;
    // One thread moves the state from 0 to 1 and reads the settings; the others spin until it is
    // 2. Nothing before that store may call a function replaced here: it would enter `read_setup`
    // again on the same thread and spin for ever.
    if (!setup_state.compare_exchange_strong(expected, 1)) {
        while (setup_state.load() != 2) {
        }
        return;
    }
    if (const char* kind = std::getenv("VORN_FAULT_CALL")) {
        for (int k = 0; k < kinds; ++k) {
            if (std::strcmp(kind, kind_names[k]) == 0) fault_kind = k;
        }
    }
    fault_at = number(std::getenv("VORN_FAULT_AT"));
    if (const char* e = std::getenv("VORN_FAULT_ERRNO")) fault_errno = static_cast<int>(number(e));
    // Must come last: it publishes the plain variables above to threads that see 2 in `fails`.
    setup_state.store(2);
}

// Counts the call; true when it is the one to fail.
bool fails(Kind kind) {
    if (setup_state.load(std::memory_order_acquire) != 2) read_setup();
    // Each call gets its own number, even across threads, so just one fails: with VORN_FAULT_AT=3
    // the first two pass, the third fails and a retry passes. Numbers start at 1, so 0 never
    // matches.
    const long n = counts[kind].fetch_add(1) + 1;
    return kind == fault_kind && n == fault_at;
}

// Finds the definition that comes after this library in the search order. `F` must be the exact
// type of the named function, as the cast checks nothing. Callers keep the result in a static, so
// each name is looked up once.
template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Runs at a normal exit; a process that is killed or leaves through _exit writes no report.
__attribute__((destructor)) void report() {
    const char* path = std::getenv("VORN_FAULT_REPORT");
    if (path == nullptr) return;
    // Direct system calls keep the report's own open and writes from being counted or made to
    // fail.
    const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0600));
    if (fd < 0) return;
    for (int k = 0; k < kinds; ++k) {
        char line[64];
        const int size = std::snprintf(line, sizeof line, "%s %ld\n", kind_names[k], counts[k].load());
        ::syscall(SYS_write, fd, line, static_cast<std::size_t>(size));
    }
    ::syscall(SYS_close, fd);
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buf, std::size_t count) {
    // The failing call never reaches the system, so no bytes are consumed and the file position
    // stays. The comma sets errno first, then gives the return value.
    if (fails(k_read)) return errno = fault_errno, -1;
    static auto real = next<ssize_t (*)(int, void*, std::size_t)>("read");
    return real(fd, buf, count);
}

// Shares its counter with `read`: after one read, a pread is call 2 of the kind.
ssize_t pread(int fd, void* buf, std::size_t count, off_t offset) {
    if (fails(k_read)) return errno = fault_errno, -1;
    static auto real = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return real(fd, buf, count, offset);
}

// Builds with 64-bit file offsets can bind pread to this name, and those calls would otherwise go
// uncounted. The other names ending in 64 are here for the same reason.
ssize_t pread64(int fd, void* buf, std::size_t count, off_t offset) {
    if (fails(k_read)) return errno = fault_errno, -1;
    static auto real = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread64");
    return real(fd, buf, count, offset);
}

ssize_t write(int fd, const void* buf, std::size_t count) {
    if (fails(k_write)) return errno = fault_errno, -1;
    static auto real = next<ssize_t (*)(int, const void*, std::size_t)>("write");
    return real(fd, buf, count);
}

static mode_t mode_of(int flags, va_list args) {
    // A mode is passed only with these flags, and reading one that is absent is undefined.
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; a plain test for
    // nonzero would also match an ordinary directory open.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    if (fails(k_open)) return errno = fault_errno, -1;
    static auto real = next<int (*)(const char*, int, ...)>("open");
    // Without a creating flag the mode is 0 and the real function ignores it.
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    if (fails(k_open)) return errno = fault_errno, -1;
    static auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    if (fails(k_open)) return errno = fault_errno, -1;
    static auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    if (fails(k_open)) return errno = fault_errno, -1;
    static auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(dirfd, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
    if (fails(k_open)) return errno = fault_errno, nullptr;
    static auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, how);
}

FILE* fopen64(const char* path, const char* how) {
    if (fails(k_open)) return errno = fault_errno, nullptr;
    static auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, how);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    if (fails(k_rename)) return errno = fault_errno, -1;
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(from_dir, from, to_dir, to);
}

int rename(const char* from, const char* to) {
    if (fails(k_rename)) return errno = fault_errno, -1;
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

// Counts as a rename because linkat is how a file opened with O_TMPFILE gets its name.
int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    if (fails(k_rename)) return errno = fault_errno, -1;
    static auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(from_dir, from, to_dir, to, flags);
}

int ftruncate(int fd, off_t length) {
    if (fails(k_ftruncate)) return errno = fault_errno, -1;
    static auto real = next<int (*)(int, off_t)>("ftruncate");
    return real(fd, length);
}

int ftruncate64(int fd, off_t length) {
    if (fails(k_ftruncate)) return errno = fault_errno, -1;
    static auto real = next<int (*)(int, off_t)>("ftruncate64");
    return real(fd, length);
}

void* malloc(std::size_t size) {
    // ENOMEM whatever VORN_FAULT_ERRNO says.
    if (fails(k_alloc)) return errno = ENOMEM, nullptr;
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    if (fails(k_alloc)) return errno = ENOMEM, nullptr;
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    // The old block is untouched and still belongs to the caller, as after a real failure.
    if (fails(k_alloc)) return errno = ENOMEM, nullptr;
    return __libc_realloc(p, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    if (fails(k_alloc)) return errno = ENOMEM, nullptr;
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // This function reports by its return value, and `*out` is written only on success.
    if (fails(k_alloc)) return ENOMEM;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

// Not counted, and a match for the `__libc_` allocators used above.
void free(void* p) { __libc_free(p); }

}  // extern "C"

// An exception the program cannot expect, from wherever it allocates.
void* operator new(std::size_t size) {
    // Building the exception may allocate and enter this operator again; the count is then past
    // `fault_at`, so the inner call does not throw.
    if (fails(k_throw)) throw std::runtime_error("an exception of no kind the program knows");
    for (;;) {
        // Goes through the malloc above, so each new counts under throw and under alloc. Size 0
        // becomes 1 because malloc(0) may return null, which would look like a failure here.
        if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
        if (std::new_handler handler = std::get_new_handler()) {
            // A handler may free memory, after which the loop tries again. That try is a new alloc
            // call, so an injected failure does not repeat.
            handler();
        } else {
            throw std::bad_alloc();
        }
    }
}
// Counted once, by the operator it calls.
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
