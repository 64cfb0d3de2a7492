// The client's --help: answered before anything is built, so that asking for
// it opens no window, no socket and no file.
#pragma once

#include <string_view>

namespace tw::app {

inline constexpr char kHelpText[] =
    R"(Usage: tarnwick 'LOGIN$KEY$HOST$PORT$LOCATION$MODE$PROXYHOST$PROXYPORT$PROXYUSER$PROXYPASSWORD$'
       tarnwick --replay FILE
       tarnwick -h | --help

The table client of a three-player landlord card game with wild cards. The
game hall (tarnwick-lobby, window "Brelholt") seats the user at a table by
starting the client; the client then shows the table window "qorvu".

Arguments:
  COMMAND-LINE   the game hall's command line, one argument of fields each
                 ended by "$": login id, login key, game server host and port,
                 the location text shown at the table, the connect mode (0
                 direct, 5 through a SOCKS5 proxy, any other: no connection),
                 proxy host, port, user and password. Five fields and a
                 number without a final "$" seat the user as a spectator.
                 Started without a game hall the client ends at once.
  --replay FILE  shows a finished game from its game log; needs no game hall
                 and no server.
  -h, --help     shows this help and ends.

Files:
  $XDG_RUNTIME_DIR/window-messages/ (/tmp/window-messages-<uid> without it)
                 the window sockets "qorvu" and "Brelholt" and the instance
                 lock tarnwick.lock
  $XDG_STATE_HOME/tarnwick/info.lz (~/.local/state without it)
                 the score sheets of the current table
  $XDG_STATE_HOME/tarnwick/replays/
                 the game logs of the last games played
  $XDG_CONFIG_HOME/tarnwick/settings.ini (~/.config without it)
                 the table's settings
  <program folder>/../common/music/ and ../common/plimsk/
                 the sounds
)";

// Help is asked for by -h or --help as the only argument: neither is ever a
// command line of the game hall, whose fields end in "$".
inline bool IsHelpRequest(int argc, const char *const *argv) {
    if (argc != 2) {
        return false;
    }
    const std::string_view argument = argv[1];
    return argument == "--help" || argument == "-h";
}

}  // namespace tw::app
