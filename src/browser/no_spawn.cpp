// The WebAssembly build's stand-in for starting another program, which a page
// (or node without a shell) cannot do: the desktop's --open-report hands its
// picture to xdg-open, and here says it could not.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
    return ENOSYS;
}
