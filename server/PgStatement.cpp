/*
 * Keeps a statement's parameters as byte strings and hands them to libpq as parallel arrays of
 * pointers and lengths.
 */
#include "PgStatement.h"

namespace karvel {

std::vector<const char*> TPgParams::Values() const {
    std::vector<const char*> values;
    for (const std::string& value : values_) values.push_back(value.data());
    return values;
}

std::vector<int> TPgParams::Lengths() const {
    std::vector<int> lengths;
    for (const std::string& value : values_) lengths.push_back(static_cast<int>(value.size()));
    return lengths;
}

std::string TPgParams::BigEndian(std::uint64_t value, int bytes) {
    std::string out(static_cast<std::size_t>(bytes), '\0');
    // Fills from the last byte back: 258 in 4 bytes becomes 00 00 01 02.
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    return out;
}

}  // namespace karvel
