#pragma once

#include <QString>
#include <vector>

#include "platform/Rar5MemberUnpacker.h"

namespace karvel {

class Rar5KeyDerivation;
struct Rar5StoredMember;

// One stored member to be written to dest, and how that went.
struct Rar5StoredJob {
    const Rar5StoredMember* member;
    const Rar5KeyDerivation* keys;
    QString dest;
    Rar5MemberUnpacker::Outcome outcome = Rar5MemberUnpacker::Outcome::ReadError;
};

// Every job unpacked from the archive, on a few threads when there is enough to share.
void UnpackStoredJobs(const QString& archive, std::vector<Rar5StoredJob>& jobs);

}  // namespace karvel
