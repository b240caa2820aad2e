// sousuo: a small web-search strip for the desktop.

#include "build_config.h"
#include "gtk/program.h"

#ifdef SOUSUO_READS_PACKAGED_CONTENT
constexpr bool ReadsPackagedContent = true;
#else
constexpr bool ReadsPackagedContent = false;
#endif

int main(int argc, char** argv) {
    sousuo::gtk::runProgram(
        {.addresses = {sousuo::build::ContentBaseUrl, sousuo::build::SearchUrlPrefix},
         .applicationId = sousuo::build::ApplicationId,
         .arguments = {argv + (argc > 0 ? 1 : 0), argv + argc},
         .packagedContent = ReadsPackagedContent});
}
