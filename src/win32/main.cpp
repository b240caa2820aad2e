// sousuo: a small web-search strip for the desktop.

#include "build_config.h"
#include "win32/program.h"

int main() {
    sousuo::win32::runProgram({sousuo::build::ContentBaseUrl, sousuo::build::SearchUrlPrefix,
                               sousuo::build::SuggestUrlPrefix});
}
