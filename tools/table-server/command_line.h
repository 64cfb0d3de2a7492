// Reads the table server's command line into ServerOptions.
#pragma once

#include <QStringList>
#include <string>
#include <variant>

#include "server_options.h"

namespace tw::server {

// The options, or the text of the first error (the caller prints it with
// the usage and exits with status 2).
std::variant<ServerOptions, std::string> ParseCommandLine(const QStringList &arguments,
                                                          QString *help);

// $XDG_STATE_HOME/tarnwick-server/accounts.sqlite, with ~/.local/state when
// the variable is unset or not an absolute path.
std::string DefaultDatabasePath();

}  // namespace tw::server
