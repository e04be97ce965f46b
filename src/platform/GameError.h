#pragma once

#include <QString>
#include <stdexcept>

namespace karvel {

// The errors the game raises to the handler that caused them. Each carries the text the player sees.
class EGameError : public std::runtime_error {
public:
    explicit EGameError(const QString& message);
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// "Cannot open file %s"
class EFOpenError : public EGameError {
public:
    explicit EFOpenError(const QString& path);
};

// "'%s' is not a valid integer value"
class EConvertError : public EGameError {
public:
    explicit EConvertError(const QString& text);
    static EConvertError Custom(const QString& message);

private:
    struct CustomTag {};
    EConvertError(const QString& message, CustomTag);
};

// "List index out of bounds (%d)"
class EListError : public EGameError {
public:
    explicit EListError(long long index);
};

}  // namespace karvel
