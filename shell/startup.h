// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "broker_setup.h"
#include "edition.h"
#include "journal_types.h"
#include "network_board.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zorvat {

class TfrmCas;

// What a run that did not end cleanly left, taken up by the window before it shows: the
// results listed again, the board's setup as it last changed, and the offer to carry on with
// the device as it last set itself up.
void takeUpUnfinishedRun(TfrmCas& window, const std::vector<RestoredResult>& restored,
                         const std::map<QString, QString>& settings);

// The whole program: windows, real adapters, event loop. Returns the exit code. web, when
// given, sets the board on the network for this run instead of kq.ini, broker the same for
// publishing to a broker. started runs once the main window is shown (end-to-end tests drive
// the program from there).
int runProgram(int argc, char** argv, Edition edition, std::optional<WebSetup> web = {},
               const std::function<void(TfrmCas&)>& started = {},
               std::optional<BrokerSetup> broker = {});

} // namespace zorvat
