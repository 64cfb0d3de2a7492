// What the real client, left alone at a table, answers to each prompt of the
// person as the table server's verbose log names them.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace tw::testing {

// A client left alone passes its calls, declines its kicks, and on a play
// turn passes or leads its lowest card. Its bids it leaves to the server,
// which passes for it: the bid clock only shows the time, and running out
// sends nothing.
inline void ExpectTheMoveOfAClientLeftAlone(const QString &kind, const QString &move,
                                            const std::string &transcript) {
    const std::string said = move.toStdString();
    if (kind == "bid prompt") {
        EXPECT_EQ(said, "step-in: pass") << transcript;
    } else if (kind == "call prompt") {
        EXPECT_EQ(said, "answer: pass") << transcript;
    } else if (kind.startsWith("kick offer")) {
        EXPECT_EQ(said, "answer: decline") << transcript;
    } else {
        EXPECT_EQ(kind.toStdString(), "play turn") << transcript;
        EXPECT_TRUE(said == "answer: pass" || said == "answer: play of 1 card (kind 1)")
            << said << "\n"
            << transcript;
    }
}

}  // namespace tw::testing
