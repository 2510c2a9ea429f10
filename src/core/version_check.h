#pragma once
// The check for a newer program version on the maker's web site.
#include "core/platform.h"

#include <QString>

namespace sw {

// A version text as a number: the text after the first blank (or the whole text),
// trimmed of characters 0 to 32, must keep at least five characters; the
// characters at positions 1, 3, 4 and 5 (position 2 is the point of "1.002") are
// read as a decimal number. -1 when the text does not give one.
int Conv_Version(const QString& Ver_str);

// True when the server's reply names a version newer than `local_version`. An
// empty reply, "VER. 0.000" (in any letter case) and unreadable versions are
// never newer.
bool Is_Newer_Version(const QString& reply, const QString& local_version);

// "<base>/home/download/GetversionSW.asp?nomesw=<code>"; `base` is the maker's
// site ("http://" + Maker_Domain) unless a test points it elsewhere.
QString Version_Query_Url(const QString& base, const QString& query_code);

// The maker's download page for this model, where the newer version is offered.
QString Download_Page_Url(const QString& base);

// The maker's home page, as opened from the launcher and the About dialog.
QString Home_Page_Url(const QString& base);

// The site of the maker: "http://" + Maker_Domain.
QString Maker_Base_Url();

// Asks the server at `query_url` and compares its reply with `local_version`.
// The reply is UTF-8 when its bytes are valid UTF-8, else Windows-1252. Every
// failure (no connection, error status, time-out) counts as an empty reply, so
// the answer is false; nothing is reported.
bool Check_Version(Http_Client& http, const QString& query_url, const QString& local_version);

} // namespace sw
