#pragma once
// A failure as the user reads it with the English texts, for checks on the
// message and for the output of a failing test. Success gives an empty text.
#include "common/error.h"
#include "lang/language_table.h"

#include <QString>
#include <string>

namespace sw::test {

inline QString Failure_Text(const Status& status) {
    return status ? QString() : Default_Language_Table().Message(status.Failure());
}

template <typename T> QString Failure_Text(const Result<T>& result) {
    return Failure_Text(result.To_Status());
}

inline std::string Why(const Status& status) {
    return Failure_Text(status).toStdString();
}

} // namespace sw::test
