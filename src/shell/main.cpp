// glimmox issue #1: the program entry.
#include "host/run.h"
#include "shell/lifecycle.h"

int main(int argc, char** argv) {
    return host::Run(argc, argv, [] { shell::RunMagazine(); });
}
