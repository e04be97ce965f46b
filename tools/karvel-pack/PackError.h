#pragma once

#include <QString>
#include <stdexcept>

namespace karvel::pack {

// A failure of the package tool, with the text it prints.
class PackError : public std::runtime_error {
public:
    explicit PackError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

}  // namespace karvel::pack
