// The HTTP client's libcurl side, built as a module of its own that the
// program loads the first time it fetches anything (see curl_http_client.h):
// libcurl and the libraries it brings are then not loaded at start.
#include "platform/curl_http_module.h"

#include <curl/curl.h>
#include <memory>

namespace {

struct Body {
    QByteArray* data = nullptr;
    qsizetype limit = 0;
    bool too_long = false;
};

size_t Append_Body(char* ptr, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->data->size() + static_cast<qsizetype>(bytes) > body->limit) {
        body->too_long = true;
        return 0; // stops the transfer
    }
    body->data->append(ptr, static_cast<qsizetype>(bytes));
    return bytes;
}

void Init_Curl_Once() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

} // namespace

extern "C" Q_DECL_EXPORT bool sw52l07_http_get(const char* url, int timeout_ms, qsizetype max_body,
                                               QByteArray* body_out) {
    Init_Curl_Once();
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;

    Body body;
    body.data = body_out;
    body.limit = max_body;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ms));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_ms));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "SW52L07 configurator");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Append_Body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);

    if (curl_easy_perform(c) != CURLE_OK || body.too_long) return false;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status <= 299;
}
