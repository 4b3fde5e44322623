// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_options.h"
#include "startup.h"

int main(int argc, char** argv) {
    // A value means the command line has already been answered (help, version, an export or a
    // refused option), and the program exits with it.
    if (const auto exitCode = zorvat::answerProgramOptions(argc, argv, zorvat::Edition::Difference))
        return *exitCode;
    return zorvat::runProgram(argc, argv, zorvat::Edition::Difference,
                              zorvat::webOption(argc, argv), {}, zorvat::brokerOption(argc, argv));
}
