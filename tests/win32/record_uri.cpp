// A stand-in for the browser in the GUI tests: the test prefix names it as the handler of http and
// https addresses, and it appends each address it is given to the file named by
// SOUSUO_OPENED_LOG, one a line.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* log = std::getenv("SOUSUO_OPENED_LOG");
    if (log == nullptr || argc < 2) return 1;
    std::FILE* file = std::fopen(log, "ab");
    if (file == nullptr) return 1;
    std::fprintf(file, "%s\n", argv[1]);
    return std::fclose(file) == 0 ? 0 : 1;
}
