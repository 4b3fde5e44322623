// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "broker_setup.h"
#include "edition.h"
#include "network_board.h"

#include <optional>

namespace zorvat {

// Answers --help and --version before any window exists, so that they work without a display
// too, and refuses a --web without a usable port. Returns the exit code when the program is
// not to start. Every other argument is left to Qt (-platform, -style, ...), which ignores
// what it does not know.
std::optional<int> answerProgramOptions(int argc, char** argv, Edition edition);

// --web PORT turns the board on the network on at that port for this run, --web-local with it
// for this machine only; nothing when not asked for.
std::optional<WebSetup> webOption(int argc, char** argv);

// --mqtt URL [--mqtt-topic PREFIX] publishes to that broker for this run; nothing when not
// asked for.
std::optional<BrokerSetup> brokerOption(int argc, char** argv);

} // namespace zorvat
