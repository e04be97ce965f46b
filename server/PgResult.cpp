/*
 * Reads single values out of a libpq result, which the object owns until its destructor clears it.
 */
#include "PgResult.h"

#include <libpq-fe.h>

#include "StoreError.h"

namespace karvel {

TPgResult::~TPgResult() { PQclear(result_); }

int TPgResult::Rows() const { return PQntuples(result_); }

std::int64_t TPgResult::Int(int row, int column) const {
    if (row >= Rows() || column >= PQnfields(result_) || PQgetisnull(result_, row, column))
        throw EStoreError("database error: a value is missing from an answer");
    const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column));
    int length = PQgetlength(result_, row, column);
    if (length != 1 && length != 4 && length != 8) throw EStoreError("database error: an unexpected number type");
    std::uint64_t value = 0;
    // The most significant byte comes first: 00 00 01 02 gives 258.
    for (int i = 0; i < length; ++i) value = value << 8 | bytes[i];
    // Sign-extend the narrower types.
    if (length < 8 && length > 1 && (bytes[0] & 0x80)) value |= ~std::uint64_t{0} << (8 * length);
    // For the int4 FF FF FF FE, the extension has filled the upper 32 bits and the result is -2;
    // an int8 needs none.
    return static_cast<std::int64_t>(value);
}

std::string TPgResult::Bytes(int row, int column) const {
    if (row >= Rows() || column >= PQnfields(result_) || PQgetisnull(result_, row, column))
        throw EStoreError("database error: a value is missing from an answer");
    // Copied by length, so zero bytes survive and the string outlives the result.
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

}  // namespace karvel
