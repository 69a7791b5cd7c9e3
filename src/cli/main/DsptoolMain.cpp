/*
 * Entry point: runs dsptool on the arguments, and its result becomes the exit status.
 */
#include <iostream>

#include "cli/Dsptool.h"

int main(int argc, char** argv) {
    return RunDsptool(argc, argv, std::cout, std::cerr);
}
