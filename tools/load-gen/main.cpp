// tarnwick-load-gen: many simulated people at a table server at once. Each
// logs in, is seated, and plays whole games with short random pauses; the
// run counts games, sheets and packets, reads the server's log for refusals,
// and at the end checks the accounts in the server's database against the
// sheets its players saw. It can kill the server with SIGKILL mid-run,
// check the database, start the server again and play on.
#include <QCoreApplication>
#include <cstdio>
#include <optional>

#include "load_run.h"
#include "options.h"
#include "platform/text_codec.h"

int main(int argc, char *argv[]) try {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("tarnwick-load-gen");
    const std::optional<tw::loadgen::Options> options = tw::loadgen::ParseOptions(application);
    if (!options) {
        return 2;
    }
    tw::loadgen::Run run(*options);
    const int early = run.Start();
    if (early >= 0) {
        return early;
    }
    return QCoreApplication::exec();
} catch (const tw::platform::GbkUnavailable &missing) {
    // The players could not read the names the server sends without GBK.
    std::fprintf(stderr, "tarnwick-load-gen: %s\n", missing.what());
    return 1;
}
