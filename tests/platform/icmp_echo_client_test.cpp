// The real ICMP echo client. Nothing is ever sent to an address other than
// 127.0.0.1.
#include "lang/language_table.h"
#include "platform/icmp_echo_client.h"
#include "support/test_platform.h"

#include <QTest>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using sw::Echo_Result;
using sw::Icmp_Echo_Client;

// The reason of a failed echo as the user reads it.
std::string Reason(const Echo_Result& r) {
    return r.kind == Echo_Result::Kind::Error ? sw::Default_Language_Table().Message(r.error).toStdString()
                                              : std::string();
}

// Each case is compared with inet_addr, so a parsed address is expected in network byte order.
// Forms inet_addr itself would take, such as three parts, hex parts or a leading blank, are
// expected to be refused here.
TEST(Parse_IPv4, AcceptsOnlyFourDecimalParts) {
    const struct {
        const char* text;
        const char* address; // nullptr: refused
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"192.168.2.205", "192.168.2.205"},
        {"192.168.02.205", "192.168.2.205"}, // a leading zero is still decimal
        {"0.0.0.0", "0.0.0.0"},
        {"255.255.255.255", "255.255.255.255"},
        {"256.1.1.1", nullptr},
        {"1.2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1..3.4", nullptr},
        {"a.1.2.3", nullptr},
        {"0x10.0.0.1", nullptr},
        {" 1.2.3.4", nullptr},
        {"1.2.3.0004", nullptr},
        {"", nullptr},
    };
    // SCOPED_TRACE names the failing text, because every case runs in one test body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::uint32_t> a = sw::Parse_IPv4(QString::fromLatin1(c.text));
        if (!c.address) {
            EXPECT_FALSE(a.has_value());
            continue;
        }
        ASSERT_TRUE(a.has_value());
        // The parts stay in the order they are written, so the result matches inet_addr byte for
        // byte.
        EXPECT_EQ(*a, ::inet_addr(c.address));
    }
}

// The expected sums are compared as plain numbers. The second buffer is nine bytes long, so it
// also covers an odd length, where the last byte has no partner to form a 16-bit word.
TEST(Icmp_Checksum, MatchesTheInternetChecksum) {
    const unsigned char even[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    EXPECT_EQ(sw::Icmp_Checksum(even, sizeof even), 0x220D);
    const unsigned char odd[] = {0x08, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 0x41};
    EXPECT_EQ(sw::Icmp_Checksum(odd, sizeof odd), 0xA4CB);
}

// One client is used for every host, so a refused address must leave it able to refuse the next
// one.
TEST(Icmp_Echo_Client, UnusableAddressIsAnErrorWithTheReason) {
    Icmp_Echo_Client client;
    for (const char* host : {"abc.1.2.3", "192.168.2", "300.1.1.1", ""}) {
        SCOPED_TRACE(host);
        const Echo_Result r = sw::test::Echo_Once(client, QString::fromLatin1(host), "x", 400);
        EXPECT_EQ(r.kind, Echo_Result::Kind::Error);
        // The reason quotes the host exactly as given, so the empty host must produce "\"\" is not
        // an IPv4 address".
        EXPECT_NE(Reason(r).find("\"" + std::string(host) + "\" is not an IPv4 address"), std::string::npos)
            << Reason(r);
    }
}

class Loopback_Echo : public ::testing::TestWithParam<Icmp_Echo_Client::Socket_Kind> {};

TEST_P(Loopback_Echo, LocalHostAnswersWithTheSameData) {
    Icmp_Echo_Client client(GetParam());
    const QByteArray data = "127.0.0.1";
    const Echo_Result r = sw::test::Echo_Once(client, QStringLiteral("127.0.0.1"), data, 2000);
    // A kind the system cannot open reports "not available", and that skips the test instead of
    // failing it.
    if (Reason(r).find("not available") != std::string::npos) GTEST_SKIP() << Reason(r);
    ASSERT_EQ(r.kind, Echo_Result::Kind::Reply) << Reason(r);
    EXPECT_EQ(r.bytes_received, data.size());

    // Reports come from the event loop only, and none once the request is
    // destroyed: not the reply to a request destroyed at once, and nothing
    // after a report that destroys its own request. Each request has a fresh
    // socket.
    int dropped_reports = 0;
    auto dropped = client.Send(QStringLiteral("127.0.0.1"), QByteArray(1000, 'y'),
                               [&](const Echo_Result&) { ++dropped_reports; });
    // The failure is wrapped in an Error result so that Reason can turn it into readable text.
    ASSERT_TRUE(dropped) << Reason(Echo_Result{Echo_Result::Kind::Error, 0, dropped.Failure()});
    // The request is destroyed before the event loop runs, so its 1000-byte reply must never reach
    // dropped_reports.
    std::move(dropped).Value().reset();
    std::unique_ptr<sw::Echo_Request> kept;
    std::vector<Echo_Result> reports;
    // The callback destroys its own request through kept, so the client must not touch that
    // request after the report returns.
    auto sent = client.Send(QStringLiteral("127.0.0.1"), QByteArray(1000, 'z'), [&](const Echo_Result& e) {
        reports.push_back(e);
        kept.reset();
    });
    ASSERT_TRUE(sent);
    kept = std::move(sent).Value();
    EXPECT_TRUE(reports.empty()) << "reported from within Send";
    // kept becomes empty only inside the callback, so this wait ends when the reply has been
    // reported or when 2000 ms have passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kept; }, 2000));
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].kind, Echo_Result::Kind::Reply) << Reason(reports[0]);
    EXPECT_EQ(reports[0].bytes_received, 1000);
    EXPECT_EQ(dropped_reports, 0);
}

// The lambda names each instance in the test output. The default branch covers Auto.
INSTANTIATE_TEST_SUITE_P(Sockets, Loopback_Echo,
                         ::testing::Values(Icmp_Echo_Client::Socket_Kind::Auto,
                                           Icmp_Echo_Client::Socket_Kind::Datagram,
                                           Icmp_Echo_Client::Socket_Kind::Raw),
                         [](const auto& param_info) {
                             switch (param_info.param) {
                             case Icmp_Echo_Client::Socket_Kind::Datagram:
                                 return std::string("Datagram");
                             case Icmp_Echo_Client::Socket_Kind::Raw:
                                 return std::string("Raw");
                             default:
                                 return std::string("Auto");
                             }
                         });

} // namespace
