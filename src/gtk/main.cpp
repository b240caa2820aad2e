// sousuo: a small web-search strip for the desktop.

#include <malloc.h>

#include "build_config.h"
#include "gtk/program.h"
#include "posix/standard_descriptors.h"

#ifdef SOUSUO_READS_PACKAGED_CONTENT
constexpr bool ReadsPackagedContent = true;
#else
constexpr bool ReadsPackagedContent = false;
#endif

int main(int argc, char** argv) {
    sousuo::openClosedStandardDescriptors();
    // The program's few threads allocate little and seldom: one malloc arena for all of them
    // keeps the idle footprint down, where each thread's own arena would keep its freed pages.
    mallopt(M_ARENA_MAX, 1);
    sousuo::gtk::runProgram(
        {.addresses = {sousuo::build::ContentBaseUrl, sousuo::build::SearchUrlPrefix,
                       sousuo::build::SuggestUrlPrefix},
         .applicationId = sousuo::build::ApplicationId,
         .arguments = {argv + (argc > 0 ? 1 : 0), argv + argc},
         .packagedContent = ReadsPackagedContent});
}
