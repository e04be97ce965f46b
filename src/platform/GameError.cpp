#include "platform/GameError.h"

namespace karvel {

EGameError::EGameError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

EFOpenError::EFOpenError(const QString& path) : EGameError(QStringLiteral("Cannot open file %1").arg(path)) {}

EConvertError::EConvertError(const QString& text)
    : EGameError(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}

EConvertError::EConvertError(const QString& message, CustomTag) : EGameError(message) {}

EConvertError EConvertError::Custom(const QString& message) { return EConvertError(message, CustomTag{}); }

EListError::EListError(long long index) : EGameError(QStringLiteral("List index out of bounds (%1)").arg(index)) {}

}  // namespace karvel
