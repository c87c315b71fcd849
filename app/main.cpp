// The program: runs the app headless from "StartScene". See app/Runner.h for the options and the script.
#include <cstdio>
#include <string>

#include "app/Runner.h"

int main(int argc, char** argv) {
    qm::RunOptions options;
    bool help = false;
    std::string error;
    if (!qm::ParseOptions(argc, argv, options, help, error)) {
        std::fprintf(stderr, "quelmora: %s\n%s", error.c_str(), qm::Usage().c_str());
        return 2;
    }
    if (help) {
        std::fputs(qm::Usage().c_str(), stdout);
        return 0;
    }
    return qm::Runner(options).Run();
}
