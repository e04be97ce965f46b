#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace karvel {

// The overall outcome of one extraction; the first problem found decides it.
enum class TRarResult {
    Ok,
    CannotOpen,       // the archive file is missing or unreadable
    NotAnArchive,     // not a RAR archive, or its main header is broken
    Damaged,          // bad data or a broken header inside, or an unexpected end
    MissingPassword,  // encrypted, and the password request gave none
    WrongPassword,
    CannotCreate,    // an output file or folder could not be written
    UnsafeName,      // a member with an absolute name, ".." steps or a link: refused, not written
    MissingMembers,  // a selected or required member is not in the archive
    TooLarge,        // a member, or the members together, would unpack past the limits
    Failed,          // anything else the library reports
};

// The game's RAR component over the vendor's libunrar (and our own reader of stored RAR 5 members, see
// SetOwnReader): opens an archive, walks its
// members and unpacks the selected ones into the target folder, each under its stored name. Members
// are matched by their stored names ignoring case. Every encrypted member that is unpacked first
// asks the password request for the password. Nothing is ever written outside the target folder.
//
// A library error ends the walk and the archive is closed. A member refused here (unsafe name) is
// skipped and the walk goes on, but the extraction still fails. An archive that simply ends early
// looks clean to the library, so every selected member (and every required one) must have been
// found for the extraction to succeed.
class TRarArchive {
public:
    // Gets the member's stored name; an empty name means the archive's headers are encrypted.
    // Returns the password, or an empty string for none.
    using PasswordRequest = std::function<QString(const QString& memberName)>;

    void SetArchiveName(const QString& path) { archiveName_ = path; }
    const QString& ArchiveName() const { return archiveName_; }
    // Created when missing.
    void SetTargetDir(const QString& dir) { targetDir_ = dir; }
    const QString& TargetDir() const { return targetDir_; }
    // Empty: every member. Otherwise only these; each of them must be found.
    void SetFilesToExtract(const QStringList& names) { filesToExtract_ = names; }
    const QStringList& FilesToExtract() const { return filesToExtract_; }
    // Members that must be in the archive even when every member is extracted (a skin's skin.cfg),
    // so that a truncated archive is noticed.
    void SetRequiredMembers(const QStringList& names) { requiredMembers_ = names; }
    void SetOnReqPassword(PasswordRequest request) { onReqPassword_ = std::move(request); }
    // Bounds on what one extraction may write: per member and for all members together, in bytes.
    // Checked against the sizes the headers declare before a member is unpacked and against the
    // bytes the library hands out while unpacking, since a header may lie. Going past either ends
    // the extraction with TooLarge; every file this extraction wrote is deleted then.
    void SetLimits(qint64 memberLimit, qint64 totalLimit) {
        memberLimit_ = memberLimit;
        totalLimit_ = totalLimit;
    }
    // The vendor's library can be brought to read memory it never set by a damaged archive, so by
    // default it runs in a child process: whatever an archive does to it, the game gets an error
    // (Damaged) and what the child wrote is deleted. Off only where the library's crashes are
    // wanted in this process (the fuzzer).
    void SetIsolated(bool isolated) { isolated_ = isolated; }
    // An archive whose members are all stored, as karvel-pack writes them, is read by our own
    // reader (Rar5StoredDirectory, Rar5MemberUnpacker) in this process: no child, and AES with the
    // processor's instructions, which the library lacks. Everything else goes to the library, and
    // so does everything on a processor without them. Off only to compare the two.
    void SetOwnReader(bool on) { ownReader_ = on; }
    // The most an isolated extraction may take, in milliseconds. A small archive can make the
    // library work for minutes (a key derivation of 2^24 rounds for each of its members takes about
    // ten seconds apiece); past the limit the child is ended and the extraction fails with Failed.
    // The standard skin takes a tenth of a second.
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    static constexpr int kDefaultTimeLimitMs = 30000;
    qint64 MemberLimit() const { return memberLimit_; }
    qint64 TotalLimit() const { return totalLimit_; }
    static constexpr qint64 kDefaultMemberLimit = 64LL * 1024 * 1024;
    static constexpr qint64 kDefaultTotalLimit = 256LL * 1024 * 1024;

    // True when the archive was opened, ended cleanly, and every selected member was unpacked.
    bool Extract();

    TRarResult Result() const { return result_; }
    const QString& Message() const { return message_; }                 // empty after success
    const QStringList& ExtractedMembers() const { return extracted_; }  // stored names, in archive order

private:
    friend class TRarExtraction;

    QString archiveName_;
    QString targetDir_;
    QStringList filesToExtract_;
    QStringList requiredMembers_;
    PasswordRequest onReqPassword_;
    qint64 memberLimit_ = kDefaultMemberLimit;
    qint64 totalLimit_ = kDefaultTotalLimit;
    bool isolated_ = true;
    bool ownReader_ = true;
    int timeLimitMs_ = kDefaultTimeLimitMs;
    TRarResult result_ = TRarResult::Ok;
    QString message_;
    QStringList extracted_;
};

}  // namespace karvel
