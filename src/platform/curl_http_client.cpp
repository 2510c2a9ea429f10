#include "platform/curl_http_client.h"

#include "platform/curl_http_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace sw {

namespace {

using Http_Get = bool (*)(const char*, int, qsizetype, QByteArray*);

// The module's entry point: beside the executable
// (a build or a portable copy), else where an installed copy keeps it (its
// library folder, found from the executable's so that any prefix works), else
// in the build's output folder, where programs run from the build tree (tests,
// benchmarks) find it. Null when it cannot be loaded; then every request fails
// as an unreachable server does.
Http_Get Find_Http_Module() {
    QStringList folders;
    if (QCoreApplication::instance()) {
        const QDir bin(QCoreApplication::applicationDirPath());
        folders.append(bin.path());
        folders.append(bin.filePath(QStringLiteral(SW52L07_HTTP_MODULE_FROM_BIN)));
    }
    folders.append(QStringLiteral(SW52L07_HTTP_MODULE_DIR));
    for (const QString& folder : folders) {
        QLibrary module(QDir(folder).filePath(QString::fromLatin1(Http_Module_Name)));
        if (!module.load()) continue;
        // The module stays loaded for the rest of the run.
        if (const auto get = reinterpret_cast<Http_Get>(module.resolve(Http_Get_Symbol))) return get;
    }
    return nullptr;
}

} // namespace

std::optional<QByteArray> Curl_Http_Client::Get(const QString& url) {
    // Looked for once, by the first request; others at the same time wait for it.
    static const Http_Get get = Find_Http_Module();
    if (!get) return std::nullopt;
    QByteArray body;
    if (!get(url.toUtf8().constData(), timeout_ms_, max_body_, &body)) return std::nullopt;
    return body;
}

} // namespace sw
