#pragma once
// The one way an operation reports failure.
//
// A failure is an `Error`: an entry of the added-texts block (a message with
// %1, %2 ... placeholders) and the values that fill it. The language table turns
// it into the text shown to the user (`Language_Table::Message`), so a message
// made far from any window is still shown in the user's language.
//
// Operations that can fail return `Status` (nothing else to return) or
// `Result<T>` (a value or the failure). Both are [[nodiscard]]: a caller
// cannot drop a failure by accident.
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace sw {

struct Error {
    int entry = 0;    // added-texts entry holding the message
    QStringList args; // values for %1, %2 ... in order
    // Failures this one reports on: rendered in the same language, they are the
    // values after `args` (with one value and one cause, "%1: %2" shows the
    // cause as %2).
    std::vector<Error> causes;

    bool operator==(const Error&) const = default;
};

// Builds an Error from an entry and its values.
template <typename... Args> Error Make_Error(int entry, Args&&... args) {
    return Error{entry, QStringList{QString(std::forward<Args>(args))...}, {}};
}

// Builds an Error that reports on `cause`: its values, then the cause's text.
template <typename... Args> Error Wrap_Error(int entry, Error cause, Args&&... args) {
    Error e = Make_Error(entry, std::forward<Args>(args)...);
    e.causes.push_back(std::move(cause));
    return e;
}

class [[nodiscard]] Status {
  public:
    Status() = default; // success
    Status(Error error) : error_(std::move(error)) {}

    bool Ok() const { return !error_.has_value(); }
    explicit operator bool() const { return Ok(); }
    // The failure; only valid when !Ok().
    const Error& Failure() const { return *error_; }

  private:
    std::optional<Error> error_;
};

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool Ok() const { return v_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    // The value; only valid when Ok().
    const T& Value() const& { return std::get<0>(v_); }
    T&& Value() && { return std::get<0>(std::move(v_)); }
    // The failure; only valid when !Ok().
    const Error& Failure() const { return std::get<1>(v_); }
    // The failure as a Status, to pass on.
    Status To_Status() const { return Ok() ? Status() : Status(Failure()); }

  private:
    std::variant<T, Error> v_;
};

} // namespace sw
