/*
 * Turns version texts into numbers, compares the maker's reply with the local version, and builds
 * the maker's site addresses; Check_Version fetches the reply through an Http_Client and hands it,
 * decoded, to Is_Newer_Version.
 */
#include "core/version_check.h"
#include "common/int_text.h"
#include "common/text_decoding.h"

namespace sw {

int Conv_Version(const QString& Ver_str) {
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString text = Trim_Ctl(blank >= 0 ? Ver_str.mid(blank + 1) : Ver_str);
    if (text.size() < 5) return -1;
    // For "Ver. 1.002" the text after the blank is "1.002": characters 0, 2, 3 and 4 are 1, 0, 0
    // and 2, giving 1002; character 1, the point, is never checked.
    const QChar digits[4] = {text[0], text[2], text[3], text[4]};
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool Is_Newer_Version(const QString& reply, const QString& local_version) {
    const QString trimmed = Trim_Ctl(reply);
    const QString upper = trimmed.toUpper();
    // The comparison uses the upper-cased text, so "ver. 0.000" also counts as no version.
    if (upper.isEmpty() || upper == QStringLiteral("VER. 0.000")) return false;
    const int local = Conv_Version(local_version);
    const int remote = Conv_Version(trimmed);
    // Either version unreadable gives false, so a garbled reply never offers an update.
    if (local == -1 || remote == -1) return false;
    return remote > local;
}

QString Maker_Base_Url() {
    return Maker_Url(QString());
}

QString Version_Query_Url(const QString& base, const QString& query_code) {
    return base + QStringLiteral("/home/download/GetversionSW.asp?nomesw=") + query_code;
}

QString Download_Page_Url(const QString& base) {
    return base + QStringLiteral("/Home/download/download.asp#HD52L07");
}

QString Home_Page_Url(const QString& base) {
    return base + QStringLiteral("/HOME/default.asp?frompg=SW52L07");
}

bool Check_Version(Http_Client& http, const QString& query_url, const QString& local_version) {
    const std::optional<QByteArray> body = http.Get(query_url);
    if (!body) return false;
    // A reply that is not valid UTF-8 is still read, as Windows-1252.
    return Is_Newer_Version(Decode_Unmarked_Text(*body), local_version);
}

} // namespace sw
