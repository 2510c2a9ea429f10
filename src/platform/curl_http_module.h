#pragma once
// The entry point of the HTTP module (libsw52l07_http.so), which alone links
// libcurl. Curl_Http_Client loads it on first use and calls it by this name.
#include <QByteArray>
#include <QtGlobal>

// HTTP GET of `url` with the client's rules (see Curl_Http_Client). True for a
// 2xx reply whose body, appended to `body`, is at most `max_body` bytes.
extern "C" Q_DECL_EXPORT bool sw52l07_http_get(const char* url, int timeout_ms, qsizetype max_body,
                                               QByteArray* body);

namespace sw {
// The module's file name without folder, prefix or suffix, for QLibrary.
inline constexpr const char* Http_Module_Name = "sw52l07_http";
inline constexpr const char* Http_Get_Symbol = "sw52l07_http_get";
} // namespace sw
