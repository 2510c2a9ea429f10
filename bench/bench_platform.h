#pragma once
// A platform for benchmarks: shows nothing, answers every question with Yes
// (or its first choice), reaches no network and starts no program.
#include "core/platform.h"

namespace sw::bench {

struct Quiet_Messages : Messages {
    void Error(const QString&) override {}
    void Warning(const QString&) override {}
    bool Confirm(const QString&) override { return true; }
    int Choose(const QString&, const QStringList&) override { return 0; }
    void Show_Error_Text(const QString&) override {}
};
struct No_Http : Http_Client {
    std::optional<QByteArray> Get(const QString&) override { return std::nullopt; }
};
struct No_Echo : Echo_Client {
    Result<std::unique_ptr<Echo_Request>> Send(const QString&, const QByteArray&, Report) override {
        return Error{};
    }
};
struct No_Runner : Program_Runner {
    void Start(const QString&, const QStringList&, int, Watch) override {}
};
struct No_Urls : Url_Opener {
    void Open(const QUrl&) override {}
};

struct Quiet_Platform {
    Quiet_Messages messages;
    No_Http http;
    No_Echo echo;
    No_Runner runner;
    No_Urls urls;
    Platform platform{messages, http, echo, runner, urls};
};

} // namespace sw::bench
