/*
 * Implements the platform doubles. Recording_Messages answers at once from queues, while
 * Fake_Echo_Client and Recording_Runner deliver echo reports, program output and program ends
 * through zero-delay timers, so these arrive only once the event loop runs. Echo_Once sends one
 * request and runs the loop until its first report arrives.
 */
#include "support/test_platform.h"

#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace sw::test {

bool Recording_Messages::Confirm(const QString& text) {
    log.push_back({Message::Kind::Confirm, text});
    // An empty queue falls back to default_answer; otherwise each queued answer is used once, in
    // order.
    if (answers.empty()) return default_answer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

int Recording_Messages::Choose(const QString& text, const QStringList& choices_offered) {
    log.push_back({Message::Kind::Choose, text});
    offered = choices_offered;
    if (choices.empty()) return default_choice;
    const int c = choices.front();
    choices.pop_front();
    return c;
}

QStringList Recording_Messages::Texts() const {
    QStringList t;
    for (const Message& m : log)
        t << m.text;
    return t;
}

std::optional<QByteArray> Fake_Http_Client::Get(const QString& url) {
    requests << url;
    return reply(url);
}

namespace {

// Counts itself among the client's pending requests while it lives; its
// answer, if any, is dropped once it is gone.
class Fake_Echo_Request : public Echo_Request {
  public:
    // pending_ refers to the client's counter, so a request must not outlive its client.
    explicit Fake_Echo_Request(int& pending) : pending_(pending) { ++pending_; }
    ~Fake_Echo_Request() override {
        --pending_;
        *gone = true;
    }
    Fake_Echo_Request(const Fake_Echo_Request&) = delete;
    Fake_Echo_Request& operator=(const Fake_Echo_Request&) = delete;

    std::shared_ptr<bool> gone = std::make_shared<bool>(false);

  private:
    int& pending_;
};

} // namespace

Result<std::unique_ptr<Echo_Request>> Fake_Echo_Client::Send(const QString& host, const QByteArray& bytes,
                                                             Report report) {
    hosts << host;
    data.push_back(bytes);
    const Echo_Result r = answer ? answer(host) : result;
    // Without error_received, an Error fails the send itself and no request is created; with it,
    // the Error is reported later, like a reply.
    if (r.kind == Echo_Result::Kind::Error && !error_received) return r.error;
    auto request = std::make_unique<Fake_Echo_Request>(pending_);
    // A Timeout request stays pending until it is destroyed and never reports.
    if (r.kind != Echo_Result::Kind::Timeout) {
        // The timer holds gone rather than the request: destroying the request before the loop
        // reaches the timer sets gone, and the report is dropped.
        QTimer::singleShot(0, [gone = request->gone, report = std::move(report), r] {
            if (!*gone) report(r);
        });
    }
    return std::unique_ptr<Echo_Request>(std::move(request));
}

Echo_Result Echo_Once(Echo_Client& echo, const QString& host, const QByteArray& data, int wait_ms) {
    std::optional<Echo_Result> reported;
    Result<std::unique_ptr<Echo_Request>> sent =
        echo.Send(host, data, [&reported](const Echo_Result& r) { reported = r; });
    if (!sent) {
        Echo_Result failed;
        failed.error = sent.Failure();
        return failed;
    }
    // sent is destroyed on return; with the fake this sets gone, so a late report never writes to
    // the finished reported.
    if (QTest::qWaitFor([&] { return reported.has_value(); }, wait_ms)) return *reported;
    Echo_Result timeout;
    timeout.kind = Echo_Result::Kind::Timeout;
    return timeout;
}

void Recording_Runner::Start(const QString& program, const QStringList& arguments, int limit_ms,
                             Watch watch) {
    calls.push_back({program, arguments, limit_ms, watch.folder});
    if (on_start) on_start(program);
    // output and end are copied now, so changing them after Start does not alter this call's
    // report; empty output is not passed on.
    QTimer::singleShot(0, [watch = std::move(watch), out = output, e = end] {
        if (!out.isEmpty() && watch.output) watch.output(out);
        if (watch.ended) watch.ended(e);
    });
}

} // namespace sw::test
