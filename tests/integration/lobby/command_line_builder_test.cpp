// The command line the game hall builds, read back by the table's own parser.
#include "lobby/command_line_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/command_line.h"

namespace tw::lobby {
namespace {

// The expected line is the default SeatFields written out: every field, empty ones included, is
// followed by a '$', so an empty key shows as "$$" and the three empty trailing fields leave "$$$"
// at the end.
TEST(CommandLineBuilder, TheDefaultsPointAtTheLocalTableServer) {
    const BuiltCommandLine built = BuildCommandLine(SeatFields{});
    ASSERT_FALSE(built.Problem);
    EXPECT_EQ(built.Line,
              QString::fromUtf8("player1$$127.0.0.1$47100$Brelholt 一号桌$0$127.0.0.1$1080$$$"));
}

// Each row changes the default fields in one way. The loop builds the line, checks its shape, then
// reads it back with the table's own net::ParseCommandLine and compares every field, so the
// builder and the parser must agree on field order and separators.
TEST(CommandLineBuilder, TheTableReadsBackEveryField) {
    struct Row {
        const char *name;
        std::function<void(SeatFields &)> change;
    };
    const std::vector<Row> rows = {
        {"defaults", [](SeatFields &) {}},
        {"ports above 32767",
         [](SeatFields &f) {
             // Both ports are above 32767, the largest signed 16-bit value, and 65535 is the
             // largest port; the round trip must give them back unchanged.
             f.ServerPort = 65535;
             f.ProxyPort = 40000;
         }},
        {"through a proxy",
         [](SeatFields &f) {
             // Through a proxy the server host must be four dotted numbers (see the refusal rows),
             // so a numeric address is used here. The space and '@' in the credentials must pass
             // through untouched, because only '$' separates fields.
             f.ConnectMode = kConnectProxy;
             f.ServerHost = "10.0.0.7";
             f.ProxyHost = "proxy.example";
             f.ProxyPort = 1;
             f.ProxyUser = "user name";
             f.ProxyPassword = "p@ss word";
         }},
        {"the longest login id and key",
         [](SeatFields &f) {
             // Exactly kMaxLoginLength characters is still accepted; one more is refused as
             // TooLong in the next test.
             f.LoginId = QString(kMaxLoginLength, QLatin1Char('i'));
             f.LoginKey = QString(kMaxLoginLength, QLatin1Char('k'));
         }},
        {"the longest proxy credentials",
         [](SeatFields &f) {
             // Exactly kMaxProxyCredentialLength characters is the longest accepted; one more is
             // refused as TooLong.
             f.ProxyUser = QString(kMaxProxyCredentialLength, QLatin1Char('u'));
             f.ProxyPassword = QString(kMaxProxyCredentialLength, QLatin1Char('p'));
         }},
        {"spaces and Chinese in the location",
         [](SeatFields &f) { f.LocationText = QString::fromUtf8("  二号桌 东 "); }},
        {"a mode that makes no connection", [](SeatFields &f) { f.ConnectMode = -7; }},
        {"a login id with inner and trailing spaces", [](SeatFields &f) { f.LoginId = "a b "; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SeatFields fields;
        row.change(fields);
        const BuiltCommandLine built = BuildCommandLine(fields);
        ASSERT_FALSE(built.Problem);
        // The count is ten whatever the contents are. Any '$' inside a field is refused, and an
        // empty field still adds its own separator.
        EXPECT_EQ(built.Line.count(QLatin1Char('$')), 10);
        // The line ends with a separator even when the last field is empty, as in the defaults,
        // where the proxy password is empty.
        EXPECT_TRUE(built.Line.endsWith(QLatin1Char('$')));

        // The table trims the line it is given, as it would a joined argv.
        const auto read = net::ParseCommandLine(built.Line.trimmed().toStdString());
        // An empty result here means the table would reject the whole line, not just one field.
        ASSERT_TRUE(read);
        // A line from the builder is always read as a seated player.
        EXPECT_FALSE(read->Spectator);
        // Trimming can only eat spaces before the login id and after the final '$'. That is why a
        // leading space in the login id is refused, while trailing and inner spaces (the last row)
        // survive, since a '$' follows them.
        EXPECT_EQ(read->LoginId, fields.LoginId.toStdString());
        EXPECT_EQ(read->LoginKey, fields.LoginKey.toStdString());
        EXPECT_EQ(read->ServerHost, fields.ServerHost.toStdString());
        EXPECT_EQ(read->ServerPort, fields.ServerPort);
        // The location's leading and trailing spaces sit between separators, so they survive the
        // trim of the whole line.
        EXPECT_EQ(read->LocationText, fields.LocationText.toStdString());
        EXPECT_EQ(read->ConnectMode, fields.ConnectMode);
        EXPECT_EQ(read->ProxyHost, fields.ProxyHost.toStdString());
        EXPECT_EQ(read->ProxyPort, fields.ProxyPort);
        EXPECT_EQ(read->ProxyUser, fields.ProxyUser.toStdString());
        EXPECT_EQ(read->ProxyPassword, fields.ProxyPassword.toStdString());
    }
}

// Each row expects the builder to name the faulty field and the kind of fault. Any problem must
// come with an empty line, and the text of DescribeProblem must contain the field's label.
TEST(CommandLineBuilder, RefusesFieldsTheTableWouldMisread) {
    struct Row {
        const char *name;
        std::function<void(SeatFields &)> change;
        FieldProblem expected;
    };
    // Each string is one character over its maximum, the shortest length that TooLong should
    // catch.
    const QString tooLongLogin(kMaxLoginLength + 1, QLatin1Char('x'));
    const QString tooLongCredential(kMaxProxyCredentialLength + 1, QLatin1Char('x'));
    const std::vector<Row> rows = {
        {"$ in the login id",
         [](SeatFields &f) { f.LoginId = "a$b"; },
         {SeatField::LoginId, FieldFault::Dollar}},
        {"$ alone as the login id",
         [](SeatFields &f) { f.LoginId = "$"; },
         {SeatField::LoginId, FieldFault::Dollar}},
        {"$ in the key",
         [](SeatFields &f) { f.LoginKey = "k$"; },
         {SeatField::LoginKey, FieldFault::Dollar}},
        {"$ in the server host",
         [](SeatFields &f) { f.ServerHost = "$host"; },
         {SeatField::ServerHost, FieldFault::Dollar}},
        {"$ in the location",
         [](SeatFields &f) { f.LocationText = QString::fromUtf8("桌$1"); },
         {SeatField::LocationText, FieldFault::Dollar}},
        {"$ in the proxy host",
         [](SeatFields &f) { f.ProxyHost = "p$"; },
         {SeatField::ProxyHost, FieldFault::Dollar}},
        {"$ in the proxy user",
         [](SeatFields &f) { f.ProxyUser = "u$"; },
         {SeatField::ProxyUser, FieldFault::Dollar}},
        {"$ in the proxy password",
         [](SeatFields &f) { f.ProxyPassword = "$$"; },
         {SeatField::ProxyPassword, FieldFault::Dollar}},
        {"the first faulty field is named",
         [](SeatFields &f) {
             // Both fields hold a '$', yet the location is expected, so the location is checked
             // before the proxy user and only the first problem is reported.
             f.LocationText = "a$";
             f.ProxyUser = "b$";
         },
         {SeatField::LocationText, FieldFault::Dollar}},
        {"no login id",
         [](SeatFields &f) { f.LoginId.clear(); },
         {SeatField::LoginId, FieldFault::Empty}},
        {"a login id starting with a space",
         [](SeatFields &f) { f.LoginId = " bob"; },
         {SeatField::LoginId, FieldFault::LeadingSpace}},
        {"a Chinese login id",
         [](SeatFields &f) { f.LoginId = QString::fromUtf8("玩家"); },
         {SeatField::LoginId, FieldFault::NotSingleByte}},
        {"an accented key",
         [](SeatFields &f) { f.LoginKey = QString::fromUtf8("clé"); },
         {SeatField::LoginKey, FieldFault::NotSingleByte}},
        {"a login id of 17",
         [&](SeatFields &f) { f.LoginId = tooLongLogin; },
         {SeatField::LoginId, FieldFault::TooLong}},
        {"a key of 17",
         [&](SeatFields &f) { f.LoginKey = tooLongLogin; },
         {SeatField::LoginKey, FieldFault::TooLong}},
        {"a proxy user of 256",
         [&](SeatFields &f) { f.ProxyUser = tooLongCredential; },
         {SeatField::ProxyUser, FieldFault::TooLong}},
        {"a proxy password of 256",
         [&](SeatFields &f) { f.ProxyPassword = tooLongCredential; },
         {SeatField::ProxyPassword, FieldFault::TooLong}},
        {"a blank server host",
         [](SeatFields &f) { f.ServerHost = "  "; },
         {SeatField::ServerHost, FieldFault::Empty}},
        {"server port 0",
         [](SeatFields &f) { f.ServerPort = 0; },
         {SeatField::ServerPort, FieldFault::OutOfRange}},
        {"server port 65536",
         [](SeatFields &f) { f.ServerPort = 65536; },
         {SeatField::ServerPort, FieldFault::OutOfRange}},
        {"proxy port -1",
         [](SeatFields &f) { f.ProxyPort = -1; },
         {SeatField::ProxyPort, FieldFault::OutOfRange}},
        {"mode 32768",
         [](SeatFields &f) { f.ConnectMode = 32768; },
         {SeatField::ConnectMode, FieldFault::OutOfRange}},
        {"a host name through a proxy",
         [](SeatFields &f) {
             // In kConnectProxy mode the server host must be a dotted address, so a host name is
             // refused.
             f.ConnectMode = kConnectProxy;
             f.ServerHost = "localhost";
         },
         {SeatField::ServerHost, FieldFault::NotDottedAddress}},
        {"a fifth number through a proxy",
         [](SeatFields &f) {
             f.ConnectMode = kConnectProxy;
             // 256 does not fit in one byte, so the address is refused even though its parts are
             // dotted numbers.
             f.ServerHost = "10.0.0.256";
         },
         {SeatField::ServerHost, FieldFault::NotDottedAddress}},
        {"no proxy host through a proxy",
         [](SeatFields &f) {
             // These two rows set kConnectProxy, so the proxy host and port are checked as a proxy
             // needs them: present, with a port that is not 0.
             f.ConnectMode = kConnectProxy;
             f.ProxyHost.clear();
         },
         {SeatField::ProxyHost, FieldFault::Empty}},
        {"proxy port 0 through a proxy",
         [](SeatFields &f) {
             f.ConnectMode = kConnectProxy;
             f.ProxyPort = 0;
         },
         {SeatField::ProxyPort, FieldFault::OutOfRange}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SeatFields fields;
        row.change(fields);
        const BuiltCommandLine built = BuildCommandLine(fields);
        // ASSERT ends the row before Problem is dereferenced if the builder accepted the fields by
        // mistake.
        ASSERT_TRUE(built.Problem);
        EXPECT_EQ(built.Problem->Field, row.expected.Field);
        EXPECT_EQ(built.Problem->Fault, row.expected.Fault);
        // No partial line comes back with a problem, so a caller has nothing it could start the
        // table with.
        EXPECT_TRUE(built.Line.isEmpty());
        // The message shown to the user names the field by the same FieldLabel that the window's
        // status uses.
        EXPECT_TRUE(DescribeProblem(*built.Problem).contains(FieldLabel(row.expected.Field)));
    }
}

}  // namespace
}  // namespace tw::lobby
