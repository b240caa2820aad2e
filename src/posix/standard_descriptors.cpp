#include "posix/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sousuo {

void openClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, as the lower ones are open by now.
        const int null = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (null < 0) ::_exit(127);
        if (null != fd) {
            if (::dup2(null, fd) != fd) ::_exit(127);
            ::close(null);
        }
    }
}

}  // namespace sousuo
