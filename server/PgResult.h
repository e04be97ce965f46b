#pragma once

#include <cstdint>
#include <string>

struct pg_result;

namespace karvel {

// The rows of one statement, read in binary (the connection asks for binary results).
class TPgResult {
public:
    explicit TPgResult(pg_result* result) : result_(result) {}
    ~TPgResult();
    TPgResult(TPgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    TPgResult& operator=(TPgResult&&) = delete;
    TPgResult(const TPgResult&) = delete;

    int Rows() const;
    // An int4, int8 or boolean column; throws EStoreError for another width.
    std::int64_t Int(int row, int column) const;
    std::string Bytes(int row, int column) const;

private:
    pg_result* result_;
};

}  // namespace karvel
