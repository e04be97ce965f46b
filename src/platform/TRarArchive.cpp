#include "platform/TRarArchive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Aes256CbcDecryptor.h"
#include "platform/ArchiveMemberPath.h"
#include "platform/PipeRecords.h"
#include "platform/Rar5KeyDerivation.h"
#include "platform/Rar5MemberUnpacker.h"
#include "platform/Rar5StoredDirectory.h"
#include "platform/Rar5StoredJobs.h"

// The vendor's header expects the Windows type names; on Unix its own definitions of them hang on
// _UNIX, which we do not set, so that its macros stay out of everything else.
using UINT = unsigned int;
using LONG = long;
using LPARAM = long;
using HANDLE = void*;
#define CALLBACK
#define PASCAL
#include <unrar/dll.hpp>
#undef CALLBACK
#undef PASCAL

namespace karvel {

namespace {

constexpr std::int64_t kOwnReaderMostRounds = std::int64_t{1} << 16;

struct ArchiveCloser {
    void operator()(void* handle) const { RARCloseArchive(handle); }
};
using ArchiveHandle = std::unique_ptr<void, ArchiveCloser>;

struct Failure {
    TRarResult result;
    QString text;
};

Failure FromLibrary(int code, bool opening) {
    switch (code) {
        case ERAR_NO_MEMORY:
            return {TRarResult::Failed, QStringLiteral("out of memory")};
        case ERAR_BAD_DATA:
            return {TRarResult::Damaged, QStringLiteral("damaged data or a wrong password")};
        case ERAR_BAD_ARCHIVE:
            return opening ? Failure{TRarResult::NotAnArchive, QStringLiteral("not a RAR archive")}
                           : Failure{TRarResult::Damaged, QStringLiteral("damaged archive")};
        case ERAR_UNKNOWN_FORMAT:
            return {TRarResult::NotAnArchive, QStringLiteral("unknown archive format")};
        case ERAR_EOPEN:
            return {TRarResult::CannotOpen, QStringLiteral("cannot open the archive")};
        case ERAR_ECREATE:
            return {TRarResult::CannotCreate, QStringLiteral("cannot create the output file")};
        case ERAR_ECLOSE:
            return {TRarResult::CannotCreate, QStringLiteral("cannot close the output file")};
        case ERAR_EREAD:
            return {TRarResult::Damaged, QStringLiteral("read error in the archive")};
        case ERAR_EWRITE:
            return {TRarResult::CannotCreate, QStringLiteral("cannot write the output file")};
        case ERAR_MISSING_PASSWORD:
            return {TRarResult::MissingPassword, QStringLiteral("a password is needed")};
        case ERAR_BAD_PASSWORD:
            return {TRarResult::WrongPassword, QStringLiteral("wrong password")};
        default:
            return {TRarResult::Failed, QStringLiteral("unpacking error %1").arg(code)};
    }
}

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

// One run of TRarArchive::Extract; the library's callback reaches it through its user data.
class TRarExtraction {
public:
    explicit TRarExtraction(TRarArchive& archive) : a_(archive) {}

    bool Run();
    // The unpacking proper, in this process.
    bool UnpackHere();
    // UnpackHere in a child process, whose results come back through a pipe.
    bool UnpackInChild();
    // An archive of stored members, unpacked here without the library.
    bool UnpackStored(const Rar5StoredDirectory& directory);
    static int OnLibraryMessage(UINT msg, LPARAM userData, LPARAM p1, LPARAM p2);

private:
    void Fail(TRarResult result, const QString& text);
    QString PasswordFor(const QString& member);
    bool Walk(void* handle);
    bool WalkStored(const Rar5StoredDirectory& directory);
    // Whether the member is to be written, and where; a folder is made here, a refusal failed here.
    bool PrepareDestination(const QString& stored, bool isDir, bool isLink, QString& dest);
    bool Selected(const QString& name);
    void CheckFound(const QStringList& names);
    bool WithinDeclaredLimits(qint64 declared, const QString& stored);
    void FailOverLimit(const QString& stored);
    void DeleteWritten();
    void Report(char kind, const QString& text) const;
    QString AskParent(const QString& member) const;

    TRarArchive& a_;
    QString target_;
    QString member_;      // the member being processed; empty while reading headers
    bool asked_ = false;  // whether the password request already answered for member_
    QString password_;
    QStringList seen_;
    QStringList written_;  // the files this extraction created or overwrote
    qint64 declaredTotal_ = 0;
    qint64 memberBytes_ = 0;  // handed out by the library for the member being unpacked
    qint64 totalBytes_ = 0;
    bool overLimit_ = false;
    bool counting_ = false;  // only what is written counts, not what a solid archive unpacks to skip
    int report_ = -1;        // the pipe to the parent, in the child
    int answers_ = -1;       // the parent's answers to password requests, in the child
};

bool TRarArchive::Extract() {
    result_ = TRarResult::Ok;
    message_.clear();
    extracted_.clear();
    return TRarExtraction(*this).Run();
}

void TRarExtraction::Fail(TRarResult result, const QString& text) {
    if (a_.result_ != TRarResult::Ok) return;  // the first problem decides
    a_.result_ = result;
    a_.message_ = text;
}

QString TRarExtraction::PasswordFor(const QString& member) {
    if (!asked_ || member != member_) {
        member_ = member;
        asked_ = true;
        password_ = report_ >= 0 ? AskParent(member) : a_.onReqPassword_ ? a_.onReqPassword_(member) : QString();
    }
    return password_;
}

int TRarExtraction::OnLibraryMessage(UINT msg, LPARAM userData, LPARAM p1, LPARAM p2) {
    auto* self = reinterpret_cast<TRarExtraction*>(userData);
    switch (msg) {
        case UCM_NEEDPASSWORDW: {
            const std::wstring password = self->PasswordFor(self->member_).toStdWString();
            auto* buffer = reinterpret_cast<wchar_t*>(p1);
            if (password.empty() || p2 <= 0 || static_cast<size_t>(p2) <= password.size()) return -1;
            password.copy(buffer, password.size());
            buffer[password.size()] = L'\0';
            return 1;
        }
        case UCM_NEEDPASSWORD: {
            const QByteArray password = self->PasswordFor(self->member_).toUtf8();
            auto* buffer = reinterpret_cast<char*>(p1);
            if (password.isEmpty() || p2 <= 0 || p2 <= password.size()) return -1;
            std::copy(password.begin(), password.end(), buffer);
            buffer[password.size()] = '\0';
            return 1;
        }
        case UCM_PROCESSDATA: {
            // Called before each block is written: the count is what really comes out, whatever
            // the header declared. -1 makes the library stop the member.
            if (!self->counting_) return 1;
            const qint64 count = p2 > 0 ? static_cast<qint64>(p2) : 0;
            self->memberBytes_ += count;
            self->totalBytes_ += count;
            if (self->memberBytes_ > self->a_.memberLimit_ || self->totalBytes_ > self->a_.totalLimit_) {
                self->overLimit_ = true;
                return -1;
            }
            return 1;
        }
        case UCM_CHANGEVOLUME:
        case UCM_CHANGEVOLUMEW:
            return -1;  // packages are never split into volumes
        default:
            return 1;
    }
}

bool TRarExtraction::Run() {
    if (a_.targetDir_.isEmpty()) {
        Fail(TRarResult::CannotCreate, QStringLiteral("no target folder"));
        return false;
    }
    if (!QFileInfo(a_.archiveName_).isFile()) {
        Fail(TRarResult::CannotOpen, QStringLiteral("%1: cannot open the archive").arg(a_.archiveName_));
        return false;
    }
    if (!QDir().mkpath(a_.targetDir_)) {
        Fail(TRarResult::CannotCreate, QStringLiteral("cannot create the folder %1").arg(a_.targetDir_));
        return false;
    }
    target_ = QFileInfo(a_.targetDir_).canonicalFilePath();
    // Our own packages need neither the library nor its child process.
    if (a_.ownReader_ && Aes256CbcDecryptor::Available()) {
        // A package may ask for key derivations without end (2^24 rounds per member, each with a
        // salt of its own): past the rounds the standard and karvel-pack's default need, it goes to
        // the child, which is ended at the time limit.
        const Rar5StoredDirectory stored = Rar5StoredDirectory::Read(a_.archiveName_);
        if (stored.Usable() && stored.KeyDerivationRounds() <= kOwnReaderMostRounds) return UnpackStored(stored);
    }
    return a_.isolated_ ? UnpackInChild() : UnpackHere();
}

bool TRarExtraction::UnpackHere() {
    QByteArray name = QFile::encodeName(a_.archiveName_);
    std::wstring wideName = a_.archiveName_.toStdWString();
    RAROpenArchiveDataEx open{};
    open.ArcName = name.data();
    open.ArcNameW = wideName.data();
    open.OpenMode = RAR_OM_EXTRACT;
    open.Callback = &TRarExtraction::OnLibraryMessage;
    open.UserData = reinterpret_cast<LPARAM>(this);
    ArchiveHandle handle(RAROpenArchiveEx(&open));
    if (!handle) {
        const Failure failure = FromLibrary(static_cast<int>(open.OpenResult), true);
        Fail(failure.result, QStringLiteral("%1: %2").arg(a_.archiveName_, failure.text));
        return false;
    }
    const bool walked = Walk(handle.get());
    handle.reset();  // closed before anything else, also after an error
    if (walked) {
        CheckFound(a_.filesToExtract_);
        CheckFound(a_.requiredMembers_);
    }
    if (a_.result_ == TRarResult::TooLarge) DeleteWritten();
    return a_.result_ == TRarResult::Ok;
}

bool TRarExtraction::Walk(void* handle) {
    auto header = std::make_unique<RARHeaderDataEx>();
    for (;;) {
        *header = RARHeaderDataEx{};
        member_.clear();
        asked_ = false;
        const int read = RARReadHeaderEx(handle, header.get());
        if (read == ERAR_END_ARCHIVE) return true;
        if (read != ERAR_SUCCESS) {
            const Failure failure = FromLibrary(read, false);
            Fail(failure.result,
                 QStringLiteral("%1: %2 (reading the member headers)").arg(a_.archiveName_, failure.text));
            return false;
        }
        header->FileNameW[std::size(header->FileNameW) - 1] = L'\0';
        header->FileName[sizeof header->FileName - 1] = '\0';
        QString stored = QString::fromWCharArray(header->FileNameW);
        if (stored.isEmpty()) stored = QString::fromUtf8(header->FileName);
        member_ = stored;
        seen_ << stored;

        QString dest;
        const bool isDir = (header->Flags & RHDF_DIRECTORY) != 0;
        const int operation = PrepareDestination(stored, isDir, header->RedirType != 0, dest) ? RAR_EXTRACT : RAR_SKIP;
        if (operation == RAR_EXTRACT &&
            !WithinDeclaredLimits(
                static_cast<qint64>((static_cast<quint64>(header->UnpSizeHigh) << 32) | header->UnpSize), stored))
            return false;
        if (operation == RAR_EXTRACT && (header->Flags & RHDF_ENCRYPTED)) {
            // RARSetPassword decodes its bytes through the process locale, so only ASCII passes
            // safely; any other password is cleared here and handed over by OnLibraryMessage,
            // which the library asks next, as wide characters.
            const QString password = PasswordFor(stored);
            QByteArray ascii = IsAscii(password) ? password.toLatin1() : QByteArray();
            RARSetPassword(handle, ascii.data());
        }
        // The bytes the file system gets; the wide call would convert through the process locale
        // and lose non-ASCII names under the C locale.
        QByteArray destBytes = QFile::encodeName(dest);
        memberBytes_ = 0;
        counting_ = operation == RAR_EXTRACT;
        if (operation == RAR_EXTRACT) {
            written_ << dest;
            Report('W', dest);
        }
        const int processed =
            RARProcessFile(handle, operation, nullptr, operation == RAR_EXTRACT ? destBytes.data() : nullptr);
        if (processed != ERAR_SUCCESS) {
            // What came out of a member that failed half-way is not the member.
            if (operation == RAR_EXTRACT) QFile::remove(dest);
            if (overLimit_) {
                FailOverLimit(stored);
                return false;
            }
            const Failure failure = FromLibrary(processed, false);
            Fail(failure.result, QStringLiteral("%1: %2 (member %3)").arg(a_.archiveName_, failure.text, stored));
            return false;
        }
        if (operation == RAR_EXTRACT) a_.extracted_ << stored;
    }
}

bool TRarExtraction::PrepareDestination(const QString& stored, bool isDir, bool isLink, QString& dest) {
    if (!Selected(stored)) return false;
    dest = ArchiveMemberPath::Resolve(target_, stored);
    if (dest.isEmpty()) {
        Fail(TRarResult::UnsafeName,
             QStringLiteral("%1: refused the member %2, whose name leads outside the target folder")
                 .arg(a_.archiveName_, stored));
        return false;
    }
    if (isLink) {
        Fail(TRarResult::UnsafeName,
             QStringLiteral("%1: refused the member %2, which is a link").arg(a_.archiveName_, stored));
        return false;
    }
    if (isDir) {
        if (!QDir().mkpath(dest) || !ArchiveMemberPath::IsInside(target_, dest))
            Fail(TRarResult::CannotCreate,
                 QStringLiteral("%1: cannot create the folder %2").arg(a_.archiveName_, dest));
        else a_.extracted_ << stored;
        return false;
    }
    const QString parent = QFileInfo(dest).absolutePath();
    if (!QDir().mkpath(parent) || !ArchiveMemberPath::IsInside(target_, parent)) {
        Fail(TRarResult::CannotCreate, QStringLiteral("%1: cannot create the folder %2").arg(a_.archiveName_, parent));
        return false;
    }
    // A link left where the member goes would carry the write elsewhere.
    if (QFileInfo(dest).isSymLink()) QFile::remove(dest);
    return true;
}

bool TRarExtraction::UnpackStored(const Rar5StoredDirectory& directory) {
    if (WalkStored(directory)) {
        CheckFound(a_.filesToExtract_);
        CheckFound(a_.requiredMembers_);
    }
    if (a_.result_ == TRarResult::TooLarge) DeleteWritten();
    return a_.result_ == TRarResult::Ok;
}

bool TRarExtraction::WalkStored(const Rar5StoredDirectory& directory) {
    using Outcome = Rar5MemberUnpacker::Outcome;
    // In archive order, as the library walks: names, folders, limits and passwords. Then the data,
    // in parallel; then the outcomes, in archive order again, so that the first failure decides
    // and nothing after it stays, as if the walk had ended there.
    Rar5MemberUnpacker::Keys keys;
    std::vector<Rar5StoredJob> jobs;
    for (const Rar5StoredMember& member : directory.Members()) {
        member_ = member.name;
        asked_ = false;
        seen_ << member.name;
        QString dest;
        if (!PrepareDestination(member.name, member.isDir, false, dest)) continue;
        if (!WithinDeclaredLimits(member.unpackedSize, member.name)) return false;
        const QString password = member.encrypted ? PasswordFor(member.name) : QString();
        written_ << dest;
        jobs.push_back({&member, keys.For(member, password), dest});
    }
    {
        QFile archive(a_.archiveName_);
        if (!archive.open(QIODevice::ReadOnly)) {
            Fail(TRarResult::CannotOpen, QStringLiteral("%1: cannot open the archive").arg(a_.archiveName_));
            return false;
        }
    }
    UnpackStoredJobs(a_.archiveName_, jobs);
    bool failed = false;
    for (const Rar5StoredJob& job : jobs) {
        if (failed) {
            if (job.outcome == Outcome::Ok) QFile::remove(job.dest);
            continue;
        }
        if (job.outcome == Outcome::Ok) {
            a_.extracted_ << job.member->name;
            continue;
        }
        const int code = job.outcome == Outcome::WrongPassword     ? ERAR_BAD_PASSWORD
                         : job.outcome == Outcome::MissingPassword ? ERAR_MISSING_PASSWORD
                         : job.outcome == Outcome::BadData         ? ERAR_BAD_DATA
                         : job.outcome == Outcome::ReadError       ? ERAR_EREAD
                         : job.outcome == Outcome::CannotCreate    ? ERAR_ECREATE
                                                                   : ERAR_EWRITE;
        const Failure failure = FromLibrary(code, false);
        Fail(failure.result, QStringLiteral("%1: %2 (member %3)").arg(a_.archiveName_, failure.text, job.member->name));
        failed = true;
    }
    return !failed;
}

void TRarExtraction::Report(char kind, const QString& text) const {
    if (report_ < 0) return;
    const QByteArray bytes = text.toUtf8();
    const auto size = static_cast<quint32>(bytes.size());
    char head[5] = {kind};
    std::memcpy(head + 1, &size, sizeof size);
    WriteAll(report_, head, sizeof head);
    WriteAll(report_, bytes.constData(), bytes.size());
}

namespace {

// A record names a member or carries a message: never more than this.
constexpr quint32 kMaxRecordBytes = 1u << 20;

}  // namespace

QString TRarExtraction::AskParent(const QString& member) const {
    Report('P', member);
    quint32 size = 0;
    if (!ReadAll(answers_, reinterpret_cast<char*>(&size), sizeof size) || size > (1u << 20)) return {};
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    if (!ReadAll(answers_, bytes.data(), size)) return {};
    return QString::fromUtf8(bytes);
}

bool TRarExtraction::UnpackInChild() {
    int up[2];
    int down[2];
    if (::pipe(up) != 0) return UnpackHere();
    if (::pipe(down) != 0) {
        ::close(up[0]);
        ::close(up[1]);
        return UnpackHere();
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {up[0], up[1], down[0], down[1]}) ::close(fd);
        return UnpackHere();
    }
    if (pid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        report_ = up[1];
        answers_ = down[0];
        UnpackHere();
        Report('R', QString::number(static_cast<int>(a_.result_)));
        Report('M', a_.message_);
        for (const QString& member : a_.extracted_) Report('E', member);
        ::_exit(0);  // nothing of the parent's is torn down here
    }
    ::close(up[1]);
    ::close(down[0]);
    // An answer written to a child that has just died must not end the game with SIGPIPE.
    struct sigaction ignorePipe {};
    struct sigaction previousPipe {};
    ignorePipe.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignorePipe, &previousPipe);
    a_.extracted_.clear();
    bool finished = false;
    QStringList written;
    const QDeadlineTimer deadline(std::max(a_.timeLimitMs_, 0));
    for (;;) {
        char head[5];
        if (!ReadFromChild(up[0], head, sizeof head, deadline)) break;
        quint32 size = 0;
        std::memcpy(&size, head + 1, sizeof size);
        if (size > kMaxRecordBytes) break;
        QByteArray bytes(static_cast<qsizetype>(size), '\0');
        if (!ReadFromChild(up[0], bytes.data(), size, deadline)) break;
        const QString text = QString::fromUtf8(bytes);
        switch (head[0]) {
            case 'W':
                written << text;
                break;
            case 'P': {
                const QByteArray answer = (a_.onReqPassword_ ? a_.onReqPassword_(text) : QString()).toUtf8();
                const auto length = static_cast<quint32>(answer.size());
                WriteAll(down[1], reinterpret_cast<const char*>(&length), sizeof length);
                WriteAll(down[1], answer.constData(), answer.size());
                break;
            }
            case 'R':
                finished = true;
                a_.result_ = static_cast<TRarResult>(text.toInt());
                break;
            case 'M':
                a_.message_ = text;
                break;
            case 'E':
                a_.extracted_ << text;
                break;
            default:
                break;
        }
    }
    ::close(up[0]);
    ::close(down[1]);
    int status = 0;
    // A child that stopped talking before it finished is ended: its work is thrown away below.
    if (!finished) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The library died on the archive: what it wrote is not to be trusted.
        for (const QString& path : written) QFile::remove(path);
        a_.extracted_.clear();
        a_.result_ = TRarResult::Ok;
        a_.message_.clear();
        if (!finished && deadline.hasExpired())
            Fail(TRarResult::Failed, QStringLiteral("%1: refused the package, which the unpacker was still working on "
                                                    "after %2 seconds")
                                         .arg(a_.archiveName_)
                                         .arg(a_.timeLimitMs_ / 1000.0));
        else
            Fail(TRarResult::Damaged,
                 QStringLiteral("%1: damaged archive (the unpacker failed on it)").arg(a_.archiveName_));
    }
    return a_.result_ == TRarResult::Ok;
}

bool TRarExtraction::WithinDeclaredLimits(qint64 declared, const QString& stored) {
    if (declared < 0 || declared > a_.memberLimit_) {
        Fail(TRarResult::TooLarge, QStringLiteral("%1: refused the member %2, which would unpack to %3 bytes, more "
                                                  "than the %4 bytes a member may have")
                                       .arg(a_.archiveName_, stored)
                                       .arg(static_cast<quint64>(declared))
                                       .arg(a_.memberLimit_));
        return false;
    }
    declaredTotal_ += declared;
    if (declaredTotal_ > a_.totalLimit_) {
        Fail(TRarResult::TooLarge, QStringLiteral("%1: refused the package, whose members would unpack to more "
                                                  "than the %2 bytes a package may have (at the member %3)")
                                       .arg(a_.archiveName_)
                                       .arg(a_.totalLimit_)
                                       .arg(stored));
        return false;
    }
    return true;
}

void TRarExtraction::FailOverLimit(const QString& stored) {
    const bool member = memberBytes_ > a_.memberLimit_;
    Fail(TRarResult::TooLarge,
         QStringLiteral("%1: refused the member %2, which unpacks to more than its header declares and more than "
                        "the %3 bytes %4")
             .arg(a_.archiveName_, stored)
             .arg(member ? a_.memberLimit_ : a_.totalLimit_)
             .arg(member ? QStringLiteral("a member may have") : QStringLiteral("a package may have")));
}

void TRarExtraction::DeleteWritten() {
    for (const QString& path : written_) QFile::remove(path);
    a_.extracted_.clear();
}

bool TRarExtraction::Selected(const QString& name) {
    if (a_.filesToExtract_.isEmpty()) return true;
    return a_.filesToExtract_.contains(name, Qt::CaseInsensitive);
}

void TRarExtraction::CheckFound(const QStringList& names) {
    for (const QString& name : names) {
        if (!seen_.contains(name, Qt::CaseInsensitive)) {
            Fail(TRarResult::MissingMembers, QStringLiteral("%1: the member %2 is missing").arg(a_.archiveName_, name));
        }
    }
}

}  // namespace karvel
