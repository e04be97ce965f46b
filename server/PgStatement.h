#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

// A statement a PostgreSQL connection prepares the first time it runs it. Its parameters' types are
// fixed here, so every value travels in binary and nothing a client sends is ever part of the SQL.
struct TPgStatement {
    enum TType : unsigned { tInt4 = 23, tInt8 = 20, tBytes = 17, tText = 25 };  // PostgreSQL's type oids
    const char* name;
    const char* sql;
    std::vector<TType> types;
};

// The values of one run of a statement, in the order of its $1, $2, ...
class TPgParams {
public:
    TPgParams& Int4(std::int32_t value) { return Add(BigEndian(static_cast<std::uint32_t>(value), 4)); }
    TPgParams& Int8(std::int64_t value) { return Add(BigEndian(static_cast<std::uint64_t>(value), 8)); }
    // bytea and text alike are sent as their bytes.
    TPgParams& Bytes(std::string_view value) { return Add(std::string(value)); }

    int Count() const { return static_cast<int>(values_.size()); }
    // Pointers into this object, valid while it lives and is not added to.
    std::vector<const char*> Values() const;
    std::vector<int> Lengths() const;

private:
    TPgParams& Add(std::string value) {
        values_.push_back(std::move(value));
        return *this;
    }
    static std::string BigEndian(std::uint64_t value, int bytes);

    std::vector<std::string> values_;
};

}  // namespace karvel
