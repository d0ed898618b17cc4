// glimmox issue #1: the program entry.
#include "app/run.h"
#include "shell/lifecycle.h"

int main(int argc, char** argv) {
    return app::Run(argc, argv, [] { shell::RunMagazine(); });
}
