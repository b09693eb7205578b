#include <fcntl.h>
#include <unistd.h>

#include "run/run_main.h"

int main(int argc, char** argv) {
    // A closed standard descriptor would be taken by the next file opened,
    // and messages meant for the terminal would land in the scene.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0) {
            const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) ::close(null);  // cannot happen: the lowest free one is fd
        }
    }
    return vorn::run_main(argc, argv);
}
