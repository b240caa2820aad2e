// A program started with some of its standard descriptors closed gets /dev/null on exactly those,
// so that the next file or socket it opens cannot take their numbers.

#include "posix/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

namespace sousuo {
namespace {

bool isNull(int fd) {
    struct stat info {};
    struct stat null {};
    return ::fstat(fd, &info) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(info.st_mode) &&
           info.st_rdev == null.st_rdev;
}

// In a child: 0 to 2 are a pipe's ends first, the `closed` ones are then closed, and after the
// repair every closed one must be /dev/null and the others still the pipe, and the next
// descriptor opened must be above 2. The child's exit code says which check failed.
int repairInChild(std::initializer_list<int> closed) {
    const pid_t child = ::fork();
    if (child == 0) {
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(10);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(ends[fd == 0 ? 0 : 1], fd);
        ::close(ends[0]);
        ::close(ends[1]);
        bool wasClosed[3] = {};
        for (const int fd : closed) {
            ::close(fd);
            wasClosed[fd] = true;
        }
        openClosedStandardDescriptors();
        for (int fd = 0; fd <= 2; ++fd) {
            struct stat info {};
            if (::fstat(fd, &info) != 0) ::_exit(20 + fd);
            if (wasClosed[fd] != isNull(fd)) ::_exit(30 + fd);
            if (!wasClosed[fd] && !S_ISFIFO(info.st_mode)) ::_exit(40 + fd);
        }
        const int next = ::open("/dev/null", O_RDONLY);
        ::_exit(next > 2 ? 0 : 50);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardDescriptors, ClosedOnesGetDevNullAndOpenOnesStay) {
    const std::initializer_list<int> cases[] = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const std::initializer_list<int>& closed : cases) {
        std::string name;
        for (const int fd : closed) name += std::to_string(fd) + " ";
        EXPECT_EQ(repairInChild(closed), 0) << "closed: " << name;
    }
}

}  // namespace
}  // namespace sousuo
