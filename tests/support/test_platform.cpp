#include "support/test_platform.h"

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

Echo_Result Fake_Echo_Client::Echo(const QString& host, const QByteArray&, int) {
    hosts << host;
    return answer ? answer(host) : result;
}

void Recording_Runner::Start_Program(const QString& program, const QString& parameter, bool hidden) {
    calls.push_back({program, parameter, hidden});
    if (on_start) on_start(program);
}

} // namespace sw::test
