#include "support/test_platform.h"

#include <QTimer>

namespace sw::test {

bool Recording_Messages::Confirm(const QString& text) {
    log.push_back({Message::Kind::Confirm, text});
    if (answers.empty()) return default_answer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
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

Echo_Result Fake_Echo_Client::Echo(const QString& host, const QByteArray& bytes, int) {
    hosts << host;
    data.push_back(bytes);
    return answer ? answer(host) : result;
}

void Recording_Runner::Start(const QString& program, const QStringList& arguments, int limit_ms,
                             Watch watch) {
    calls.push_back({program, arguments, limit_ms, watch.folder});
    if (on_start) on_start(program);
    QTimer::singleShot(0, [watch = std::move(watch), out = output, e = end] {
        if (!out.isEmpty() && watch.output) watch.output(out);
        if (watch.ended) watch.ended(e);
    });
}

} // namespace sw::test
