// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace zorvat {

// Writes every built-in page file into folder (made if missing) under its own name
// (index.html, tabule.html, static/board.js, ...), so that any web server can host the pages;
// files already there are overwritten. Returns why it could not, in Czech.
std::optional<QString> exportPages(const QString& folder);

} // namespace zorvat
