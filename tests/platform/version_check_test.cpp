// The version check: the reply rules as pure functions, and the HTTP request
// through the libcurl client against a server on 127.0.0.1.
#include "core/version_check.h"
#include "platform/curl_http_client.h"
#include "support/local_http_server.h"
#include "support/qt_printers.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace sw {
namespace {

// Each expected value is the digit before the point times 1000 plus the next three digits; "VER.
// 2.345" gives 2*1000+345 = 2345. As "x 1-234" shows, the character after the first digit is not
// checked. Digits after the third are ignored, as "1.0023" shows. Text after a second blank yields
// -1, as "A B 1.002" shows.
TEST(Conv_Version, ReadsDigitOnePointDigitsAfterTheFirstBlank) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"VER. 1.002", 1002},
        {"1.000", 1000},
        {"ver. 1.003", 1003},
        {"VER.  2.345 \t", 2345},
        {"VER. 1.0", -1},
        {"VER. 1.00a", -1},
        {"", -1},
        {"VER.", -1},
        {"x 1-234", 1234},
        {"VER. 1.0023", 1002},
        {"VER. +.002", -1},
        {"A B 1.002", -1},
    };
    // The text is streamed with each failure, because all cases share one test.
    for (const auto& c : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The local version is "1.000" in every case, so only replies above 1000 count as newer. Blanks
// and line ends around the reply are allowed.
TEST(Is_Newer_Version, ComparesWithTheLocalVersion) {
    const struct {
        const char* reply;
        bool newer;
    } cases[] = {
        {"VER. 1.002", true},
        {"ver. 1.003", true},
        {"\r\n  VER. 1.002 \r\n", true},
        {"VER. 1.000", false},
        {"VER. 0.999", false},
        {"VER. 1.0", false},
        {"VER. 0.000", false},
        {"ver. 0.000", false},
        {"", false},
        {" \t\r\n", false},
        {"<html>Not here</html>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Newer_Version(QString::fromLatin1(c.reply), QStringLiteral("1.000")), c.newer)
            << c.reply;
    // A local version that cannot be read, such as "1.0", never makes a reply newer.
    EXPECT_FALSE(Is_Newer_Version(QStringLiteral("VER. 1.002"), QStringLiteral("1.0")));
}

// The query and page URLs are built from the base given, so the tests can point them at a local
// server.
TEST(Version_Urls, PointAtTheMakersPages) {
    EXPECT_EQ(Maker_Base_Url(), QStringLiteral("http://") + QString::fromLatin1(Maker_Domain));
    EXPECT_EQ(Version_Query_Url(QStringLiteral("http://h"), QStringLiteral("SW52L07")),
              QStringLiteral("http://h/home/download/GetversionSW.asp?nomesw=SW52L07"));
    EXPECT_EQ(Download_Page_Url(QStringLiteral("http://h")),
              QStringLiteral("http://h/Home/download/download.asp#HD52L07"));
    EXPECT_EQ(Home_Page_Url(QStringLiteral("http://h")),
              QStringLiteral("http://h/HOME/default.asp?frompg=SW52L07"));
}

// The server records the raw request. The request line must use HTTP/1.0 and the exact query path,
// and no cookie header may be sent.
TEST(Check_Version, AsksTheServerWithAPlainHttp10Get) {
    test::Local_Http_Server server(test::Local_Http_Server::Reply(200, "VER. 1.002"));
    Curl_Http_Client http;
    EXPECT_TRUE(Check_Version(http, Version_Query_Url(server.Base_Url(), QStringLiteral("SW52L07")),
                              QStringLiteral("1.000")));
    const QByteArray request = server.Request();
    EXPECT_TRUE(request.startsWith("GET /home/download/GetversionSW.asp?nomesw=SW52L07 HTTP/1.0\r\n"))
        << request.constData();
    // The request is lowered so that "Cookie:" is found in any case.
    EXPECT_FALSE(request.toLower().contains("\ncookie:")) << request.constData();
}

// A 404 or 500 status never counts, even with a body of "VER. 9.999".
TEST(Check_Version, RepliesOfTheServer) {
    const struct {
        int status;
        const char* body;
        bool newer;
    } cases[] = {
        {200, "VER. 1.002", true},
        {200, "ver. 1.003", true},
        {200, "VER. 1.0", false},
        {200, "VER. 0.000", false},
        {200, "VER. 1.000", false},
        {404, "VER. 9.999", false},
        {500, "VER. 9.999", false},
        // A body that is not valid UTF-8 is read as Windows-1252, not dropped.
        {200, "VER. 1.002\xff", true},
        {200, "\x93VER.\x94 1.003", true},
    };
    for (const auto& c : cases) {
        // A fresh server and client are made for each case, so no connection or reply carries over
        // into the next case.
        test::Local_Http_Server server(test::Local_Http_Server::Reply(c.status, c.body));
        Curl_Http_Client http;
        EXPECT_EQ(Check_Version(http, Version_Query_Url(server.Base_Url(), QStringLiteral("SW52L07")),
                                QStringLiteral("1.000")),
                  c.newer)
            << c.status << " " << c.body;
    }
}

TEST(Check_Version, NoServerIsNoNewerVersion) {
    Curl_Http_Client http;
    // Closed_Port_Url refuses the connection, and that is reported as no newer version rather than
    // an error.
    EXPECT_FALSE(Check_Version(http, Version_Query_Url(test::Closed_Port_Url(), QStringLiteral("SW52L07")),
                               QStringLiteral("1.000")));
}

TEST(Curl_Http_Client, ServerThatNeverAnswersEndsAtTheTimeOut) {
    // The silent server accepts the connection but never replies, so only the client's time-out
    // can end Get.
    test::Local_Http_Server server(QByteArray(), /*silent=*/true);
    Curl_Http_Client http(300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(http.Get(server.Base_Url() + QStringLiteral("/x")).has_value());
    // 3000 ms is ten times the 300 passed to the client, so a Get that ignored its time-out would
    // fail this check.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(Curl_Http_Client, OversizedBodyIsRefused) {
    test::Local_Http_Server server(test::Local_Http_Server::Reply(200, QByteArray(100, 'x')));
    // The body served is 100 bytes, against the 50 passed as the second argument, and Get must
    // then return no value.
    Curl_Http_Client http(10000, 50);
    EXPECT_FALSE(http.Get(server.Base_Url() + QStringLiteral("/x")).has_value());
}

} // namespace
} // namespace sw
